#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "panels/toolbox.h"
#include "raster/raster.h"
#include "support/fixture.h"
#include "view/map.h"
#include "view/viewport.h"

static bool is(int x, int y, SDL_Color c) { return pixelis(screen, x, y, c.r, c.g, c.b); }
static bool is(int x, int y, int r, int g, int b) { return pixelis(screen, x, y, (Uint8)r, (Uint8)g, (Uint8)b); }

static int count(int x1, int y1, int x2, int y2, SDL_Color c)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += is(x, y, c);
    return n;
}

static int width20(const char *s)
{
    int w = 0, h = 0;
    TTF_SizeText(fontat(20), s, &w, &h);
    return w;
}

class Prompts : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        if (bg) {
            SDL_FreeSurface(bg);
            bg = nullptr;
        }
    }
    void TearDown() override
    {
        if (bg) {
            SDL_FreeSurface(bg);
            bg = nullptr;
        }
        maplistpos = 0;
        freshdocument();
    }
    // The prompt as the save key opens it: entry at (1, 291) on the 900 x 600 window.
    void openprompt(int s, const char *entry)
    {
        state = s;
        snprintf(text, TEXTLEN, "%s", entry);
        textpos = text + strlen(text);
        startx = 1;
        starty = (600 - 14) / 2 - 2;
    }
};

static const int ENTRYY = 291, TH20 = 24;

TEST_F(Prompts, SaveCursorBlockAfterTheLastCharacter)
{
    ASSERT_EQ(TTF_FontHeight(fontat(20)), TH20);
    openprompt(S_SAVE, "net.map");
    EXPECT_EQ(showfiledialog(), 0);
    int sw = width20("net.map");
    int left = 1 + sw + 1, right = 1 + sw + 6;
    for (int y = ENTRYY; y < ENTRYY + TH20; y++)
        EXPECT_TRUE(is(left, y, blue) && is(right, y, blue)) << y;
    // Row 291 is also the field's top edge.
    for (int y = ENTRYY + 1; y < ENTRYY + TH20; y++)
        EXPECT_TRUE(is(right + 1, y, white)) << y;
    EXPECT_TRUE(is(left, ENTRYY - 1, white));
    EXPECT_TRUE(is(left, ENTRYY + TH20, white));
    EXPECT_GT(count(1, ENTRYY, sw, ENTRYY + TH20 - 1, black), 0);
}

TEST_F(Prompts, CursorOnTheFirstCharacterIsItsWidth)
{
    openprompt(S_SAVE, "net.map");
    textpos = text;
    showfiledialog();
    int cw = width20("n");
    ASSERT_GT(cw, 2);
    // Block from x = 2 to 1 + cw, rows 291 .. 314; the letter is black on it.
    EXPECT_TRUE(is(2, ENTRYY, blue) && is(1 + cw, ENTRYY, blue));
    EXPECT_TRUE(is(2, ENTRYY + TH20 - 1, blue) && is(1 + cw, ENTRYY + TH20 - 1, blue));
    EXPECT_TRUE(is(2 + cw, ENTRYY + 1, white));
    EXPECT_TRUE(is(1, ENTRYY + 2, white));
    EXPECT_GT(count(2, ENTRYY, 1 + cw, ENTRYY + TH20 - 1, black), 0);
    // Nothing blue right of the block on the entry's rows but the field's frame.
    EXPECT_EQ(count(2 + cw, ENTRYY + 1, 700, ENTRYY + TH20 - 1, blue), 0);
}

TEST_F(Prompts, SaveTitleLinesFrameAndField)
{
    openprompt(S_SAVE, "");
    showfiledialog();
    // Titles at y = 586 / 4 = 146 and 146 + 2 * 24 = 194, 24 rows each; white between.
    EXPECT_GT(count(0, 146, 799, 169, black), 0);
    EXPECT_EQ(count(1, 170, 798, 193, black), 0);
    EXPECT_GT(count(0, 194, 799, 217, black), 0);
    EXPECT_EQ(count(1, 100, 798, 145, black), 0);
    // Outer frame: only its top row and left column fall inside the map area.
    EXPECT_TRUE(is(400, 0, blue) && is(0, 100, blue) && is(0, 585, blue));
    EXPECT_TRUE(is(799, 100, white) && is(400, 585, white));
    // Field from (0, 291) to (799, 319).
    EXPECT_TRUE(is(400, 291, blue) && is(400, 319, blue) && is(799, 300, blue));
    EXPECT_TRUE(is(400, 290, white) && is(400, 320, white) && is(798, 300, white));
    // Empty entry: the cursor block is 6 wide from x = 2.
    EXPECT_TRUE(is(2, 300, blue) && is(7, 300, blue) && is(8, 300, white));
}

TEST_F(Prompts, OtherPromptsHaveOneTitleLine)
{
    for (int s : {S_LOAD, S_RENAMEMAP, S_SEARCH}) {
        openprompt(s, "x");
        showfiledialog();
        EXPECT_GT(count(0, 146, 799, 169, black), 0) << s;
        EXPECT_EQ(count(1, 170, 798, 280, black), 0) << s;
    }
}

TEST_F(Prompts, TitleTextsByState)
{
    // The centred title's width tells which one is drawn.
    struct {
        int s;
        const char *title;
    } cases[] = {{S_SAVE, "Enter save filename:"},
                 {S_LOAD, "Enter load filename:"},
                 {S_RENAMEMAP, "Enter new map name:"},
                 {S_SEARCH, "Enter search string:"}};
    for (auto &c : cases) {
        openprompt(c.s, "");
        showfiledialog();
        int tw = width20(c.title);
        int left = 800 / 2 - tw / 2;
        int first = -1, last = -1;
        for (int x = 0; x < 800; x++)
            for (int y = 146; y < 170; y++)
                if (is(x, y, black)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        EXPECT_GE(first, left) << c.title;
        EXPECT_LE(first, left + 3) << c.title;
        EXPECT_LT(last, left + tw) << c.title;
        EXPECT_GE(last, left + tw - 4) << c.title;
    }
}

TEST_F(Prompts, PromptUsesTheMapBackground)
{
    map[curmap].bgcol = {200, 220, 240, 0};
    openprompt(S_LOAD, "");
    showfiledialog();
    EXPECT_TRUE(is(400, 400, 200, 220, 240));
    EXPECT_TRUE(is(400, 600 - 15, 200, 220, 240));
}

TEST_F(Prompts, UpdateInAPromptStateRedrawsThePrompt)
{
    openprompt(S_SEARCH, "abc");
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    EXPECT_EQ(updatetextcursor(), 0);
    EXPECT_TRUE(is(400, 291, blue) && is(400, 400, white));
    EXPECT_EQ(bg, nullptr);
}

TEST_F(Prompts, TypedTextEchoedInPlaceAndRestored)
{
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    drawpixel(screen, 130, 105, red);  // under the echo: must come back
    state = S_TYPETEXT;
    screenx = 20;
    screeny = 10;
    startx = 120;  // map position: window (100, 100)
    starty = 110;
    updateheight = 10;
    fgcol = black;
    snprintf(text, TEXTLEN, "%s", "abcdefgh");
    textpos = text + strlen(text);
    int tw = 0, th = 0;
    TTF_SizeText(fontat(10), text, &tw, &th);
    ASSERT_GT(tw, 30);  // the red pixel lies under the text
    EXPECT_EQ(updatetextcursor(), 0);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bgx, 100);
    EXPECT_EQ(bgy, 100);
    EXPECT_EQ(bg->w, tw + 9);
    EXPECT_EQ(bg->h, th);
    EXPECT_TRUE(pixelis(bg, 30, 5, 255, 0, 0));  // saved before drawing
    EXPECT_TRUE(pixelis(bg, tw + 3, 0, 255, 255, 255));
    // The block after the text: x 101 + tw .. 106 + tw, rows 100 .. 112.
    EXPECT_TRUE(is(101 + tw, 100, blue) && is(106 + tw, 112, blue));
    EXPECT_TRUE(is(107 + tw, 100, white) && is(101 + tw, 113, white));
    EXPECT_GT(count(100, 100, 100 + tw, 112, black), 0);

    // One character less: the old echo goes, the block moves left.
    text[1] = '\0';
    textpos = text + 1;
    int aw = 0;
    TTF_SizeText(fontat(10), "a", &aw, &th);
    updatetextcursor();
    EXPECT_TRUE(is(130, 105, red));
    EXPECT_EQ(count(107 + aw, 100, 100 + tw, 112, black), 0);
    EXPECT_TRUE(is(106 + tw, 112, white));
    EXPECT_TRUE(is(101 + aw, 100, blue) && is(106 + aw, 112, blue));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->w, aw + 9);
}

TEST_F(Prompts, TypedTextInItsPointSizeAndColour)
{
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    state = S_EDITTEXT;
    startx = 200;
    starty = 200;
    updateheight = 30;
    fgcol = {0, 160, 0, 1};
    snprintf(text, TEXTLEN, "%s", "H%sH");
    textpos = text + 1;  // on the "%"
    int sw = 0, sh = 0, cw = 0, ch = 0;
    TTF_SizeText(fontat(30), "H", &sw, &sh);
    TTF_SizeText(fontat(30), "%", &cw, &ch);
    updatetextcursor();
    EXPECT_TRUE(is(201 + sw, 200, blue) && is(200 + sw + cw, 200 + sh - 1, blue));
    EXPECT_TRUE(is(201 + sw + cw, 200, white));
    EXPECT_GT(count(200, 200, 200 + sw, 200 + sh, fgcol), 0);
}

TEST_F(Prompts, MapListRows)
{
    nummaps = 5;
    for (int k = 1; k < 5; k++)
        snprintf(map[k].name, TEXTLEN, "Map #%d", k);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    maplistpos = 0;
    drawmaplist(screen);
    EXPECT_TRUE(is(400, 400, white));
    EXPECT_TRUE(is(850, 300, black));  // panels untouched
    EXPECT_GT(count(10, 10, 400, 33, black), 0);
    // "(none)" row (10, 50) - (799, 70), then maps 0 .. 4 in rows from y = 70.
    EXPECT_TRUE(is(10, 60, blue) && is(799, 60, blue) && is(400, 50, blue) && is(400, 70, blue));
    EXPECT_TRUE(is(9, 60, white) && is(800, 60, black));
    for (int row = 0; row < 5; row++) {
        int y = 70 + 20 * row;
        EXPECT_TRUE(is(400, y + 20, blue) && is(10, y + 10, blue) && is(799, y + 10, blue)) << row;
        EXPECT_GT(count(11, y + 2, 150, y + 19, blue), 2) << row;
    }
    EXPECT_TRUE(is(400, 171, white) && is(10, 180, white));

    maplistpos = 3;
    drawmaplist(screen);
    EXPECT_TRUE(is(400, 110, blue));
    EXPECT_TRUE(is(10, 120, white) && is(400, 130, white));
}

TEST_F(Prompts, MapListScrollClamps)
{
    nummaps = 5;
    struct {
        int pos, amt, expect;
    } cases[] = {{4, 20, 4}, {4, -20, 0}, {3, 1, 4}, {4, 1, 4}, {0, -1, 0}, {2, -1, 1}, {0, 20, 4}};
    for (auto &c : cases) {
        maplistpos = c.pos;
        scrollmaplist(c.amt);
        EXPECT_EQ(maplistpos, c.expect) << c.pos << " by " << c.amt;
    }
}

// Cell i of the chart on the initial map (44 columns): interior pixel.
static int chartx(int i) { return 18 * (i % 44) + 8; }
static int charty(int i) { return 18 * (i / 44) + 8; }

TEST_F(Prompts, ColourChartCells)
{
    const SDL_Color MARK = {100, 100, 100, 0};
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, MARK.r, MARK.g, MARK.b));
    drawcolorchart(screen);
    struct {
        int cell, r, g, b;
    } cases[] = {
        {0, 0, 0, 0},        {1, 0, 0, 24},      {2, 0, 0, 48},     {3, 0, 0, 72},    {4, 0, 0, 96},
        {9, 0, 0, 216},      {10, 0, 0, 255},    {11, 0, 24, 0},    {21, 0, 24, 255}, {44, 0, 96, 0},
        {120, 0, 255, 255},  {121, 24, 0, 0},    {1330, 255, 255, 255},
        {1331, 231, 231, 231}, {1339, 39, 39, 39}, {1340, 15, 15, 15},
    };
    for (auto &c : cases)
        EXPECT_TRUE(is(chartx(c.cell), charty(c.cell), c.r, c.g, c.b)) << "cell " << c.cell;
    // Black outlines, corners inclusive.
    EXPECT_TRUE(is(18, 5, black) && is(35, 5, black) && is(26, 0, black) && is(26, 17, black));
    // Nothing after the last grey, nothing in a 45th column.
    EXPECT_TRUE(is(chartx(1341), charty(1341), MARK));
    EXPECT_TRUE(is(18 * 44 + 3, 8, MARK));
    EXPECT_TRUE(is(18 * 44 - 1, 8, black));
}

TEST_F(Prompts, ChartFollowsTheMapsExtent)
{
    const SDL_Color MARK = {100, 100, 100, 0};
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, MARK.r, MARK.g, MARK.b));
    map[curmap].width = 400;   // x < 382: 22 columns
    map[curmap].height = 100;  // y < 82: 5 rows, 110 cells
    drawcolorchart(screen);
    EXPECT_TRUE(is(18 * 21 + 8, 8, 0, 24, 255));      // cell 21 ends the first row
    EXPECT_TRUE(is(8, 18 + 8, 0, 48, 0));             // cell 22 starts the second
    EXPECT_TRUE(is(18 * 21 + 8, 72 + 8, 0, 216, 255));  // cell 109, the last
    EXPECT_TRUE(is(18 * 22 + 8, 8, MARK));
    EXPECT_TRUE(is(8, 90 + 8, MARK));
}

TEST_F(Prompts, AMapWithANegativeExtentShowsNoChart)
{
    // A map not shown since its file was loaded keeps the file's extent.
    const SDL_Color MARK = {100, 100, 100, 0};
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, MARK.r, MARK.g, MARK.b));
    map[curmap].width = INT_MIN + 7;
    map[curmap].height = -5;
    EXPECT_EQ(visiblew(), 0);
    EXPECT_EQ(visibleh(), 0);
    drawcolorchart(screen);
    EXPECT_TRUE(is(8, 8, MARK));
    EXPECT_TRUE(is(400, 300, MARK));
}

TEST_F(Prompts, OnAMapLargerThanTheWindowTheChartStaysInTheMapArea)
{
    // Laid out on the visible 800 x 586, not on the map's 3000 x 2000: 44
    // columns, 32 rows, every cell left of the panel and above the bar.
    const SDL_Color MARK = {100, 100, 100, 0};
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, MARK.r, MARK.g, MARK.b));
    map[curmap].width = 3000;
    map[curmap].height = 2000;
    drawcolorchart(screen);
    EXPECT_TRUE(is(chartx(44), charty(44), 0, 96, 0));     // second row, first column
    EXPECT_TRUE(is(chartx(1340), charty(1340), 15, 15, 15));  // the last grey, row 30
    EXPECT_TRUE(is(18 * 44 + 3, 8, MARK));
    EXPECT_TRUE(is(810, 8, MARK));
    EXPECT_TRUE(is(8, 590, MARK));
}

TEST_F(Prompts, OnAMapLargerThanTheWindowTheTitleStaysAboveTheField)
{
    // A quarter of the visible 586 rows, not of the map's 2000.
    map[curmap].height = 2000;
    openprompt(S_LOAD, "");
    showfiledialog();
    EXPECT_GT(count(0, 146, 799, 169, black), 0);
    EXPECT_EQ(count(1, 170, 798, 290, black), 0);
}

TEST_F(Prompts, EveryChartCellCanBeClickedOnALargeMap)
{
    map[curmap].width = 3000;
    map[curmap].height = 2000;
    changestate(S_PICKFGCOL);
    drawframe(R_MAP);
    // Cell 100, (0, 216, 24): row 2, column 12; laid out on the whole map
    // it would lie 1800 pixels to the right. Picked as the window holds it.
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = (Uint16)chartx(100);
    e.button.y = (Uint16)charty(100);
    sendevent(e);
    e.type = e.button.type = SDL_MOUSEBUTTONUP;
    sendevent(e);
    EXPECT_EQ(state, S_NONE);
    Uint8 r, g, b;
    SDL_GetRGB(SDL_MapRGB(screen->format, 0, 216, 24), screen->format, &r, &g, &b);
    EXPECT_EQ(fgcol.r, r);
    EXPECT_EQ(fgcol.g, g);
    EXPECT_EQ(fgcol.b, b);
}

TEST_F(Prompts, YesNoQuestion)
{
    const SDL_Color MARK = {100, 100, 100, 0};
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, MARK.r, MARK.g, MARK.b));
    drawyn("Quit?");
    EXPECT_TRUE(is(5, 5, red) && is(898, 598, red));
    EXPECT_TRUE(is(899, 100, MARK) && is(100, 599, MARK));  // last column and row keep their pixels
    EXPECT_TRUE(is(0, 300, blue) && is(449, 300, blue) && is(200, 200, blue) && is(200, 500, blue));
    EXPECT_TRUE(is(450, 300, blue) && is(899, 300, blue) && is(700, 200, blue) && is(700, 500, blue));
    EXPECT_TRUE(is(448, 300, red) && is(451, 300, red));
    EXPECT_GT(count(0, 100, 799, 150, blue), 0);
    // "Yes" centred on x = 200 and "No" on x = 600, both in 99 points from y = 300.
    int yw = 0, nw = 0, h = 0;
    TTF_SizeText(fontat(99), "Yes", &yw, &h);
    TTF_SizeText(fontat(99), "No", &nw, &h);
    EXPECT_GT(count(200 - yw / 2, 301, 200 - yw / 2 + yw, 499, blue), 0);
    EXPECT_EQ(count(1, 301, 200 - yw / 2 - 1, 499, blue), 0);
    EXPECT_EQ(count(200 - yw / 2 + yw + 1, 301, 448, 499, blue), 0);
    EXPECT_EQ(count(451, 301, 600 - nw / 2 - 1, 499, blue), 0);
    EXPECT_GT(count(600 - nw / 2, 301, 600 - nw / 2 + nw, 499, blue), 0);
}

TEST_F(Prompts, YesNoAnswerIsTheDrawnBoxes)
{
    EXPECT_EQ(getyn(0, 200), 1);
    EXPECT_EQ(getyn(399, 300), 1);
    EXPECT_EQ(getyn(449, 500), 1);  // the Yes box reaches x = 449
    EXPECT_EQ(getyn(450, 300), 0);
    EXPECT_EQ(getyn(899, 200), 0);
    EXPECT_EQ(getyn(0, 0), -1);
    EXPECT_EQ(getyn(420, 599), -1);
    EXPECT_EQ(getyn(600, 199), -1);
    EXPECT_EQ(getyn(600, 501), -1);
}
