#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "panels/frame.h"
#include "raster/raster.h"
#include "test_viewdoc.h"
#include "view/hittest.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"

using namespace viewdoc;

static const SDL_Color gc = {192, 192, 192, 0};

class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        library();
    }
    void TearDown() override
    {
        gridsize = 15;
        if (screen->w != 900 || screen->h != 600) sendresize(900, 600);
    }
    static int all(SDL_Surface *s, SDL_Color c) { return count(s, 0, 0, s->w - 1, s->h - 1, c); }
};

TEST_F(View, GridLinesAndTheirStyles)
{
    gridsize = 15;
    drawframe(R_MAP);
    // Vertical: x = 0 dashed (3 on, 3 off), 15 dotted, 30 dashed, ... 795 dotted.
    struct { int x, y; bool on; } cases[] = {
        {30, 1, true}, {30, 2, true}, {30, 3, false}, {30, 5, false}, {30, 6, true},
        {15, 1, false}, {15, 2, true}, {15, 3, false}, {15, 4, true},
        {795, 2, true}, {795, 3, false}, {796, 2, false}, {799, 2, false},
        {30, 584, true}, {30, 580, false}, {30, 585, true}, {15, 584, true}, {15, 585, false},
        // Horizontal: y = 585 is the last (dotted), from x = 0.
        {0, 585, true}, {1, 585, false}, {2, 585, true}, {4, 586 - 1, true},
        // Between lines nothing.
        {7, 7, false}, {22, 37, false},
    };
    for (auto &c : cases)
        EXPECT_EQ(is(buffer, c.x, c.y, gc), c.on) << c.x << "," << c.y;
    // Lines at x = 0, 15, ..., 795: 54 vertical; none at 810.
    int columns = 0;
    for (int x = 0; x < 800; x++)
        if (is(buffer, x, 2, gc)) columns++;
    EXPECT_EQ(columns, 54);  // dashed and dotted are both on at y = 2
    // The window shows the buffer.
    EXPECT_TRUE(is(screen, 30, 1, gc));
}

TEST_F(View, GridStaysPutWhenScrolledAndVanishesAtSize0)
{
    map_t *mm = m();
    mm->width = 2000;
    screenx = 7;
    screeny = 4;
    drawmap();
    EXPECT_TRUE(is(buffer, 30, 1, gc));
    EXPECT_TRUE(is(buffer, 15, 2, gc));
    gridsize = 0;
    drawmap();
    EXPECT_EQ(all(buffer, gc), 0);
    EXPECT_EQ(all(buffer, white), buffer->w * buffer->h);
}

TEST_F(View, BackgroundIsTheMapColour)
{
    gridsize = 0;
    m()->bgcol = {0, 0, 70, 0};
    drawmap();
    EXPECT_EQ(all(buffer, m()->bgcol), buffer->w * buffer->h);
}

TEST_F(View, ItemsInStackingOrder)
{
    gridsize = 0;
    addobj(FILLED, 100, 100, 41, 41);
    addobj(BLUEFILL, 120, 120, 41, 41);
    drawmap();
    EXPECT_TRUE(is(buffer, 130, 130, blue));
    EXPECT_TRUE(is(buffer, 110, 110, red));
    EXPECT_TRUE(is(buffer, 100, 100, black));
    std::swap(m()->thing[0], m()->thing[1]);
    drawmap();
    EXPECT_TRUE(is(buffer, 130, 130, red));
    // A link below its objects is hidden by them; above them it shows.
    addlink(0, 20, 20, 1, 20, 20, 1, green);
    drawmap();
    EXPECT_TRUE(is(buffer, 130, 130, green));
    thing_t l = m()->thing[2];
    m()->thing[2] = m()->thing[1];
    m()->thing[1] = m()->thing[0];
    m()->thing[0] = l;
    drawmap();
    EXPECT_TRUE(is(buffer, 130, 130, red));
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, green), 0);
}

TEST_F(View, FlowItemsComeLastAndHiddenOnesAreAbsent)
{
    gridsize = 0;
    addobj(FILLED, 100, 100, 41, 41);    // flow, at the bottom
    addobj(BLUEFILL, 120, 120, 41, 41);
    addtext("Flow text", 300, 300, 14);  // flow
    addobj(EMPTY, 500, 100, 20, 20);
    addobj(EMPTY, 700, 100, 20, 20);
    addlink(2, 10, 10, 3, 10, 10, 1, green);  // flow
    m()->obj[0].fillcol.unused |= COL_FLOW;
    m()->textob[0].c.unused |= COL_FLOW;
    m()->olink[0].col.unused |= COL_FLOW;
    drawmap();
    EXPECT_TRUE(is(buffer, 110, 110, white));
    EXPECT_TRUE(is(buffer, 130, 130, blue));
    EXPECT_EQ(count(buffer, 290, 290, 500, 330, black), 0);
    EXPECT_EQ(all(buffer, green), 0);
    showflows = TRUE;
    drawmap();
    EXPECT_TRUE(is(buffer, 110, 110, red));
    EXPECT_TRUE(is(buffer, 130, 130, red));  // above the later object
    EXPECT_GT(count(buffer, 290, 290, 500, 330, black), 0);
    EXPECT_EQ(count(buffer, 510, 110, 710, 110, green), 201);
    // No markers outside the flow editing mode.
    EXPECT_FALSE(is(buffer, 100 + 41, 100 + 20, blue));
}

TEST_F(View, FlowMarkersInFlowEditingMode)
{
    gridsize = 0;
    addobj(EMPTY, 100, 100, 40, 30);
    addobj(EMPTY, 400, 100, 40, 30);
    addlink(0, 20, 20, 1, 20, 20, 1, green, {{300, 300}});
    m()->olink[0].col.unused |= COL_FLOW;
    addobj(EMPTY, 600, 400, 40, 30);  // not a flow item: no marker
    showflows = TRUE;
    state = S_FLOWS;
    drawmap();
    EXPECT_EQ(count(buffer, 110, 110, 130, 130, blue), 441);
    EXPECT_EQ(count(buffer, 410, 110, 430, 130, blue), 441);
    EXPECT_EQ(count(buffer, 290, 290, 310, 310, blue), 441);
    EXPECT_EQ(count(buffer, 590, 390, 650, 440, blue), 0);
    state = S_NONE;
}

TEST_F(View, MapOfOnlyFlowItemsShowsBackgroundAndGrid)
{
    addobj(FILLED, 100, 100, 41, 41);
    addtext("hidden", 200, 200, 20);
    m()->obj[0].fillcol.unused |= COL_FLOW;
    m()->textob[0].c.unused |= COL_FLOW;
    drawmap();
    EXPECT_EQ(all(buffer, white) + all(buffer, gc), buffer->w * buffer->h);
}

TEST_F(View, SelectionMarksOfAnObject)
{
    gridsize = 0;
    addobj(EMPTY, 200, 200, 60, 45);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    drawmap();
    // 60 / 15 = 4 by 45 / 15 = 3, at the four inside corners.
    EXPECT_EQ(all(buffer, black), 4 * 12);
    EXPECT_EQ(count(buffer, 200, 200, 203, 202, black), 12);
    EXPECT_EQ(count(buffer, 256, 200, 259, 202, black), 12);
    EXPECT_EQ(count(buffer, 200, 242, 203, 244, black), 12);
    EXPECT_EQ(count(buffer, 256, 242, 259, 244, black), 12);
}

TEST_F(View, SmallObjectsGetMarksTwoPixelsWide)
{
    gridsize = 0;
    addobj(EMPTY, 100, 100, 20, 20);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    drawmap();
    EXPECT_EQ(all(buffer, black), 4 * 4);
    EXPECT_EQ(count(buffer, 100, 100, 101, 101, black), 4);
    EXPECT_EQ(count(buffer, 118, 118, 119, 119, black), 4);
}

TEST_F(View, SelectedObjectMarksItsTextsInGreen)
{
    gridsize = 0;
    addobj(EMPTY, 100, 100, 20, 20);
    addtext("A", 5, 24, 12, 0, white);  // drawn invisibly on white
    addtext("B", 300, 300, 12, -1, white);
    m()->textob[0].w = 30;
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    drawmap();
    int fh = fontheight(12);
    int hh = fh / 15 < 2 ? 2 : fh / 15;
    // Text box: (105, 124), 30 wide, font line height high.
    EXPECT_EQ(all(buffer, green), 4 * 2 * hh);
    EXPECT_TRUE(is(buffer, 105, 124, green));
    EXPECT_TRUE(is(buffer, 134, 124 + fh - 1, green));
    EXPECT_FALSE(is(buffer, 135, 124, green));
    // Selecting the text marks it black and its object green.
    m()->selecteditemtype = T_TEXT;
    drawmap();
    EXPECT_EQ(all(buffer, black), 4 * 2 * hh);
    EXPECT_EQ(all(buffer, green), 16);
    EXPECT_TRUE(is(buffer, 100, 100, green));
}

TEST_F(View, SelectedLinkAndLinkPointMarks)
{
    gridsize = 0;
    addobj(EMPTY, 100, 100, 20, 20);
    addobj(EMPTY, 400, 100, 20, 20);
    addlink(0, 10, 10, 1, 10, 10, 1, blue);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_LINK;
    drawmap();
    EXPECT_EQ(all(buffer, black), 2 * 25);
    EXPECT_EQ(count(buffer, 108, 108, 112, 112, black), 25);
    EXPECT_EQ(count(buffer, 408, 108, 412, 112, black), 25);
    m()->olink[0].point[0] = {200, 300};
    m()->olink[0].point[1] = {300, 300};
    m()->olink[0].npoints = 2;
    m()->selecteditemtype = T_LINKPOINT;
    m()->selectedlinkpoint = 1;
    drawmap();
    EXPECT_EQ(all(buffer, black), 25);
    EXPECT_EQ(count(buffer, 298, 298, 302, 302, black), 25);
    EXPECT_EQ(all(buffer, green), 3 * 25);
    EXPECT_EQ(count(buffer, 198, 298, 202, 302, green), 25);
}

TEST_F(View, SelectionNamingNothingDrawsNoMarks)
{
    gridsize = 0;
    addobj(EMPTY, 100, 100, 20, 20);
    struct { int item, type; } cases[] = {{5, T_OBJECT}, {-3, T_OBJECT}, {2, T_TEXT}, {9, T_LINK}, {0, T_LINKPOINT}};
    for (auto &c : cases) {
        m()->selecteditem = c.item;
        m()->selecteditemtype = c.type;
        drawmap();
        EXPECT_EQ(all(buffer, black), 0) << c.item << " " << c.type;
    }
}

TEST_F(View, ScrolledItemsMoveButTheWindowLayoutDoesNot)
{
    gridsize = 0;
    addobj(FILLED, 300, 200, 41, 41);
    m()->width = 2000;
    m()->height = 2000;
    screenx = 100;
    screeny = 50;
    drawmap();
    EXPECT_TRUE(is(buffer, 210, 160, red));
    EXPECT_TRUE(is(buffer, 200, 150, black));
    EXPECT_TRUE(is(buffer, 199, 150, white));
}

TEST_F(View, DecorationsOnlyWhenWanted)
{
    addobj(EMPTY, 1500, 900, 20, 20);
    m()->width = 1570;
    m()->height = 1000;
    SDL_Rect bar = {0, 586, 800, 14};
    SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 0, 255, 255));
    drawmap();
    EXPECT_TRUE(is(screen, 400, 595, cyan));
    // No scrollbars: the map shows there.
    EXPECT_FALSE(is(screen, 392, 572, blue));
    EXPECT_FALSE(is(screen, 790, 10, blue2));
    drawframe(R_MAP);
    EXPECT_FALSE(is(screen, 400, 595, cyan));
    EXPECT_TRUE(is(screen, 400, 586, blue));  // the bar's top line
}

TEST_F(View, ScrollbarThumbs)
{
    m()->width = 1570;
    m()->height = 1000;
    drawframe(R_MAP);
    // Horizontal: track (0, 571)-(785, 585) blue2, thumb (0, 572)-(392, 584).
    EXPECT_TRUE(is(screen, 0, 571, blue2));
    EXPECT_TRUE(is(screen, 0, 572, blue));
    EXPECT_TRUE(is(screen, 392, 584, blue));
    EXPECT_TRUE(is(screen, 393, 578, blue2));
    EXPECT_TRUE(is(screen, 392, 585, blue2));
    EXPECT_TRUE(is(screen, 770, 578, blue2));
    // Vertical: track (785, 0)-(798, 570), thumb (786, 0)-(797, 326).
    EXPECT_TRUE(is(screen, 786, 326, blue));
    EXPECT_TRUE(is(screen, 797, 0, blue));
    EXPECT_TRUE(is(screen, 791, 327, blue2));
    EXPECT_TRUE(is(screen, 798, 100, blue2));
    EXPECT_TRUE(is(screen, 785, 100, blue2));
    EXPECT_FALSE(is(screen, 799, 100, blue2));
    // Scrolled to the end the thumb ends at the track's end.
    screenx = 770;
    drawframe(R_MAP);
    // barx = 770 / 1570 * 785 = 385, length 392: ends at 777.
    EXPECT_TRUE(is(screen, 385, 578, blue));
    EXPECT_TRUE(is(screen, 384, 578, blue2));
    EXPECT_TRUE(is(screen, 777, 578, blue));
    EXPECT_TRUE(is(screen, 778, 578, blue2));
    // Scrolled sideways only: the vertical thumb stays at the top.
    EXPECT_TRUE(is(screen, 791, 0, blue));
    EXPECT_TRUE(is(screen, 791, 326, blue));
    EXPECT_TRUE(is(screen, 791, 327, blue2));
    // Scrolled down only: bary = 414 / 1000 * 571 = 236, length 326, ends at 562;
    // the horizontal thumb is back at the left.
    screenx = 0;
    screeny = 414;
    drawframe(R_MAP);
    EXPECT_TRUE(is(screen, 791, 235, blue2));
    EXPECT_TRUE(is(screen, 791, 236, blue));
    EXPECT_TRUE(is(screen, 791, 562, blue));
    EXPECT_TRUE(is(screen, 791, 563, blue2));
    EXPECT_TRUE(is(screen, 0, 578, blue));
    EXPECT_TRUE(is(screen, 393, 578, blue2));
}

TEST_F(View, NoScrollbarWhenTheMapFits)
{
    drawframe(R_MAP);
    EXPECT_FALSE(is(screen, 10, 578, blue2));
    EXPECT_FALSE(is(screen, 790, 10, blue2));
}

TEST_F(View, UnknownThingTypeIsReportedOnEveryRedraw)
{
    addobj(EMPTY, 10, 10, 20, 20);
    m()->thing[m()->numthings++] = {0, 7};
    testing::internal::CaptureStdout();
    drawmap();
    drawmap();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "WARNING: Thing #1 has unknown type 7!\nWARNING: Thing #1 has unknown type 7!\n");
}

TEST_F(View, IndicesFromAFileAreChecked)
{
    gridsize = 0;
    addobj(FILLED, 100, 100, 41, 41);
    m()->obj[0].type = 49;  // beyond the library: drawn as the last type
    addobj(EMPTY, 300, 100, 20, 20);
    addtext("big", 400, 400, 5000);
    addtext("x", 0, 0, -20, 300);
    addlink(0, 1, 1, 77, 1, 1, 1, green);
    addlink(0, 1, 1, 1, 1, 1, MAKESTYLE(1, 200, 200), green);
    m()->olink[1].npoints = 99999;
    m()->thing[m()->numthings++] = {600, T_OBJECT};
    m()->thing[m()->numthings++] = {-1, T_TEXT};
    m()->thing[m()->numthings++] = {1000, T_LINK};
    m()->numthings = 70000;
    drawframe(R_MAP);
    EXPECT_TRUE(is(buffer, 120, 120, blue));  // BLUEFILL is the last type
}

TEST_F(View, PromptStatesDrawThePromptInstead)
{
    gridsize = 0;
    addobj(FILLED, 100, 100, 41, 41);
    drawmap();
    ASSERT_TRUE(is(screen, 110, 110, red));
    int states[] = {S_SAVE, S_LOAD, S_RENAMEMAP, S_SEARCH, S_PICKFGCOL, S_PICKFILLCOL, S_MAPLINK, S_CONFIRMQUIT};
    for (int s : states) {
        SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, 0, 255, 255));
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 255));
        state = s;
        drawframe(R_MAP);
        // The map itself was not drawn: no red icon pixels on buffer or window.
        EXPECT_EQ(count(buffer, 101, 101, 139, 139, red), 0) << s;
        if (s != S_CONFIRMQUIT) {
            EXPECT_EQ(count(screen, 101, 101, 139, 139, red), 0) << s;
        }
    }
    state = S_NONE;
}

TEST_F(View, MapAreaWithoutPixelsDrawsNothing)
{
    addobj(FILLED, 0, 0, 41, 41);
    addtext("t", 0, 0, 10);
    addlink(0, 1, 1, 0, 30, 30, MAKESTYLE(3, 0, 3), green);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    sendresize(100, 100);
    ASSERT_EQ(screen->w, 100);
    ASSERT_EQ(buffer->w, 0);
    m()->width = 900;
    m()->height = 900;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 255));
    drawframe(R_MAP);
    // Only the panels column is left: none of the map's colours reach it.
    EXPECT_EQ(count(screen, 0, 0, 99, 99, red), 0);
    EXPECT_EQ(count(screen, 0, 0, 99, 99, green), 0);
}

TEST_F(View, DrawscreenDrawsTheMapToo)
{
    gridsize = 0;
    addobj(FILLED, 100, 100, 41, 41);
    drawscreen();
    EXPECT_TRUE(is(screen, 110, 110, red));
}

// Sizes and positions from a file near the int range neither overflow the
// map extent nor the redraw.
TEST_F(View, HugeValuesFromAFile)
{
    addobj(FILLED, 2147483000, 2147483000, 2147483000, 2000);
    addtext("far", 2147483600, -2147483600, 99);
    m()->textob[0].w = 2147483647;
    addobj(EMPTY, 0, 0, 20, 20);
    addlink(1, 5, 5, 1, 5, 5, 1, green, {{2147483647, 2147483647}, {-2147483647, 5}});
    calcmapdimensions();
    EXPECT_GT(m()->width, 800);
    EXPECT_GT(m()->height, 586);
    screenx = screeny = 0;
    drawframe(R_MAP);
    EXPECT_TRUE(is(buffer, 100, 5, green) || is(buffer, 5, 5, green));
    // Their flow markers and selection marks too.
    m()->obj[0].fillcol.unused |= COL_FLOW;
    m()->textob[0].c.unused |= COL_FLOW;
    m()->olink[0].col.unused |= COL_FLOW;
    m()->obj[0].x = -1000;
    m()->obj[0].y = -1000;
    showflows = TRUE;
    state = S_FLOWS;
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    drawframe(R_MAP);
    state = S_NONE;
    EXPECT_TRUE(is(buffer, 5, 5, blue));  // the link's marker at its start
}

// Anchored texts and link ends whose offsets from a file would overflow the
// int sum are neither drawn, hit nor marked wrongly, and do not overflow.
TEST_F(View, HugeOffsetsFromAnchorObjects)
{
    gridsize = 0;
    addobj(EMPTY, 2147483000, -2147483000, 20, 20);
    addobj(FILLED, 100, 100, 41, 41);
    addtext("far", 2000, -2000, 12, 0);
    addlink(0, 2000, -2000, 1, 20, 20, MAKESTYLE(1, 0, 3), green);
    m()->textob[0].w = 30;
    m()->selecteditem = 0;
    m()->selecteditemtype = T_TEXT;
    showflows = TRUE;
    state = S_FLOWS;
    m()->textob[0].c.unused |= COL_FLOW;
    m()->olink[0].col.unused |= COL_FLOW;
    drawframe(R_MAP);
    state = S_NONE;
    EXPECT_TRUE(is(buffer, 104, 104, red));
    EXPECT_EQ(count(buffer, 110, 110, 130, 130, blue), 441);  // the link's end marker
    EXPECT_EQ(thingat(105, 105), 1);
    EXPECT_EQ(textat(105, 105), -1);
    m()->selecteditemtype = T_LINK;
    drawframe(R_MAP);
    EXPECT_TRUE(is(buffer, 104, 104, red));
}

// An object as wide as the int range reaches is too large to draw; the map
// around it, its selection marks and a link's tip into it are still drawn.
TEST_F(View, ObjectAsWideAsTheIntRange)
{
    gridsize = 0;
    addobj(FILLED, 0, 0, 2147483647, 20);
    addobj(FILLED, 100, 100, 41, 41);
    addlink(1, 20, 20, 0, 300, 10, MAKESTYLE(1, 0, 3), green);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    drawframe(R_MAP);
    EXPECT_TRUE(is(buffer, 110, 110, red));
    EXPECT_TRUE(is(buffer, 300, 15, white));
    // The link's end stays at its attach point (300, 10): the wide object's
    // picture is all background.
    EXPECT_TRUE(is(buffer, 300, 10, green));
    EXPECT_TRUE(is(buffer, 0, 0, black));  // corner mark, 2147483647 / 15 wide, 2 high
    EXPECT_TRUE(is(buffer, 799, 1, black));
    EXPECT_TRUE(is(buffer, 0, 2, white));
}
