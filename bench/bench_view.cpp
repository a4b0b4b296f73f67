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
#include "panels/frame.h"
#include "support.h"
#include "view/example.h"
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
