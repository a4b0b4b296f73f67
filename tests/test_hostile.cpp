// Map files built to make drawing slow open in the editor or export as a
// whole process within a wide bound, because a thick pen costs what can
// show, not what the line's length is, and a huge icon what shows of it.
// A slow job still ends at once on SIGTERM or SIGINT, and a save past the
// file-size limit fails as a write error.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "raster/raster.h"
#include "support/fixture.h"

namespace {

#define BOUNDMS 2000  // a whole process, start to end; before, it was minutes
// Drawing a whole picture of 8100 x 8100 unoptimized and sanitized (the
// Debug build of the sanitizer run) takes about five times as long.
#ifdef __OPTIMIZE__
#define DRAWBOUNDMS BOUNDMS
#else
#define DRAWBOUNDMS (4 * BOUNDMS)
#endif

enum hostilekind_t {
    HUGEOBJECTS,     // 512 objects of 16000 x 16000 filled in the background colour
    THICKLINKS,      // 512 links of thickness 255 zigzagging over 7900 x 7900
    HUGEARROWS,      // the same with arrowheads at both ends, into two huge objects
    PLAIN,           // one small object, giving the map the same size as the others
};

void addobject(map_t *m, int type, int x, int y, int w, int h, SDL_Color fill)
{
    mapobject_t &o = m->obj[m->numobjects];
    o = mapobject_t{type, x, y, w, h, -1, fill};
    m->thing[m->numthings++] = thing_t{m->numobjects++, T_OBJECT};
}

// Links from object 0 to object 1 whose 20 bend points zigzag across the
// square from (0, 0) to (7900, 7900), each a little shifted.
void addzigzags(map_t *m, int style)
{
    while (m->numlinks < MAXLINKS) {
        int k = m->numlinks;
        link_t &l = m->olink[k];
        memset(&l, 0, sizeof l);
        l.srcobj = 0, l.dstobj = 1;
        l.srcxoff = l.srcyoff = l.dstxoff = l.dstyoff = 8000;
        l.npoints = MAXLINKPOINTS;
        for (int i = 0; i < MAXLINKPOINTS; i++)
            l.point[i] = xy_t{(i % 2) ? 7900 - k : k, i * 7900 / (MAXLINKPOINTS - 1)};
        l.col = SDL_Color{200, 30, 30, 0};
        l.style = style;
        m->thing[m->numthings++] = thing_t{m->numlinks++, T_LINK};
    }
}

void makehostile(hostilekind_t kind, const std::string &path)
{
    freshdocument();
    map_t *m = &map[0];
    SDL_Color bgfill = {m->bgcol.r, m->bgcol.g, m->bgcol.b, COL_SET};
    switch (kind) {
    case HUGEOBJECTS:
        for (int i = 0; i < MAXOBJECTS; i++)
            addobject(m, i % 7, -8100, -8100, 16000, 16000, bgfill);
        break;
    case THICKLINKS:
        addobject(m, 0, -8000, -8000, 40, 40, SDL_Color{0, 0, 0, 0});
        addobject(m, 1, -8000, -8000, 40, 40, SDL_Color{0, 0, 0, 0});
        addzigzags(m, 255);
        break;
    case HUGEARROWS:
        addobject(m, 0, -8100, -8100, 16000, 16000, bgfill);
        addobject(m, 3, -8100, -8100, 16000, 16000, SDL_Color{0, 0, 0, 0});
        addzigzags(m, MAKESTYLE(255, 0, 3));
        break;
    case PLAIN:
        addobject(m, 0, 7860, 7860, 40, 40, SDL_Color{0, 0, 0, 0});
        break;
    }
    ASSERT_EQ(savemap(path.c_str()), 0) << statustext;
    freshdocument();
}

long long elapsedms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

std::vector<std::string> toolenv() { return {"KELVANEDIR=" KELVANE_DATADIR, "SDL_VIDEODRIVER=dummy"}; }

// One run of a document: opened in the editor (output empty) or exported.
// The time is that of the whole process.
long long runhostile(hostilekind_t kind, const char *output)
{
    std::string dir = makescratchdir(), doc = dir + "/hostile.map";
    makehostile(kind, doc);
    auto start = std::chrono::steady_clock::now();
    runresult r;
    if (output[0]) {
        r = runprogram(programpath("kelvane-export"), {doc, output}, dir, toolenv());
        EXPECT_GT(readall(dir + "/" + output).size(), 100u) << kind << " " << output;
    } else {
        // Ready once it sleeps in its event wait; SIGTERM is then its
        // quit request, which ends a session without edits at once.
        r = runprogramsignal(programpath("kelvane"), {doc}, dir, toolenv(), SIGTERM);
    }
    long long ms = elapsedms(start);
    EXPECT_EQ(r.status, 0) << kind << " " << output << ": " << r.output << r.errors;
    return ms;
}

struct boundcase_t {
    hostilekind_t kind;
    const char *output;
};

const boundcase_t boundcases[] = {
    {THICKLINKS, ""},
    {THICKLINKS, "out.svg"},
    {THICKLINKS, "out.png"},
    {HUGEOBJECTS, ""},
    {HUGEOBJECTS, "out.svg"},
    {HUGEOBJECTS, "out.png"},
    {HUGEARROWS, ""},
    {HUGEARROWS, "out.svg"},
    {HUGEARROWS, "out.png"},
};

// A PNG of 8100 x 8100 takes libpng about 2 s at the default compression
// on its own, whatever it shows; the bound is on what the drawing adds to
// the same export of a plain map of that size.
TEST(Hostile, DocumentsOpenAndExportWithinTheBound)
{
    long long plainpng = runhostile(PLAIN, "out.png");
    for (const boundcase_t &c : boundcases) {
        long long ms = runhostile(c.kind, c.output);
        if (strcmp(c.output, "out.png") == 0)
            EXPECT_LT(ms - plainpng, DRAWBOUNDMS) << c.kind << " took " << ms << " ms, the plain map " << plainpng;
        else
            EXPECT_LT(ms, BOUNDMS) << c.kind << " " << c.output;
    }
}

// The names in a directory, "." and ".." left out, sorted.
std::vector<std::string> listdir(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stopcase_t {
    const char *signame;  // as timeout takes it
    const char *output;
};

const stopcase_t stopcases[] = {
    {"TERM", "out.png"},
    {"INT", "out.png"},
    {"TERM", "out.bmp"},
};

// The picture of the thick links takes seconds to draw and write: the tool
// must end on the signal, and leave no file behind.
TEST(Stop, ExportEndsOnTheSignalWithinASecondAndLeavesNoFile)
{
    std::string dir = makescratchdir(), doc = dir + "/slow.map";
    makehostile(THICKLINKS, doc);
    for (const stopcase_t &c : stopcases) {
        auto start = std::chrono::steady_clock::now();
        runresult r = runprogram("/usr/bin/timeout", {"-k", "5", "-s", c.signame, "1", programpath("kelvane-export"), doc, c.output},
                                 dir, toolenv());
        long long ms = elapsedms(start);
        EXPECT_EQ(r.status, 124) << c.signame << ": " << r.errors;
        EXPECT_LT(ms, 1000 + 500) << c.signame;  // timeout waits 1 s, then the tool ends at once
        EXPECT_EQ(listdir(dir), std::vector<std::string>{"slow.map"}) << c.signame << " " << c.output;
    }
}

TEST(FileSizeLimit, SaveThatHitsItFailsKeepingTheOldFileAndTheEdit)
{
    freshdocument();
    std::string dir = makescratchdir(), doc = dir + "/doc.map";
    ASSERT_EQ(savemap(doc.c_str()), 0) << statustext;
    std::string old = readall(doc);
    map_t *m = &map[0];
    for (int i = 0; i < 200; i++)
        addobject(m, 0, 10 * i, 20, 30, 30, SDL_Color{0, 0, 0, 0});
    setmod(TRUE);
    struct rlimit keep, limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &keep), 0);
    limit = keep;
    limit.rlim_cur = old.size() + 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    errorflash = 0;
    int result = savemap(doc.c_str());
    setrlimit(RLIMIT_FSIZE, &keep);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(readall(doc), old);
    EXPECT_EQ(listdir(dir), std::vector<std::string>{"doc.map"});
    EXPECT_EQ(errorflash, 255);
    EXPECT_EQ(std::string(statustext).rfind("ERROR", 0), 0u) << statustext;
    EXPECT_EQ(map[0].numobjects, 200);
    EXPECT_TRUE(modified);
    freshdocument();
}

}  // namespace
