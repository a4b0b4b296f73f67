// The importer on a 400-device, 800-link inventory in four sites, layered
// and force-directed, against the Graphviz layout of the same graphs alone.
// The goal: each import at most 1.5 x BM_LayoutOnly of its method.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"
#include "export/save.h"
#include "import/import.h"
#include "import/readers.h"
#include "import/types.h"
#include "support.h"

#define SITES 4
#define PERSITE 100  // devices of a site
#define CROSSLINKS 16

static std::string dir;

static void removebenchdir() { rmdir(dir.c_str()); }

// In memory where the machine has it: the disk's flush on saving is the
// disk's time, not the importer's. Emptied by each benchmark, removed at exit.
static std::string importdir()
{
    if (dir.empty()) {
        char shm[] = "/dev/shm/kelvane-bench-import-XXXXXX", tmp[] = "/tmp/kelvane-bench-import-XXXXXX";
        const char *d = mkdtemp(shm);
        if (!d)
            d = mkdtemp(tmp);
        dir = d ? d : "/tmp";
        if (d)
            atexit(removebenchdir);
    }
    return dir;
}

// Per site 2 core, 8 distribution, 30 access and 60 server devices; each
// below the core has two uplinks to the tier above: 196 links a site, and
// 16 between sites. `tiered` FALSE gives every device the role "router".
static void writeinventory(int tiered, std::string *devices, std::string *links)
{
    static const char *const roles[] = {"core", "distribution", "access", "server"};
    static const int first[] = {0, 2, 10, 40, PERSITE};
    std::string d = "name,type,site,serial\n", l = "a,b,speed\n";
    for (int s = 0; s < SITES; s++)
        for (int i = 0; i < PERSITE; i++) {
            int tier = i < 2 ? 0 : i < 10 ? 1 : i < 40 ? 2 : 3;
            char row[128];
            snprintf(row, sizeof row, "s%d-d%d,%s,site%d,SN%d\n", s, i, tiered ? roles[tier] : "router", s,
                     s * PERSITE + i);
            d += row;
            if (tier == 0)
                continue;
            int up = first[tier - 1], span = first[tier] - up;
            for (int k = 0; k < 2; k++) {
                snprintf(row, sizeof row, "s%d-d%d,s%d-d%d,10G\n", s, up + (i + k * 3) % span, s, i);
                l += row;
            }
        }
    for (int k = 0; k < CROSSLINKS; k++) {
        char row[64];
        snprintf(row, sizeof row, "s%d-d%d,s%d-d%d,100G\n", k % SITES, k % 2, (k + 1) % SITES, (k / 4) % 2);
        l += row;
    }
    *devices = importdir() + (tiered ? "/layered-devices.csv" : "/force-devices.csv");
    *links = importdir() + (tiered ? "/layered-links.csv" : "/force-links.csv");
    FILE *f = fopen(devices->c_str(), "w");
    fputs(d.c_str(), f);
    fclose(f);
    f = fopen(links->c_str(), "w");
    fputs(l.c_str(), f);
    fclose(f);
}

// One whole import as the program runs it: read, map, lay out, write.
static int importonce(const std::string &devices, const std::string &links, const std::string &out, char *err,
                      size_t n)
{
    initvars();
    clearallprops();
    inventory_t inv;
    if (readinventoryfile(devices.c_str(), &inv, err, n) < 0 || readinventoryfile(links.c_str(), &inv, err, n) < 0)
        return -1;
    resolvecables(&inv);
    importopts_t o{LAYOUT_AUTO, FALSE, "2027-01-02"};
    importreport_t rep;
    if (importinventory(&inv, &o, &rep, err, n) < 0)
        return -1;
    if (savemap(out.c_str()) != 0) {
        snprintf(err, n, "%s", statustext);
        return -1;
    }
    return 0;
}

static void importbench(benchmark::State &state, int tiered)
{
    startbenchgraphics();
    defaulttypes();
    std::string devices, links, out = importdir() + "/import.map";
    writeinventory(tiered, &devices, &links);
    char err[ERRLEN];
    for (auto _ : state)
        if (importonce(devices, links, out, err, sizeof err) < 0) {
            state.SkipWithError(err);
            break;
        }
    unlink(devices.c_str());
    unlink(links.c_str());
    unlink(out.c_str());
}

static void BM_ImportLayered(benchmark::State &state) { importbench(state, TRUE); }
BENCHMARK(BM_ImportLayered)->Unit(benchmark::kMillisecond);

static void BM_ImportForce(benchmark::State &state) { importbench(state, FALSE); }
BENCHMARK(BM_ImportForce)->Unit(benchmark::kMillisecond);

// The layout alone of the graphs an import of the same inventory lays out
// (the site maps and the top map); argument 1 layered, 0 force-directed.
static void BM_LayoutOnly(benchmark::State &state)
{
    startbenchgraphics();
    defaulttypes();
    std::string devices, links, out = importdir() + "/layout.map";
    writeinventory((int)state.range(0), &devices, &links);
    char err[ERRLEN];
    if (importonce(devices, links, out, err, sizeof err) < 0) {
        state.SkipWithError(err);
        return;
    }
    importopts_t o{LAYOUT_AUTO, FALSE, "2027-01-02"};
    std::vector<mapgraph_t> graphs;
    buildgraphs(&o, &graphs);
    for (auto _ : state)
        for (const mapgraph_t &g : graphs) {
            mapgraph_t c = g;
            if (layoutgraph(c.node.data(), (int)c.node.size(), c.edge.data(), (int)c.edge.size(), c.method, err,
                            sizeof err) < 0) {
                state.SkipWithError(err);
                break;
            }
        }
    unlink(devices.c_str());
    unlink(links.c_str());
    unlink(out.c_str());
}
BENCHMARK(BM_LayoutOnly)->ArgName("layered")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
