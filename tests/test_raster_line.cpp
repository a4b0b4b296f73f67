// Pixels and styled lines: every case is drawn on a fresh surface and the
// whole surface is compared with a picture worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "raster/raster.h"
#include "test_raster_pixels.h"

static const SDL_Color bg = {255, 255, 255, 0};
static const SDL_Color ink = {0, 0, 0, 0};
static const legend_t legend = {{'.', bg}, {'#', ink}};

class Line : public ::testing::Test {
protected:
    void SetUp() override { initlinemask(); }
};

TEST_F(Line, MaskTableHoldsTheFourPatterns)
{
    memset(linemask, 0x55, sizeof linemask);
    initlinemask();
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
    const pixelcase cases[] = {
        {8, 255, 0, 0, {0xe0}},
        {16, 255, 0, 0, {0x00, 0xf8}},
        {16, 0, 0, 255, {0x1f, 0x00}},
        {24, 0x0a, 0x14, 0x1e, {0x1e, 0x14, 0x0a}},
        {32, 0x0a, 0x14, 0x1e, {0x1e, 0x14, 0x0a, 0x00}},
    };
    for (const pixelcase &c : cases) {
        testsurface s(5, 4, c.bpp);
        memset(s.s->pixels, 0xaa, (size_t)s.s->pitch * s.s->h);
        drawpixel(s, 2, 1, {c.r, c.g, c.b, 0});
        int bpp = s.s->format->BytesPerPixel;
        ASSERT_EQ(bpp, (int)c.bytes.size());
        const Uint8 *p = (const Uint8 *)s.s->pixels;
        for (int i = 0; i < s.s->pitch * s.s->h; i++) {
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
        const int points[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100000, 5}, {2, 1 << 30}};
        for (auto &p : points)
            drawpixel(s, p[0], p[1], ink);
        EXPECT_EQ(picture(s, legend), rows({"....", "....", "...."})) << bpp;
        drawpixel(s, 3, 2, ink);
        drawpixel(s, 0, 0, ink);
        EXPECT_EQ(picture(s, legend), rows({"#...", "....", "...#"})) << bpp;
    }
}

struct linecase {
    const char *what;
    int x1, y1, x2, y2;
    int style;
    std::vector<std::string> want;
};

static void runlines(const std::vector<linecase> &cases, int bpp)
{
    for (const linecase &c : cases) {
        int w = (int)c.want[0].size(), h = (int)c.want.size();
        testsurface s(w, h, bpp);
        s.fill(bg);
        drawline(s, c.x1, c.y1, c.x2, c.y2, ink, c.style);
        EXPECT_EQ(picture(s, legend), rows(c.want)) << c.what << " at " << bpp << " bits";
    }
}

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
    drawline(s, 3, 0, 5, 0, ink, MAKESTYLE(1, 1, 0));
    drawline(s, 0, 1, 5, 1, ink, MAKESTYLE(1, 1, 0));
    EXPECT_EQ(picture(s, legend), rows({"#.##.#..", "#.#.#..."}));
}

TEST_F(Line, ClipsAtTheSurfaceEdges)
{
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
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{
                                    {8, 2}, {7, 3}, {6, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5},
                                    {10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}, {6, 6}, {7, 7}, {8, 8}}));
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
    drawline(s, 3, 6, 8, 6, ink, MAKESTYLE(1, 0, 4));
    EXPECT_EQ(setpixels(s, bg), (std::vector<std::pair<int, int>>{{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}}));
}

// drawline as written out step by step: pen pixels one at a time.
static void plainline(SDL_Surface *s, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle);

static void plainarrowhead(SDL_Surface *s, double x1, double y1, double x2, double y2, SDL_Color c, int style,
                           int pos)
{
    int thickness = style & 255;
    double l = thickness + 2, angle = atan2(y2 - y1, x2 - x1);
    int tx = (int)x2, ty = (int)y2;
    if (pos == 1)
        tx = (int)x1, ty = (int)y1;
    else if (pos == 2)
        angle += 3.141592653589793;
    double co = cos(-angle), si = sin(-angle);
    plainline(s, tx, ty, tx + (int)(l * co - l * si), ty + (int)(-l * co - l * si), c, thickness);
    plainline(s, tx, ty, tx + (int)(l * co + l * si), ty + (int)(l * co - l * si), c, thickness);
}

static void plainline(SDL_Surface *s, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle)
{
    int thickness = linestyle & 255, style = (linestyle >> 8) & 255, arrow = (linestyle >> 16) & 255;
    if (thickness == 0)
        return;
    if (style > 3)
        style = 0;
    int dx = abs(x2 - x1), dy = abs(y2 - y1), n, d, dinc1, dinc2, xi1, xi2, yi1, yi2;
    if (dx >= dy)
        n = dx + 1, d = 2 * dy - dx, dinc1 = 2 * dy, dinc2 = 2 * (dy - dx), xi1 = 1, xi2 = 1, yi1 = 0, yi2 = 1;
    else
        n = dy + 1, d = 2 * dx - dy, dinc1 = 2 * dx, dinc2 = 2 * (dx - dy), xi1 = 0, xi2 = 1, yi1 = 1, yi2 = 1;
    if (x1 > x2)
        xi1 = -xi1, xi2 = -xi2;
    if (y1 > y2)
        yi1 = -yi1, yi2 = -yi2;
    int x = x1, y = y1, mi = 0, mc = 0;
    for (int k = 0; k < n; k++) {
        if (linemask[style][mi] == 1)
            for (int i = 0; i < thickness; i++)
                for (int j = 0; j < thickness; j++)
                    drawpixel(s, x + i, y + j, c);
        if (++mc == thickness) {
            mc = 0;
            if (++mi == 10)
                mi = 0;
            if (linemask[style][mi] == -1)
                mi = 0;
        }
        if (d < 0)
            d += dinc1, x += xi1, y += yi1;
        else
            d += dinc2, x += xi2, y += yi2;
    }
    if (arrow == 1 || arrow == 3)
        plainarrowhead(s, x1, y1, x2, y2, c, linestyle, 1);
    if (arrow == 2 || arrow == 3)
        plainarrowhead(s, x1, y1, x2, y2, c, linestyle, 2);
}

TEST_F(Line, EveryStyleAsIfStampedPixelByPixel)
{
    unsigned seed = 5;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int bpp : {16, 24})
        for (int round = 0; round < 400; round++) {
            testsurface a(40, 30, bpp), b(40, 30, bpp);
            a.fill(bg);
            b.fill(bg);
            int x1 = rnd(70) - 15, y1 = rnd(60) - 15, x2 = rnd(70) - 15, y2 = rnd(60) - 15;
            int style = MAKESTYLE(rnd(8), rnd(6), rnd(5));
            drawline(a, x1, y1, x2, y2, ink, style);
            plainline(b, x1, y1, x2, y2, ink, style);
            EXPECT_EQ(picture(a, legend), picture(b, legend))
                << x1 << "," << y1 << " " << x2 << "," << y2 << " style " << std::hex << style;
        }
}
