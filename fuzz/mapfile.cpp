// Fuzz target: any bytes loaded as a map file (the form, binary or JSON
// text, and the layout follow from the first byte, as for any file). A refused file leaves the document as it
// was; an accepted one is consistent and comes back from a save and a load
// with the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "doc/check.h"
#include "doc/document.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support.h"
#include "view/example.h"
#include "view/viewport.h"

#define BASEMAPS 3  // the campus example

// Large: never on the stack.
static map_t base[BASEMAPS];  // the document each input is loaded over
static map_t loaded[MAXMAPS]; // what an accepted input made of it

static std::string inputname, savedname;

// The header fields and the used part of every table.
static void copyused(map_t *dst, const map_t *src)
{
    memcpy(dst, src, offsetof(map_t, textob));
    memcpy(dst->textob, src->textob, sizeof(text_t) * (size_t)src->numtext);
    memcpy(dst->obj, src->obj, sizeof(mapobject_t) * (size_t)src->numobjects);
    memcpy(dst->thing, src->thing, sizeof(thing_t) * (size_t)src->numthings);
    memcpy(dst->olink, src->olink, sizeof(link_t) * (size_t)src->numlinks);
}

static void die(const char *what, const char *why)
{
    fprintf(stderr, "%s: %s\n", what, why);
    abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzgraphics();
    // Grid lines depend on nothing in the file and would take most of the time.
    setgridsize(0);
    buildcampus();
    if (nummaps != BASEMAPS)
        die("set-up", "the example has another number of maps");
    memcpy(base, map, sizeof base);
    inputname = fuzzdir() + "/input.map";
    savedname = fuzzdir() + "/saved.map";
    return 0;
}

// Back to the example, with a history and a copy source a load must drop.
static void resetdocument()
{
    memcpy(map, base, sizeof base);
    nummaps = BASEMAPS;
    curmap = 1;
    numhistory = 1;
    history[0] = 0;
    copytype = T_OBJECT;
    copymap = 0;
    copyfrom = 0;
    snprintf(currentfilename, sizeof currentfilename, "before.map");
    modified = TRUE;
}

static void writeinput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(inputname.c_str(), "wb");
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        die("set-up", "cannot write the input file");
}

static int loadname(const std::string &name)
{
    snprintf(text, sizeof text, "%s", name.c_str());
    return loadmap(text);
}

static void checkrefused()
{
    if (nummaps != BASEMAPS || curmap != 1 || numhistory != 1 || history[0] != 0 || copytype != T_OBJECT ||
        copymap != 0 || copyfrom != 0 || strcmp(currentfilename, "before.map") != 0 || modified != TRUE)
        die("refused file", "the document state changed");
    if (memcmp(map, base, sizeof base) != 0)
        die("refused file", "the maps changed");
}

static void checkaccepted()
{
    char why[256];
    if (checkdocument(why, sizeof why) < 0)
        die("accepted file is inconsistent", why);
    if (modified || strcmp(currentfilename, inputname.c_str()) != 0)
        die("accepted file", "not marked as loaded from its file");
    int count = nummaps;
    for (int i = 0; i < count; i++)
        copyused(&loaded[i], &map[i]);
    snprintf(text, sizeof text, "%s", savedname.c_str());
    if (savemap(text) != 0)
        die("accepted file cannot be saved", statustext);
    if (loadname(savedname) != 0)
        die("saved file cannot be loaded", statustext);
    if (nummaps != count)
        die("saved and loaded", "another number of maps");
    if (comparemaps(loaded, map, count, why, sizeof why) < 0)
        die("saved and loaded", why);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    resetdocument();
    writeinput(data, size);
    if (loadname(inputname) != 0)
        checkrefused();
    else
        checkaccepted();
    return 0;
}
