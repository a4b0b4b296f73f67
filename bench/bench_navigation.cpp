// Moving through a document: a search over every text item of sixty full
// maps, and drilling into a child of a full map and back, both against a
// full redraw of the same map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/search.h"
#include "support.h"
#include "view/example.h"
#include "view/viewport.h"

static void showmiddle()
{
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
}

static void BM_SearchAllMaps(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximaldocument(342, 341, 341);
    showmiddle();
    int visited = 0;
    for (int m = 0; m < nummaps; m++)
        visited += map[m].numtext;
    for (auto _ : state) {
        snprintf(text, sizeof text, "%s", "no label holds this");
        benchmark::DoNotOptimize(dosearch(text));
    }
    state.counters["texts"] = visited;
}
BENCHMARK(BM_SearchAllMaps)->Unit(benchmark::kMillisecond);

// Toolbox button 12 with the object that leads to map 1 selected, then the
// map box's way back: two full redraws of full maps and the toolbox.
static void BM_DrillDownAndBack(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximaldocument(342, 341, 341);
    showmiddle();
    changestate(S_NONE);
    int w = windoww(), h = windowh();
    int bx = w - PANELW + 15, by = 4 * 33 + 15;  // button 12: row 4, column 0
    int backy = h / 3 + 10 + 13 + 5;             // the map box's second line
    for (auto _ : state) {
        map[0].selecteditemtype = T_OBJECT;
        map[0].selecteditem = 0;
        sendmouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, bx, by);
        sendmouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, bx, by);
        if (curmap != map[0].obj[0].child) {
            state.SkipWithError("the drill did not reach the child map");
            break;
        }
        sendmouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w - PANELW + 50, backy);
        sendmouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, w - PANELW + 50, backy);
        if (curmap != 0) {
            state.SkipWithError("the way back did not reach map 0");
            break;
        }
    }
}
BENCHMARK(BM_DrillDownAndBack)->Unit(benchmark::kMillisecond);
