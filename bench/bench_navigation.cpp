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
#include "doc/example.h"
#include "doc/search.h"
#include "support.h"
#include "view/viewport.h"

static void showmiddle()
{
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
}

// A left click at window point (x, y) through the dispatcher.
static void click(int x, int y)
{
    for (Uint8 type : {(Uint8)SDL_MOUSEBUTTONDOWN, (Uint8)SDL_MOUSEBUTTONUP}) {
        memset(&event, 0, sizeof event);
        event.type = type;
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = (Uint16)x;
        event.button.y = (Uint16)y;
        dispatchevent();
    }
    oldticks = SDL_GetTicks() - 1000;  // no double click between iterations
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
        benchmark::DoNotOptimize(dosearch());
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
        click(bx, by);
        if (curmap != map[0].obj[0].child) {
            state.SkipWithError("the drill did not reach the child map");
            break;
        }
        click(w - PANELW + 50, backy);
        if (curmap != 0) {
            state.SkipWithError("the way back did not reach map 0");
            break;
        }
    }
}
BENCHMARK(BM_DrillDownAndBack)->Unit(benchmark::kMillisecond);
