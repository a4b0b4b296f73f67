#include <gtest/gtest.h>

#include "app/app.h"
#include "app/states.h"
#include "raster/raster.h"
#include "test_viewdoc.h"
#include "view/link.h"
#include "view/map.h"
#include "view/viewport.h"

using namespace viewdoc;

class Link : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        library();
        gridsize = 0;
    }
    void TearDown() override { gridsize = 15; }
    static void clear() { SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, 255, 255, 255)); }
    static xy_t adjust(xy_t a, xy_t b, int style, int pos)
    {
        xy_t r = {-7, -7};
        adjustendpoint(screen, &r.x, &r.y, a.x, a.y, b.x, b.y, style, pos);
        return r;
    }
};

// Filled square at (300, 100), 41 x 41: its picture covers columns 300..340,
// the box reaches 341.
TEST_F(Link, TipLeavesAFilledIconBeyondItsOutline)
{
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    xy_t t = adjust({120, 120}, {320, 120}, 1, 2);
    EXPECT_EQ(t.x, 299);
    EXPECT_EQ(t.y, 120);
    // Leaving to the right: column 341 is inside the box but transparent.
    t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 341);
    // A thicker pen reads thickness - 1 further on (the far corner of its
    // square), so it stops two pixels earlier.
    t = adjust({320, 120}, {500, 120}, MAKESTYLE(3, 0, 1), 1);
    EXPECT_EQ(t.x, 339);
    // Vertically down from the centre.
    t = adjust({320, 120}, {320, 300}, 1, 1);
    EXPECT_EQ(t.y, 141);
    EXPECT_EQ(t.x, 320);
}

TEST_F(Link, TipStaysOnATransparentAttachPoint)
{
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    xy_t t = adjust({120, 120}, {320, 120}, 1, 1);
    EXPECT_EQ(t.x, 120);
    EXPECT_EQ(t.y, 120);
}

TEST_F(Link, AttachPointOutsideItsObjectIsUsedUnchanged)
{
    addobj(FILLED, 300, 100, 41, 41);
    xy_t t = adjust({100, 50}, {290, 50}, 1, 2);
    EXPECT_EQ(t.x, 290);
    EXPECT_EQ(t.y, 50);
}

TEST_F(Link, WalkWithoutExitKeepsTheAttachPoint)
{
    addobj(FILLED, 300, 100, 41, 41);
    xy_t t = adjust({305, 110}, {330, 130}, 1, 2);
    EXPECT_EQ(t.x, 330);
    EXPECT_EQ(t.y, 130);
    t = adjust({305, 110}, {330, 130}, 1, 1);
    EXPECT_EQ(t.x, 305);
    EXPECT_EQ(t.y, 110);
}

TEST_F(Link, WalkStopsWhereAnotherObjectBegins)
{
    addobj(FILLED, 300, 100, 41, 41);
    addobj(BLUEFILL, 335, 100, 41, 41);  // on top, overlapping columns 335..341
    // From inside the lower one: at 335 the topmost object is the other one.
    xy_t t = adjust({310, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 335);
}

TEST_F(Link, HiddenFlowObjectsDoNotStopTheWalk)
{
    addobj(FILLED, 300, 100, 41, 41);
    m()->obj[0].fillcol.unused = COL_FLOW;
    xy_t t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 320);
    showflows = TRUE;
    t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 341);
}

TEST_F(Link, ObjectFillColourCountsAsOpaque)
{
    addobj(HOLLOW, 300, 100, 41, 41);
    xy_t t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 320);
    m()->obj[0].fillcol = {0, 200, 0, COL_SET};  // fills the hollow box
    t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 341);
}

TEST_F(Link, PlainLinkRunsFromAttachPointToAttachPoint)
{
    addobj(EMPTY, 100, 100, 41, 41);
    addobj(EMPTY, 300, 100, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, 1, green);
    clear();
    drawlink(buffer, &m()->olink[0]);
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, green), 201);
    EXPECT_TRUE(is(buffer, 120, 120, green));
    EXPECT_TRUE(is(buffer, 320, 120, green));
}

TEST_F(Link, ArrowTipDrawnOnTheOutlineOfAFilledIcon)
{
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, MAKESTYLE(1, 0, 3), green);
    clear();
    drawlink(buffer, &m()->olink[0]);
    // The line ends at the tip; nothing of it reaches into the filled icon.
    EXPECT_TRUE(is(buffer, 299, 120, green));
    EXPECT_EQ(count(buffer, 300, 0, 799, 585, green), 0);
    // The start tip stays at the hollow icon's attach point; its wings
    // point back into the hollow icon.
    EXPECT_TRUE(is(buffer, 120, 120, green));
    EXPECT_EQ(count(buffer, 0, 0, 119, 585, green), 0);
    EXPECT_GT(count(buffer, 121, 115, 125, 119, green), 0);
    EXPECT_GT(count(buffer, 121, 121, 125, 125, green), 0);
}

TEST_F(Link, ArrowheadsAtBothEndsWithoutBendPointsSitOnBothOutlines)
{
    addobj(FILLED, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, MAKESTYLE(1, 0, 3), green);
    clear();
    drawlink(buffer, &m()->olink[0]);
    // The line runs from the first point past the first box to the last
    // point before the second picture: 141 .. 299.
    EXPECT_EQ(count(buffer, 141, 120, 299, 120, green), 159);
    EXPECT_EQ(count(buffer, 0, 0, 140, 585, green), 0);
    EXPECT_EQ(count(buffer, 300, 0, 799, 585, green), 0);
    // Both heads' wings point back along the line, above and below it.
    EXPECT_GT(count(buffer, 142, 115, 146, 119, green), 0);
    EXPECT_GT(count(buffer, 142, 121, 146, 125, green), 0);
    EXPECT_GT(count(buffer, 294, 115, 298, 119, green), 0);
    EXPECT_GT(count(buffer, 294, 121, 298, 125, green), 0);
}

TEST_F(Link, ScrolledTipsKeepTheirPlaceAtTheIcons)
{
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, MAKESTYLE(2, 0, 2), green);
    clear();
    drawlink(buffer, &m()->olink[0]);
    SDL_Surface *f = buffer->format ? SDL_ConvertSurface(buffer, buffer->format, SDL_SWSURFACE) : nullptr;
    ASSERT_NE(f, nullptr);
    screenx = 50;
    screeny = 30;
    clear();
    drawlink(buffer, &m()->olink[0]);
    int same = 0, diff = 0;
    for (int y = 30; y < 300; y++)
        for (int x = 50; x < 600; x++)
            (pixelvalue(f, x, y) == pixelvalue(buffer, x - 50, y - 30) ? same : diff)++;
    SDL_FreeSurface(f);
    EXPECT_EQ(diff, 0);
    // Tip at 299; the two-pixel pen also covers column 300.
    EXPECT_TRUE(is(buffer, 299 - 50, 120 - 30, green));
    EXPECT_TRUE(is(buffer, 300 - 50, 120 - 30, green));
    EXPECT_FALSE(is(buffer, 301 - 50, 120 - 30, green));
}

TEST_F(Link, FlowLinkArrowheadsSitAtTheAttachPoints)
{
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, MAKESTYLE(1, 0, 2), green);
    m()->olink[0].col.unused |= COL_FLOW;
    clear();
    drawlink(buffer, &m()->olink[0]);
    EXPECT_TRUE(is(buffer, 320, 120, green));
    // Wings from the tip back towards the start.
    EXPECT_GT(count(buffer, 315, 115, 319, 119, green), 0);
}

TEST_F(Link, BendPointsCarryTheArrowheadsOnTheirEndSegments)
{
    addobj(FILLED, 100, 100, 41, 41);
    addobj(FILLED, 300, 300, 41, 41);
    addlink(0, 20, 20, 1, 20, 20, MAKESTYLE(1, 0, 3), green, {{120, 250}, {320, 250}});
    clear();
    drawlink(buffer, &m()->olink[0]);
    // First segment leaves the first icon downwards at y = 141.
    EXPECT_TRUE(is(buffer, 120, 141, green));
    EXPECT_FALSE(is(buffer, 120, 140, green));
    // Middle segment complete, last segment ends above the second icon.
    EXPECT_EQ(count(buffer, 121, 250, 319, 250, green), 199);
    EXPECT_TRUE(is(buffer, 320, 299, green));
    EXPECT_FALSE(is(buffer, 320, 300, green));
}

TEST_F(Link, EachSegmentRestartsTheDashPattern)
{
    addobj(EMPTY, 0, 0, 20, 20);
    addobj(EMPTY, 300, 0, 20, 20);
    // Dashed, thickness 1: 3 on, 3 off. Segments of 10 and 10 points.
    addlink(0, 10, 10, 1, 10, 10, MAKESTYLE(1, 2, 0), green, {{19, 10}, {19, 19}});
    m()->olink[0].dstxoff = 19 - 300;
    m()->olink[0].dstyoff = 28;
    clear();
    drawlink(buffer, &m()->olink[0]);
    // First segment x = 10..19: on 10-12, 16-18; (19, 10) starts the next one.
    bool want1[] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(is(buffer, 10 + i, 10, green), want1[i]) << i;
    // Second segment restarts at (19, 10): on 10-12, 16-18 again (a pattern
    // carried on would be off at 10 and 11); (19, 19) starts the last one.
    bool want2[] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(is(buffer, 19, 10 + i, green), want2[i]) << i;
}

TEST_F(Link, LinkWithMissingEndObjectDrawsNothing)
{
    addobj(EMPTY, 0, 0, 20, 20);
    addlink(0, 10, 10, 5, 10, 10, 1, green);
    clear();
    drawlink(buffer, &m()->olink[0]);
    m()->olink[0].dstobj = 0;
    m()->olink[0].srcobj = -1;
    drawlink(buffer, &m()->olink[0]);
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, green), 0);
}

TEST_F(Link, PointCountFromAFileIsHeldTo20)
{
    addobj(EMPTY, 0, 0, 20, 20);
    addobj(EMPTY, 0, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10, 1, green);
    link_t *l = &m()->olink[0];
    for (int i = 0; i < MAXLINKPOINTS; i++) l->point[i] = {10 + 10 * i, 100};
    l->npoints = 100000;
    clear();
    drawlink(buffer, l);
    EXPECT_TRUE(is(buffer, 200, 100, green));  // point 19
    EXPECT_FALSE(is(buffer, 201, 100, green));
    l->npoints = -4;  // as none
    clear();
    drawlink(buffer, l);
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, green), 1);
}

TEST_F(Link, FlowBoxes)
{
    addobj(EMPTY, 100, 100, 40, 30);
    addobj(EMPTY, 400, 100, 40, 30);
    addlink(0, 20, 20, 1, 20, 20, 1, green, {{300, 300}});
    addtext("Flow", 50, 60, 12);
    m()->textob[0].w = 40;
    clear();
    drawflowbox(buffer, 0, T_OBJECT);
    EXPECT_TRUE(is(buffer, 100, 100, blue));
    EXPECT_TRUE(is(buffer, 140, 130, blue));
    EXPECT_TRUE(is(buffer, 120, 130, blue));
    EXPECT_FALSE(is(buffer, 120, 115, blue));
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, blue), 2 * 41 + 2 * 29);
    clear();
    drawflowbox(buffer, 0, T_LINK);
    // Squares 21 x 21 at S (120, 120), E (420, 120) and the bend (300, 300).
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, blue), 3 * 441);
    EXPECT_EQ(count(buffer, 110, 110, 130, 130, blue), 441);
    EXPECT_EQ(count(buffer, 290, 290, 310, 310, blue), 441);
    clear();
    drawflowbox(buffer, 0, T_TEXT);
    EXPECT_TRUE(is(buffer, 50, 60, blue));
    EXPECT_TRUE(is(buffer, 90, 72, blue));  // height is the point size
    EXPECT_FALSE(is(buffer, 90, 73, blue));
    clear();
    drawflowbox(buffer, 7, T_OBJECT);
    drawflowbox(buffer, 3, T_LINK);
    drawflowbox(buffer, 0, T_LINKPOINT);
    EXPECT_EQ(count(buffer, 0, 0, 799, 585, blue), 0);
}

// A background the 16-bit window cannot store exactly still reads as
// background: the search compares pixels as the surface stores them.
TEST_F(Link, TipOnAMapWithAnInexactBackground)
{
    m()->bgcol = {201, 99, 53, 0};
    addobj(HOLLOW, 100, 100, 41, 41);
    addobj(FILLED, 300, 100, 41, 41);
    xy_t t = adjust({120, 120}, {320, 120}, 1, 1);
    EXPECT_EQ(t.x, 120);
    t = adjust({120, 120}, {320, 120}, 1, 2);
    EXPECT_EQ(t.x, 299);
    t = adjust({320, 120}, {500, 120}, 1, 1);
    EXPECT_EQ(t.x, 341);
}

// Very long segments are stepped only where they can show; the picture is
// the one drawline gives for the whole line.
TEST_F(Link, VeryLongSegmentsDrawAsTheWholeLine)
{
    // Lines through about (400, 300) of the map.
    addobj(EMPTY, 400 - 150000 - 10, 300 - 40000 - 10, 20, 20);
    addobj(EMPTY, 400 + 150000 - 10, 300 + 40000 - 10, 20, 20);
    addobj(EMPTY, 300, -200000, 20, 20);
    addobj(EMPTY, 500, 210000, 20, 20);
    struct { int src, dst, style; } cases[] = {
        {0, 1, MAKESTYLE(1, 0, 0)}, {1, 0, MAKESTYLE(3, 2, 3)}, {0, 1, MAKESTYLE(5, 3, 1)},
        {2, 3, MAKESTYLE(2, 1, 2)}, {3, 2, MAKESTYLE(4, 3, 3)}, {0, 1, MAKESTYLE(2, 1, 0)},
    };
    for (auto &c : cases) {
        m()->numlinks = 0;
        m()->numthings = 4;
        addlink(c.src, 10, 10, c.dst, 10, 10, c.style, green);
        screenx = 37;
        screeny = -11;
        clear();
        drawlink(buffer, &m()->olink[0]);
        SDL_Surface *got = SDL_ConvertSurface(buffer, buffer->format, SDL_SWSURFACE);
        clear();
        const mapobject_t &a = m()->obj[c.src], &b = m()->obj[c.dst];
        drawline(buffer, a.x + 10 - 37, a.y + 10 + 11, b.x + 10 - 37, b.y + 10 + 11, green, c.style);
        int differ = 0, ink = 0;
        for (int y = 0; y < buffer->h; y++)
            for (int x = 0; x < buffer->w; x++) {
                if (pixelvalue(got, x, y) != pixelvalue(buffer, x, y)) differ++;
                if (is(buffer, x, y, green)) ink++;
            }
        SDL_FreeSurface(got);
        EXPECT_EQ(differ, 0) << c.src << "->" << c.dst << " style " << c.style;
        EXPECT_GT(ink, 100);
    }
}
