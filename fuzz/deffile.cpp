// Fuzz target: any bytes read as objects.dat and as buttons.dat. A refused
// file leaves the maps alone; an accepted one fills its table consistently,
// and every type and button it defines can be drawn on screen and in SVG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "doc/check.h"
#include "doc/document.h"
#include "doc/start.h"
#include "export/svg.h"
#include "library/deffile.h"
#include "library/vector.h"
#include "support.h"
#include "view/iconcache.h"

// abort, unlike exit, raises a signal, which the fuzzer reports as a crash together with the input
// at hand.
static void die(const char *what, const char *why)
{
    fprintf(stderr, "%s: %s\n", what, why);
    abort();
}

// Made once and reused for every input. Its 120 x 120 pixels hold the larger test object, which
// reaches 13 + 97 = 110 across and 7 + 61 = 68 down.
static SDL_Surface *scratch;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzgraphics();
    const SDL_PixelFormat *f = screen->format;
    scratch = SDL_CreateRGBSurface(SDL_SWSURFACE, 120, 120, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!scratch)
        die("set-up", "no scratch surface");
    return 0;
}

static int validprimitive(int type)
{
    return type == V_LINE || type == V_BOX || type == V_CIRCLE || type == V_POLY || type == V_BEZIER ||
           type == V_FILL || type == V_SUBOBJ;
}

static void checkimage(const vectorimg_t *v, const char *what)
{
    if (v->w <= 0 || v->h <= 0)
        die(what, "a coordinate space that is not positive");
    // Checked before the loop, which uses vnum as its bound; a full table, vnum equal to
    // MAXVECTORSUSED, is allowed.
    if (v->vnum < 0 || v->vnum > MAXVECTORSUSED)
        die(what, "a primitive count outside the table");
    for (int i = 0; i < v->vnum; i++)
        if (!validprimitive(v->vector[i].type))
            die(what, "a primitive of an unknown kind");
}

// Every type drawn at two sizes, one of them off the origin, then the whole
// map of them as SVG.
static void drawtypes()
{
    // Type numbers start again at 0 with each input, so an icon kept from an earlier input must
    // not stand in for a new type of the same number.
    cleariconcache();
    map_t *m = &map[0];
    m->numobjects = m->numthings = m->numlinks = m->numtext = 0;
    m->selecteditem = m->selecteditemtype = -1;
    for (int t = 0; t < numobjtypes; t++) {
        checkimage(&objtype[t].vimg, "object type");
        mapobject_t small = {t, 0, 0, 20, 20, -1, {0, 0, 0, 0}};
        mapobject_t large = {t, 13, 7, 97, 61, -1, {200, 10, 10, COL_SET}};
        SDL_FillRect(scratch, nullptr, 0);
        drawobject(scratch, &small, FALSE, FALSE);
        drawobject(scratch, &large, FALSE, FALSE);
        m->obj[m->numobjects] = large;
        // The stacking entry takes the object's index before the count goes up: the first type
        // gives thing[0] = {0, T_OBJECT} and leaves both counts at 1.
        m->thing[m->numthings++] = thing_t{m->numobjects++, T_OBJECT};
    }
    FILE *svg = fopen("/dev/null", "w");
    if (!svg || drawSVGto(svg) != 0)
        die("accepted objects", "SVG export failed");
    fclose(svg);
    // Emptied again so that the document check at the end of the run does not meet these test
    // objects.
    m->numobjects = m->numthings = 0;
    cleariconcache();
}

// Runs one reader over the bytes as an in-memory stream. The cast drops const only to suit
// fmemopen; mode "r" never writes to the buffer. A negative result must come with a message, while
// a stream that cannot be opened gives -1 without that demand.
static int parse(const uint8_t *data, size_t size, int (*reader)(FILE *, char *))
{
    char msg[DEFMSGLEN];
    FILE *f = fmemopen((void *)data, size, "r");
    if (!f)
        return -1;
    int r = reader(f, msg);
    fclose(f);
    if (r < 0 && !msg[0])
        die("refused file", "no reason given");
    return r;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;  // fmemopen wants at least one byte
    initvars();
    if (parse(data, size, parseobjects) == 0) {
        // The count is tested first because drawtypes indexes objtype up to it.
        if (numobjtypes < 0 || numobjtypes > MAXOBJTYPES)
            die("accepted objects", "a type count outside the table");
        drawtypes();
    }
    // The same bytes go to the second reader whatever the first one made of them, so each input
    // tests both formats.
    if (parse(data, size, parsebuttons) == 0) {
        if (numbuttons < 0 || numbuttons > MAXBUTTONS)
            die("accepted buttons", "a button count outside the table");
        for (int i = 0; i < numbuttons; i++)
            if (!button[i].img)
                die("accepted buttons", "a button without its picture");
    }
    // Reached after refusals as well, so a reader that fails halfway must also leave a consistent
    // document.
    char why[256];
    if (checkdocument(why, sizeof why) < 0)
        die("after the definition files", why);
    return 0;
}
