// Saving and loading a whole maximal document, against the least any save
// and load of the same bytes must do: read them into memory, write them out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "doc/props.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support.h"
#include "view/example.h"

// The 60-map maximal document (with MAXPROPS properties of the longest
// value on every object when `props` is set) saved once under `name`; its
// size in bytes.
static long savemaximal(const std::string &name, bool props = false)
{
    buildmaximaldocument(342, 341, 341);
    std::string value(PROPVALUELEN - 1, 'v');
    for (int m = 0; props && m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++)
            for (int k = 0; k < MAXPROPS; k++) {
                char name[PROPNAMELEN];
                snprintf(name, sizeof name, "property-%d", k);
                value[0] = (char)('a' + (i + k) % 26);
                setprop(m, T_OBJECT, i, name, value.c_str());
            }
    snprintf(text, sizeof text, "%s", name.c_str());
    if (savemap(text) != 0) {
        fprintf(stderr, "%s", statustext);
        exit(1);
    }
    FILE *f = fopen(name.c_str(), "rb");
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}

// The maximal document (with properties when `props` is set) saved under
// `file` and loaded back, in the form the file's name selects.
static void saveload(benchmark::State &state, const char *file, bool props)
{
    startbenchgraphics();
    std::string name = benchdir() + "/" + file;
    long bytes = savemaximal(name, props);
    for (auto _ : state) {
        snprintf(text, sizeof text, "%s", name.c_str());
        if (savemap(text) != 0)
            state.SkipWithError("save failed");
        snprintf(text, sizeof text, "%s", name.c_str());
        if (loadmap(text) != 0)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

static void BM_SaveLoadMaximal(benchmark::State &state) { saveload(state, "maximal.map", false); }
BENCHMARK(BM_SaveLoadMaximal)->Unit(benchmark::kMillisecond);
static void BM_SaveLoadMaximalProps(benchmark::State &state) { saveload(state, "maximalprops.map", true); }
BENCHMARK(BM_SaveLoadMaximalProps)->Unit(benchmark::kMillisecond);
// The same document as JSON text: at most 4 times the map file's time.
static void BM_SaveLoadJSON(benchmark::State &state) { saveload(state, "maximal.json", false); }
BENCHMARK(BM_SaveLoadJSON)->Unit(benchmark::kMillisecond);

// Reads `from` whole into `mem` and writes it to `to`; with `durable` the
// copy is flushed to the disk before it counts as written, as a save is.
static bool copybytes(const std::string &from, const std::string &to, std::vector<char> *mem, bool durable)
{
    FILE *in = fopen(from.c_str(), "rb");
    size_t got = in ? fread(mem->data(), 1, mem->size(), in) : 0;
    if (in)
        fclose(in);
    FILE *out = fopen(to.c_str(), "wb");
    if (!out)
        return false;
    bool ok = got == mem->size() && fwrite(mem->data(), 1, got, out) == got;
    if (ok && durable)
        ok = fflush(out) == 0 && fsync(fileno(out)) == 0;
    return fclose(out) == 0 && ok;
}

static void copyfloor(benchmark::State &state, bool durable, bool props = false)
{
    startbenchgraphics();
    std::string from = benchdir() + "/floor.map", to = benchdir() + "/floorcopy.map";
    long bytes = savemaximal(from, props);
    std::vector<char> mem((size_t)bytes);
    for (auto _ : state) {
        if (!copybytes(from, to, &mem, durable))
            state.SkipWithError("copy failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

static void BM_FileCopyFloor(benchmark::State &state) { copyfloor(state, false); }
BENCHMARK(BM_FileCopyFloor)->Unit(benchmark::kMillisecond);
static void BM_FileCopyFloorSynced(benchmark::State &state) { copyfloor(state, true); }
BENCHMARK(BM_FileCopyFloorSynced)->Unit(benchmark::kMillisecond);
static void BM_FileCopyFloorSyncedProps(benchmark::State &state) { copyfloor(state, true, true); }
BENCHMARK(BM_FileCopyFloorSyncedProps)->Unit(benchmark::kMillisecond);
