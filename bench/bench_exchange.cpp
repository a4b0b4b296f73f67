// The exchange exports of the campus example as a user runs them: the whole
// kelvane-export process, start-up and loading included.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "support.h"

extern char **environ;

// The directory of the benchmark program, where the build puts kelvane-export.
static std::string bindir()
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return ".";
    exe[n] = '\0';
    std::string s = exe;
    return s.substr(0, s.rfind('/'));
}

static void exportprocess(benchmark::State &state, const char *ending)
{
    startbenchgraphics();  // sets KELVANEDIR, which the child inherits
    std::string program = bindir() + "/kelvane-export";
    std::string input = std::string(getenv("KELVANEDIR")) + "/campus.map";
    std::string output = "/tmp/kelvane-bench-campus-" + std::to_string(getpid()) + ending;
    char *argv[] = {(char *)program.c_str(), (char *)input.c_str(), (char *)output.c_str(), nullptr};
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelvane-export failed");
            break;
        }
    }
    unlink(output.c_str());
}

// Under 50 ms each.
static void BM_ExportCampusGraphML(benchmark::State &state) { exportprocess(state, ".graphml"); }
BENCHMARK(BM_ExportCampusGraphML)->Unit(benchmark::kMillisecond)->UseRealTime();
static void BM_ExportCampusDot(benchmark::State &state) { exportprocess(state, ".dot"); }
BENCHMARK(BM_ExportCampusDot)->Unit(benchmark::kMillisecond)->UseRealTime();
static void BM_ExportCampusDrawio(benchmark::State &state) { exportprocess(state, ".drawio"); }
BENCHMARK(BM_ExportCampusDrawio)->Unit(benchmark::kMillisecond)->UseRealTime();
// The JSON text form, for comparison.
static void BM_ExportCampusJSON(benchmark::State &state) { exportprocess(state, ".json"); }
BENCHMARK(BM_ExportCampusJSON)->Unit(benchmark::kMillisecond)->UseRealTime();
