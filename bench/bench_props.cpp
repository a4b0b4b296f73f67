// The status bar as it shows a selected object: with MAXPROPS properties of
// the longest value, against the bar without them and against the bar
// showing a message as long as the message and the properties together:
// the properties cost what the text drawn costs, within the one redraw of
// the bar that a selection makes anyway.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/props.h"
#include "panels/statusbar.h"
#include "support.h"
#include "view/example.h"

static void selectedbar(benchmark::State &state, bool props, bool longmessage = false)
{
    startbenchgraphics();
    buildbusymap(50, 40, 40);
    std::string value(PROPVALUELEN - 1, 'v');
    for (int k = 0; props && k < MAXPROPS; k++) {
        char name[PROPNAMELEN];
        snprintf(name, sizeof name, "property-%d", k);
        setprop(curmap, T_OBJECT, 0, name, value.c_str());
    }
    map[curmap].selecteditem = 0;
    map[curmap].selecteditemtype = T_OBJECT;
    if (longmessage)
        setstatus("Object #0 (router) selected.   [property-0=%.100s...]", value.c_str());
    else
        setstatus("%s", "Object #0 (router) selected.");
    for (auto _ : state)
        drawstatusbar();
    clearallprops();
}

static void BM_StatusBarSelected(benchmark::State &state) { selectedbar(state, false); }
BENCHMARK(BM_StatusBarSelected)->Unit(benchmark::kMicrosecond);
static void BM_StatusBarSelectedProps(benchmark::State &state) { selectedbar(state, true); }
BENCHMARK(BM_StatusBarSelectedProps)->Unit(benchmark::kMicrosecond);
static void BM_StatusBarLongMessage(benchmark::State &state) { selectedbar(state, false, true); }
BENCHMARK(BM_StatusBarLongMessage)->Unit(benchmark::kMicrosecond);
