/*
 * Puts objects, texts and links straight into the current map and asks the hit tests what lies at
 * chosen points, mostly one pixel inside and one pixel outside an edge. The helpers enter each
 * item both in the table of its kind and in the stacking list. A point can therefore be asked for
 * an index into one table (objat, textat, getlinkat) or for a position in the list (thingat). Both
 * count from 0 in the order of adding, so the order of the helper calls in a test fixes the
 * numbers it expects. The last tests cover the line walk and the regions of a 900 x 600 window.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "raster/walk.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "view/hittest.h"

namespace {

map_t *m() { return &map[curmap]; }

// Returns the object index, which equals the list index only while nothing but objects has been
// added. The zero in the colour's last member leaves COL_FLOW off, so the object is visible until
// a test sets that flag.
int addobj(int x, int y, int w, int h)
{
    int i = m()->numobjects++;
    m()->obj[i] = {0, x, y, w, h, -1, {0, 0, 0, 0}};
    // Appending puts the new item on top, since the end of the list is the top of the stack.
    m()->thing[m()->numthings++] = {i, T_OBJECT};
    return i;
}

// A text item of the width given, whatever its text.
int addtext(int x, int y, int w, int size, int anchor = -1)
{
    char s[16];
    snprintf(s, sizeof s, "t%d", m()->numtext);
    int i = buildtext(m(), s, x, y, size, black, anchor);
    // Overwrites whatever width the text was built with, so the box edges a test expects do not
    // depend on the font.
    m()->textob[i].w = w;
    return i;
}

// A link between the centres-or-offsets given, with optional bend points.
int addlink(int src, int sx, int sy, int dst, int dx, int dy, std::initializer_list<xy_t> pts = {})
{
    // The offsets count from each object's top left corner: offset (10, 10) on an object at (40,
    // 40) starts the link at (50, 50). Both objects must exist by the time the link is looked up,
    // or it is not found.
    int i = m()->numlinks++;
    link_t *l = &m()->olink[i];
    *l = link_t{};
    l->srcobj = src, l->srcxoff = sx, l->srcyoff = sy;
    l->dstobj = dst, l->dstxoff = dx, l->dstyoff = dy;
    l->npoints = 0;
    // The count is not checked here, so a caller may pass at most MAXLINKPOINTS points.
    for (xy_t p : pts) l->point[l->npoints++] = p;
    l->col = black;
    l->style = 1;
    m()->thing[m()->numthings++] = {i, T_LINK};
    return i;
}

}  // namespace

class Hit : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
};

TEST_F(Hit, ObjectBoxIncludesBothEdges)
{
    // The right edge is 100 + 40 = 140 and the bottom edge 100 + 30 = 130. Both still belong to
    // the object, so the box is 41 by 31 pixels.
    addobj(100, 100, 40, 30);
    struct { int x, y, want; } cases[] = {
        {140, 130, 0}, {141, 130, -1}, {140, 131, -1}, {100, 100, 0}, {99, 100, -1}, {100, 99, -1}, {120, 115, 0},
    };
    for (auto &c : cases) {
        EXPECT_EQ(objat(c.x, c.y), c.want) << c.x << "," << c.y;
        // The only object is also the only list entry, so both lookups must give the same number.
        EXPECT_EQ(thingat(c.x, c.y), c.want) << c.x << "," << c.y;
    }
}

TEST_F(Hit, TopmostObjectWins)
{
    addobj(0, 0, 50, 50);
    addobj(30, 30, 50, 50);
    // (40, 40) lies in both boxes, 0 to 50 and 30 to 80, so the stacking alone decides.
    EXPECT_EQ(objat(40, 40), 1);
    EXPECT_EQ(thingat(40, 40), 1);
    EXPECT_EQ(objat(10, 10), 0);
    // Swap the stacking order: now object 0 is on top.
    std::swap(m()->thing[0], m()->thing[1]);
    EXPECT_EQ(objat(40, 40), 0);
    EXPECT_EQ(thingat(40, 40), 1);  // the list index, not the object index
}

TEST_F(Hit, ThingatReturnsTheListIndex)
{
    // The text takes list position 0, which shifts the objects to 1 and 2 and the link to 3. A
    // lookup that returned table indices would fail here.
    addtext(500, 500, 30, 10);
    addobj(0, 0, 20, 20);
    addobj(200, 0, 20, 20);
    addlink(0, 5, 5, 1, 5, 5);
    EXPECT_EQ(thingat(100, 5), 3);
    EXPECT_EQ(thingat(510, 505), 0);
    EXPECT_EQ(thingat(5, 5), 3);   // the link is on top of its object here
    EXPECT_EQ(thingat(5, 15), 1);  // 10 below the link only the object
    EXPECT_EQ(thingat(205, 15), 2);
    EXPECT_EQ(thingat(300, 300), -1);
}

TEST_F(Hit, TextBoxUsesThePointSizeAsHeight)
{
    addtext(50, 60, 30, 12);
    struct { int x, y, want; } cases[] = {
        {50, 60, 0}, {80, 72, 0}, {81, 72, -1}, {80, 73, -1}, {49, 60, -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(textat(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Hit, OldestTextWinsWhateverTheStacking)
{
    addtext(10, 10, 50, 10);
    addtext(20, 12, 50, 10);
    // Both boxes cover (30, 15). textat goes by the order of the text table and thingat by the
    // stacking, so they name different texts.
    EXPECT_EQ(textat(30, 15), 0);
    EXPECT_EQ(thingat(30, 15), 1);  // the later one is drawn on top
}

TEST_F(Hit, AnchoredTextIsFoundWhereItIsDrawn)
{
    addobj(0, 0, 10, 10);
    addobj(300, 200, 20, 20);
    // With an anchor the position is an offset from that object: 300 + 5 and 200 + 24 give (305,
    // 224).
    addtext(5, 24, 40, 10, 1);
    EXPECT_EQ(textat(305, 224), 0);
    EXPECT_EQ(textat(5, 24), -1);
    // An anchor naming no object counts as none.
    m()->textob[0].anchor = 9;
    // Only objects 0 and 1 exist, so anchor 9 is ignored and (5, 24) becomes a plain map position.
    EXPECT_EQ(textat(5, 24), 0);
}

TEST_F(Hit, IsonlineToleranceIsNinePixelsSquare)
{
    struct { int fx, fy, want; } cases[] = {
        {50, 104, TRUE}, {50, 105, FALSE}, {50, 96, TRUE}, {50, 95, FALSE},
        {-4, 100, TRUE}, {-5, 100, FALSE}, {204, 100, TRUE}, {205, 100, FALSE},
    };
    for (auto &c : cases) {
        EXPECT_EQ(isonline(c.fx, c.fy, 0, 100, 200, 100), c.want) << c.fx << "," << c.fy;
        // Swapping the ends must not change the answer, although the walk then starts from the
        // other side.
        EXPECT_EQ(isonline(c.fx, c.fy, 200, 100, 0, 100), c.want) << "reversed " << c.fx << "," << c.fy;
    }
}

TEST_F(Hit, IsonlineFollowsTheSteps)
{
    // (0,0)-(5,2) visits (0,0) (1,0) (2,1) (3,1) (4,2) (5,2); 9 by 9 squares around them.
    EXPECT_TRUE(isonline(9, 6, 0, 0, 5, 2));
    // The last point (5, 2) reaches 4 pixels further, to (9, 6); column 10 is already 5 away.
    EXPECT_FALSE(isonline(10, 6, 0, 0, 5, 2));
    EXPECT_FALSE(isonline(9, 7, 0, 0, 5, 2));
    EXPECT_TRUE(isonline(-4, 4, 0, 0, 5, 2));
    // Only the start (0, 0) is within 4 columns of -4, and row 5 is too far below it.
    EXPECT_FALSE(isonline(-4, 5, 0, 0, 5, 2));
    // Steep, reversed: (0,20) to (3,0).
    EXPECT_TRUE(isonline(7, 0, 3, 0, 0, 20));
    EXPECT_FALSE(isonline(8, 0, 3, 0, 0, 20));
    EXPECT_TRUE(isonline(-4, 20, 0, 20, 3, 0));
    // A zero-length segment is its one point.
    EXPECT_TRUE(isonline(14, 14, 10, 10, 10, 10));
    EXPECT_FALSE(isonline(15, 14, 10, 10, 10, 10));
}

TEST_F(Hit, LinkFourPixelsBesideIsOnItFiveIsNot)
{
    addobj(0, 0, 20, 20);
    addobj(300, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10);
    EXPECT_EQ(getlinkat(150, 14), 0);
    EXPECT_EQ(getlinkat(150, 15), -1);
    EXPECT_EQ(getlinkat(150, 6), 0);
    EXPECT_EQ(getlinkat(150, 5), -1);
}

TEST_F(Hit, LinkSegmentsThroughBendPoints)
{
    addobj(0, 0, 20, 20);
    addobj(300, 0, 20, 20);
    // The path runs from (10, 10) down to (10, 200), across to (310, 200) and up to (310, 10).
    addlink(0, 10, 10, 1, 10, 10, {{10, 200}, {310, 200}});
    EXPECT_TRUE(isonlink(0, 12, 100));   // first segment
    EXPECT_TRUE(isonlink(0, 150, 203));  // second
    EXPECT_TRUE(isonlink(0, 306, 100));  // last
    EXPECT_FALSE(isonlink(0, 150, 10));  // the straight line is not part of it
    EXPECT_FALSE(isonlink(5, 12, 100));  // no such link
}

TEST_F(Hit, OldestLinkWinsWhereLinksCross)
{
    addobj(0, 0, 20, 20);
    addobj(200, 200, 20, 20);
    addobj(0, 200, 20, 20);
    addobj(200, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10);
    addlink(2, 10, 10, 3, 10, 10);
    // The diagonals meet at (110, 110). getlinkat takes the lower link index and thingat the upper
    // list entry.
    EXPECT_EQ(getlinkat(110, 110), 0);
    EXPECT_EQ(thingat(110, 110), 5);  // list: objects 0..3, link 0, link 1
}

TEST_F(Hit, LinkHandles)
{
    addobj(40, 40, 20, 20);
    addobj(200, 40, 20, 20);
    addlink(0, 10, 10, 1, 5, 5, {{100, 120}, {150, 120}});
    // Start point (50, 50): handle from (48, 48) to (53, 53).
    struct { int x, y, want; } src[] = {
        {48, 48, TRUE}, {53, 53, TRUE}, {47, 50, FALSE}, {54, 50, FALSE}, {50, 47, FALSE}, {50, 54, FALSE},
    };
    for (auto &c : src)
        EXPECT_EQ(isonlinksrc(0, c.x, c.y), c.want) << c.x << "," << c.y;
    // End point (205, 45).
    EXPECT_TRUE(isonlinkdst(0, 203, 43));
    EXPECT_TRUE(isonlinkdst(0, 208, 48));
    EXPECT_FALSE(isonlinkdst(0, 209, 48));
    EXPECT_FALSE(isonlinkdst(0, 50, 50));
    // A bend handle reaches 4 pixels to every side of its point, unlike the end handles, which
    // reach 2 before and 3 after.
    EXPECT_EQ(isonlinkpoint(0, 104, 124), 0);
    EXPECT_EQ(isonlinkpoint(0, 105, 124), -1);
    EXPECT_EQ(isonlinkpoint(0, 146, 116), 1);
    // This point is on the link but 25 pixels from either bend, so it counts as neither.
    EXPECT_EQ(isonlinkpoint(0, 125, 120), -1);
}

TEST_F(Hit, FirstBendPointWinsAndNoneWithoutBends)
{
    addobj(0, 0, 20, 20);
    addobj(200, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10, {{100, 100}, {103, 100}});
    // (102, 100) is within 4 pixels of both bends and the lower index wins; (106, 100) is 6 from
    // the first and 3 from the second.
    EXPECT_EQ(isonlinkpoint(0, 102, 100), 0);
    EXPECT_EQ(isonlinkpoint(0, 106, 100), 1);
    addlink(0, 10, 10, 1, 10, 10);
    EXPECT_EQ(isonlinkpoint(1, 10, 10), -1);
}

TEST_F(Hit, HiddenFlowItemsAreNotThere)
{
    addobj(0, 0, 100, 100);
    addobj(20, 20, 30, 30);
    m()->obj[1].fillcol.unused |= COL_FLOW;
    addtext(20, 20, 30, 10);
    m()->textob[0].c.unused |= COL_FLOW;
    addobj(200, 40, 10, 10);
    // Runs from (30, 30) to (205, 45) and passes x = 150 at row 40. Its start is 5 pixels from
    // (25, 25), just too far to be hit there.
    addlink(0, 30, 30, 2, 5, 5);
    m()->olink[0].col.unused |= COL_FLOW;
    EXPECT_EQ(objat(30, 30), 0);
    EXPECT_EQ(thingat(25, 25), 0);
    EXPECT_EQ(textat(25, 25), -1);
    EXPECT_EQ(getlinkat(150, 40), -1);
    EXPECT_EQ(thingat(150, 40), -1);
    // The switch alone brings the items back; their flags and their places in the list stay as
    // they were.
    showflows = TRUE;
    EXPECT_EQ(objat(30, 30), 1);
    EXPECT_EQ(thingat(25, 25), 2);
    EXPECT_EQ(textat(25, 25), 0);
    EXPECT_EQ(getlinkat(150, 40), 0);
    EXPECT_EQ(thingat(150, 40), 4);
}

TEST_F(Hit, IndicesFromAFileAreChecked)
{
    addobj(0, 0, 20, 20);
    addobj(100, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10);
    m()->olink[0].dstobj = 40;  // beyond numobjects
    EXPECT_EQ(getlinkat(60, 10), -1);
    // The source object is valid, but one bad end makes the whole link impossible to hit, its
    // start handle included.
    EXPECT_FALSE(isonlinksrc(0, 10, 10));
    m()->olink[0].dstobj = 1;
    m()->olink[0].npoints = 5000;
    // Fills the whole table, so that each point that may be read under the oversized count has a
    // known place.
    for (int i = 0; i < MAXLINKPOINTS; i++) m()->olink[0].point[i] = {300, 300};
    EXPECT_EQ(isonlinkpoint(0, 300, 300), 0);
    EXPECT_EQ(isonlinkpoint(0, 60, 10), -1);
    m()->olink[0].npoints = -3;
    // A negative count acts as no bends, which leaves the straight line from (10, 10) to (110,
    // 10).
    EXPECT_EQ(getlinkat(60, 10), 0);
    // Stacking entries naming items beyond their tables are passed over.
    m()->thing[m()->numthings++] = {77, T_OBJECT};
    m()->thing[m()->numthings++] = {-2, T_TEXT};
    m()->thing[m()->numthings++] = {900, T_LINK};
    m()->thing[m()->numthings++] = {0, 9};
    // Five pixels from the link's start, so after the bad entries on top are passed over only
    // object 0 is left.
    EXPECT_EQ(thingat(5, 5), 0);
    EXPECT_EQ(objat(105, 5), 1);
    m()->numthings = 5000;  // more than the table holds
    EXPECT_EQ(objat(105, 5), 1);
}

TEST_F(Hit, HugeCoordinatesDoNotOverflow)
{
    // The right edge would be 2147485000, more than an int holds. A wrapped sum would be negative
    // and the object could never be hit.
    addobj(2147483000, 0, 2000, 20);
    EXPECT_EQ(objat(2147483600, 10), 0);
    EXPECT_EQ(objat(-2147483600, 10), -1);
    EXPECT_TRUE(isonline(2147483640, 4, 2147483600, 0, 2147483647, 0));
    EXPECT_FALSE(isonline(2147483640, 5, 2147483600, 0, 2147483647, 0));
    // Four thousand million points: answered without walking them all.
    EXPECT_FALSE(isonline(0, 0, -2147483647, 100, 2147483647, 100));
    EXPECT_TRUE(isonline(0, 96, -2147483647, 100, 2147483647, 100));
    EXPECT_TRUE(isonline(3, 0, 0, -2147483647, 0, 2147483647));
    EXPECT_TRUE(isonline(-2147483647, 100, 2147483647, 100, -2147483647, 100));
    // The tolerance around a point at the very end of the range.
    EXPECT_FALSE(isonline(2147483647, 10, 2147483600, 0, 2147483647, 0));
    EXPECT_TRUE(isonline(2147483647, 4, 2147483600, 0, 2147483647, 0));
    EXPECT_FALSE(isonline(-2147483647 - 1, 10, -2147483600, 0, -2147483647 - 1, 0));
}

// The jump of the line walk lands where stepping would.
TEST_F(Hit, SkippingMatchesStepping)
{
    struct { int x1, y1, x2, y2; } lines[] = {
        {0, 0, 37, 11}, {37, 11, 0, 0}, {5, -3, -20, 40}, {0, 0, 13, 13}, {0, 0, 0, 9}, {-7, 2, 30, 2}, {3, 3, 3, 3},
    };
    for (auto &l : lines) {
        // Brute force: the points of stepping, then every jump compared.
        linewalk_t a;
        startlinewalk(&a, l.x1, l.y1, l.x2, l.y2);
        long long k = 0;
        do {
            linewalk_t b;
            startlinewalk(&b, l.x1, l.y1, l.x2, l.y2);
            // Each jump starts from a fresh walk, so k is the number of steps from the first
            // point.
            ASSERT_TRUE(skiplinewalk(&b, k));
            EXPECT_EQ(b.x, a.x) << k;
            EXPECT_EQ(b.y, a.y) << k;
            // The internal state must match as well as the position, or stepping on after a jump
            // would leave the line.
            EXPECT_EQ(b.d, a.d) << k;
            EXPECT_EQ(b.left, a.left) << k;
            k++;
        } while (steplinewalk(&a));
        linewalk_t c;
        startlinewalk(&c, l.x1, l.y1, l.x2, l.y2);
        // k is now the number of points, one more than the last valid jump. A line of six points
        // allows jumps 0 to 5 and refuses 6.
        EXPECT_FALSE(skiplinewalk(&c, k));
    }
    // (0,0)-(5,2) visits (0,0) (1,0) (2,1) (3,1) (4,2) (5,2).
    linewalk_t w;
    startlinewalk(&w, 0, 0, 5, 2);
    int xs[] = {0, 1, 2, 3, 4, 5}, ys[] = {0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(w.x, xs[i]);
        EXPECT_EQ(w.y, ys[i]);
        // FALSE comes on the last point, so a do-while loop handles each point once, even on a
        // line of a single point.
        EXPECT_EQ(steplinewalk(&w), i < 5 ? TRUE : FALSE);
    }
}

// Regions of the 900 x 600 window: map area 800 x 586, toolbox (800, 0)
// 100 x 200, map box (800, 210) 100 x 210, palette (800, 440) 100 x 160;
// the 10-point line height is 13.
TEST_F(Hit, WindowRegionsIncludeBothEdges)
{
    // The row limits below follow from this height: the name takes 210 to 222 and the way back
    // begins at 223. With another font they would not hold, so the test stops here.
    ASSERT_EQ(TTF_FontHeight(fontat(10)), 13);
    typedef int (*region)(int, int);
    struct { const char *name; region f; int x, y, want; } cases[] = {
        {"map", isonmap, 800, 586, TRUE},     {"map", isonmap, 801, 586, FALSE},
        {"map", isonmap, -1, 10, FALSE},      {"map", isonmap, 0, 0, TRUE},
        {"map", isonmap, 400, 587, FALSE},    {"map", isonmap, 400, -1, FALSE},
        {"xbar", isonxscrollbar, 0, 571, TRUE},   {"xbar", isonxscrollbar, 0, 570, FALSE},
        {"xbar", isonxscrollbar, 800, 585, TRUE}, {"xbar", isonxscrollbar, 801, 578, FALSE},
        {"xbar", isonxscrollbar, 400, 586, FALSE},
        {"ybar", isonyscrollbar, 790, 5, TRUE},   {"ybar", isonyscrollbar, 785, 300, TRUE},
        {"ybar", isonyscrollbar, 799, 599, TRUE}, {"ybar", isonyscrollbar, 784, 5, FALSE},
        {"ybar", isonyscrollbar, 800, 5, FALSE},
        {"toolbox", isontoolbox, 800, 0, TRUE},   {"toolbox", isontoolbox, 900, 200, TRUE},
        {"toolbox", isontoolbox, 799, 0, FALSE},  {"toolbox", isontoolbox, 850, 201, FALSE},
        {"mapbox", isonmapbox, 800, 210, TRUE},   {"mapbox", isonmapbox, 900, 420, TRUE},
        {"mapbox", isonmapbox, 850, 209, FALSE},  {"mapbox", isonmapbox, 850, 421, FALSE},
        {"obox", isonobox, 800, 440, TRUE},       {"obox", isonobox, 900, 600, TRUE},
        {"obox", isonobox, 850, 439, FALSE},      {"obox", isonobox, 799, 500, FALSE},
        {"name", isonmapname, 800, 210, TRUE},    {"name", isonmapname, 900, 222, TRUE},
        {"name", isonmapname, 850, 223, FALSE},   {"name", isonmapname, 850, 209, FALSE},
        {"name", isonmapname, 799, 215, FALSE},   {"name", isonmapname, 901, 215, FALSE},
        {"back", isongoback, 850, 223, TRUE},     {"back", isongoback, 850, 236, TRUE},
        {"back", isongoback, 850, 222, FALSE},    {"back", isongoback, 850, 237, FALSE},
        {"back", isongoback, 901, 230, FALSE},
        {"children", isonmapboxchildren, 850, 238, TRUE},  {"children", isonmapboxchildren, 850, 420, TRUE},
        {"children", isonmapboxchildren, 850, 237, FALSE}, {"children", isonmapboxchildren, 850, 421, FALSE},
        {"children", isonmapboxchildren, 799, 300, FALSE},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.f(c.x, c.y), c.want) << c.name << " " << c.x << "," << c.y;
}

TEST_F(Hit, PointerOverClassesToolboxFirst)
{
    // Expected classes: 1 toolbox, 2 map name, 3 the rest of the map box, 4 palette, 0 anything
    // else, such as the map and the gaps at rows 205 and 430.
    struct { int x, y, want; } cases[] = {
        {850, 100, 1}, {850, 200, 1}, {850, 205, 0}, {850, 210, 2}, {850, 222, 2},
        {850, 223, 3}, {850, 420, 3}, {850, 430, 0}, {850, 440, 4}, {900, 599, 4}, {400, 300, 0},
    };
    for (auto &c : cases)
        EXPECT_EQ(getmousepos(c.x, c.y), c.want) << c.x << "," << c.y;
}
