#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "view/viewport.h"

class Viewport : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
    void TearDown() override { sendresize(900, 600); }
    // One object whose box ends at (right, bottom).
    static void contentto(int right, int bottom)
    {
        map_t *m = &map[curmap];
        m->numobjects = 1;
        m->obj[0] = {0, right - 20, bottom - 20, 20, 20, -1, {0, 0, 0, 0}};
        m->numthings = 1;
        m->thing[0] = {0, T_OBJECT};
    }
};

TEST_F(Viewport, EmptyMapFillsTheMapArea)
{
    calcmapdimensions();
    EXPECT_EQ(map[curmap].width, 800);
    EXPECT_EQ(map[curmap].height, 586);
    sendresize(1200, 800);
    EXPECT_EQ(map[curmap].width, 1100);
    EXPECT_EQ(map[curmap].height, 786);
}

TEST_F(Viewport, ExtentKeepsAMarginOf200To299)
{
    struct {
        int right;
        int width;
    } steps[] = {{1000, 1200}, {950, 1200}, {901, 1200}, {899, 1099}, {400, 800}};
    for (auto &s : steps) {
        contentto(s.right, 100);
        calcmapdimensions();
        EXPECT_EQ(map[curmap].width, s.width) << s.right;
    }
}

TEST_F(Viewport, LinksCountOnlyThroughBendPoints)
{
    map_t *m = &map[curmap];
    m->numobjects = 2;
    m->obj[0] = {0, 10, 10, 20, 20, -1, {0, 0, 0, 0}};
    m->obj[1] = {0, 100, 10, 20, 20, -1, {0, 0, 0, 0}};
    m->numlinks = 1;
    link_t &l = m->olink[0];
    memset(&l, 0, sizeof l);
    l.srcobj = 0;
    l.dstobj = 1;
    l.dstxoff = 3000;  // the end point lies far out, yet does not count
    m->numthings = 3;
    m->thing[0] = {0, T_LINK};
    m->thing[1] = {0, T_OBJECT};
    m->thing[2] = {1, T_OBJECT};
    calcmapdimensions();
    EXPECT_EQ(m->width, 800);
    l.npoints = 1;
    l.point[0] = {1500, 700};
    calcmapdimensions();
    EXPECT_EQ(m->width, 1700);
    EXPECT_EQ(m->height, 900);
}

TEST_F(Viewport, UnknownStackingEntryIsSkipped)
{
    map_t *m = &map[curmap];
    // The warning names the entry's place in the list, not the number it holds.
    m->numthings = 2;
    m->thing[0] = {0, 9};
    m->thing[1] = {5, 8};
    testing::internal::CaptureStdout();
    calcmapdimensions();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Thing #0 has unknown type 9!\nWARNING: Thing #1 has unknown type 8!\n");
    EXPECT_EQ(m->width, 800);
}

TEST_F(Viewport, ScrollOffsetsAreClampedIntoTheMap)
{
    struct {
        int width, sx, want;
    } cases[] = {{900, 500, 100}, {700, 500, 0}, {900, -30, 0}, {1600, 400, 400}, {1600, 2147483647, 800}};
    for (auto &c : cases) {
        map[curmap].width = c.width;
        screenx = c.sx;
        validatescreenpos();
        EXPECT_EQ(screenx, c.want) << c.width << " " << c.sx;
    }
    // The map area is 586 high: a lower map is held at the top, not below it.
    struct {
        int height, sy, want;
    } ycases[] = {{586, 40, 0}, {300, 40, 0}, {300, -30, 0}, {1000, 500, 414}, {1000, 2147483647, 414}};
    for (auto &c : ycases) {
        map[curmap].height = c.height;
        screeny = c.sy;
        validatescreenpos();
        EXPECT_EQ(screeny, c.want) << c.height << " " << c.sy;
    }
}

TEST_F(Viewport, ScrollbarPressCentresTheView)
{
    map[curmap].width = 1600;
    xscrollto(400);
    EXPECT_EQ(screenx, 400);
    xscrollto(700);
    EXPECT_EQ(screenx, 800);
    map[curmap].height = 1142;  // (300 / 571) * 1142 - 285 = 315
    yscrollto(300);
    EXPECT_EQ(screeny, 315);
}

TEST_F(Viewport, PanelsFollowTheWindow)
{
    EXPECT_EQ(toolbox.x, 800);
    EXPECT_EQ(toolbox.height, 200);
    EXPECT_EQ(mapbox.y, 210);
    EXPECT_EQ(mapbox.height, 210);
    EXPECT_EQ(obox.y, 440);
    EXPECT_EQ(obox.height, 160);
    EXPECT_EQ(toolbox.gridsize, 30);
    EXPECT_EQ(obox.gridrowlen, 3);
}

TEST_F(Viewport, GridSizeCyclesAndReports)
{
    const int sizes[] = {15, 20, 0, 10, 15};
    for (int s : sizes) {
        changegridsize();
        EXPECT_EQ(gridsize, s);
        char want[64];
        snprintf(want, sizeof want, "Grid size set to %d.", s);
        EXPECT_STREQ(statustext, want);
        EXPECT_EQ(infoflash, 255);
    }
    EXPECT_EQ(setgridsize(12), -1);
    EXPECT_EQ(gridsize, 15);
    EXPECT_EQ(setgridsize(0), 0);
    EXPECT_EQ(gridsizeindex, 0);
}

TEST_F(Viewport, SnapLowersToTheGridLineAndNeverDividesByZero)
{
    grid = TRUE;
    setgridsize(15);
    EXPECT_EQ(snap(44), 30);
    EXPECT_EQ(snap(45), 45);
    EXPECT_EQ(snap(-7), 0);  // truncating remainder
    setgridsize(0);
    EXPECT_EQ(snap(44), 44);
    grid = FALSE;
    setgridsize(10);
    EXPECT_EQ(snap(44), 44);
}

TEST_F(Viewport, ToggleGridReports)
{
    grid = TRUE;
    togglegrid();
    EXPECT_EQ(grid, 0);
    EXPECT_STREQ(statustext, "Snap-To-Grid mode disabled.");
    togglegrid();
    EXPECT_EQ(grid, TRUE);
    EXPECT_STREQ(statustext, "Snap-To-Grid mode enabled.");
}

TEST_F(Viewport, DraggedFarPastAShortTrackTheViewStopsAtTheMapsEnd)
{
    // A window 101 wide leaves a map area of 1 pixel; the pointer at x = 100
    // asks for 100 map widths, which clamping holds at width - 1.
    sendresize(101, 600);
    map[curmap].width = 1000000000;
    xscrollto(100);
    EXPECT_EQ(screenx, 1000000000 - 1);
    // Vertical: track 100 - 29 = 71 rows, pointer at row 99 of a map 2e9 high.
    sendresize(900, 100);
    map[curmap].height = 2000000000;
    yscrollto(99);
    EXPECT_EQ(screeny, 2000000000 - 86);
}

TEST_F(Viewport, PanelLayoutUsesTruncatingDivisions)
{
    // 1000 x 702: toolbox 702 / 3 = 234 high; map box from 244; palette from
    // (702 / 4) * 3 - 10 = 515 (not 702 * 3 / 4 - 10 = 516), 187 high; map box
    // 515 - 244 - 20 = 251 high. The child list starts again at its top.
    mapbox.offset = 5;
    sendresize(1000, 702);
    EXPECT_EQ(toolbox.x, 900);
    EXPECT_EQ(toolbox.y, 0);
    EXPECT_EQ(toolbox.width, 100);
    EXPECT_EQ(toolbox.height, 234);
    EXPECT_EQ(mapbox.x, 900);
    EXPECT_EQ(mapbox.y, 244);
    EXPECT_EQ(mapbox.height, 251);
    EXPECT_EQ(obox.x, 900);
    EXPECT_EQ(obox.y, 515);
    EXPECT_EQ(obox.height, 187);
    EXPECT_EQ(obox.gridsize, 30);
    EXPECT_EQ(toolbox.gridrowlen, 3);
    EXPECT_EQ(mapbox.offset, 0);
    EXPECT_TRUE(obox.gridbgcol.r == 90 && obox.gridcol.g == 90 && toolbox.bgcol.r == 0 && obox.bgcol.b == 0);
}

TEST_F(Viewport, TextItemsCountAtTheirStoredPosition)
{
    // Anchored to an object at (300, 300): the stored offset (5, 24) and the
    // width 1000 give the right edge 1005, the bottom 24 + 10 = 34; the
    // object's own edges are 320 and 320.
    map_t *m = &map[curmap];
    m->numobjects = 1;
    m->obj[0] = {0, 300, 300, 20, 20, -1, {0, 0, 0, 0}};
    m->numtext = 1;
    m->textob[0].x = 5;
    m->textob[0].y = 24;
    m->textob[0].w = 1000;
    m->textob[0].h = 10;
    m->textob[0].anchor = 0;
    m->numthings = 2;
    m->thing[0] = {0, T_OBJECT};
    m->thing[1] = {0, T_TEXT};
    calcmapdimensions();
    EXPECT_EQ(m->width, 1205);
    EXPECT_EQ(m->height, 586);
    // The height shrinks only to the map area: 320 + 200 = 520 < 586.
    m->height = 900;
    calcmapdimensions();
    EXPECT_EQ(m->height, 586);
}
