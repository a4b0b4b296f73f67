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
    m->numthings = 1;
    m->thing[0] = {0, 9};
    testing::internal::CaptureStdout();
    calcmapdimensions();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: Thing #0 has unknown type 9!\n");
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
    map[curmap].height = 586;
    screeny = 40;
    validatescreenpos();
    EXPECT_EQ(screeny, 0);
    map[curmap].height = 1000;
    screeny = 2147483647;
    validatescreenpos();
    EXPECT_EQ(screeny, 414);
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
