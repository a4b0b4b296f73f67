// Saving and loading a whole maximal document, against the least any save
// and load of the same bytes must do: read them into memory, write them out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "support.h"
#include "doc/document.h"
#include "doc/example.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"

// A scratch directory for the run, made once.
static std::string benchdir()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/kelvane-bench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            fprintf(stderr, "no scratch directory\n");
            exit(1);
        }
        dir = tmpl;
    }
    return dir;
}

// The 60-map maximal document saved once under `name`; its size in bytes.
static long savemaximal(const std::string &name)
{
    buildmaximaldocument(342, 341, 341);
    snprintf(text, sizeof text, "%s", name.c_str());
    if (savemap() != 0) {
        fprintf(stderr, "%s", statustext);
        exit(1);
    }
    FILE *f = fopen(name.c_str(), "rb");
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}

static void BM_SaveLoadMaximal(benchmark::State &state)
{
    startbenchgraphics();
    std::string name = benchdir() + "/maximal.map";
    long bytes = savemaximal(name);
    for (auto _ : state) {
        snprintf(text, sizeof text, "%s", name.c_str());
        if (savemap() != 0)
            state.SkipWithError("save failed");
        snprintf(text, sizeof text, "%s", name.c_str());
        if (loadmap() != 0)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SaveLoadMaximal)->Unit(benchmark::kMillisecond);

static void BM_FileCopyFloor(benchmark::State &state)
{
    startbenchgraphics();
    std::string from = benchdir() + "/floor.map", to = benchdir() + "/floorcopy.map";
    long bytes = savemaximal(from);
    std::vector<char> mem((size_t)bytes);
    for (auto _ : state) {
        FILE *in = fopen(from.c_str(), "rb");
        size_t got = in ? fread(mem.data(), 1, mem.size(), in) : 0;
        if (in)
            fclose(in);
        FILE *out = fopen(to.c_str(), "wb");
        if (got != mem.size() || !out || fwrite(mem.data(), 1, got, out) != got || fclose(out) != 0)
            state.SkipWithError("copy failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_FileCopyFloor)->Unit(benchmark::kMillisecond);

// The same copy made durable as a save makes it: flushed to the disk before
// it counts as written.
static void BM_FileCopyFloorSynced(benchmark::State &state)
{
    startbenchgraphics();
    std::string from = benchdir() + "/floor.map", to = benchdir() + "/floorcopy.map";
    long bytes = savemaximal(from);
    std::vector<char> mem((size_t)bytes);
    for (auto _ : state) {
        FILE *in = fopen(from.c_str(), "rb");
        size_t got = in ? fread(mem.data(), 1, mem.size(), in) : 0;
        if (in)
            fclose(in);
        FILE *out = fopen(to.c_str(), "wb");
        if (got != mem.size() || !out || fwrite(mem.data(), 1, got, out) != got || fflush(out) != 0 ||
            fsync(fileno(out)) != 0 || fclose(out) != 0)
            state.SkipWithError("copy failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_FileCopyFloorSynced)->Unit(benchmark::kMillisecond);
