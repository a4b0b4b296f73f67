#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "panels/obox.h"
#include "support/fixture.h"
#include "view/viewport.h"

// On the 900 x 600 window the palette starts at (800, 440); cells are 31
// pixels square on a 33-pixel pitch, three to a row.
static int cellx(int r) { return 800 + 33 * (r % 3); }
static int celly(int r) { return 440 + 33 * (r / 3); }

static const SDL_Color HIGH = {255, 255, 255, 0}, LOW = {50, 50, 50, 0}, FACE = {90, 90, 90, 0};

static bool is(int x, int y, SDL_Color c) { return pixelis(screen, x, y, c.r, c.g, c.b); }

// The library's types with empty pictures, so that only the cell shows;
// the real table is put back afterwards.
class Palette : public ::testing::Test {
protected:
    static object_t savedtypes[MAXOBJTYPES];
    int savednum = 0;
    int savedshortcut[SHORTCUTS];

    void SetUp() override
    {
        freshdocument();
        memcpy(savedtypes, objtype, sizeof objtype);
        memcpy(savedshortcut, shortcut, sizeof shortcut);
        savednum = numobjtypes;
        for (int i = 0; i < MAXOBJTYPES; i++) {
            objtype[i].vimg.w = objtype[i].vimg.h = 100;
            objtype[i].vimg.vnum = 0;
        }
        obox.pos = 0;
    }
    void TearDown() override
    {
        memcpy(objtype, savedtypes, sizeof objtype);
        memcpy(shortcut, savedshortcut, sizeof shortcut);
        numobjtypes = savednum;
        obox.pos = 0;
        freshdocument();
    }
};
object_t Palette::savedtypes[MAXOBJTYPES];

TEST_F(Palette, FifteenCellsOnTheInitialWindow)
{
    EXPECT_EQ(oboxvisible(), 15);
}

struct scrollcase {
    int types, pos, amt, expect;
};

TEST_F(Palette, ScrollLimits)
{
    const scrollcase cases[] = {
        {20, 0, 4, 2},  // types 6 .. 19 in view, one empty cell
        {20, 2, 1, 2},  // already showing the last type
        {20, 0, 1, 1},
        {10, 0, 1, 0},  // everything fits
        {10, 0, 4, 0},
        {20, 1, -4, 0},
        {20, 2, -1, 1},
        {20, 1, 0, 1},
        {24, 0, 4, 3},  // 9 + 15 = 24 cells, exactly the 24 types
        {22, 0, 3, 3},  // 9 + 15 = 24 = 22 + 2: type 21 alone in the last row
        {22, 3, 1, 3},
        {22, 2, 3, 3},
        {0, 0, 1, 0},
    };
    for (const scrollcase &c : cases) {
        numobjtypes = c.types;
        obox.pos = c.pos;
        scrollobox(c.amt);
        EXPECT_EQ(obox.pos, c.expect) << c.types << " types, pos " << c.pos << " by " << c.amt;
    }
}

TEST_F(Palette, CellBevelAndFace)
{
    numobjtypes = 20;
    map[curmap].selectedtype = 19;  // out of view: no red frame
    drawobox();
    for (int r : {0, 4, 11}) {
        int x = cellx(r), y = celly(r);
        EXPECT_TRUE(is(x, y, HIGH) && is(x + 15, y, HIGH) && is(x, y + 15, HIGH)) << r;
        // Bottom and right edges are drawn last and take the corners.
        EXPECT_TRUE(is(x + 30, y, LOW) && is(x, y + 30, LOW) && is(x + 15, y + 30, LOW) &&
                    is(x + 30, y + 15, LOW) && is(x + 30, y + 30, LOW))
            << r;
        EXPECT_TRUE(is(x + 1, y + 1, FACE) && is(x + 29, y + 29, FACE) && is(x + 15, y + 15, FACE)) << r;
        EXPECT_TRUE(is(x + 31, y + 15, black) && is(x + 15, y + 31, black)) << r;
    }
}

TEST_F(Palette, OnlyExistingTypesGetCells)
{
    numobjtypes = 4;
    map[curmap].selectedtype = 40;
    drawobox();
    EXPECT_TRUE(is(cellx(3) + 15, celly(3) + 15, FACE));
    EXPECT_TRUE(is(cellx(4) + 15, celly(4) + 15, black));
    EXPECT_TRUE(is(cellx(4), celly(4), black));
}

TEST_F(Palette, ScrolledPaletteStartsAtTheRowsFirstType)
{
    numobjtypes = 8;
    obox.pos = 2;  // types 6 and 7 only
    map[curmap].selectedtype = 40;
    drawobox();
    EXPECT_TRUE(is(cellx(1) + 15, celly(1) + 15, FACE));
    EXPECT_TRUE(is(cellx(2) + 15, celly(2) + 15, black));
}

TEST_F(Palette, IconDrawnInsideTheCell)
{
    numobjtypes = 20;
    // A box over the whole 100 x 100 picture, blue outline, red fill.
    vectorimg_t &v = objtype[4].vimg;
    v.vnum = 1;
    v.vector[0] = {};
    v.vector[0].type = V_BOX;
    v.vector[0].x1 = v.vector[0].y1 = 0;
    v.vector[0].x2 = v.vector[0].y2 = 99;
    v.vector[0].c = blue;
    v.vector[0].fc = red;
    map[curmap].selectedtype = 19;
    drawobox();
    // Drawn at (x + 1, y + 1) in 28 x 28: 99 scales to trunc(99 * 0.28) = 27.
    int x = cellx(4), y = celly(4);
    EXPECT_TRUE(is(x + 1, y + 1, blue));
    EXPECT_TRUE(is(x + 28, y + 28, blue));
    EXPECT_TRUE(is(x + 15, y + 15, red));
    EXPECT_TRUE(is(x + 29, y + 29, FACE));
}

// Width of the digit label of key k, as the font renders it.
static int labelwidth(int k)
{
    std::string s = std::to_string(k);
    int w = 0, h = 0;
    TTF_SizeText(fontat(10), s.c_str(), &w, &h);
    return w;
}

// Counts the pixels of (x1..x2, y1..y2) that are more blue than red and green.
static int bluish(int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            SDL_Color c = readpixel(screen, x, y);
            n += c.b > 128 && c.r < 128 && c.g < 128;
        }
    return n;
}

TEST_F(Palette, ShortcutDigitsOnTheirTypes)
{
    numobjtypes = 20;
    map[curmap].selectedtype = 19;
    drawobox();
    // Start-up table: key 0 selects type 14 (cell 14), key 1 type 0 (cell 0).
    for (int cell : {14, 0}) {
        int x = cellx(cell), y = celly(cell);
        int tw = labelwidth(cell == 14 ? 0 : 1);
        ASSERT_GT(tw, 0);
        // Yellow patch from (x + 2, y + 18) to (x + 2 + tw, y + 20 + tw).
        EXPECT_TRUE(is(x + 2, y + 18, yellow) && is(x + 2, y + 20 + tw, yellow)) << cell;
        EXPECT_TRUE(is(x + 2 + tw, y + 18, yellow)) << cell;
        EXPECT_TRUE(is(x + 2, y + 17, FACE) && is(x + 1, y + 22, FACE)) << cell;
        if (y + 21 + tw < screen->h) {
            EXPECT_TRUE(is(x + 2, y + 21 + tw, FACE)) << cell;
        }
        EXPECT_GT(bluish(x + 3, y + 18, x + 2 + tw, y + 20 + tw < 599 ? y + 20 + tw : 599), 0) << cell;
    }
    // Type 7 has no key.
    EXPECT_TRUE(is(cellx(7) + 2, celly(7) + 18, FACE));
}

TEST_F(Palette, LaterKeyOfTheSameTypeIsOnTop)
{
    numobjtypes = 20;
    map[curmap].selectedtype = 19;
    shortcut[0] = 5;
    shortcut[4] = 5;  // keys 0 and 4 both on type 5 (normally 4 selects type 3)
    drawobox();
    int x = cellx(5), y = celly(5);
    int tw = labelwidth(4) > labelwidth(0) ? labelwidth(4) : labelwidth(0);
    SDL_Color both[40][40];
    for (int dy = 0; dy < 31; dy++)
        for (int dx = 0; dx < 31; dx++)
            both[dy][dx] = readpixel(screen, x + dx, y + dy);
    shortcut[0] = 14;
    drawobox();
    int differ = 0;
    for (int dy = 0; dy < 31; dy++)
        for (int dx = 0; dx < 31; dx++) {
            SDL_Color c = readpixel(screen, x + dx, y + dy);
            differ += c.r != both[dy][dx].r || c.g != both[dy][dx].g || c.b != both[dy][dx].b;
        }
    // Only key 4's label remains: the picture is the same as with both.
    EXPECT_EQ(differ, 0);
    EXPECT_GT(tw, 0);
}

TEST_F(Palette, SelectedTypeFramedInRed)
{
    numobjtypes = 20;
    obox.pos = 1;
    map[curmap].selectedtype = 2;  // above the visible rows
    drawobox();
    EXPECT_TRUE(is(cellx(0) + 15, celly(0), HIGH));
    for (int r = 0; r < 15; r++)
        EXPECT_FALSE(is(cellx(r) + 15, celly(r), red)) << r;
    map[curmap].selectedtype = 3;  // first type of row 1, now the top-left cell
    drawobox();
    int x = cellx(0), y = celly(0);
    EXPECT_TRUE(is(x + 15, y, red) && is(x, y + 15, red) && is(x + 15, y + 30, red) && is(x + 30, y + 15, red));
    EXPECT_TRUE(is(x + 30, y + 30, red));
    EXPECT_TRUE(is(cellx(1) + 15, celly(1), HIGH));
    obox.pos = 0;
    map[curmap].selectedtype = 4;
    drawobox();
    EXPECT_TRUE(is(cellx(4) + 15, celly(4), red));
}

TEST_F(Palette, SevenRowsOnAn800HighWindow)
{
    screen = setvideomode(900, 800, INITIALBPP);
    createbuffer();
    calcmapdimensions();
    ASSERT_EQ(obox.y, 590);
    EXPECT_EQ(oboxvisible(), 21);
    numobjtypes = 24;
    map[curmap].selectedtype = 20;
    drawobox();
    // Row 6 starts at y = 590 + 6 * 33 = 788 and is cut by the bottom edge.
    EXPECT_TRUE(is(800 + 15, 788, HIGH));
    EXPECT_TRUE(is(800 + 15, 799, FACE));
    EXPECT_TRUE(is(866 + 15, 788, red));  // type 20, the seventh row's last cell
}

// A selected type from a map file far below the table frames no cell, also
// when the palette is scrolled.
TEST_F(Palette, SelectedTypeFromAFileFarOutOfRange)
{
    numobjtypes = 20;
    obox.pos = 1;
    for (int sel : {-2147483647 - 1, -2147483647 + 2, 2147483647}) {
        map[curmap].selectedtype = sel;
        drawobox();
        for (int r = 0; r < 15; r++)
            EXPECT_TRUE(is(cellx(r) + 15, celly(r), HIGH)) << sel << " cell " << r;
    }
}
