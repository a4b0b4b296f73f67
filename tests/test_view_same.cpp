// Kept icons and texts, and the items passed over outside the view, must
// give exactly the picture of drawing everything afresh.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "app/states.h"
#include "panels/frame.h"
#include "raster/raster.h"
#include "test_viewdoc.h"
#include "view/example.h"
#include "view/link.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"

using namespace viewdoc;

namespace {

std::vector<Uint32> pixels(SDL_Surface *s, int w, int h)
{
    std::vector<Uint32> v;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            v.push_back(pixelvalue(s, x, y));
    return v;
}

// The window after a redraw drawn afresh and then twice with reuse (the
// second redraw takes everything from what the first one kept).
void expectsame(const char *what)
{
    viewcache = FALSE;
    drawframe(R_MAP);
    std::vector<Uint32> fresh = pixels(screen, screen->w, screen->h);
    viewcache = TRUE;
    drawframe(R_MAP);
    drawframe(R_MAP);
    std::vector<Uint32> kept = pixels(screen, screen->w, screen->h);
    ASSERT_EQ(fresh.size(), kept.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < fresh.size(); i++)
        if (fresh[i] != kept[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << what << ": first at (" << first % screen->w << ", " << first / screen->w << ")";
}

}  // namespace

class Same : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        viewcache = TRUE;
    }
    void TearDown() override
    {
        viewcache = TRUE;
        gridsize = 15;
    }
};

TEST_F(Same, BusyMapFromEveryCorner)
{
    buildbusymap(342, 341, 341);
    ASSERT_GT(numobjtypes, 5);
    struct { int x, y; } views[] = {{0, 0}, {800, 586}, {1600, 1172}, {413, 977}, {1187, 250}};
    for (auto &v : views) {
        screenx = v.x;
        screeny = v.y;
        validatescreenpos();
        expectsame("view");
    }
}

TEST_F(Same, SelectionsAndFlowsOnABusyMap)
{
    buildbusymap(200, 200, 200);
    screenx = 700;
    screeny = 500;
    for (int i = 0; i < 200; i += 3) m()->obj[i].fillcol.unused |= COL_FLOW;
    for (int i = 0; i < 200; i += 4) m()->olink[i].col.unused |= COL_FLOW;
    for (int i = 0; i < 200; i += 5) m()->textob[i].c.unused |= COL_FLOW;
    expectsame("flows hidden");
    showflows = TRUE;
    expectsame("flows shown");
    state = S_FLOWS;
    expectsame("flow editing");
    state = S_NONE;
    m()->selecteditem = 10;
    m()->selecteditemtype = T_LINK;
    expectsame("link selected");
}

TEST_F(Same, ChangesReachTheKeptPictures)
{
    buildbusymap(120, 100, 100);
    screenx = 600;
    screeny = 400;
    expectsame("start");
    // Another background colour: every icon is keyed on it.
    m()->bgcol = {230, 240, 200, 0};
    expectsame("background");
    // A type's picture changes: its kept icons must go.
    objtype[1].vimg.vector[0].c = {255, 0, 255, 0};
    objtype[2].vimg.vnum = objtype[2].vimg.vnum > 1 ? objtype[2].vimg.vnum - 1 : 0;
    expectsame("pictures");
    // Fill colours and sizes of objects, colours and texts of labels.
    for (int i = 0; i < 120; i += 2) {
        m()->obj[i].fillcol = {(Uint8)(i * 2), 100, 50, COL_SET};
        m()->obj[i].w += 3;
    }
    for (int i = 0; i < 100; i += 2) {
        m()->textob[i].c = {200, 0, (Uint8)i, 1};
        m()->textob[i].text[0] = 'X';
    }
    expectsame("items");
}

TEST_F(Same, EndPointSearchWithAndWithoutKeptIcons)
{
    buildbusymap(300, 300, 0);
    for (int i = 0; i < 300; i++) {
        const link_t *l = &m()->olink[i];
        const mapobject_t *a = &m()->obj[l->srcobj], *b = &m()->obj[l->dstobj];
        double x1 = a->x + l->srcxoff, y1 = a->y + l->srcyoff, x2 = b->x + l->dstxoff, y2 = b->y + l->dstyoff;
        for (int pos = 1; pos <= 2; pos++) {
            int fx, fy, kx, ky;
            viewcache = FALSE;
            adjustendpoint(screen, &fx, &fy, x1, y1, x2, y2, l->style, pos);
            viewcache = TRUE;
            adjustendpoint(screen, &kx, &ky, x1, y1, x2, y2, l->style, pos);
            EXPECT_EQ(fx, kx) << i << " " << pos;
            EXPECT_EQ(fy, ky) << i << " " << pos;
        }
    }
}

TEST_F(Same, ItemsAtTheEdgesOfTheView)
{
    library();
    gridsize = 0;
    // Objects, links and texts that stick out over every edge by a little.
    int n = 0;
    for (int x : {-50, -43, -40, 780, 797, 800, 803}) {
        for (int y : {-45, -40, -20, 570, 583, 586, 589}) {
            int o = addobj(n % NUMTESTTYPES, x, y, 41, 41);
            addtext("Edge", x, y + 20, 14);
            if (o > 0)
                addlink(o - 1, 20, 20, o, 20, 20, MAKESTYLE(1 + n % 5, n % 4, n % 4), green);
            n++;
        }
    }
    m()->width = 3000;
    m()->height = 3000;
    for (auto v : {std::pair<int, int>{0, 0}, {3, 2}, {1, 1}}) {
        screenx = v.first;
        screeny = v.second;
        expectsame("edge");
    }
    // Negative scroll offsets are not produced by clamping but must still draw alike.
    screenx = -60;
    screeny = -60;
    expectsame("negative offsets");
}

// An object too tall to be drawn at all but small in area must stay
// undrawn when kept icons are used, and must not stop a link's tip.
TEST_F(Same, ObjectTooTallToDrawStaysUndrawn)
{
    library();
    gridsize = 0;
    addobj(FILLED, 100, -10000, 10, 20000);  // 13 x 20003 pixels of scratch
    addobj(FILLED, 300, 100, 41, 41);
    addlink(1, 20, 20, 0, 5, 10100, MAKESTYLE(1, 0, 3), green);
    m()->width = 3000;
    m()->height = 30000;
    screenx = screeny = 0;
    expectsame("tall object");
    EXPECT_TRUE(is(buffer, 105, 50, white));
    // Its scratch picture is all background: the tip stays at the attach point.
    for (int cache : {FALSE, TRUE}) {
        viewcache = cache;
        int x = -7, y = -7;
        adjustendpoint(screen, &x, &y, 320, 120, 105, 100, 1, 2);
        EXPECT_EQ(x, 105) << cache;
        EXPECT_EQ(y, 100) << cache;
    }
}
