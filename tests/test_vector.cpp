// Vector images scaled onto surfaces and placed objects, against pictures
// worked out by hand from the primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "app/app.h"
#include "doc/document.h"
#include "library/deffile.h"
#include "library/vector.h"
#include "raster/raster.h"
#include "test_raster_pixels.h"
#include "view/viewport.h"

// Green marks pixels that drawing left alone. Tests fill the destination with it first, so a '.'
// in a picture means untouched, and no test image draws in this colour.
static const SDL_Color field = {0, 255, 0, 0};  // what dest held before
static const SDL_Color ink = {0, 0, 0, 0};
// COL_SET in the fourth byte is what makes a fill colour count for a box. The line colours here
// carry 0 there and are drawn all the same.
static const SDL_Color redfill = {255, 0, 0, COL_SET};
static const SDL_Color bluefill = {0, 0, 255, COL_SET};
static const SDL_Color whiteink = {255, 255, 255, 0};
static const SDL_Color nofill = {0, 0, 0, 0};
// nofill has no entry of its own because its red, green and blue equal those of ink, so an area
// filled with black reads as '#'.
static const legend_t legend = {
    {'.', field}, {'#', ink}, {'R', redfill}, {'B', bluefill}, {'W', whiteink}};

// Builds one primitive with coordinates in image units. The line colour loses its fourth byte,
// while the fill colour is kept whole because its flag decides between a hollow and a filled box.
static vector_t prim(int type, int x1, int y1, int x2, int y2, SDL_Color c, SDL_Color fc = nofill)
{
    vector_t v;
    v.type = type;
    v.x1 = x1, v.y1 = y1, v.x2 = x2, v.y2 = y2;
    v.c = {c.r, c.g, c.b, 0};
    v.fc = fc;
    return v;
}

// The colour goes in as both line and fill colour, but prim clears the flag byte of the line copy,
// so COL_SET survives in fc alone.
static vector_t fill(SDL_Color fc) { return prim(V_FILL, 0, 0, 0, 0, fc, fc); }
static vector_t subobj(SDL_Color fc) { return prim(V_SUBOBJ, 0, 0, 0, 0, fc, fc); }
// Packs four points into the four coordinate fields, two values to a field: a and b share x1 and
// y1, c and d share x2 and y2, with the first of each pair in the high half. Values must lie in 0
// to 65535, since a negative low half would overwrite the high one. The shift is done unsigned
// because 60000 << 16 reaches the sign bit.
static vector_t bezier(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, SDL_Color c)
{
    return prim(V_BEZIER, (int)((unsigned)ax << 16 | (unsigned)bx), (int)((unsigned)ay << 16 | (unsigned)by),
                (int)((unsigned)cx << 16 | (unsigned)dx), (int)((unsigned)cy << 16 | (unsigned)dy), c);
}

// A poly command: one segment per pair of neighbouring points, then its fill.
static std::vector<vector_t> poly(std::initializer_list<std::pair<int, int>> pts, SDL_Color c, SDL_Color fc)
{
    // Nothing closes the outline here: a caller who wants it closed repeats the first point at the
    // end. Five points with the last equal to the first give four segments and the fill; an empty
    // list gives the fill alone.
    std::vector<vector_t> out;
    const std::pair<int, int> *prev = nullptr;
    for (auto &p : pts) {
        if (prev)
            out.push_back(prim(V_POLY, prev->first, prev->second, p.first, p.second, c));
        prev = &p;
    }
    out.push_back(fill(fc));
    return out;
}

// Zeroing the struct first matters because vnum is then used as the running index and ends up as
// the count. The list must not be longer than the vector array inside vectorimg_t.
static vectorimg_t image(int w, int h, const std::vector<vector_t> &v)
{
    vectorimg_t img;
    memset(&img, 0, sizeof img);
    img.w = w;
    img.h = h;
    for (const vector_t &p : v)
        img.vector[img.vnum++] = p;
    return img;
}

// The left list is taken by value and extended, so the caller's own list stays as it was. It lets
// library() join single primitives and a poly in one expression.
static std::vector<vector_t> operator+(std::vector<vector_t> a, const std::vector<vector_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test starts from a fresh document. The scroll offsets and the object types are globals, so
// tests that change screenx or screeny set them back to 0 themselves.
class Vector : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
};

// One drawing and its expected result. x, y, w and h place and size the image on the destination,
// in pixels, and are independent of the image's own w and h.
struct vectorcase {
    const char *what;
    vectorimg_t img;
    int x, y, w, h;
    std::vector<std::string> want;  // the whole of dest afterwards
};

// The expected picture also sets the size of the destination: the length of its first row by the
// number of rows. It must therefore have at least one row, and rows of equal length. Both colour
// overrides are null, so the primitives keep their own colours.
static void runvectors(const std::vector<vectorcase> &cases)
{
    for (const vectorcase &c : cases) {
        testsurface s((int)c.want[0].size(), (int)c.want.size());
        s.fill(field);
        drawvector(s, &c.img, c.x, c.y, c.w, c.h, nullptr, nullptr);
        EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what;
    }
}

TEST_F(Vector, CoordinatesAreScaledAndTruncated)
{
    // 100 wide drawn 50 wide: x 1 lands on 0 and x 99 on 49.
    testsurface s(55, 55);
    // The surface is 55 wide and high for a 50 by 50 drawing, so a line running past column 49
    // would show up. Row 10 lands on 10 * 0.5 = 5.
    s.fill(field);
    vectorimg_t img = image(100, 100, {prim(V_LINE, 1, 10, 99, 10, ink)});
    drawvector(s, &img, 0, 0, 50, 50, nullptr, nullptr);
    std::vector<std::pair<int, int>> want;
    for (int x = 0; x <= 49; x++)
        want.push_back({x, 5});
    EXPECT_EQ(setpixels(s, field), want);

    // In the first case x 3 scales to just under 5, truncates to 4 and, with the offset of 1,
    // lands in column 5. That holds as long as the product is not rounded back to single
    // precision, which would give exactly 5 and column 6. The bezier case works alike: 6 / 60000
    // as a float is slightly below 0.0001, so 60000 ends in column 5, not 6.
    runvectors({
        // The scale is a single-precision float: 5 / 3 times 3 is just under 5.
        {"scale in single precision", image(3, 3, {prim(V_LINE, 3, 0, 3, 3, ink)}), 1, 1, 5, 5,
         {"........", ".....#..", ".....#..", ".....#..", ".....#..", ".....#..", "........", "........"}},
        {"bezier points unpacked, high halves unsigned",
         image(60000, 10, {bezier(60000, 3, 60000, 3, 60000, 3, 60000, 3, ink)}), 0, 0, 6, 10,
         {".......", ".......", ".......", ".....#.", "......."}},
    });
}

TEST_F(Vector, StandAlonePrimitives)
{
    // Red without COL_SET: a box given this must stay hollow although the colour itself is not
    // black.
    const SDL_Color redunset = {255, 0, 0, 0};
    // Some numbers behind the pictures: the clipped line starts at column 2 and stops after 13
    // pixels, as the scratch surface is 3 wider than the drawn width of 10. The box drawn at (-3,
    // -2) has its corners at (-2, -1) and (3, 2), so just its right and bottom edges remain. The
    // colour 41, 51, 61 vanishes along with 40, 50, 60 because both keep the same top 5, 6 and 5
    // bits: 5, 12 and 7.
    runvectors({
        {"box without its fill flag stays hollow", image(10, 10, {prim(V_BOX, 2, 2, 6, 5, ink, redunset)}), 0, 0, 10, 10,
         {"........", "........", "..#####.", "..#...#.", "..#...#.", "..#####.", "........"}},
        {"box with its fill flag is filled", image(10, 10, {prim(V_BOX, 2, 2, 6, 5, ink, redfill)}), 0, 0, 10, 10,
         {"........", "........", "..#####.", "..#RRR#.", "..#RRR#.", "..#####.", "........"}},
        {"circle", image(10, 10, {prim(V_CIRCLE, 4, 2, 3, 1, ink)}), 0, 0, 10, 10,
         {".........", "..#####..", ".#.....#.", "..#####..", "........."}},
        {"bezier", image(10, 10, {bezier(0, 0, 2, 0, 2, 0, 2, 2, ink)}), 1, 1, 10, 10,
         {".....", ".##..", "...#.", "...#."}},
        {"later primitives lie on top", image(10, 10, {prim(V_BOX, 0, 0, 4, 4, ink, redfill), prim(V_LINE, 0, 2, 4, 2, whiteink)}),
         0, 0, 10, 10, {"#####.", "#RRR#.", "WWWWW.", "#RRR#.", "#####.", "......"}},
        {"codes 2 and 3 draw nothing", image(10, 10, {prim(2, 0, 0, 4, 4, ink, redfill), prim(3, 0, 0, 4, 4, ink, redfill)}),
         0, 0, 10, 10, {".....", ".....", ".....", "....."}},
        {"the key colour is transparent", image(10, 10, {prim(V_LINE, 0, 1, 5, 1, {40, 50, 60, 0}), prim(V_LINE, 0, 2, 5, 2, {41, 51, 61, 0})}),
         0, 0, 10, 10, {"......", "......", "......", "......"}},
        {"clipped by the scratch surface", image(10, 10, {prim(V_LINE, 0, 1, 19, 1, ink)}), 2, 2, 10, 10,
         {"....................", "....................", "....................",
          "..#############.....", "...................."}},
        {"partly off the destination", image(10, 10, {prim(V_BOX, 1, 1, 6, 4, ink)}), -3, -2, 10, 10,
         {"...#..", "...#..", "####..", "......"}},
        {"image of width 0", image(0, 10, {prim(V_LINE, 0, 1, 5, 1, ink)}), 0, 0, 10, 10, {"......", "......"}},
        {"image of height 0", image(10, 0, {prim(V_LINE, 0, 1, 5, 1, ink)}), 0, 0, 10, 10, {"......", "......"}},
    });
}

TEST_F(Vector, PolygonsAreFilledFromTheirBoundingBoxCentre)
{
    // The first element spells out its type so that auto can deduce the list; the last repeats the
    // first and closes the outline.
    const auto square = {std::pair<int, int>{1, 1}, {6, 1}, {6, 5}, {1, 5}, {1, 1}};
    // The fill starts at the middle of the outline's extent. For the square that is about (3, 3),
    // which is inside. For the L it is about (4, 4), which lies in the notch, so the outside turns
    // red up to the 13 by 13 scratch border and the L itself stays empty. In the unclosed square
    // the fill starts inside but escapes through the missing left edge at x 1.
    runvectors({
        {"closed square", image(10, 10, poly(square, ink, redfill)), 0, 0, 10, 10,
         {"........", ".######.", ".#RRRR#.", ".#RRRR#.", ".#RRRR#.", ".######.", "........"}},
        {"fill n is black", image(10, 10, poly(square, ink, nofill)), 0, 0, 10, 10,
         {"........", ".######.", ".######.", ".######.", ".######.", ".######.", "........"}},
        {"outline not closed: the fill leaks to the scratch border",
         image(10, 10, poly({{1, 1}, {6, 1}, {6, 5}, {1, 5}}, ink, redfill)), 0, 0, 10, 10,
         {"RRRRRRRR", "R######R", "RRRRRR#R", "RRRRRR#R", "RRRRRR#R", "R######R", "RRRRRRRR"}},
        {"an L shape fills its outside",
         image(10, 10, poly({{0, 0}, {2, 0}, {2, 7}, {9, 7}, {9, 9}, {0, 9}, {0, 0}}, ink, redfill)), 0, 0, 10, 10,
         {"###RRRRRRRRRR..", "#.#RRRRRRRRRR..", "#.#RRRRRRRRRR..", "#.#RRRRRRRRRR..", "#.#RRRRRRRRRR..",
          "#.#RRRRRRRRRR..", "#.#RRRRRRRRRR..", "#.########RRR..", "#........#RRR..", "##########RRR..",
          "RRRRRRRRRRRRR..", "RRRRRRRRRRRRR..", "RRRRRRRRRRRRR..", "...............", "..............."}},
        {"an unclosed polygon is dropped by the next primitive",
         image(10, 10, {prim(V_POLY, 1, 1, 5, 1, ink), prim(V_POLY, 5, 1, 5, 4, ink), prim(V_LINE, 0, 5, 6, 5, ink)}), 0, 0, 10, 10,
         {"........", "........", "........", "........", "........", "#######.", "........"}},
        {"code 2 drops an unclosed polygon too",
         image(10, 10, {prim(V_POLY, 1, 1, 5, 1, ink), prim(2, 0, 0, 0, 0, ink), fill(redfill)}), 0, 0, 10, 10,
         {"........", "........", "........"}},
        {"a polygon never filled shows nothing", image(10, 10, {prim(V_POLY, 1, 1, 5, 1, ink)}), 0, 0, 10, 10,
         {"........", "........", "........"}},
        {"a fill with nothing open does nothing", image(10, 10, {fill(redfill), fill(redfill)}), 0, 0, 10, 10,
         {"....", "...."}},
        {"outline off the scratch surface", image(10, 10, poly({{-9, -9}, {-5, -9}, {-5, -5}, {-9, -9}}, ink, redfill)),
         0, 0, 10, 10, {"....", "...."}},
    });
}

TEST_F(Vector, SquarePolygonOfAHundredUnits)
{
    // poly 0 0 0 p 10 10 90 10 , 90 90 10 90 10 10 f 255 0 0, and with f n.
    const auto square = {std::pair<int, int>{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}};
    // With nofill the inside takes the same pixel value as the outline, so the square is expected
    // to come out solid black.
    for (SDL_Color fc : {redfill, nofill}) {
        testsurface s(110, 110);
        s.fill(field);
        vectorimg_t img = image(100, 100, poly(square, ink, fc));
        drawvector(s, &img, 0, 0, 100, 100, nullptr, nullptr);
        // Expected colours are mapped through the surface's own format, so they can be compared
        // with raw pixel values whatever its depth.
        Uint32 inside = SDL_MapRGB(s.s->format, fc.r, fc.g, fc.b), outline = SDL_MapRGB(s.s->format, 0, 0, 0);
        Uint32 outside = SDL_MapRGB(s.s->format, 0, 255, 0);
        // Mismatches are counted and checked once, so a failure gives one number instead of up to
        // 110 * 110 = 12100 messages.
        long wrong = 0;
        for (int y = 0; y < 110; y++)
            for (int x = 0; x < 110; x++) {
                // Both corners belong to the square: 10 to 90 is 81 pixels a side, of which the
                // outermost ring is the edge.
                bool in = x >= 10 && x <= 90 && y >= 10 && y <= 90;
                bool edge = in && (x == 10 || x == 90 || y == 10 || y == 90);
                wrong += pixelvalue(s, x, y) != (edge ? outline : in ? inside : outside);
            }
        EXPECT_EQ(wrong, 0) << (int)fc.r;
    }
}

TEST_F(Vector, SubObjectsCollectOnOneSurface)
{
    testsurface s(24, 24);
    s.fill(field);
    // The group takes its fill from the command that opens it. The closing V_FILL carries black,
    // yet the circle is expected to be blue.
    vectorimg_t img = image(20, 20, {subobj(bluefill), prim(V_CIRCLE, 10, 10, 5, 5, ink), prim(V_FILL, 0, 0, 0, 0, nofill, nofill)});
    drawvector(s, &img, 0, 0, 20, 20, nullptr, nullptr);
    // Probes around a circle of radius 5 at (10, 10): points inside, the four extremes of the
    // outline, the pixels just beyond two of them, and (15, 15), a corner of the bounding box that
    // the circle does not reach.
    const struct {
        int x, y;
        char want;
    } probes[] = {{10, 10, 'B'}, {12, 12, 'B'}, {6, 10, 'B'}, {14, 10, 'B'}, {15, 10, '#'}, {5, 10, '#'},
                  {10, 5, '#'}, {10, 15, '#'}, {16, 10, '.'}, {10, 4, '.'}, {0, 0, '.'}, {15, 15, '.'}};
    for (auto &p : probes)
        EXPECT_EQ(picture(s, p.x, p.y, 1, 1, legend), std::string(1, p.want) + "\n") << p.x << "," << p.y;
    // Nothing outside the circle's bounding box, 5 to 15 both ways, may have changed. This catches
    // stray pixels that the probes miss.
    for (auto &p : setpixels(s, field))
        EXPECT_TRUE(p.first >= 5 && p.first <= 15 && p.second >= 5 && p.second <= 15) << p.first << "," << p.second;

    // An open group keeps back everything in it, the plain line too, until a V_FILL closes it.
    // Once closed, the box has the group's red fill although its own fill colour is unset.
    runvectors({
        {"a group never closed shows nothing", image(10, 10, {subobj(bluefill), prim(V_BOX, 1, 1, 5, 5, ink), prim(V_LINE, 0, 0, 6, 0, ink)}),
         0, 0, 10, 10, {".......", ".......", ".......", "......."}},
        {"boxes and lines of a group are copied as one piece",
         image(10, 10, {subobj(redfill), prim(V_BOX, 1, 1, 5, 4, ink), prim(V_LINE, 7, 0, 7, 4, ink), prim(V_FILL, 0, 0, 0, 0, nofill, nofill)}),
         0, 0, 10, 10, {".......#.", ".#####.#.", ".#RRR#.#.", ".#RRR#.#.", ".#####.#.", "........."}},
    });
}

TEST_F(Vector, OverridesReplaceEveryLineOrFillColour)
{
    testsurface s(8, 7);
    const auto square = {std::pair<int, int>{1, 1}, {6, 1}, {6, 5}, {1, 5}, {1, 1}};
    // A black outline with a red fill, so that the two overrides can be told apart when both are
    // replaced.
    vectorimg_t img = image(10, 10, poly(square, ink, redfill));
    s.fill(field);
    drawvector(s, &img, 0, 0, 10, 10, &whiteink, &bluefill);
    EXPECT_EQ(picture(s, legend), rows({"........", ".WWWWWW.", ".WBBBBW.", ".WBBBBW.", ".WBBBBW.", ".WWWWWW.", "........"}));
    // This box has no fill flag of its own, yet an override with COL_SET fills it. The null line
    // override leaves the outline black.
    vectorimg_t box = image(10, 10, {prim(V_BOX, 1, 1, 4, 3, ink)});
    s.fill(field);
    drawvector(s, &box, 0, 0, 10, 10, nullptr, &bluefill);
    EXPECT_EQ(picture(s, legend), rows({"........", ".####...", ".#BB#...", ".####...", "........", "........", "........"}));
    // The override has to win over the red given by the command that opens the group.
    vectorimg_t group = image(10, 10, {subobj(redfill), prim(V_BOX, 1, 1, 5, 4, ink), prim(V_FILL, 0, 0, 0, 0, nofill, nofill)});
    s.fill(field);
    drawvector(s, &group, 0, 0, 10, 10, nullptr, &bluefill);
    EXPECT_EQ(picture(s, legend), rows({"........", ".#####..", ".#BBB#..", ".#BBB#..", ".#####..", "........", "........"}));
}

TEST_F(Vector, DestinationClipRectBoundsTheCopy)
{
    testsurface s(8, 3);
    // Filling comes before the clip rectangle is set, so the pixels outside the clip start as
    // field too.
    s.fill(field);
    // Columns 2 to 4 are open, so 3 of the 8 pixels of the line come through.
    SDL_Rect clip = {2, 0, 3, 3};
    SDL_SetClipRect(s, &clip);
    vectorimg_t img = image(10, 10, {prim(V_LINE, 0, 1, 7, 1, ink)});
    drawvector(s, &img, 0, 0, 10, 10, nullptr, nullptr);
    EXPECT_EQ(picture(s, legend), rows({"........", "..###...", "........"}));
}

// Object types 0 to 2 of a small library.
static void library()
{
    // Writes just the images and the count; the other members of the three entries stay as they
    // were. Type 0 is a plain filled box whose outline covers the full 10 by 10 image.
    objtype[0].vimg = image(10, 10, {prim(V_BOX, 0, 0, 9, 9, ink, redfill)});
    // The white line has the colour of the map background used in these tests. It tells a
    // transparent copy, where it disappears, from a surface of the object's own, where it stays
    // visible.
    objtype[1].vimg = image(10, 10, {prim(V_BOX, 0, 0, 9, 9, ink, redfill), prim(V_LINE, 2, 5, 7, 5, whiteink)});
    // One hollow box and one filled polygon in the same image, to show what an object's fill
    // colour changes and what it leaves.
    objtype[2].vimg = image(20, 10, std::vector<vector_t>{prim(V_BOX, 0, 0, 4, 4, ink)} + poly({{10, 0}, {14, 0}, {14, 4}, {10, 4}, {10, 0}}, ink, redfill));
    numobjtypes = 3;
}

// With the default fill colour, which lacks COL_SET, the object keeps the fills of its library
// image.
static mapobject_t object(int type, int x, int y, int w, int h, SDL_Color fillcol = nofill)
{
    return {type, x, y, w, h, -1, fillcol};
}

TEST_F(Vector, ObjectOnItsOwnSurfaceIsKeyedOnTheMapBackground)
{
    library();
    // 13 is the object size of 10 plus the margin of 3 that the scratch surface has.
    testsurface s(13, 13);
    s.fill(field);
    // The position (50, 50) lies far off the surface. The object still appears at (0, 0), because
    // its position plays no part when the third argument of drawobject is FALSE.
    mapobject_t o = object(1, 50, 50, 10, 10);
    drawobject(s, &o, FALSE, TRUE);
    EXPECT_EQ(picture(s, legend), rows({
                                      "##########WWW", "#RRRRRRRR#WWW", "#RRRRRRRR#WWW", "#RRRRRRRR#WWW",
                                      "#RRRRRRRR#WWW", "#RWWWWWWR#WWW", "#RRRRRRRR#WWW", "#RRRRRRRR#WWW",
                                      "#RRRRRRRR#WWW", "##########WWW", "WWWWWWWWWWWWW", "WWWWWWWWWWWWW",
                                      "WWWWWWWWWWWWW"}));
    // The white area is real pixels here. Setting the colour key leaves it to a later blit to skip
    // the background, and the white line with it.
    EXPECT_TRUE(s.s->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(s.s->format->colorkey, SDL_MapRGB(s.s->format, 255, 255, 255));
}

TEST_F(Vector, ObjectOnItsOwnSurfaceCanBeDrawnAgainAfterACopy)
{
    library();
    testsurface s(13, 13), copy(13, 13), again(13, 13);
    mapobject_t box = object(0, 0, 0, 10, 10), lined = object(1, 0, 0, 10, 10);
    drawobject(s, &box, FALSE, FALSE);
    // The blit is the step under test: once a colour-keyed surface has been a blit source, SDL may
    // hold it run-length encoded. The next drawobject must still replace the whole picture. The
    // surface named again is never blitted and serves as the reference.
    SDL_BlitSurface(s, nullptr, copy, nullptr);
    drawobject(s, &lined, FALSE, FALSE);
    drawobject(again, &lined, FALSE, FALSE);
    // Locking gives plain pixels back if SDL holds the surface encoded, so it has to come before
    // picture reads them.
    SDL_LockSurface(s);
    EXPECT_EQ(picture(s, legend), picture(again, legend));
    SDL_UnlockSurface(s);
}

TEST_F(Vector, ObjectOnTheMapIsTransparentWhereItHasTheBackgroundColour)
{
    library();
    testsurface s(16, 14);
    s.fill(field);
    // The white line of type 1, x 2 to 7 at y 5, would fall on columns 5 to 10 of row 7. Those
    // show the field colour instead.
    mapobject_t o = object(1, 3, 2, 10, 10);
    drawobject(s, &o, TRUE, FALSE);
    EXPECT_EQ(picture(s, legend), rows({
                                      "................", "................", "...##########...",
                                      "...#RRRRRRRR#...", "...#RRRRRRRR#...", "...#RRRRRRRR#...",
                                      "...#RRRRRRRR#...", "...#R......R#...", "...#RRRRRRRR#...",
                                      "...#RRRRRRRR#...", "...#RRRRRRRR#...", "...##########...",
                                      "................", "................"}));
}

TEST_F(Vector, ObjectPositionLessTheScrollOffsetsWhenAdjusted)
{
    library();
    testsurface s(30, 30);
    mapobject_t o = object(0, 5, 6, 4, 3);
    // With adjust set, the offsets are subtracted: 5 - 3 = 2 and 6 - 4 = 2, while a negative
    // offset moves the object right, 5 + 10 = 15. Without it they are ignored, as the second case
    // shows with the same offsets.
    const struct {
        int adjust, sx, sy, left, top;
    } cases[] = {{FALSE, 0, 0, 5, 6}, {FALSE, 3, 4, 5, 6}, {TRUE, 3, 4, 2, 2}, {TRUE, -10, 0, 15, 6}};
    for (auto &c : cases) {
        s.fill(field);
        screenx = c.sx;
        screeny = c.sy;
        drawobject(s, &o, TRUE, c.adjust);
        // Box (0, 0)-(9, 9) of a 10 x 10 image at 4 x 3: corners (0, 0)-(3, 2).
        EXPECT_EQ(picture(s, c.left - 1, c.top - 1, 6, 5, legend), rows({"......", ".####.", ".#RR#.", ".####.", "......"}))
            << c.adjust << " " << c.sx << "," << c.sy;
        // 4 * 3 = 12 changed pixels, exactly those in the window above, so nothing was drawn
        // elsewhere on the surface.
        EXPECT_EQ(setpixels(s, field).size(), 12u);
    }
    screenx = screeny = 0;
}

TEST_F(Vector, ObjectFillColourFillsEveryBoxPolygonAndGroup)
{
    library();
    testsurface s(20, 8);
    // COL_FLOW without COL_SET does not count as a fill colour: the blue in that case is ignored
    // and the picture equals the one with own fills. With COL_SET even the hollow box is filled.
    const struct {
        const char *what;
        SDL_Color fillcol;
        std::vector<std::string> want;
    } cases[] = {
        {"own fills", nofill, {"#####.....#####.....", "#...#.....#RRR#.....", "#...#.....#RRR#.....", "#...#.....#RRR#.....",
                               "#####.....#####.....", "....................", "....................", "...................."}},
        {"flow bit only", {0, 0, 255, COL_FLOW}, {"#####.....#####.....", "#...#.....#RRR#.....", "#...#.....#RRR#.....", "#...#.....#RRR#.....",
                                                  "#####.....#####.....", "....................", "....................", "...................."}},
        {"fill colour set", bluefill, {"#####.....#####.....", "#BBB#.....#BBB#.....", "#BBB#.....#BBB#.....", "#BBB#.....#BBB#.....",
                                       "#####.....#####.....", "....................", "....................", "...................."}},
    };
    for (auto &c : cases) {
        s.fill(field);
        mapobject_t o = object(2, 0, 0, 20, 10, c.fillcol);
        drawobject(s, &o, TRUE, FALSE);
        EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what;
    }
}

TEST_F(Vector, ObjectTypeBeyondTheLibraryDrawsAsTheLastType)
{
    library();
    testsurface s(16, 14), last(16, 14);
    s.fill(field);
    last.fill(field);
    // The library holds three types, so 7 is past the end and should fall back to index 2.
    mapobject_t beyond = object(7, 3, 2, 10, 10), two = object(2, 3, 2, 10, 10);
    drawobject(s, &beyond, TRUE, FALSE);
    drawobject(last, &two, TRUE, FALSE);
    EXPECT_EQ(picture(s, legend), picture(last, legend));
    // Two untouched surfaces would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(setpixels(s, field).empty());
}

TEST_F(Vector, ObjectsThatCannotBeDrawnLeaveTheSurfaceAlone)
{
    library();
    // 65536 + 2 cut down to 16 bits would be 2, which is on the surface, so such positions must be
    // rejected before they reach the Sint16 fields of an SDL_Rect.
    const struct {
        const char *what;
        mapobject_t o;
        int types;
    } cases[] = {
        {"empty library", object(0, 1, 1, 10, 10), 0},
        {"negative type", object(-1, 1, 1, 10, 10), 3},
        {"width 0", object(0, 1, 1, 0, 10), 3},
        {"height 0", object(0, 1, 1, 10, 0), 3},
        {"negative width", object(0, 1, 1, -4, 10), 3},
        {"right of the surface", object(0, 16, 1, 10, 10), 3},
        {"far right, beyond 16 bits", object(0, 65536 + 2, 1, 10, 10), 3},
        {"far above", object(0, 1, -65536 + 2, 10, 10), 3},
        {"wider than any surface", object(0, 1, 1, 100000, 10), 3},
        {"at the end of the int range", object(0, 0x7ffffff0, 1, 10, 10), 3},
    };
    // A negative offset makes the adjusted position larger. For the last case, 0x7ffffff0 + 100 is
    // beyond the int range, so the subtraction must not be left to wrap round.
    screenx = -100;
    for (auto &c : cases) {
        numobjtypes = c.types;
        testsurface s(16, 16);
        s.fill(field);
        drawobject(s, &c.o, TRUE, FALSE);
        drawobject(s, &c.o, TRUE, TRUE);
        EXPECT_TRUE(setpixels(s, field).empty()) << c.what;
    }
    screenx = 0;
    numobjtypes = 3;
    // On a surface of its own, an object without a positive width must leave the colour key unset
    // as well as the pixels.
    for (int wh : {0, -3}) {
        testsurface s(13, 13);
        s.fill(field);
        mapobject_t o = object(0, 0, 0, wh, 10);
        drawobject(s, &o, FALSE, FALSE);
        EXPECT_TRUE(setpixels(s, field).empty()) << wh;
        EXPECT_FALSE(s.s->flags & SDL_SRCCOLORKEY) << wh;
    }
}

// Every type of the loaded library, straight onto the map, is its picture on
// a surface of its own copied with the map background as the colour key.
TEST_F(Vector, LibraryObjectsOnTheMapAreTheirOwnSurfaceCopied)
{
    readobjects();  // other cases of this program replace types 0 to 2
    // More than three types shows that the real library was loaded and not just the small one from
    // library(). ASSERT ends the test here otherwise.
    ASSERT_GT(numobjtypes, 3);
    // The surfaces use the format of the screen, so screen must already exist. Sharing one format
    // also lets the pixel values be compared directly.
    const SDL_PixelFormat *f = screen->format;
    auto surface = [&](int w, int h) {
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    };
    // A map with some of everything on it, so transparency shows.
    auto mapbackground = [](SDL_Surface *s) {
        // Cells of 4 by 3 pixels, two in three white and the rest coloured by position. The casts
        // wrap above 255, so x 29 gives 261 - 256 = 5; any varied pattern will do, as both
        // surfaces get the same one.
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++)
                drawpixel(s, x, y, (x / 4 + y / 3) % 3 ? SDL_Color{255, 255, 255, 0} : SDL_Color{(Uint8)(x * 9), (Uint8)(y * 7), 90, 0});
    };
    const SDL_Color backgrounds[] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    // White fill on the white background makes filled areas transparent, and the black background
    // does the same to black outlines.
    const SDL_Color fills[] = {nofill, {0, 0, 255, COL_SET}, {255, 255, 255, COL_SET}};
    // Each row is width, height, x, y. The third crosses the left edge with x -9; the fourth
    // crosses the top and also the right edge, since 150 + 40 is more than 170.
    const int places[][4] = {{20, 20, 7, 9}, {100, 100, 3, 2}, {37, 23, -9, 30}, {40, 40, 150, -12}};
    SDL_Surface *a = surface(170, 140), *b = surface(170, 140);
    for (const SDL_Color &bgcol : backgrounds)
        for (const SDL_Color &fc : fills)
            for (auto &p : places)
                for (int t = 0; t < numobjtypes; t++) {
                    // Must be set before either drawing, as both the direct one and the copy take
                    // their transparent colour from the current map.
                    map[curmap].bgcol = bgcol;
                    mapobject_t o = object(t, p[2], p[3], p[0], p[1], fc);
                    mapbackground(a);
                    mapbackground(b);
                    drawobject(a, &o, TRUE, FALSE);
                    // The extra 3 pixels match the scratch margin, so parts that run slightly past
                    // the nominal size are kept as they are on the map.
                    SDL_Surface *own = surface(o.w + 3, o.h + 3);
                    drawobject(own, &o, FALSE, FALSE);
                    // SDL_BlitSurface writes the clipped position back into this rectangle, so it
                    // is built anew for each copy.
                    SDL_Rect at = {(Sint16)o.x, (Sint16)o.y, 0, 0};
                    // No key is set here: the transparency comes from the colour key that
                    // drawobject put on the surface.
                    SDL_BlitSurface(own, nullptr, b, &at);
                    SDL_FreeSurface(own);
                    long differ = 0;
                    for (int y = 0; y < a->h; y++)
                        for (int x = 0; x < a->w; x++)
                            differ += pixelvalue(a, x, y) != pixelvalue(b, x, y);
                    EXPECT_EQ(differ, 0) << objtype[t].name << " " << p[0] << "x" << p[1] << " background "
                                         << (int)bgcol.r << " fill " << (int)fc.unused;
                }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}
