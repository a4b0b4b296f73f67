#include "support.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"

void startfuzzgraphics()
{
    static bool started = false;
    if (started)
        return;
    usedatabesideprogram();
    if (startheadless() != 0) {
        fprintf(stderr, "graphics start-up failed\n");
        exit(1);
    }
    // The extent walk's warnings would flood the fuzzer's log.
    if (!freopen("/dev/null", "w", stdout))
        exit(1);
    started = true;
}

static std::string dir;

// The scratch files of a run carry no findings: the fuzzer keeps its inputs.
static void removefuzzdir()
{
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", dir.c_str());
}

const std::string &fuzzdir()
{
    if (dir.empty()) {
        char tmpl[] = "/tmp/kelvane-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) {
            fprintf(stderr, "no scratch directory\n");
            exit(1);
        }
        dir = tmpl;
        atexit(removefuzzdir);
    }
    return dir;
}
