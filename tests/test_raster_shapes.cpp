// Boxes, Bezier curves, ellipses and arrowheads against hand-drawn pictures.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>

#include "raster/canvas.h"
#include "raster/raster.h"
#include "test_raster_pixels.h"

// Clears small surfaces to bg, draws one shape on them and reads the pixels back, as rows of
// legend characters, as coordinate lists or one at a time. Small shapes have their expected pixels
// written out in case tables. Curves and ellipses with pseudo-random input are drawn twice, once
// by the code under test and once by reference code kept here, and both surfaces must match pixel
// for pixel. Ellipses too large for that are checked against the equation of their outline. The
// fixture prepares the line mask before each test.
static const SDL_Color bg = {255, 255, 255, 0};
static const SDL_Color ink = {0, 0, 0, 0};
// The fourth member carries COL_SET, the bit drawbox looks for before it fills; the two colours
// above leave it 0.
static const SDL_Color paint = {255, 0, 0, COL_SET};
static const legend_t legend = {{'.', bg}, {'#', ink}, {'F', paint}};

class Shapes : public ::testing::Test {
protected:
    void SetUp() override { initlinemask(); }
};

// The first string of want gives the surface width and the number of strings its height, so want
// needs at least one row and rows of equal length.
struct boxcase {
    const char *what;
    int x1, y1, x2, y2;
    const SDL_Color *fc;
    std::vector<std::string> want;
};

// The outline appears whichever way round the corners are, but the fill needs COL_SET and the
// smaller corner first. In the last case the box runs from -2 to 2 on a 4 x 4 surface, so only its
// right column and bottom row, both at 2, show as outline, with fill in columns and rows 0 and 1.
TEST_F(Shapes, BoxFillsOnlyASetFillInsideOrderedCorners)
{
    // Same red as paint, so a fill drawn by mistake would show up as F in the picture.
    const SDL_Color unset = {255, 0, 0, 0};
    const SDL_Color flowonly = {255, 0, 0, COL_FLOW};
    const boxcase cases[] = {
        {"filled", 1, 1, 5, 4, &paint, {".......", ".#####.", ".#FFF#.", ".#FFF#.", ".#####.", "......."}},
        {"no fill", 1, 1, 5, 4, nullptr, {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"fill without its set bit", 1, 1, 5, 4, &unset,
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"fill with the flow bit only", 1, 1, 5, 4, &flowonly,
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"corners the other way round", 5, 4, 1, 1, &paint,
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"one column inside", 1, 1, 3, 4, &paint, {".....", ".###.", ".#F#.", ".#F#.", ".###.", "....."}},
        {"two columns wide", 1, 1, 2, 4, &paint, {"....", ".##.", ".##.", ".##.", ".##.", "...."}},
        {"one row high", 1, 1, 4, 2, &paint, {"......", ".####.", ".####.", "......"}},
        {"a point", 1, 1, 1, 1, &paint, {"...", ".#.", "..."}},
        {"over the edge", -2, -2, 2, 2, &paint, {"FF#.", "FF#.", "###.", "...."}},
    };
    for (int bpp : {8, 16, 24, 32})
        for (const boxcase &c : cases) {
            testsurface s((int)c.want[0].size(), (int)c.want.size(), bpp);
            s.fill(bg);
            drawbox(s, c.x1, c.y1, c.x2, c.y2, ink, c.fc);
            EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what << " at " << bpp << " bits";
        }
}

// Negative results tell truncation from rounding down: halfway from 0 to -7 is -3.5, which must
// give -3 and not -4. Likewise 0.999 of the way to 100 gives 99, not 100.
TEST_F(Shapes, LerpTruncatesTowardZero)
{
    struct {
        int ax, ay, bx, by;
        float t;
        int x, y;
    } cases[] = {
        {3, 4, 9, -8, 0.0f, 3, 4},
        {3, 4, 9, -8, 1.0f, 9, -8},
        {0, 0, 3, -3, 0.5f, 1, -1},
        {10, 10, -10, 0, 0.25f, 5, 7},
        {0, 0, -7, 7, 0.5f, -3, 3},
        {0, 0, 100, 0, 0.999f, 99, 0},
    };
    for (auto &c : cases) {
        // No case expects 12345, so a lerp that leaves an output unwritten fails.
        int x = 12345, y = 12345;
        lerp(&x, &y, c.ax, c.ay, c.bx, c.by, c.t);
        EXPECT_EQ(x, c.x) << c.t;
        EXPECT_EQ(y, c.y) << c.t;
    }
}

struct curvecase {
    const char *what;
    // Four control points A, B, C, D as x, y pairs; A is where the curve starts and D where it
    // ends.
    int p[8];
    std::vector<std::string> want;
};

TEST_F(Shapes, BezierIsDrawnThroughTruncatedPoints)
{
    const curvecase cases[] = {
        {"all four points equal", {2, 1, 2, 1, 2, 1, 2, 1}, {".....", "..#..", "....."}},
        {"straight and horizontal", {0, 1, 3, 1, 7, 1, 9, 1}, {"..........", "##########", ".........."}},
        {"straight and vertical", {1, 3, 1, 3, 1, 0, 1, 0}, {".#.", ".#.", ".#.", ".#."}},
        // B = C = (2, 0), D = (2, 2): every point before t = 0.5 truncates to
        // (0, 0), every later one before t = 1 to (1, 0), the last is D.
        {"a corner", {0, 0, 2, 0, 2, 0, 2, 2}, {"##..", "..#.", "..#.", "...."}},
    };
    for (const curvecase &c : cases) {
        testsurface s((int)c.want[0].size(), (int)c.want.size());
        s.fill(bg);
        drawbezier(s, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], ink);
        EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what;
    }
}

TEST_F(Shapes, BezierIsFortyNineChordsThroughLerpedPoints)
{
    // The curve worked through with lerp, level by level, one chord per step.
    unsigned seed = 99;
    // The fixed seed makes each run draw the same curves, so a reported round can be reproduced.
    // Unsigned arithmetic wraps without undefined behaviour, and the shift drops the low bits,
    // which repeat soonest in such a generator. The result lies in 0 to n - 1, so n must be above
    // 0.
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int round = 0; round < 200; round++) {
        int p[8];
        // Coordinates run from -10 to 79 on an 80 x 80 surface, so some curves cross the left and
        // top edges.
        for (int &v : p)
            v = rnd(90) - 10;
        testsurface a(80, 80), b(80, 80);
        a.fill(bg);
        b.fill(bg);
        drawbezier(a, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], ink);
        // The first step has t = 0 and lands on the start point again, so its chord has zero
        // length; the 49 steps after it make the real chords.
        int px = p[0], py = p[1];
        for (int i = 0; i < 50; i++) {
            // Divided as double, then narrowed to float. A t rounded differently could push a
            // coordinate across a whole number and move a pixel after truncation. The last step,
            // 49 / 49.0, is exactly 1 and ends on D.
            float t = (float)(i / 49.0);
            int abx, aby, bcx, bcy, cdx, cdy, abbcx, abbcy, bccdx, bccdy, nx, ny;
            // Each level works on the truncated ints of the level before. Evaluating the cubic in
            // one formula would truncate once only and give other points.
            lerp(&abx, &aby, p[0], p[1], p[2], p[3], t);
            lerp(&bcx, &bcy, p[2], p[3], p[4], p[5], t);
            lerp(&cdx, &cdy, p[4], p[5], p[6], p[7], t);
            lerp(&abbcx, &abbcy, abx, aby, bcx, bcy, t);
            lerp(&bccdx, &bccdy, bcx, bcy, cdx, cdy, t);
            lerp(&nx, &ny, abbcx, abbcy, bccdx, bccdy, t);
            drawline(b, px, py, nx, ny, ink, 1);
            px = nx, py = ny;
        }
        EXPECT_EQ(picture(a, legend), picture(b, legend)) << "round " << round;
    }
}

// Offsets 2 and 1 from the centre (3, 2) give columns 1 and 5 in rows 1 and 3. With both offsets 0
// the four mirrored points fall on the one centre pixel.
TEST_F(Shapes, EllipsePointsAreMirroredAboutTheCentre)
{
    testsurface s(7, 5);
    s.fill(bg);
    drawellipsepoints(s, 3, 2, 2, 1, ink);
    EXPECT_EQ(picture(s, legend), rows({".......", ".#...#.", ".......", ".#...#.", "......."}));
    s.fill(bg);
    drawellipsepoints(s, 3, 2, 0, 0, ink);
    EXPECT_EQ(picture(s, legend), rows({".......", ".......", "...#...", ".......", "......."}));
}

struct ellipsecase {
    const char *what;
    int cx, cy, xr, yr;
    std::vector<std::string> want;
};

// A zero radius does not give a solid line. With radii 0 and 3 the first pass sets the centre and
// stops, and the second sets the two ends, so only rows 0, 3 and 6 are marked.
TEST_F(Shapes, EllipseOutlines)
{
    const ellipsecase cases[] = {
        {"radii 2 and 2", 3, 3, 2, 2, {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}},
        {"radii 3 and 1", 4, 2, 3, 1, {".........", "..#####..", ".#.....#.", "..#####..", "........."}},
        {"radii 1 and 1", 2, 2, 1, 1, {".....", "..#..", ".#.#.", "..#..", "....."}},
        {"both radii 0", 2, 2, 0, 0, {".....", ".....", "..#..", ".....", "....."}},
        {"horizontal radius 0", 1, 3, 0, 3, {".#.", "...", "...", ".#.", "...", "...", ".#."}},
        {"vertical radius 0", 3, 1, 3, 0, {".......", "#..#..#", "......."}},
        {"negative horizontal radius", 3, 3, -1, 2, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"negative vertical radius", 3, 3, 2, -1, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"centre on the corner", 0, 0, 2, 2, {"..#..", "..#..", "##...", ".....", "....."}},
    };
    for (int bpp : {8, 16, 24, 32})
        for (const ellipsecase &c : cases) {
            testsurface s((int)c.want[0].size(), (int)c.want.size(), bpp);
            s.fill(bg);
            drawellipse(s, c.cx, c.cy, c.xr, c.yr, ink);
            EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what << " at " << bpp << " bits";
        }
}

struct arrowcase {
    const char *what;
    double x1, y1, x2, y2;
    int style, pos;
    // Pairs are (x, y), sorted by y and then x. The vectors are compared element by element, so
    // this must be the order in which setpixels lists them.
    std::vector<std::pair<int, int>> want;  // row by row
};

// The wings spread 45 degrees to either side of the line. A line to the right has them end at (13,
// 7) and (13, 13); on the diagonal one of them lies level and the other upright.
TEST_F(Shapes, ArrowheadWingsFollowTheLineAngle)
{
    // The examples of a line from (0, 0), shifted to start at (10, 10).
    const arrowcase cases[] = {
        {"to the right, at the start", 10, 10, 110, 10, 1, 1,
         {{13, 7}, {12, 8}, {11, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}}},
        {"downwards, at the start", 10, 10, 10, 110, 1, 1,
         {{10, 10}, {9, 11}, {11, 11}, {8, 12}, {12, 12}, {7, 13}, {13, 13}}},
        {"diagonal with pen 2, at the start", 10, 10, 110, 110, 2, 1,
         {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10},
          {10, 11}, {11, 11}, {12, 11}, {13, 11}, {14, 11}, {15, 11}, {16, 11},
          {10, 12}, {11, 12}, {10, 13}, {11, 13}, {10, 14}, {11, 14}, {10, 15}, {11, 15}, {10, 16}, {11, 16}}},
        {"zero length uses angle 0", 10, 10, 10, 10, 1, 1,
         {{13, 7}, {12, 8}, {11, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}}},
        // Turned by pi: wings to (-2, +3) and (-3, -2) of the end point.
        {"to the right, at the end", 0, 10, 10, 10, 1, 2,
         {{7, 8}, {8, 9}, {9, 9}, {10, 10}, {9, 11}, {9, 12}, {8, 13}}},
        {"a tip at fractional coordinates is truncated", 10.9, 10.9, 110, 10.9, 1, 1,
         {{13, 7}, {12, 8}, {11, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}}},
    };
    for (const arrowcase &c : cases) {
        testsurface s(30, 30);
        s.fill(bg);
        drawarrowhead(s, c.x1, c.y1, c.x2, c.y2, ink, c.style, c.pos);
        EXPECT_EQ(setpixels(s, bg), c.want) << c.what;
    }
}

TEST_F(Shapes, ArrowheadIgnoresThePatternAndArrowsOfTheStyle)
{
    testsurface s(30, 30);
    s.fill(bg);
    // The packed style must give the same seven pixels as plain style 1 in the first case of the
    // table above.
    drawarrowhead(s, 10, 10, 110, 10, ink, MAKESTYLE(1, 1, 3), 1);
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{
                                    {13, 7}, {12, 8}, {11, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}}));
}

// drawellipse as written out, with the two decided cases in front.
static void plainellipse(SDL_Surface *s, int cx, int cy, int xr, int yr, SDL_Color c)
{
    // Without this, radii -1 and 2 would still draw: the second pass would start with stoppingy =
    // 2 * 2 = 4 and run.
    if (xr < 0 || yr < 0)
        return;
    // With both radii 0 each step would add 0, and the first loop would compare 0 >= 0 for ever.
    if (xr == 0 && yr == 0) {
        drawpixel(s, cx, cy, c);
        return;
    }
    // The products are formed in int before they become doubles, so a radius may be at most 32767;
    // the caller below stays at 37 or less.
    double twoas = 2 * xr * xr, twobs = 2 * yr * yr;
    // error holds yr²x² + xr²y² - xr²yr², which is 0 on the exact outline. xchange and ychange are
    // what the next step in x or y adds to it.
    double x = xr, y = 0, xchange = yr * yr * (1 - 2.0 * xr), ychange = xr * xr, error = 0;
    // These hold 2yr²x and 2xr²y, which are equal where the outline slopes at 45 degrees. The
    // first pass covers the steep part, one row per step, from the right end up to there.
    double stoppingx = twobs * xr, stoppingy = 0;
    while (stoppingx >= stoppingy) {
        drawellipsepoints(s, cx, cy, (int)x, (int)y, c);
        y += 1, stoppingy += twoas, error += ychange, ychange += twoas;
        // True when moving x inwards brings error closer to 0. For radii 2 and 2, after (2, 0)
        // error is 4 and 8 - 12 is negative, so x stays and (2, 1) is drawn; then error is 16, 32
        // - 12 is positive, x drops to 1 and the pass ends.
        if (2 * error + xchange > 0)
            x -= 1, stoppingx -= twobs, error += xchange, xchange += twobs;
    }
    // Starts afresh at the top, (0, yr), with the roles of x and y exchanged, and walks the flat
    // part one column per step.
    x = 0, y = yr, xchange = yr * yr, ychange = xr * xr * (1 - 2.0 * yr), error = 0;
    stoppingx = 0, stoppingy = twoas * yr;
    while (stoppingx <= stoppingy) {
        drawellipsepoints(s, cx, cy, (int)x, (int)y, c);
        x += 1, stoppingx += twobs, error += xchange, xchange += twobs;
        if (2 * error + ychange > 0)
            y -= 1, stoppingy -= twoas, error += ychange, ychange += twoas;
    }
}

TEST_F(Shapes, EllipsesAsIfTracedPointByPoint)
{
    unsigned seed = 31;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int round = 0; round < 600; round++) {
        testsurface a(40, 30), b(40, 30);
        a.fill(bg);
        b.fill(bg);
        // Centres reach well past each edge and radii run from -2 to 37, so negative, zero and
        // clipped ellipses all turn up.
        int cx = rnd(100) - 30, cy = rnd(90) - 30, xr = rnd(40) - 2, yr = rnd(40) - 2;
        drawellipse(a, cx, cy, xr, yr, ink);
        plainellipse(b, cx, cy, xr, yr, ink);
        EXPECT_EQ(picture(a, legend), picture(b, legend)) << cx << "," << cy << " radii " << xr << "," << yr;
    }
}

// The ellipse trace of every point of both passes, in the same doubles,
// for radii of any size: a point (canvas plus (ox, oy)) is kept inside
// [left, right) x [top, bottom).
struct eclip_t {
    int ox, oy, left, top, right, bottom;
};

static void refellipse(SDL_Surface *s, const eclip_t &c, int cx, int cy, int xr, int yr)
{
    // Sums are made in long long because a centre at INT_MAX plus a radius of 5 leaves the int
    // range. The cast back to int comes after the clip test, when the values are known to be
    // small.
    auto put = [&](long long x, long long y) {
        x += c.ox, y += c.oy;
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
            drawpixel(s, (int)x, (int)y, ink);
    };
    auto four = [&](long long x, long long y) {
        put(cx + x, cy + y), put(cx - x, cy + y), put(cx - x, cy - y), put(cx + x, cy - y);
    };
    if (xr < 0 || yr < 0)
        return;
    if (xr == 0 && yr == 0) {
        put(cx, cy);
        return;
    }
    // 2LL forms the products in 64 bits. At radius 32767 twobs * xr stays below 2^46, well within
    // the 2^53 up to which doubles hold whole numbers exactly.
    double twoas = (double)(2LL * xr * xr), twobs = (double)(2LL * yr * yr);
    double x = xr, y = 0, xchange = (double)yr * yr * (1 - 2.0 * xr), ychange = (double)xr * xr, error = 0;
    double stoppingx = twobs * xr, stoppingy = 0;
    while (stoppingx >= stoppingy) {
        four((int)x, (int)y);
        y += 1, stoppingy += twoas, error += ychange, ychange += twoas;
        if (2 * error + xchange > 0)
            x -= 1, stoppingx -= twobs, error += xchange, xchange += twobs;
    }
    x = 0, y = yr, xchange = (double)yr * yr, ychange = (double)xr * xr * (1 - 2.0 * yr), error = 0;
    stoppingx = 0, stoppingy = twoas * yr;
    while (stoppingx <= stoppingy) {
        four((int)x, (int)y);
        x += 1, stoppingx += twobs, error += xchange, xchange += twobs;
        if (2 * error + ychange > 0)
            y -= 1, stoppingy -= twoas, error += ychange, ychange += twoas;
    }
}

// Makes two comparisons: drawellipse with the trace clipped to the whole surface, then cvellipse
// with the trace under the origin and clip of c. That clip must lie inside 37 x 29.
static void ellipseagainsttrace(int cx, int cy, int xr, int yr, const eclip_t &c)
{
    // Right and bottom repeat the size of the surfaces below and must change with them.
    const eclip_t whole = {0, 0, 0, 0, 37, 29};
    testsurface a(37, 29), b(37, 29), e(37, 29), f(37, 29);
    for (SDL_Surface *s : {a.s, b.s, e.s, f.s})
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
    drawellipse(a, cx, cy, xr, yr, ink);
    refellipse(b, whole, cx, cy, xr, yr);
    EXPECT_EQ(picture(a, legend), picture(b, legend)) << cx << "," << cy << " radii " << xr << "," << yr;
    canvas_t cv = makecanvas(e, ink);
    // Replaces the origin and clip set by makecanvas, so this has to come before cvellipse draws.
    cv.ox = c.ox, cv.oy = c.oy, cv.left = c.left, cv.top = c.top, cv.right = c.right, cv.bottom = c.bottom;
    cvellipse(&cv, cx, cy, xr, yr);
    refellipse(f, c, cx, cy, xr, yr);
    EXPECT_EQ(picture(e, legend), picture(f, legend))
        << cx << "," << cy << " radii " << xr << "," << yr << " on the canvas shifted by " << c.ox << "," << c.oy;
}

TEST_F(Shapes, EllipsesUpToTheTracedRadiusGiveThePixelsOfTheWholeTrace)
{
    // Radii up to 32767, where the trace's 2 r r fits the int it was made
    // for, with centres on the surface and off it on every side.
    const int table[][4] = {
        {18, 14, 32767, 32767},
        {18, 14, 32767, 9},
        {18, 14, 7, 32767},
        {-32767 + 20, 14, 32767, 30000},
        {32767 + 10, -5, 32764, 20000},
        {5, 32767 + 20, 10000, 32767},
        {30, -20000, 32767, 20005},
        {INT_MAX, INT_MAX, 5, 5},
        {INT_MIN, INT_MIN, 0, 0},
        {20, 10, 0, 32767},
        {20, 10, 32767, 0},
    };
    // Canvas point (9, 0) lands on pixel (0, 5). Only columns 4 to 29 and rows 3 to 20 may be
    // drawn, so pixels outside the clip but still on the surface are checked to stay clear.
    const eclip_t shifted = {-9, 5, 4, 3, 30, 21};
    for (auto &t : table)
        ellipseagainsttrace(t[0], t[1], t[2], t[3], shifted);
    unsigned seed = 77;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int round = 0; round < 300; round++) {
        // A third of the rounds take radii up to 32767; the rest are split between limits of 4094
        // and 58. Subtracting 1 lets -1 and 0 occur as well.
        int r = rnd(3) == 0 ? 32769 : rnd(2) ? 1 << 12 : 60;
        int xr = rnd(r) - 1, yr = rnd(r) - 1;
        // The centre near the surface, or about a radius out so the outline crosses it.
        int cx = rnd(60) - 10, cy = rnd(50) - 10;
        // With xr = 20000 and cx = 15, subtracting the radius puts the centre at -19985 and its
        // right end back at column 15.
        if (rnd(2))
            cx += rnd(2) ? xr : -xr;
        if (rnd(2))
            cy += rnd(2) ? yr : -yr;
        eclip_t c = {rnd(41) - 20, rnd(41) - 20, rnd(10), rnd(10), 0, 0};
        // Needs left and top first, hence the zeros above. Right lies between left and 37 and
        // bottom between top and 29; when equal, the clip is empty and nothing may be drawn.
        c.right = c.left + rnd(38 - c.left), c.bottom = c.top + rnd(30 - c.top);
        ellipseagainsttrace(cx, cy, xr, yr, c);
    }
}

// TRUE when (x, y) lies within a pixel of the outline of the ellipse, along
// its row or its column.
static bool nearoutline(long long x, long long y, long long cx, long long cy, double xr, double yr)
{
    // Subtracted as long long, since a pixel minus a centre at INT_MIN would overflow an int.
    double dx = fabs((double)(x - cx)), dy = fabs((double)(y - cy));
    // A zero radius would divide by zero below. The outline is then a straight segment, and a
    // pixel anywhere on it is accepted.
    if (xr == 0 || yr == 0)
        return (xr == 0 && dx == 0 && dy <= yr) || (yr == 0 && dy == 0 && dx <= xr);
    // Solves the ellipse for x at this row. The test dy <= yr comes first and keeps the square
    // root's argument from going negative.
    bool row = dy <= yr && fabs(dx - xr * sqrt(1 - (dy / yr) * (dy / yr))) <= 1;
    // Needed where the outline is nearly level. For radii 2^24 and 9, pixel (0, 5) has dx = 18 and
    // dy = 9: the row test expects dx near 0 and fails, while the column test finds 9 - 9 = 0.
    bool col = dx <= xr && fabs(dy - yr * sqrt(1 - (dx / xr) * (dx / xr))) <= 1;
    return row || col;
}

TEST_F(Shapes, EllipsesPastTheTracedRadiusShowTheirOutlineWhereItCrossesTheSurface)
{
    // Past 32767 the trace's 2 r r left the int range, so no pixel set was
    // ever exact there; what shows lies on the outline and costs what shows.
    const struct {
        int cx, cy, xr, yr;
    } cases[] = {
        // Flat: the top and bottom run straight across.
        {18, 14, 1 << 24, 9},
        // Its right end a hair's width off a vertical line: a tracing from
        // the centre would walk 2^30 columns that never show.
        {-(1 << 30), 14, (1 << 30) + 20, 1 << 30},
        {18, 14, 1 << 24, 1 << 24},
        {18, 14, 7, 1 << 24},
        {-(1 << 22) + 20, 14, 1 << 22, 3 << 20},
        {(1 << 22) + 10, -5, (1 << 22) - 3, 1 << 21},
        {5, (1 << 23) + 20, 1 << 20, 1 << 23},
        {-(1 << 20), -(1 << 20), 1447000, 1447000},
        {20, 10, 0, 1 << 22},
        {20, 10, 1 << 22, 0},
        {INT_MIN, INT_MAX, INT_MAX, INT_MAX},
    };
    // Looks only at pixels that were set, so an ellipse that draws nothing passes here. The two
    // exact checks after the loop catch missing pixels.
    for (auto &c : cases) {
        testsurface a(37, 29);
        a.fill(bg);
        drawellipse(a, c.cx, c.cy, c.xr, c.yr, ink);
        for (int y = 0; y < 29; y++)
            for (int x = 0; x < 37; x++)
                if (pixelis(a, x, y, ink.r, ink.g, ink.b)) {
                    EXPECT_TRUE(nearoutline(x, y, c.cx, c.cy, c.xr, c.yr)) << x << "," << y << " of " << c.cx << ","
                                                                          << c.cy << " radii " << c.xr << "," << c.yr;
                }
    }
    // The flat one: rows 14 - 9 and 14 + 9 across the whole surface, nothing else.
    testsurface flat(37, 29);
    flat.fill(bg);
    drawellipse(flat, 18, 14, 1 << 24, 9, ink);
    for (int y = 0; y < 29; y++)
        for (int x = 0; x < 37; x++)
            EXPECT_EQ(pixelis(flat, x, y, ink.r, ink.g, ink.b), y == 5 || y == 23) << x << "," << y;
    // The near-vertical one: column 20 from top to bottom, nothing else.
    testsurface steep(37, 29);
    steep.fill(bg);
    // The right end is at -2^30 + 2^30 + 20 = 20. At most 14 rows from the centre the outline
    // moves left by about 14² / 2^31 of a pixel, too little to leave the column.
    drawellipse(steep, -(1 << 30), 14, (1 << 30) + 20, 1 << 30, ink);
    for (int y = 0; y < 29; y++)
        for (int x = 0; x < 37; x++)
            EXPECT_EQ(pixelis(steep, x, y, ink.r, ink.g, ink.b), x == 20) << x << "," << y;
}
