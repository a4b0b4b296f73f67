// The cost of a full redraw of a maximal map, against the least any full
// redraw of the same window must do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "doc/start.h"
#include "panels/frame.h"
#include "support.h"
#include "library/vector.h"
#include "raster/raster.h"
#include "view/example.h"
#include "view/link.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

// The stacking list holds 1024 entries, so a full map has about a third of
// each kind, spread over a map three times the view in each direction,
// shown from its middle.
static void buildmaximalmap()
{
    buildbusymap(342, 341, 341);
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
}

static void BM_DrawMapMaximal(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    viewcache = TRUE;
    for (auto _ : state)
        drawframe(R_MAP);
}
BENCHMARK(BM_DrawMapMaximal)->Unit(benchmark::kMillisecond);

// The same with nothing kept between redraws: every icon and text rendered
// afresh, as the plain algorithms do.
static void BM_DrawMapMaximalFresh(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    viewcache = FALSE;
    for (auto _ : state)
        drawframe(R_MAP);
    viewcache = TRUE;
}
BENCHMARK(BM_DrawMapMaximalFresh)->Unit(benchmark::kMillisecond);

// The whole maximal map at the smallest level: every item on view at once.
static void BM_DrawMapMaximalAt25(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    viewcache = TRUE;
    followcurmap();
    setzoom(25, mapareaw() / 2, mapareah() / 2);
    for (auto _ : state)
        drawframe(R_MAP);
    if (zoom != 25 || zoomedwidth() > mapareaw())
        state.SkipWithError("the map is not shown whole at 25 %");
    setzoom(ZOOMNORMAL, 0, 0);
}
BENCHMARK(BM_DrawMapMaximalAt25)->Unit(benchmark::kMillisecond);

// One + on the maximal map around the middle of the view, drawn at 125 %;
// the view is put back at 100 % between the steps without drawing.
static void BM_ZoomStep(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    viewcache = TRUE;
    drawframe(R_MAP);
    int x0 = screenx, y0 = screeny;
    int x = mapareaw() / 2, y = mapareah() / 2;
    dispatch(mouseevent(SDL_MOUSEMOTION, 0, x, y));
    const SDL_Event plus = keyevent(SDLK_EQUALS, '+');
    for (auto _ : state) {
        dispatch(plus);
        zoom = ZOOMNORMAL;
        screenx = x0;
        screeny = y0;
    }
    dispatch(plus);
    if (zoom != 125)
        state.SkipWithError("the key did not zoom in");
    zoom = ZOOMNORMAL;
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

static void BM_RedrawFloor(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    const SDL_Color &bg = map[curmap].bgcol;
    for (auto _ : state) {
        SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, bg.r, bg.g, bg.b));
        SDL_BlitSurface(buffer, nullptr, screen, nullptr);
        SDL_Flip(screen);
    }
}
BENCHMARK(BM_RedrawFloor)->Unit(benchmark::kMillisecond);

// One map holding only `o` and, when given, a link from it to itself, the
// view at the map's corner.
static void buildoneitem(const mapobject_t &o, const link_t *l)
{
    initvars();
    map_t *m = &map[curmap];
    m->obj[0] = o;
    m->thing[0] = thing_t{0, T_OBJECT};
    m->numobjects = m->numthings = 1;
    if (l) {
        m->olink[0] = *l;
        m->thing[1] = thing_t{0, T_LINK};
        m->numlinks = 1;
        m->numthings = 2;
    }
    screenx = screeny = 0;
}

// The floor's redraw with one item drawn between the fill and the copy: an
// item far larger than the view should cost what painting the view costs.
template <typename F> static void redrawwith(benchmark::State &state, F drawitem)
{
    const SDL_Color &bg = map[curmap].bgcol;
    for (auto _ : state) {
        SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, bg.r, bg.g, bg.b));
        drawitem();
        SDL_BlitSurface(buffer, nullptr, screen, nullptr);
        SDL_Flip(screen);
    }
}

// A 16000 x 16000 object with a fill colour, covering the whole view.
static void BM_DrawHugeObject(benchmark::State &state)
{
    startbenchgraphics();
    buildoneitem(mapobject_t{0, -8000, -8000, 16000, 16000, -1, SDL_Color{200, 100, 50, COL_SET}}, nullptr);
    redrawwith(state, [] { drawobject(buffer, &map[curmap].obj[0], TRUE, TRUE); });
}
BENCHMARK(BM_DrawHugeObject)->Unit(benchmark::kMillisecond);

// A link segment of thickness 255 from the view's top-left corner to its
// bottom-right one; the object it starts and ends at lies off the view.
static void BM_DrawThickSegment(benchmark::State &state)
{
    startbenchgraphics();
    link_t l;
    memset(&l, 0, sizeof l);
    l.srcobj = l.dstobj = 0;
    l.srcxoff = l.srcyoff = 100;
    l.dstxoff = mapareaw() + 100, l.dstyoff = mapareah() + 100;
    l.col = SDL_Color{200, 30, 30, 0};
    l.style = MAKESTYLE(255, 0, 0);
    buildoneitem(mapobject_t{0, -100, -100, 20, 20, -1, SDL_Color{0, 0, 0, 0}}, &l);
    redrawwith(state, [] { drawlink(buffer, &map[curmap].olink[0]); });
}
BENCHMARK(BM_DrawThickSegment)->Unit(benchmark::kMillisecond);
