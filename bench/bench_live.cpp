// Live data on the fullest map: a status update naming every object and
// link, read, matched by name and drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "doc/props.h"
#include "live/livejson.h"
#include "live/state.h"
#include "panels/frame.h"
#include "support.h"
#include "view/example.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"

// The maximal map of the view benchmarks with every object and link named,
// and a status file with a state or loads for each of them.
static std::string namedmaximalmap()
{
    buildbusymap(342, 341, 341);
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
    clearallprops();
    static constexpr const char *states[4] = {"up", "down", "warning", "unknown"};
    std::string j = "{\"devices\": [";
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numobjects; i++) {
        char name[32], entry[96];
        snprintf(name, sizeof name, "device-%d", i);
        setprop(curmap, T_OBJECT, i, "name", name);
        snprintf(entry, sizeof entry, "%s{\"name\": \"%s\", \"state\": \"%s\"}", i ? ", " : "", name, states[i % 4]);
        j += entry;
    }
    j += "], \"links\": [";
    for (int i = 0; i < m->numlinks; i++) {
        char name[32], entry[128];
        snprintf(name, sizeof name, "link-%d", i);
        setprop(curmap, T_LINK, i, "name", name);
        snprintf(entry, sizeof entry, "%s{\"name\": \"%s\", \"in\": %g, \"out\": %g%s}", i ? ", " : "", name,
                 (i % 13) / 10.0, (i % 7) / 6.0, i % 9 == 0 ? ", \"state\": \"down\"" : "");
        j += entry;
    }
    return j + "]}";
}

static liveupdate_t update;

// The update as the source hands it over: read from the status file text.
static int readupdate(benchmark::State &state, const std::string &status)
{
    char err[LIVEERRLEN];
    if (parsestatus(status.data(), status.size(), &update, err, sizeof err) == 0)
        return 0;
    state.SkipWithError(err);
    return -1;
}

// The update matched to every item and the map drawn with its overlay.
static void BM_ApplyLiveUpdate(benchmark::State &state)
{
    startbenchgraphics();
    std::string status = namedmaximalmap();
    viewcache = TRUE;
    liveon = liveshown = TRUE;
    if (readupdate(state, status) == 0)
        for (auto _ : state) {
            applyliveupdate(&update);
            drawframe(R_MAP);
        }
    liveon = FALSE;
    clearlive();
    clearallprops();
}
BENCHMARK(BM_ApplyLiveUpdate)->Unit(benchmark::kMillisecond);

// Reading the status file text of that update (done once per change of the file).
static void BM_ReadStatusFile(benchmark::State &state)
{
    startbenchgraphics();
    std::string status = namedmaximalmap();
    for (auto _ : state)
        if (readupdate(state, status) < 0)
            break;
    clearallprops();
}
BENCHMARK(BM_ReadStatusFile)->Unit(benchmark::kMillisecond);

