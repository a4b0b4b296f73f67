// The exports of a maximal map, and the web site of a maximal document
// against sixty of its map's SVG exports.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "export/save.h"
#include "export/site.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support.h"
#include "view/example.h"

// savemap under a name with the given ending, as the editor's save prompt does.
static void exportas(benchmark::State &state, const char *file)
{
    startbenchgraphics();
    buildbusymap(342, 341, 341);
    std::string path = benchdir() + "/" + file;
    for (auto _ : state) {
        snprintf(text, sizeof text, "%s", path.c_str());
        if (savemap(text) != 0) {
            state.SkipWithError(statustext);
            break;
        }
    }
    unlink(path.c_str());
}

static void BM_ExportSVG(benchmark::State &state) { exportas(state, "maximal.svg"); }
BENCHMARK(BM_ExportSVG)->Unit(benchmark::kMillisecond);

static void BM_ExportPNG(benchmark::State &state) { exportas(state, "maximal.png"); }
BENCHMARK(BM_ExportPNG)->Unit(benchmark::kMillisecond);

// Sixty pages, each as big as the map of BM_ExportSVG; the goal is at most
// 1.2 x 60 x BM_ExportSVG.
static void BM_ExportSite(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximaldocument(342, 341, 341);
    std::string dir = benchdir() + "/site";
    char err[SITEERRLEN];
    for (auto _ : state)
        if (writesite(dir.c_str(), err, sizeof err) != 0) {
            state.SkipWithError(err);
            break;
        }
    for (int n = 0; n < nummaps; n++) {
        char page[PAGENAMELEN];
        sitepagename(n, page, sizeof page);
        unlink((dir + "/" + page).c_str());
    }
    rmdir(dir.c_str());
}
BENCHMARK(BM_ExportSite)->Unit(benchmark::kMillisecond);
