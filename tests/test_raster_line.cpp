// Pixels and styled lines: every case is drawn on a fresh surface and the
// whole surface is compared with a picture worked out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "raster/canvas.h"
#include "raster/raster.h"
#include "test_raster_pixels.h"

// Draws lines through the raster calls on small surfaces and compares the result either with a
// picture typed out by hand or with a second surface filled by a slow reference walk. plainline
// and refstamps stamp the pen through drawpixel, which has its own tests first, while refpoints
// lists the points of a line for the copy and paste test. The references take their dash patterns
// from the shared table linemask, so that table must be filled before any of them runs. Random
// cases come from generators with fixed seeds, and their failure messages give the coordinates or
// the round.
static const SDL_Color bg = {255, 255, 255, 0};
// Black maps to 0 in each surface format used here, and white to a nonzero value, so ink and
// background stay distinct at every depth.
static const SDL_Color ink = {0, 0, 0, 0};
static const legend_t legend = {{'.', bg}, {'#', ink}};

class Line : public ::testing::Test {
protected:
    // Runs before each test; plainline and refstamps index linemask directly and would otherwise
    // depend on which test ran earlier.
    void SetUp() override { initlinemask(); }
};

TEST_F(Line, MaskTableHoldsTheFourPatterns)
{
    // Dirtying the table first shows that initlinemask writes each entry, the zeros behind the end
    // mark included, and does not rely on zeroed static memory.
    memset(linemask, 0x55, sizeof linemask);
    initlinemask();
    // 1 draws, 0 skips and -1 sends the pattern back to entry 0. Row 0 therefore repeats a single
    // 1 and is solid, row 2 repeats after 6 entries, and row 3 has its mark in the very last slot,
    // after 9.
    const int want[NUMLINEMASKS][LINEMASKLEN] = {
        {1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 1, 0, -1, 0, 0, 0, 0, 0},
        {1, 1, 1, 0, 0, 0, -1, 0, 0, 0},
        {1, 1, 0, 0, 0, 1, 0, 0, 0, -1},
    };
    for (int i = 0; i < NUMLINEMASKS; i++)
        for (int j = 0; j < LINEMASKLEN; j++)
            EXPECT_EQ(linemask[i][j], want[i][j]) << i << "," << j;
}

struct pixelcase {
    int bpp;
    Uint8 r, g, b;
    std::vector<Uint8> bytes;  // the pixel's bytes in memory order
};

TEST_F(Line, PixelIsStoredByTheBytesOfItsFormat)
{
    // Low byte first, as a little-endian machine stores the value: red at 16 bits is 0xf800 and so
    // lies in memory as 00 f8. At 8 bits red keeps its top three bits, 0xe0.
    const pixelcase cases[] = {
        {8, 255, 0, 0, {0xe0}},
        {16, 255, 0, 0, {0x00, 0xf8}},
        {16, 0, 0, 255, {0x1f, 0x00}},
        {24, 0x0a, 0x14, 0x1e, {0x1e, 0x14, 0x0a}},
        {32, 0x0a, 0x14, 0x1e, {0x1e, 0x14, 0x0a, 0x00}},
    };
    for (const pixelcase &c : cases) {
        testsurface s(5, 4, c.bpp);
        // None of the expected bytes equals 0xaa, so a byte written outside the pixel, or one left
        // unwritten inside it, shows up. The fill runs over pitch times height and so takes in the
        // padding at the end of each row.
        memset(s.s->pixels, 0xaa, (size_t)s.s->pitch * s.s->h);
        drawpixel(s, 2, 1, {c.r, c.g, c.b, 0});
        int bpp = s.s->format->BytesPerPixel;
        // Must stop the test on a mismatch, because the loop below indexes c.bytes by the
        // surface's own pixel size.
        ASSERT_EQ(bpp, (int)c.bytes.size());
        const Uint8 *p = (const Uint8 *)s.s->pixels;
        for (int i = 0; i < s.s->pitch * s.s->h; i++) {
            // With 24 bits a row of 5 pixels takes 15 bytes, padded to a pitch of 16, so the pixel
            // at (2, 1) starts at 16 + 6 = 22 and ends at byte 24.
            int at = 1 * s.s->pitch + 2 * bpp;
            Uint8 want = i >= at && i < at + bpp ? c.bytes[i - at] : 0xaa;
            EXPECT_EQ(p[i], want) << "bpp " << c.bpp << " byte " << i;
        }
    }
}

TEST_F(Line, PixelOffTheSurfaceIsDropped)
{
    for (int bpp : {8, 16, 24, 32}) {
        testsurface s(4, 3, bpp);
        s.fill(bg);
        // Just outside each edge, past the far corner, and far away. For y = 1 << 30 the product
        // of y and the pitch exceeds an int, so the range check has to come before the address is
        // worked out.
        const int points[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100000, 5}, {2, 1 << 30}};
        for (auto &p : points)
            drawpixel(s, p[0], p[1], ink);
        EXPECT_EQ(picture(s, legend), rows({"....", "....", "...."})) << bpp;
        // The two opposite corners must still be drawn, which guards against a range check that is
        // one pixel too tight.
        drawpixel(s, 3, 2, ink);
        drawpixel(s, 0, 0, ink);
        EXPECT_EQ(picture(s, legend), rows({"#...", "....", "...#"})) << bpp;
    }
}

struct linecase {
    const char *what;
    int x1, y1, x2, y2;
    // Packed as plainline unpacks it: thickness in the low byte, pattern in the next, arrow value
    // in the third. A plain small number is thus a solid line of that thickness without heads.
    int style;
    std::vector<std::string> want;
};

static void runlines(const std::vector<linecase> &cases, int bpp)
{
    for (const linecase &c : cases) {
        // The picture also sets the size of the surface, so a case needs at least one row and all
        // its rows must have equal length.
        int w = (int)c.want[0].size(), h = (int)c.want.size();
        testsurface s(w, h, bpp);
        s.fill(bg);
        drawline(s, c.x1, c.y1, c.x2, c.y2, ink, c.style);
        EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what << " at " << bpp << " bits";
    }
}

// The pen is not centred: its top left pixel sits on the line's point, so pen 3 at (1, 1) covers
// columns and rows 1 to 3. For "5 by 2" the error term starts at 2*2 - 5 = -1 and goes 3, -3, 1,
// -5; each value that is not negative moves down a row as well, giving y = 0, 0, 1, 1, 2, 2.
static const std::vector<linecase> solidlines = {
    {"one point", 2, 1, 2, 1, 1, {".....", "..#..", "....."}},
    {"one point, pen 3", 1, 1, 1, 1, 3, {".....", ".###.", ".###.", ".###.", "....."}},
    {"horizontal", 1, 1, 4, 1, 1, {"......", ".####.", "......"}},
    {"horizontal backwards", 4, 1, 1, 1, 1, {"......", ".####.", "......"}},
    {"vertical", 1, 0, 1, 3, 1, {".#.", ".#.", ".#.", ".#."}},
    {"vertical upwards", 1, 3, 1, 0, 1, {".#.", ".#.", ".#.", ".#."}},
    {"5 by 2", 0, 0, 5, 2, 1, {"##....", "..##..", "....##"}},
    {"5 by 2 backwards", 5, 2, 0, 0, 1, {"##....", "..##..", "....##"}},
    {"5 by 2, pen 3", 0, 0, 5, 2, 3,
     {"####....", "######..", "########", "..######", "....####"}},
    {"diagonal", 0, 0, 3, 3, 1, {"#...", ".#..", "..#.", "...#"}},
    {"anti-diagonal", 3, 0, 0, 3, 1, {"...#", "..#.", ".#..", "#..."}},
    // A tie of the error term steps diagonally, so the two directions differ.
    {"octant 1: 4 right, 2 down", 0, 0, 4, 2, 1, {"#....", ".##..", "...##"}},
    {"octant 1 backwards", 4, 2, 0, 0, 1, {"##...", "..##.", "....#"}},
    {"octant 2: 2 right, 4 down", 0, 0, 2, 4, 1, {"#..", ".#.", ".#.", "..#", "..#"}},
    {"octant 3: 2 left, 4 down", 2, 0, 0, 4, 1, {"..#", ".#.", ".#.", "#..", "#.."}},
    {"octant 4: 4 left, 2 down", 4, 0, 0, 2, 1, {"....#", "..##.", "##..."}},
    {"octant 5: 4 left, 2 up", 4, 2, 0, 0, 1, {"##...", "..##.", "....#"}},
    {"octant 6: 2 left, 4 up", 2, 4, 0, 0, 1, {"#..", "#..", ".#.", ".#.", "..#"}},
    {"octant 7: 2 right, 4 up", 0, 4, 2, 0, 1, {"..#", "..#", ".#.", ".#.", "#.."}},
    {"octant 8: 4 right, 2 up", 0, 2, 4, 0, 1, {"...##", ".##..", "#...."}},
    {"pen 2 grows right and down", 0, 0, 2, 0, 2, {"####", "####", "...."}},
    {"thickness 0", 0, 0, 3, 0, MAKESTYLE(0, 0, 3), {"....", "....", "...."}},
};

TEST_F(Line, SolidLinesAtEveryDepth)
{
    for (int bpp : {8, 16, 24, 32})
        runlines(solidlines, bpp);
}

TEST_F(Line, DashPatternsAdvanceOncePerThicknessSteps)
{
    // With pen 2 each pattern entry lasts two points, so dots start at x = 0, 1, 4, 5, 8 and 9;
    // the pen adds one column on the right, which turns 2 on, 2 off into 3 on, 1 off. Dash-dot
    // repeats after 9 points, and over 20 points its picture reads the same from both ends, so
    // drawing backwards gives the same row.
    runlines({
        {"dotted", 0, 0, 9, 0, MAKESTYLE(1, 1, 0), {"#.#.#.#.#.", ".........."}},
        {"dotted downwards", 0, 0, 0, 5, MAKESTYLE(1, 1, 0), {"#", ".", "#", ".", "#", "."}},
        {"dotted, pen 2", 0, 0, 11, 0, MAKESTYLE(2, 1, 0),
         {"###.###.###.", "###.###.###.", "............"}},
        {"dashed", 0, 0, 13, 0, MAKESTYLE(1, 2, 0), {"###...###...##"}},
        {"dash-dot over 20 steps", 0, 0, 19, 0, MAKESTYLE(1, 3, 0), {"##...#...##...#...##"}},
        {"dash-dot backwards", 19, 0, 0, 0, MAKESTYLE(1, 3, 0), {"##...#...##...#...##"}},
        {"pattern 4 draws solid", 0, 0, 5, 0, MAKESTYLE(1, 4, 0), {"######"}},
        {"pattern 255 draws solid", 0, 0, 5, 0, MAKESTYLE(1, 255, 0), {"######"}},
    }, 16);
}

TEST_F(Line, EveryLineStartsItsPatternAfresh)
{
    testsurface s(8, 2);
    s.fill(bg);
    drawline(s, 0, 0, 2, 0, ink, MAKESTYLE(1, 1, 0));
    // The first line leaves off after three entries. If its position were carried over, this line
    // would begin on a gap and x = 3 would stay blank.
    drawline(s, 3, 0, 5, 0, ink, MAKESTYLE(1, 1, 0));
    drawline(s, 0, 1, 5, 1, ink, MAKESTYLE(1, 1, 0));
    EXPECT_EQ(picture(s, legend), rows({"#.##.#..", "#.#.#..."}));
}

TEST_F(Line, ClipsAtTheSurfaceEdges)
{
    // Points off the surface still count as steps, and a pen whose corner is on the surface is cut
    // pixel by pixel, not dropped as a whole. The 1 << 30 case checks that large coordinates plus
    // the pen width do not wrap round onto the surface.
    runlines({
        {"crossing two edges", -3, -3, 6, 6, 1, {"#....", ".#...", "..#..", "...#.", "....#"}},
        {"pen hanging over the corner", 4, 4, 4, 4, 3, {".....", ".....", ".....", ".....", "....#"}},
        {"far outside", -100000, -100000, -50000, 100000, 1, {".....", "....."}},
        {"far outside, thick", 1 << 30, 1 << 30, (1 << 30) - 40, 1 << 30, 5, {".....", "....."}},
    }, 16);
}

TEST_F(Line, ArrowheadsStandAt45DegreesAtTheirEnds)
{
    // Wings at the start of a line to the right end at (+3, -3) and (+3, +3);
    // at its end the angle is turned by pi, whose sine is not quite 0, and
    // the truncation gives (-2, +3) and (-3, -2).
    testsurface s(24, 20);
    s.fill(bg);
    drawline(s, 5, 5, 15, 5, ink, MAKESTYLE(1, 0, 1));
    // setpixels scans row by row, so the expected points are sorted by y and then x, with the
    // wings mixed in among the shaft.
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{
                                    {8, 2}, {7, 3}, {6, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5},
                                    {10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}, {6, 6}, {7, 7}, {8, 8}}));
    // Wipes the first arrow, since setpixels reports whatever differs from the background.
    s.fill(bg);
    drawline(s, 5, 5, 15, 5, ink, MAKESTYLE(1, 0, 2));
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{
                                    {12, 3}, {13, 4}, {14, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5},
                                    {10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}, {14, 6}, {14, 7}, {13, 8}}));
}

TEST_F(Line, ArrowValuesAboveThreeDrawNoHeads)
{
    testsurface s(12, 12);
    s.fill(bg);
    // The arrow byte is compared as a number, not read as bits: 1 is the start, 2 the end, 3 both,
    // and 4 leaves just the shaft.
    drawline(s, 3, 6, 8, 6, ink, MAKESTYLE(1, 0, 4));
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}}));
}

// drawline as written out step by step: pen pixels one at a time.
static void plainline(SDL_Surface *s, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle);

// Draws the two wings of one head as plain lines from the tip. pos 1 puts the tip at the start of
// the line, pos 2 at its end with the direction turned round, so that the wings point back along
// the shaft.
static void plainarrowhead(SDL_Surface *s, double x1, double y1, double x2, double y2, SDL_Color c, int style,
                           int pos)
{
    int thickness = style & 255;
    // l grows with the pen, so a head still stands out from a thick shaft; with thickness 1 it is
    // 3.
    double l = thickness + 2, angle = atan2(y2 - y1, x2 - x1);
    int tx = (int)x2, ty = (int)y2;
    if (pos == 1)
        tx = (int)x1, ty = (int)y1;
    else if (pos == 2)
        angle += 3.141592653589793;
    // The offsets below are the line's direction turned 45 degrees to either side and stretched to
    // l times the square root of 2. The casts cut towards zero, so -2.9999 becomes -2; drawline
    // must round the same way for the pictures to agree.
    double co = cos(-angle), si = sin(-angle);
    // Passing the bare thickness clears the pattern and arrow bytes: wings are solid, and the
    // recursion into plainline ends after one level.
    plainline(s, tx, ty, tx + (int)(l * co - l * si), ty + (int)(-l * co - l * si), c, thickness);
    plainline(s, tx, ty, tx + (int)(l * co + l * si), ty + (int)(l * co - l * si), c, thickness);
}

static void plainline(SDL_Surface *s, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle)
{
    int thickness = linestyle & 255, style = (linestyle >> 8) & 255, arrow = (linestyle >> 16) & 255;
    // Leaves before the arrow code too, so thickness 0 with arrow value 3 draws nothing at all.
    if (thickness == 0)
        return;
    // Falls back to solid and keeps the row index inside the four rows of linemask.
    if (style > 3)
        style = 0;
    int dx = abs(x2 - x1), dy = abs(y2 - y1), n, d, dinc1, dinc2, xi1, xi2, yi1, yi2;
    // The longer axis drives and moves at each point. dinc1 with xi1, yi1 is the step along that
    // axis alone, dinc2 with xi2, yi2 the diagonal one. From (15, 5) to (13, 8), dy drives: d
    // starts at 2*2 - 3 = 1 and runs 1, -1, 3, which gives (15, 5), (14, 6), (14, 7), (13, 8).
    if (dx >= dy)
        n = dx + 1, d = 2 * dy - dx, dinc1 = 2 * dy, dinc2 = 2 * (dy - dx), xi1 = 1, xi2 = 1, yi1 = 0, yi2 = 1;
    else
        n = dy + 1, d = 2 * dx - dy, dinc1 = 2 * dx, dinc2 = 2 * (dx - dy), xi1 = 0, xi2 = 1, yi1 = 1, yi2 = 1;
    // Only the step directions change sign; the error term works on absolute distances and is the
    // same for all octants.
    if (x1 > x2)
        xi1 = -xi1, xi2 = -xi2;
    if (y1 > y2)
        yi1 = -yi1, yi2 = -yi2;
    int x = x1, y = y1, mi = 0, mc = 0;
    // n is the longer distance plus one, so both end points are stamped, and a line of zero length
    // still gives one pen square.
    for (int k = 0; k < n; k++) {
        if (linemask[style][mi] == 1)
            for (int i = 0; i < thickness; i++)
                for (int j = 0; j < thickness; j++)
                    drawpixel(s, x + i, y + j, c);
        // Counted for drawn and skipped points alike, so an entry lasts as many points as the pen
        // is wide.
        if (++mc == thickness) {
            mc = 0;
            if (++mi == 10)
                mi = 0;
            // Tested right after moving on, so the end mark is not itself spent as a step. In the
            // solid row index 1 holds the mark and the walk goes straight back to 0.
            if (linemask[style][mi] == -1)
                mi = 0;
        }
        // Zero counts as a diagonal step. For 4 right and 2 down d starts at 0, so the second
        // point is already (1, 1).
        if (d < 0)
            d += dinc1, x += xi1, y += yi1;
        else
            d += dinc2, x += xi2, y += yi2;
    }
    // The walk moved x and y and left x1 to y2 alone, so the heads get the original end points.
    if (arrow == 1 || arrow == 3)
        plainarrowhead(s, x1, y1, x2, y2, c, linestyle, 1);
    if (arrow == 2 || arrow == 3)
        plainarrowhead(s, x1, y1, x2, y2, c, linestyle, 2);
}

TEST_F(Line, EveryStyleAsIfStampedPixelByPixel)
{
    unsigned seed = 5;
    auto rnd = [&](int n) {
        // Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
        // quickly in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int bpp : {16, 24})
        for (int round = 0; round < 400; round++) {
            testsurface a(40, 30, bpp), b(40, 30, bpp);
            a.fill(bg);
            b.fill(bg);
            // x runs from -15 to 54 and y from -15 to 44 on a 40 by 30 surface, so lines start or
            // end beyond each edge.
            int x1 = rnd(70) - 15, y1 = rnd(60) - 15, x2 = rnd(70) - 15, y2 = rnd(60) - 15;
            // Takes in values outside the valid ones on purpose: thickness 0, patterns 4 and 5,
            // and arrow value 4.
            int style = MAKESTYLE(rnd(8), rnd(6), rnd(5));
            drawline(a, x1, y1, x2, y2, ink, style);
            plainline(b, x1, y1, x2, y2, ink, style);
            EXPECT_EQ(picture(a, legend), picture(b, legend))
                << x1 << "," << y1 << " " << x2 << "," << y2 << " style " << std::hex << style;
        }
}

// Pens wider than the surface, covered row by row as spans: the same
// pixels as stamping the square at every point.
TEST_F(Line, ThickPensAsIfStampedPixelByPixel)
{
    unsigned seed = 9;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    // From a pen narrower than the surface to 255, the largest the style's low byte can hold.
    for (int thickness : {8, 17, 40, 255})
        for (int round = 0; round < 60; round++) {
            testsurface a(40, 30), b(40, 30);
            a.fill(bg);
            b.fill(bg);
            int x1 = rnd(70) - 15, y1 = rnd(60) - 15, x2 = rnd(70) - 15, y2 = rnd(60) - 15;
            // Some start far above and left, so that only the pen's far corner shows.
            if (round % 4 == 0)
                x1 -= thickness, y1 -= thickness;
            int style = MAKESTYLE(thickness, rnd(4), 0);
            drawline(a, x1, y1, x2, y2, ink, style);
            plainline(b, x1, y1, x2, y2, ink, style);
            EXPECT_EQ(picture(a, legend), picture(b, legend))
                << x1 << "," << y1 << " " << x2 << "," << y2 << " style " << std::hex << style;
        }
}

// Lines drawn one after another while the surface gathers, in runs of one
// colour, thin and thick, dashed and with arrowheads: the same pixels as
// stamping each in turn. A line drawn meanwhile on another surface lands
// there at once.
TEST_F(Line, GatheredLinesAsIfStampedInTurn)
{
    const SDL_Color red = {200, 30, 30, 0}, blue = {0, 0, 255, 0};
    // The colours must map to different values at both depths, or picture would report a wrong
    // colour as the right one.
    const legend_t inks = {{'.', bg}, {'#', ink}, {'r', red}, {'b', blue}};
    const SDL_Color cols[] = {ink, red, blue};
    unsigned seed = 11;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int bpp : {16, 24})
        for (int round = 0; round < 40; round++) {
            testsurface a(60, 40, bpp), b(60, 40, bpp), other(60, 40, bpp);
            a.fill(bg);
            b.fill(bg);
            other.fill(bg);
            // From here until endgather, lines on a may be held back, so its pixels must not be
            // read in between.
            gatherspans(a);
            SDL_Color c = cols[rnd(3)];
            for (int k = 0; k < 12; k++) {
                // Picks a new colour about one time in three, and may pick the same again, which
                // gives runs of differing length.
                if (rnd(3) == 0)
                    c = cols[rnd(3)];
                int x1 = rnd(90) - 15, y1 = rnd(70) - 15, x2 = rnd(90) - 15, y2 = rnd(70) - 15;
                int thickness = rnd(2) ? 1 + rnd(4) : 20 + rnd(40);  // both sides of GATHERPEN
                int style = MAKESTYLE(thickness, rnd(4), rnd(4));
                drawline(a, x1, y1, x2, y2, c, style);
                plainline(b, x1, y1, x2, y2, c, style);
            }
            drawline(other, 0, 0, 59, 39, red, MAKESTYLE(3, 0, 0));
            // Read before endgather on purpose: afterwards the picture could no longer tell a line
            // drawn at once from one that had been held back.
            std::string drawn = picture(other, inks);
            endgather();
            EXPECT_EQ(picture(a, inks), picture(b, inks)) << "round " << round << " depth " << bpp;
            EXPECT_NE(drawn.find('r'), std::string::npos);
        }
}

// The pen squares of a line as the walk defines them, every point visited
// in turn: the error term starts at 2 minor - major, a point moves the minor
// axis too when the term is not negative (adding 2 (minor - major)) and
// only the driving axis when it is (adding 2 minor); the pattern moves on
// one entry every thickness points. A square pixel lands at canvas point
// plus (ox, oy) when inside [left, right) x [top, bottom).
struct clip_t {
    // right and bottom are exclusive, so left equal to right or top equal to bottom is an empty
    // area that takes no pixels.
    int ox, oy, left, top, right, bottom;
};

// One surface with its own shift and clip; the surface is borrowed, not freed here.
struct target_t {
    SDL_Surface *s;
    clip_t c;
};

// Takes several targets so that one walk, which may run over two thousand million points, fills
// them all. thickness must be at least 1, or the pattern would not move on, and pattern must be a
// row of linemask.
static void refstamps(const std::vector<target_t> &to, long long x1, long long y1, long long x2, long long y2,
                      int thickness, int pattern)
{
    // In 64 bits, since two int end points can lie almost 2^32 apart.
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    long long major = dx >= dy ? dx : dy, minor = dx >= dy ? dy : dx;
    long long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    long long d = 2 * minor - major, x = x1, y = y1;
    const int *mask = linemask[pattern];
    // Where a pen square can land on some target: the rest is only walked.
    long long xlo = LLONG_MAX, xhi = LLONG_MIN, ylo = LLONG_MAX, yhi = LLONG_MIN;
    for (const target_t &t : to) {
        // Both bounds are exclusive. With ox = -9, left = 4 and thickness 3, xlo is 10: a pen at x
        // = 11 covers surface columns 2 to 4 and just reaches the clip, one at x = 10 ends at
        // column 3. The box spans all targets, so each pixel is still tested against its own clip.
        xlo = std::min(xlo, (long long)t.c.left - t.c.ox - thickness), xhi = std::max(xhi, (long long)t.c.right - t.c.ox);
        ylo = std::min(ylo, (long long)t.c.top - t.c.oy - thickness), yhi = std::max(yhi, (long long)t.c.bottom - t.c.oy);
    }
    // The pattern wraps at its end mark or at the table's end.
    int len = 1;
    // Gives 1 for the solid row and 9 for row 3; starting at 1 means the pattern has at least one
    // entry.
    while (len < LINEMASKLEN && mask[len] != -1)
        len++;
    int mi = 0, mc = 0;
    for (long long n = 0; n <= major; n++) {
        if (x > xlo && x < xhi && y > ylo && y < yhi && mask[mi] == 1)
            for (const target_t &t : to) {
                const clip_t &c = t.c;
                long long px = x + c.ox, py = y + c.oy;
                for (long long i = px; i < px + thickness; i++)
                    for (long long j = py; j < py + thickness; j++)
                        if (i >= c.left && i < c.right && j >= c.top && j < c.bottom)
                            drawpixel(t.s, (int)i, (int)j, ink);
            }
        // Advances outside the box as well, so the dashes that do reach a target have the phase
        // they get from the true start of the line.
        if (++mc == thickness) {
            mc = 0;
            if (++mi == len)
                mi = 0;
        }
        // The term stays between 2 (minor - major) and 2 minor however long the line is, so it
        // fits 64 bits even at the extremes of int.
        if (d >= 0) {
            d += 2 * (minor - major);
            x += sx;
            y += sy;
        } else {
            d += 2 * minor;
            x += dx >= dy ? sx : 0;
            y += dx >= dy ? 0 : sy;
        }
    }
}

struct farline {
    int x1, y1, x2, y2, thickness, pattern;
};

// drawline on the whole surface and cvline on a shifted, clipped canvas
// against the reference walk.
static void holdagainstwalk(const farline &l, const clip_t &c)
{
    const clip_t whole = {0, 0, 0, 0, 37, 29};
    // a against b tests drawline on the whole surface, e against f tests cvline on the canvas.
    testsurface a(37, 29), b(37, 29), e(37, 29), f(37, 29);
    for (SDL_Surface *s : {a.s, b.s, e.s, f.s})
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
    int style = MAKESTYLE(l.thickness, l.pattern, 0);
    drawline(a, l.x1, l.y1, l.x2, l.y2, ink, style);
    // Fills both expected surfaces in one pass, as the walk is the costly part.
    refstamps({{b, whole}, {f, c}}, l.x1, l.y1, l.x2, l.y2, l.thickness, l.pattern);
    EXPECT_EQ(picture(a, legend), picture(b, legend))
        << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2 << " thickness " << l.thickness << " pattern " << l.pattern;
    canvas_t cv = makecanvas(e, ink);
    // Set after makecanvas so that the shift and clip of the case replace what it filled in. The
    // coordinates passed to cvline are those before the shift, as in refstamps.
    cv.ox = c.ox, cv.oy = c.oy, cv.left = c.left, cv.top = c.top, cv.right = c.right, cv.bottom = c.bottom;
    cvline(&cv, l.x1, l.y1, l.x2, l.y2, style);
    EXPECT_EQ(picture(e, legend), picture(f, legend))
        << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2 << " thickness " << l.thickness << " pattern " << l.pattern
        << " on the canvas shifted by " << c.ox << "," << c.oy;
}

TEST_F(Line, FarEndPointsGiveThePixelsOfTheWholeWalk)
{
    // Canvas point (13, -2) lands on (4, 3), the first pixel inside this clip.
    const clip_t shifted = {-9, 5, 4, 3, 30, 21};
    // Steep, shallow, diagonal, reversed, zero-length, thick and dashed;
    // end points far outside on every side.
    const farline table[] = {
        {5, 5, 5, 5, 1, 0},
        {-3, -3, -3, -3, 4, 0},
        {36, 28, 36, 28, 3, 1},
        {-1000000, 14, 1000000, 14, 1, 0},
        {1000000, 13, -1000000, 15, 2, 1},
        {17, -1000000, 18, 1000000, 3, 2},
        {17, 1000000, 19, -1000000, 1, 3},
        {-500000, -500000, 500000, 500000, 1, 0},
        {500003, 500000, -499997, -500000, 2, 3},
        {-700001, 300000, 700000, -300011, 5, 2},
        {300000, -700001, -300011, 700000, 4, 1},
        {-999999, 20, 10, 21, 1, 1},
        {10, 21, -999999, 20, 3, 3},
        {20, 999999, 21, 10, 2, 2},
        {-2000000, -2000000, -1000000, -1000003, 7, 0},
        {2000000, 30, 3000000, 40, 1, 0},
        {-(1 << 24), -(1 << 24) + 3, 40, 31, 1, 2},
        {-(1 << 24), -400000, 45, 20, 2, 1},
        {30, 1 << 24, 10, -35, 1, 3},
        // Past 2^31 points in, where 2 minor n no longer fits 64 bits; the
        // one line of the table that takes seconds to walk.
        {INT_MAX, INT_MAX - 7, -1001, -1001, 3, 3},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 1, 0},
        {INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX - 2, 3, 0},
        {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN, 255, 0},
    };
    for (const farline &l : table)
        holdagainstwalk(l, shifted);
    unsigned seed = 41;
    auto rnd = [&](long long n) {
        seed = seed * 1103515245u + 12345u;
        // Joins two draws of 24 bits into 48, so the remainder is spread evenly enough over ranges
        // as large as 200001.
        unsigned long long hi = seed >> 8;
        seed = seed * 1103515245u + 12345u;
        return (long long)(((hi << 24) ^ (seed >> 8)) % (unsigned long long)n);
    };
    // An end point near the surface, or up to a thousand, or up to a
    // hundred thousand pixels out on either side.
    auto coord = [&](int size) {
        switch (rnd(3)) {
        case 0: return (int)rnd(size + 20) - 10;
        case 1: return (int)rnd(2001) - 1000 + size / 2;
        default: return (int)rnd(200001) - 100000 + size / 2;
        }
    };
    for (int round = 0; round < 600; round++) {
        // Members in a braced list are evaluated from left to right, so the calls draw from the
        // generator in a fixed order.
        farline l = {coord(37), coord(29), coord(37), coord(29), (int)rnd(6) + 1, (int)rnd(NUMLINEMASKS)};
        clip_t c = {(int)rnd(41) - 20, (int)rnd(41) - 20, (int)rnd(10), (int)rnd(10), 0, 0};
        // Needs left and top from the line above. right falls between left and 37 and bottom
        // between top and 29, so the clip stays on the surface and is sometimes empty.
        c.right = c.left + (int)rnd(38 - c.left), c.bottom = c.top + (int)rnd(30 - c.top);
        holdagainstwalk(l, c);
    }
}

// The points of the walk, every one in turn, as in refstamps.
static std::vector<std::pair<long long, long long>> refpoints(long long x1, long long y1, long long x2, long long y2)
{
    // Stores major + 1 points, so it suits lines of some hundred thousand points and not the
    // longest ones of the table above.
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    long long major = dx >= dy ? dx : dy, minor = dx >= dy ? dy : dx;
    long long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    long long d = 2 * minor - major, x = x1, y = y1;
    std::vector<std::pair<long long, long long>> out;
    for (long long n = 0; n <= major; n++) {
        out.push_back({x, y});
        if (d >= 0)
            d += 2 * (minor - major), x += sx, y += sy;
        else
            d += 2 * minor, x += dx >= dy ? sx : 0, y += dx >= dy ? 0 : sy;
    }
    return out;
}

TEST_F(Line, BackingStoreOfFarLinesHoldsEveryPointInOrder)
{
    // The first line has 600001 points, of which only 37 fall on the surface. The last lies at the
    // far corner of the int range but is just 41 points long.
    const farline lines[] = {
        {-300000, 10, 300000, 12, 1, 0}, {20, 300000, 17, -300000, 1, 0}, {-200000, -200003, 200000, 199997, 1, 0},
        {250000, -90000, -250000, 90000, 1, 0}, {30, 20, -400000, 21, 1, 0}, {-5, -5, -5, -5, 1, 0},
        {36, 28, 36, 28, 1, 0}, {-100000, 10, -99000, 12, 1, 0}, {INT_MAX, INT_MIN, INT_MAX - 40, INT_MIN + 3, 1, 0},
    };
    for (const farline &l : lines) {
        SCOPED_TRACE(std::to_string(l.x1) + "," + std::to_string(l.y1) + " " + std::to_string(l.x2) + "," +
                     std::to_string(l.y2));
        // Every pixel of its own value, 24 bits of RGB.
        testsurface s(37, 29, 32), t(37, 29, 32), want(37, 29, 32);
        // The products reach at most 252 and so do not wrap in a byte, which keeps the values
        // distinct. Blue is at least 1, so no pixel holds 0, the value expected for points off the
        // surface.
        for (int y = 0; y < 29; y++)
            for (int x = 0; x < 37; x++)
                drawpixel(s, x, y, {(Uint8)(x * 7), (Uint8)(y * 9), (Uint8)(x + y + 1), 0});
        std::vector<std::pair<long long, long long>> pts = refpoints(l.x1, l.y1, l.x2, l.y2);
        // Stops here on a mismatch, since the buffer and the loops below are sized by this count.
        ASSERT_EQ(linelen(l.x1, l.y1, l.x2, l.y2), (int)pts.size());
        // The filler is neither 0 nor one of the pixel values, so an entry that copyline skips is
        // counted as wrong.
        std::vector<int> buf(LINEBUFINTS(pts.size()), 0x5a5a5a);
        copyline(s, l.x1, l.y1, l.x2, l.y2, buf.data());
        EXPECT_EQ(std::vector<int>(buf.begin(), buf.begin() + 4), (std::vector<int>{l.x1, l.y1, l.x2, l.y2}));
        // Mismatches are counted and reported as one number; a check for each point could print
        // hundreds of thousands of messages.
        int wrong = 0;
        for (size_t i = 0; i < pts.size(); i++) {
            long long x = pts[i].first, y = pts[i].second;
            bool on = x >= 0 && y >= 0 && x < 37 && y < 29;
            wrong += buf[4 + i] != (on ? (int)pixelvalue(s, (int)x, (int)y) : 0);
        }
        EXPECT_EQ(wrong, 0);
        // Pasted: the i-th saved value at the i-th point, nothing elsewhere.
        for (size_t i = 0; i < pts.size(); i++)
            buf[4 + i] = (int)((i * 2654435761u) & 0xffffff);
        t.fill(bg);
        want.fill(bg);
        // Takes its end points from the four ints at the front of the buffer, which the new values
        // leave untouched.
        pasteline(t, buf.data());
        // The multiplier of the saved values is odd, so their low 24 bits differ for any two
        // points of a line this short, and a paste that slips by one point shows.
        for (size_t i = 0; i < pts.size(); i++) {
            long long x = pts[i].first, y = pts[i].second;
            if (x >= 0 && y >= 0 && x < 37 && y < 29)
                drawpixel(want, (int)x, (int)y,
                          {(Uint8)(buf[4 + i] >> 16), (Uint8)(buf[4 + i] >> 8), (Uint8)buf[4 + i], 0});
        }
        int differ = 0;
        // Covers the background too, so a pixel pasted off the line counts as a difference.
        for (int y = 0; y < 29; y++)
            for (int x = 0; x < 37; x++)
                differ += pixelvalue(t, x, y) != pixelvalue(want, x, y);
        EXPECT_EQ(differ, 0);
    }
}
