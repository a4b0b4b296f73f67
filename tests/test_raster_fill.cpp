// Reading pixels back, the flood fill and the pixels saved under a line.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "raster/raster.h"
#include "test_raster_pixels.h"

// Checks reading single pixels, the stack behind the flood fill, the fill itself, and saving and
// restoring the pixels under a line. Small cases are text pictures: sketch puts them on a surface
// and the result is read back through legend for comparison. Larger ones are held against an
// independent search or an untouched copy of the surface. The fill stack and the line patterns are
// global state, so the fixture resets both before each test, and several tests look at
// fillstackptr afterwards to see that nothing was left on the stack.
static const SDL_Color bg = {255, 255, 255, 0};
static const SDL_Color ink = {0, 0, 0, 0};
static const SDL_Color paint = {255, 0, 0, 0};
static const legend_t legend = {{'.', bg}, {'#', ink}, {'F', paint}};

class Fill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The patterns of drawline live in a global table, filled here because the save and
        // restore tests draw lines.
        initlinemask();
        // The tests compare the pointer with absolute counts, so entries left by a test that
        // stopped early must not carry over.
        fillstackptr = 0;
    }
    // The picture drawn with '#' pixels in ink on a white surface.
    static void sketch(SDL_Surface *s, const std::vector<std::string> &r)
    {
        // White goes down first, so a character other than '#' just leaves its pixel white.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
        for (int y = 0; y < (int)r.size(); y++)
            for (int x = 0; x < (int)r[y].size(); x++)
                if (r[y][x] == '#')
                    drawpixel(s, x, y, ink);
    }
};

TEST_F(Fill, GetcolorReadsRgbAndLeavesTheFlagByte)
{
    testsurface s(4, 4);
    s.fill(bg);
    drawpixel(s, 2, 3, {255, 0, 255, 0});
    // The 77 is a marker: getcolor may write only the three colour bytes, so it has to survive
    // each call.
    SDL_Color c = {1, 2, 3, 77};
    EXPECT_EQ(getcolor(s, 2, 3, &c), 0);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.unused, 77);
    getcolor(s, 0, 0, &c);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 255);
    // One step past each edge, then a point so far out that multiplying its coordinate by a pixel
    // size of 2 no longer fits an int.
    const int off[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {1 << 30, 1 << 30}};
    for (auto &p : off) {
        // Reloaded with nines before each call, so a sum of 0 proves that black was written and
        // not left over from the previous point.
        c = {9, 9, 9, 77};
        EXPECT_EQ(getcolor(s, p[0], p[1], &c), 0);
        EXPECT_EQ(c.r + c.g + c.b, 0) << p[0] << "," << p[1];
        EXPECT_EQ(c.unused, 77);
    }
}

TEST_F(Fill, GetcolorComplainsAboutOtherDepthsAndReadsAnyway)
{
    // The notice comes once per call, so two reads must print two lines, and the colour must still
    // be right.
    for (int bpp : {8, 24, 32}) {
        testsurface s(4, 4, bpp);
        s.fill(bg);
        drawpixel(s, 1, 1, {255, 0, 0, 0});
        SDL_Color c = {0, 0, 0, 0};
        testing::internal::CaptureStdout();
        getcolor(s, 1, 1, &c);
        getcolor(s, 1, 1, &c);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "bpp isnt 2!!!\nbpp isnt 2!!!\n") << bpp;
        EXPECT_EQ(c.r, 255) << bpp;
        EXPECT_EQ(c.g, 0) << bpp;
        EXPECT_EQ(c.b, 0) << bpp;
    }
    testsurface s(4, 4, 16);
    // Left unset because only the silence at 16 bits is of interest here.
    SDL_Color c;
    testing::internal::CaptureStdout();
    getcolor(s, 1, 1, &c);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Fill, StackIsLastInFirstOut)
{
    push(1, 2);
    push(3, 4);
    // The pointer counts points, not ints: two pushes of an x and a y make 2.
    EXPECT_EQ(fillstackptr, 2);
    int x, y;
    pop(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    pop(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(fillstackptr, 0);
}

TEST_F(Fill, StackSpillsPastItsTableAndComesBackInOrder)
{
    // A thousand entries more than the table holds, so the last pushes and the first pops work
    // beyond it.
    const int n = FILLSTACKSIZE + 1000;
    for (int i = 0; i < n; i++)
        push(i, -i);
    // Entries past the table are counted in the same pointer.
    EXPECT_EQ(fillstackptr, n);
    bool inorder = true;
    for (int i = n - 1; i >= 0; i--) {
        int x, y;
        pop(&x, &y);
        // Gathered into one flag so that a broken stack gives one failure, not thousands. The
        // negated y also exposes swapped coordinates.
        inorder = inorder && x == i && y == -i;
    }
    EXPECT_TRUE(inorder);
    EXPECT_EQ(fillstackptr, 0);
}

// One fill: x and y are the seed, and both pictures must have the same size because the surface is
// made from the first.
struct fillcase {
    const char *what;
    std::vector<std::string> before;  // '#' ink on white
    int x, y;
    std::vector<std::string> after;
};

TEST_F(Fill, FillIsBoundedByOtherColoursFourWays)
{
    // The area is whatever is connected to the seed in the seed's own colour. In the gap case the
    // white pixel (3, 1) joins the inside to the border. With the corner missing, (1, 1) and (2,
    // 2) touch only diagonally, so the outside stays white. Seeded on the outline, the ink itself
    // becomes the area.
    const fillcase cases[] = {
        {"inside a closed square",
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}, 3, 3,
         {".......", ".#####.", ".#FFF#.", ".#FFF#.", ".#####.", "......."}},
        {"through a gap of one pixel",
         {".......", ".##.##.", ".#...#.", ".#...#.", ".#####.", "......."}, 3, 3,
         {"FFFFFFF", "F##F##F", "F#FFF#F", "F#FFF#F", "F#####F", "FFFFFFF"}},
        {"not through a missing corner",
         {".......", "..####.", ".#...#.", ".#...#.", ".#####.", "......."}, 3, 3,
         {".......", "..####.", ".#FFF#.", ".#FFF#.", ".#####.", "......."}},
        {"from the corner of the surface",
         {"..#...", "..#...", "###...", "......"}, 0, 0,
         {"FF#...", "FF#...", "###...", "......"}},
        {"from the far corner of the surface",
         {"......", "...###", "...#..", "...#.."}, 5, 3,
         {"......", "...###", "...#FF", "...#FF"}},
        {"over the outline when seeded on it",
         {".......", ".#####.", ".#...#.", ".#####.", "......."}, 1, 1,
         {".......", ".FFFFF.", ".F...F.", ".FFFFF.", "......."}},
        {"a single pixel", {"###", "#.#", "###"}, 1, 1, {"###", "#F#", "###"}},
    };
    for (const fillcase &c : cases) {
        // The size is taken from the first row, so all rows of a picture need equal length.
        testsurface s((int)c.before[0].size(), (int)c.before.size());
        sketch(s, c.before);
        floodfill(s, c.x, c.y, paint);
        EXPECT_EQ(picture(s, legend), rows(c.after)) << c.what;
        // A fill has to consume each start it pushed, or the next one would continue from stale
        // points.
        EXPECT_EQ(fillstackptr, 0) << c.what;
    }
}

// If the fill colour has the pixel value of the area, painted pixels still look unpainted and the
// spread could not end. The comparison therefore has to be made on stored values: in 5-6-5 bits
// (1, 2, 3) becomes 1 >> 3, 2 >> 2 and 3 >> 3, all 0, the same as ink.
TEST_F(Fill, FillWithTheAreasOwnColourDoesNothing)
{
    testsurface s(5, 5);
    sketch(s, {".....", ".###.", ".#.#.", ".###.", "....."});
    floodfill(s, 0, 0, bg);
    floodfill(s, 1, 1, ink);
    // 16 bits cannot tell (1, 2, 3) from black.
    floodfill(s, 2, 1, {1, 2, 3, 0});
    EXPECT_EQ(picture(s, legend), rows({".....", ".###.", ".#.#.", ".###.", "....."}));
    EXPECT_EQ(fillstackptr, 0);
}

TEST_F(Fill, SeedOffTheSurfaceDoesNothing)
{
    testsurface s(4, 3);
    s.fill(bg);
    // On a 4 x 3 surface x = 4 and y = 3 are the first coordinates outside.
    const int seeds[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4999, 4999}};
    for (auto &p : seeds) {
        floodfill(s, p[0], p[1], paint);
        // Called directly as well, since floodfill4 has to reject such a seed without relying on
        // floodfill.
        floodfill4(s, p[0], p[1], paint, bg);
    }
    EXPECT_EQ(picture(s, legend), rows({"....", "....", "...."}));
}

// Here the area colour is an argument and is not read from the seed. All 11 other pixels get
// painted; the diagonal ones are reached through their painted neighbours.
TEST_F(Fill, Floodfill4SpreadsFromTheSeedOverTheGivenColour)
{
    // The seed itself is not of the area colour: it stays, its neighbours fill.
    testsurface s(4, 3);
    sketch(s, {"....", ".#..", "...."});
    floodfill4(s, 1, 1, paint, bg);
    EXPECT_EQ(picture(s, legend), rows({"FFFF", "F#FF", "FFFF"}));
    // A fill colour that paints the area colour again would never end.
    floodfill4(s, 0, 0, paint, paint);
    EXPECT_EQ(picture(s, legend), rows({"FFFF", "F#FF", "FFFF"}));
    EXPECT_EQ(fillstackptr, 0);
}

TEST_F(Fill, LargeOpenSurfaceNeedsMoreThanTheStackTable)
{
    // Open rows joined by every other pixel of the rows between them: each
    // open row leaves a start on the stack for every gap pixel above and
    // below it, about 2000 a pair of rows, a million in all.
    const int w = 2000, h = 1000;
    testsurface s(w, h);
    s.fill(bg);
    // Odd rows get ink at odd x, which leaves 1000 gaps in each of them.
    for (int y = 1; y < h; y += 2)
        for (int x = 1; x < w; x += 2)
            drawpixel(s, x, y, ink);
    floodfill(s, 0, 0, paint);
    EXPECT_EQ(fillstackptr, 0);
    Uint32 p = SDL_MapRGB(s.s->format, 255, 0, 0), k = SDL_MapRGB(s.s->format, 0, 0, 0);
    long wrong = 0;
    // Raw values are compared and the misses summed, which keeps two million pixels to a single
    // expectation. Ink must remain exactly where both coordinates are odd.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            wrong += pixelvalue(s, x, y) != (y % 2 && x % 2 ? k : p);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Fill, LinelenCountsThePointsOfTheLongerAxis)
{
    // The result is the larger of the two distances plus one, as both ends count: 5 across and 2
    // down make 6 points.
    EXPECT_EQ(linelen(0, 0, 5, 2), 6);
    EXPECT_EQ(linelen(3, 3, 3, 3), 1);
    EXPECT_EQ(linelen(0, 0, -7, 3), 8);
    EXPECT_EQ(linelen(2, 9, 2, 0), 10);
    EXPECT_EQ(linelen(5, 5, 9, 9), 5);
    // Longer lines than a buffer of int size can hold are cut to fit one.
    EXPECT_EQ(linelen(INT_MIN, 0, INT_MAX, 0), INT_MAX - 4);
    // The distance is INT_MAX - 5, so the count lands exactly on the limit; the next line stays
    // one below it.
    EXPECT_EQ(linelen(0, -1, 0, INT_MAX - 6), INT_MAX - 4);
    EXPECT_EQ(linelen(0, 0, 0, INT_MAX - 6), INT_MAX - 5);
    // The limit leaves room for the four ints in front of the pixels, so even the longest line
    // gives a buffer size that fits an int.
    EXPECT_EQ(LINEBUFINTS(linelen(0, INT_MAX, 0, INT_MIN)), INT_MAX);
}

// A surface whose every pixel has its own colour.
static void pattern(SDL_Surface *s)
{
    // On the 8 x 6 surfaces red reaches 140 and green 150, so nothing wraps, and steps of 20 and
    // 30 stay distinct at 16 bits.
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            drawpixel(s, x, y, {(Uint8)(x * 20), (Uint8)(y * 30), (Uint8)(x * y), 0});
}

TEST_F(Fill, CopylineSavesThePointsInDrawingOrder)
{
    testsurface s(8, 6);
    pattern(s);
    // The size must come from the same end points as the copy: here 6 pixels after the 4 ints for
    // the ends.
    int *buf = (int *)malloc(sizeof(int) * LINEBUFINTS(linelen(5, 2, 0, 0)));
    copyline(s, 5, 2, 0, 0, buf);
    EXPECT_EQ(buf[0], 5);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], 0);
    // The error term starts at 2 * 2 - 5 = -1 and runs -1, 3, -3, 1, -5. A value of 0 or more
    // moves y as well, which happens after the second and the fourth point.
    const int pts[6][2] = {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ((Uint32)buf[4 + i], pixelvalue(s, pts[i][0], pts[i][1])) << i;
    free(buf);
}

TEST_F(Fill, PastelineRestoresWhatALineCovered)
{
    // The line's pixels inside the 8 x 6 surface: one per step of the longer axis.
    struct {
        int x1, y1, x2, y2;
        // Points off the surface do not count: from x = -3 to 12 the line has 16 points, of which
        // the 8 with x from 0 to 7 are inside.
        size_t inside;
    } lines[] = {{0, 0, 7, 5, 8}, {6, 1, 1, 4, 6}, {3, 0, 3, 5, 6}, {-3, 2, 12, 3, 8}, {2, -4, 5, 9, 6}};
    for (auto &l : lines) {
        SCOPED_TRACE(std::to_string(l.x1) + "," + std::to_string(l.y1) + " " + std::to_string(l.x2) + "," +
                     std::to_string(l.y2));
        // The footprint: what the same line sets on a white surface.
        testsurface white(8, 6), s(8, 6), before(8, 6);
        white.fill(bg);
        drawline(white, l.x1, l.y1, l.x2, l.y2, ink, 1);
        std::vector<std::pair<int, int>> foot = setpixels(white, bg);
        EXPECT_EQ(foot.size(), l.inside);
        pattern(s);
        pattern(before);
        int *buf = (int *)malloc(sizeof(int) * LINEBUFINTS(linelen(l.x1, l.y1, l.x2, l.y2)));
        // Has to run before drawline, otherwise the buffer would hold the ink and not what lay
        // beneath it.
        copyline(s, l.x1, l.y1, l.x2, l.y2, buf);
        drawline(s, l.x1, l.y1, l.x2, l.y2, ink, 1);
        // Drawn: ink exactly on the footprint, the pattern everywhere else.
        Uint32 inkvalue = SDL_MapRGB(s.s->format, ink.r, ink.g, ink.b);
        int onfoot = 0, changed = 0;
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 8; x++) {
                bool foots = pixelvalue(white, x, y) == inkvalue;
                onfoot += foots && pixelvalue(s, x, y) == inkvalue;
                // Looks for pixels the line touched outside its footprint.
                changed += !foots && pixelvalue(s, x, y) != pixelvalue(before, x, y);
            }
        EXPECT_EQ((size_t)onfoot, l.inside);
        EXPECT_EQ(changed, 0);
        // Takes no end points: pasteline finds them in the first four ints of the buffer.
        pasteline(s, buf);
        // Restored: every footprint pixel has its pattern colour back, and nothing else moved.
        int restored = 0, differ = 0;
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 8; x++) {
                bool same = pixelvalue(s, x, y) == pixelvalue(before, x, y);
                restored += same && pixelvalue(white, x, y) == inkvalue;
                differ += !same;
            }
        // Counted separately from the differences, so the check also shows that the footprint was
        // really visited.
        EXPECT_EQ((size_t)restored, l.inside);
        EXPECT_EQ(differ, 0);
        free(buf);
    }
}

// The pixels 4-connected to the seed through pixels of its value, found
// by a breadth-first search over a copy of the picture.
static std::vector<bool> reachable(SDL_Surface *s, int sx, int sy)
{
    int w = s->w, h = s->h;
    std::vector<bool> seen((size_t)w * h, false);
    std::vector<std::pair<int, int>> queue = {{sx, sy}};
    Uint32 v = pixelvalue(s, sx, sy);
    // Pixels are marked when they are queued, not when they are visited, so each enters the queue
    // once.
    seen[(size_t)sy * w + sx] = true;
    // Nothing is removed from the queue; the index moves through it while it grows.
    for (size_t i = 0; i < queue.size(); i++) {
        // A copy, not a reference, because push_back below may move the vector's storage.
        auto [x, y] = queue[i];
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto &n : next)
            if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && !seen[(size_t)n[1] * w + n[0]] &&
                pixelvalue(s, n[0], n[1]) == v) {
                seen[(size_t)n[1] * w + n[0]] = true;
                queue.push_back({n[0], n[1]});
            }
    }
    return seen;
}

TEST_F(Fill, FillCoversExactlyTheConnectedAreaOfScatteredOutlines)
{
    // A fixed start value makes each run draw the same pictures. The low 8 bits are dropped
    // because they repeat quickly in a generator of this kind.
    unsigned seed = 7;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int bpp : {16, 32}) {
        for (int round = 0; round < 12; round++) {
            testsurface s(61, 47, bpp), before(61, 47, bpp);
            unsigned keep = seed;
            for (testsurface *t : {&s, &before}) {
                t->fill(bg);
                // Rewound for the second surface, so that s and before receive identical outlines.
                seed = keep;
                for (int i = 0; i < 12; i++) {
                    // Separate declarations fix the order of the calls; inside one argument list
                    // it would be unspecified.
                    int a = rnd(61), b = rnd(47), c = rnd(61), d = rnd(47);
                    drawline(*t, a, b, c, d, ink, 1);
                }
                for (int i = 0; i < 300; i++) {
                    int x = rnd(61), y = rnd(47);
                    drawpixel(*t, x, y, ink);
                }
            }
            int x = rnd(61), y = rnd(47);
            // Searched on the untouched copy. The seed may hit ink, in which case the connected
            // ink is the area.
            std::vector<bool> area = reachable(before, x, y);
            // Output during the fill is swallowed, as it is not what this test looks at.
            testing::internal::CaptureStdout();
            floodfill(s, x, y, paint);
            testing::internal::GetCapturedStdout();
            long wrong = 0;
            for (int yy = 0; yy < 47; yy++)
                for (int xx = 0; xx < 61; xx++) {
                    // Inside the area the fill colour is wanted, elsewhere the pixel as it was.
                    Uint32 want = area[(size_t)yy * 61 + xx] ? SDL_MapRGB(s.s->format, 255, 0, 0) : pixelvalue(before, xx, yy);
                    wrong += pixelvalue(s, xx, yy) != want;
                }
            EXPECT_EQ(wrong, 0) << "round " << round << " at " << bpp << " bits";
            EXPECT_EQ(fillstackptr, 0);
        }
    }
}
