/*
 * Gives tests a headless program with a known document, runs programs as child processes, and
 * reads back files, pixels and document bytes. In-process tests reset the shared globals through
 * freshdocument, then feed events to the program's own dispatcher. Child processes go through
 * spawn and collect, with their output caught in temporary files; the signal variant watches /proc
 * in between.
 */
#include "fixture.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/start.h"
#include "doc/undo.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "view/viewport.h"
#include "view/zoom.h"

void startgraphics()
{
    static bool started = false;
    if (started)
        return;
    // The 0 keeps an audio driver already chosen in the environment, while KELVANEDIR is always
    // replaced.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KELVANEDIR", KELVANE_DATADIR, 1);
    if (startheadless() != 0) {
        fprintf(stderr, "graphics start-up failed\n");
        exit(1);
    }
    started = true;
}

void freshdocument()
{
    startgraphics();
    // An earlier test may have resized the window. The buffer takes its size and format from
    // screen, so it is rebuilt after the mode is set.
    if (screen->w != INITIALW || screen->h != INITIALH) {
        screen = setvideomode(INITIALW, INITIALH, INITIALBPP);
        createbuffer();
    }
    state = S_NONE;
    readonly = FALSE;
    done = FALSE;
    screenx = screeny = 0;
    zoom = ZOOMNORMAL;
    showflows = FALSE;
    gridsizeindex = 1;
    errorflash = infoflash = searchflash = 0;
    statustext[0] = oldstatustext[0] = '\0';
    text[0] = '\0';
    textpos = text;
    initvars();
    // Needs the restored window size, from which the panel positions are computed.
    layoutpanels();
    // A fresh document has nothing to undo, not even the clearing.
    undoreset();
}

std::string programpath(const std::string &name) { return std::string(KELVANE_BINDIR) + "/" + name; }
std::string datapath(const std::string &name) { return std::string(KELVANE_DATADIR) + "/" + name; }

// Reads from the descriptor's current position to the end; a read error ends it too, keeping what
// was read so far.
static std::string slurp(int fd)
{
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    return out;
}

// Returns in the parent only, with the child's pid or -1 from a failed fork. The child either
// becomes the program or ends with status 127.
static pid_t spawn(const std::string &program, const std::vector<std::string> &args, const std::string &cwd,
                   const std::vector<std::string> &env, int outfd, int errfd)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    dup2(outfd, 1);
    dup2(errfd, 2);
    // _exit skips the exit handlers inherited from the test process, which would otherwise remove
    // its scratch directories from the child.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        _exit(127);
    for (const std::string &e : env) {
        // An entry without '=' removes the variable. The first '=' splits, so "A=b=c" sets A to
        // "b=c".
        size_t eq = e.find('=');
        if (eq == std::string::npos)
            unsetenv(e.c_str());
        else
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

static runresult collect(pid_t pid, int outfd, int errfd, char *outname, char *errname)
{
    int status = 0;
    // Waiting first makes the output complete and reaps the child. A program ended by a signal has
    // no exit code and is reported as -1.
    waitpid(pid, &status, 0);
    runresult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The child wrote through the same open file, so the shared offset stands at the end of its
    // output and must be rewound.
    lseek(outfd, 0, SEEK_SET);
    lseek(errfd, 0, SEEK_SET);
    r.output = slurp(outfd);
    r.errors = slurp(errfd);
    close(outfd);
    close(errfd);
    unlink(outname);
    unlink(errname);
    return r;
}

runresult runprogram(const std::string &program, const std::vector<std::string> &args,
                     const std::string &cwd, const std::vector<std::string> &env)
{
    // Files, unlike pipes, never fill up and block the child while the parent waits for its end.
    char outname[] = "/tmp/kelvane-out-XXXXXX", errname[] = "/tmp/kelvane-err-XXXXXX";
    int outfd = mkstemp(outname), errfd = mkstemp(errname);
    pid_t pid = spawn(program, args, cwd, env, outfd, errfd);
    return collect(pid, outfd, errfd, outname, errname);
}

// From /proc: whether the process catches signal `signo` and its state letter.
static bool catchesandstate(pid_t pid, int signo, char *state)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    unsigned long long caught = 0;
    *state = '?';
    // The state stays '?' when the file cannot be read, which callers take as an ended process.
    while (std::getline(f, line)) {
        if (line.rfind("State:", 0) == 0 && line.size() > 7)
            *state = line[line.find_first_not_of(" \t", 6)];
        else if (line.rfind("SigCgt:", 0) == 0)
            caught = strtoull(line.c_str() + 7, nullptr, 16);
    }
    // SigCgt is a hexadecimal mask with signal n at bit n - 1: SIGTERM, 15, is 0x4000.
    return (caught >> (signo - 1)) & 1;
}

static long long nowms()
{
    struct timespec t;
    // The monotonic clock keeps the time limit unaffected by changes of the system time.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Ready: the program has its handler for `signo` (SDL turns SIGTERM into a
// quit request) and sleeps in its event loop, seen twice in a row. Gives up
// waiting after 20 s, or at once when the program has ended.
static void waitready(pid_t pid, int signo)
{
    int sleeping = 0;
    for (long long until = nowms() + 20000; nowms() < until && sleeping < 2;) {
        char st;
        bool caught = catchesandstate(pid, signo, &st);
        // 'Z' is a child that has ended but is not yet waited for; collect does that later.
        if (st == 'Z' || st == '?')
            return;
        sleeping = caught && st == 'S' ? sleeping + 1 : 0;
        usleep(5000);
    }
}

runresult runprogramsignal(const std::string &program, const std::vector<std::string> &args,
                           const std::string &cwd, const std::vector<std::string> &env, int signo)
{
    char outname[] = "/tmp/kelvane-out-XXXXXX", errname[] = "/tmp/kelvane-err-XXXXXX";
    int outfd = mkstemp(outname), errfd = mkstemp(errname);
    pid_t pid = spawn(program, args, cwd, env, outfd, errfd);
    waitready(pid, signo);
    // The signal again every 5 s while the program runs (a quit request
    // that came too early); killed after 20 s.
    for (int tries = 0; tries < 4; tries++) {
        // The pid cannot pass to another process meanwhile, as the child is not reaped before
        // collect.
        kill(pid, signo);
        // 500 looks 10 ms apart make up the 5 s between signals.
        for (int i = 0; i < 500; i++) {
            char st;
            catchesandstate(pid, signo, &st);
            if (st == 'Z' || st == '?')
                return collect(pid, outfd, errfd, outname, errname);
            usleep(10000);
        }
    }
    kill(pid, SIGKILL);
    return collect(pid, outfd, errfd, outname, errname);
}

// Scratch directories go with the test process, unless a test failed and
// its files may tell why.
static std::vector<std::string> scratchdirs;

static int removeentry(const char *path, const struct stat *, int, struct FTW *)
{
    // Returning 0 keeps the walk going even when an entry could not be removed.
    remove(path);
    return 0;
}

static void removescratchdirs()
{
    const ::testing::UnitTest *u = ::testing::UnitTest::GetInstance();
    if (u && u->failed_test_count() > 0)
        return;
    for (const std::string &d : scratchdirs)
        nftw(d.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string makescratchdir()
{
    char name[] = "/tmp/kelvane-test-XXXXXX";
    const char *d = mkdtemp(name);
    // The fallback is not recorded in scratchdirs, so /tmp itself is never deleted.
    if (!d)
        return "/tmp";
    // Registered once, with the first directory; the handler then covers all those added later.
    if (scratchdirs.empty())
        atexit(removescratchdirs);
    scratchdirs.push_back(d);
    return d;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readall(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writefile(const std::string &path, const std::string &content)
{
    std::ofstream f(path, std::ios::binary);
    f << content;
}

// Does no bounds check; the caller makes sure that (x, y) lies on the surface. Rows are pitch
// bytes apart, which may exceed the width times the pixel size.
Uint32 pixelvalue(SDL_Surface *s, int x, int y)
{
    int bpp = s->format->BytesPerPixel;
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *(const Uint16 *)p;
    // Lowest byte first: 0x10, 0x20, 0x30 give 0x302010.
    case 3: return (Uint32)(p[0] | p[1] << 8 | p[2] << 16);
    default: return *(const Uint32 *)p;
    }
}

bool pixelis(SDL_Surface *s, int x, int y, Uint8 r, Uint8 g, Uint8 b)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
        return false;
    // Compares in the surface's own format, so a colour the format can only approximate still
    // matches where it was drawn.
    return pixelvalue(s, x, y) == SDL_MapRGB(s->format, r, g, b);
}

SDL_Color readpixel(SDL_Surface *s, int x, int y)
{
    SDL_Color c = {0, 0, 0, 0};
    // Outside the surface the answer is black, which a caller cannot tell from a black pixel;
    // pixelis returns false there instead.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
        return c;
    int bpp = s->format->BytesPerPixel;
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
    case 1: v = *p; break;
    case 2: v = *(const Uint16 *)p; break;
    case 3: v = p[0] | p[1] << 8 | p[2] << 16; break;
    case 4: v = *(const Uint32 *)p; break;
    }
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    return c;
}

void sendevent(const SDL_Event &e)
{
    // dispatchevent takes no argument, so the global event has to be set before the call.
    event = e;
    dispatchevent();
}

void sendresize(int w, int h)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEORESIZE;
    e.resize.w = w;
    e.resize.h = h;
    sendevent(e);
}

std::string documentbytes()
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    if (!f)
        return "";
    int ok = writemapfile(f);
    // The stream sets buf and len reliably only once flushed or closed, so closing comes before
    // the copy. The buffer then belongs to this function, which frees it.
    fclose(f);
    // A failed write yields an empty string rather than a partial document.
    std::string s(buf, ok == 0 ? len : 0);
    free(buf);
    return s;
}

runresult runexporter(const std::vector<std::string> &args, const std::string &cwd)
{
    return runprogram(programpath("kelvane-export"), args, cwd, {"KELVANEDIR=" KELVANE_DATADIR});
}

std::vector<std::string> splitlines(const std::string &s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    // A final newline adds no empty element, but blank lines inside count: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}
