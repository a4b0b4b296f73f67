/*
 * Writes the document out as a map file and replaces it with one that is read in. A save goes
 * through a safefile that is committed only after the whole form was written, and a load checks
 * the file with readdocfile before takedocfile touches the document. The binary writer assembles
 * everything in one static block; a write error sticks there and is reported once, at the end of
 * writemapfile. Both directions leave their outcome in the status line.
 */
#include "io/mapfile.h"

#include <strings.h>

#include <cerrno>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/grid.h"
#include "doc/undo.h"
#include "io/jsonform.h"
#include "io/recovery.h"
#include "io/safefile.h"

int autoload = FALSE;

int exportkind(const char *filename)
{
    size_t n = strlen(filename);
    // At least one character must stand before the dot: "a.png" has 5 and passes, ".png" has 4 and
    // does not.
    if (n <= 4 || filename[n - 4] != '.')
        return EXPORT_NONE;
    const char *ext = filename + n - 3;
    if (strcasecmp(ext, "bmp") == 0) return EXPORT_BMP;
    if (strcasecmp(ext, "png") == 0) return EXPORT_PNG;
    if (strcasecmp(ext, "svg") == 0) return EXPORT_SVG;
    return EXPORT_NONE;
}

// Little-endian encoding into a record being assembled.
static Uint8 *put32(Uint8 *p, int v)
{
    // Shifting the unsigned value keeps negative numbers well defined: 300 becomes the bytes 2C 01
    // 00 00, and -1 becomes four FF.
    Uint32 u = (Uint32)v;
    p[0] = (Uint8)u;
    p[1] = (Uint8)(u >> 8);
    p[2] = (Uint8)(u >> 16);
    p[3] = (Uint8)(u >> 24);
    return p + 4;
}

static Uint8 *putcolour(Uint8 *p, SDL_Color c)
{
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.unused;
    return p + 4;
}

// Keeps a count within its table, so that the writer never reads past the arrays and a header
// never announces more records than follow.
static int clampcount(int n, int limit) { return n < 0 ? 0 : n > limit ? limit : n; }

// Records are assembled in one large block that goes to the stream whole.
#define WRITEBLOCK (1 << 20)

struct writer_t {
    // Borrowed from the caller of writemapfile, which also closes it.
    FILE *f;
    // Bytes of buf filled but not yet handed to the stream.
    size_t used;
    // Set by the first failed write and cleared only when the next file is begun.
    int bad;
    Uint8 buf[WRITEBLOCK];
};

// Large: never on the stack.
static writer_t writer;

static void flushblock(writer_t *w)
{
    // After a failure nothing more is written, but the block is still emptied, so the callers can
    // go on assembling records without testing for errors.
    if (!w->bad && w->used && fwrite(w->buf, 1, w->used, w->f) != w->used)
        w->bad = 1;
    w->used = 0;
}

// Room for a record of n bytes (n <= WRITEBLOCK) at the end of the block.
static Uint8 *reserve(writer_t *w, size_t n)
{
    if (w->used + n > WRITEBLOCK)
        flushblock(w);
    // The caller must fill these n bytes before it reserves again, because the next call may flush
    // the block and hand out the same space.
    Uint8 *p = w->buf + w->used;
    w->used += n;
    return p;
}

// Copies n bytes into the block, flushing it as it fills.
static void putbytes(writer_t *w, const void *src, size_t n)
{
    const Uint8 *b = (const Uint8 *)src;
    while (n) {
        // A table may be longer than the block and is split wherever the block ends. A full block
        // is flushed only when more bytes come, so the last part waits for the flush in
        // writemapfile.
        if (w->used == WRITEBLOCK)
            flushblock(w);
        size_t k = WRITEBLOCK - w->used < n ? WRITEBLOCK - w->used : n;
        memcpy(w->buf + w->used, b, k);
        w->used += k;
        b += k;
        n -= k;
    }
}

// The records are the in-memory records byte for byte: on a little-endian
// machine whole tables are copied at once. The bytes after a text's NUL carry
// no meaning and are written as zeros, so that a text gives the same bytes
// however it was edited.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
static_assert(sizeof(thing_t) == THINGLEN && sizeof(link_t) == LINKLEN && sizeof(mapobject_t) == OBJECTLEN &&
              sizeof(text_t) == TEXTITEMLEN, "records and their file layout differ");
static void writethings(writer_t *w, const thing_t *t, int n) { putbytes(w, t, (size_t)n * THINGLEN); }
static void writelinks(writer_t *w, const link_t *l, int n) { putbytes(w, l, (size_t)n * LINKLEN); }
static void writeobjects(writer_t *w, const mapobject_t *o, int n) { putbytes(w, o, (size_t)n * OBJECTLEN); }
static void writetexts(writer_t *w, const text_t *t, int n)
{
    for (int i = 0; i < n; i++) {
        Uint8 *p = reserve(w, TEXTITEMLEN);
        memcpy(p, &t[i], TEXTITEMLEN);
        // Stopping at TEXTLEN - 1 leaves room for at least one zero, even when the text has no
        // NUL. The text is the first field, so p + len lies within it: "abc" keeps 3 bytes and
        // TEXTLEN - 3 are cleared.
        size_t len = strnlen(t[i].text, TEXTLEN - 1);
        memset(p + len, 0, TEXTLEN - len);
    }
}
#else
static void writethings(writer_t *w, const thing_t *t, int n)
{
    // The inner call runs first and returns the place after the id, where the type goes.
    for (int i = 0; i < n; i++)
        put32(put32(reserve(w, THINGLEN), t[i].id), t[i].type);
}
static void writelinks(writer_t *w, const link_t *l, int n)
{
    for (int i = 0; i < n; i++) {
        Uint8 *p = reserve(w, LINKLEN);
        p = put32(p, l[i].srcobj);
        p = put32(p, l[i].srcxoff);
        p = put32(p, l[i].srcyoff);
        p = put32(p, l[i].dstobj);
        p = put32(p, l[i].dstxoff);
        p = put32(p, l[i].dstyoff);
        p = put32(p, l[i].npoints);
        // All points are written whatever npoints says, because the record has a fixed length: 28
        // bytes of integers, 20 points of 8 bytes, colour and style make 196.
        for (int k = 0; k < MAXLINKPOINTS; k++) {
            p = put32(p, l[i].point[k].x);
            p = put32(p, l[i].point[k].y);
        }
        p = putcolour(p, l[i].col);
        put32(p, l[i].style);
    }
}
static void writeobjects(writer_t *w, const mapobject_t *o, int n)
{
    for (int i = 0; i < n; i++) {
        Uint8 *p = reserve(w, OBJECTLEN);
        p = put32(p, o[i].type);
        p = put32(p, o[i].x);
        p = put32(p, o[i].y);
        p = put32(p, o[i].w);
        p = put32(p, o[i].h);
        p = put32(p, o[i].child);
        putcolour(p, o[i].fillcol);
    }
}
static void writetexts(writer_t *w, const text_t *t, int n)
{
    for (int i = 0; i < n; i++) {
        Uint8 *p = reserve(w, TEXTITEMLEN);
        size_t len = strnlen(t[i].text, TEXTLEN - 1);
        memcpy(p, t[i].text, len);
        memset(p + len, 0, TEXTLEN - len);
        p += TEXTLEN;
        p = put32(p, t[i].x);
        p = put32(p, t[i].y);
        p = put32(p, t[i].w);
        p = put32(p, t[i].h);
        p = putcolour(p, t[i].c);
        put32(p, t[i].anchor);
    }
}
#endif

static void writemapsection(writer_t *w, const map_t *m)
{
    int nthings = clampcount(m->numthings, MAXTHINGS), nobj = clampcount(m->numobjects, MAXOBJECTS);
    int nlinks = clampcount(m->numlinks, MAXLINKS), ntext = clampcount(m->numtext, MAXTEXT);
    int namelen = (int)strnlen(m->name, TEXTLEN - 1);
    // The name is followed by a NUL that namelen does not count, and the reader skips namelen + 1
    // bytes. A name of 3 bytes makes 40 + 3 + 1 = 44.
    Uint8 *p = reserve(w, MAPHEADERLEN + (size_t)namelen + 1);
    p = put32(p, m->width);
    p = put32(p, m->height);
    p = put32(p, m->bpp);
    p = putcolour(p, m->bgcol);
    p = putcolour(p, m->boxcol);
    p = put32(p, nthings);
    p = put32(p, nobj);
    p = put32(p, nlinks);
    p = put32(p, ntext);
    p = put32(p, namelen);
    memcpy(p, m->name, (size_t)namelen);
    p[namelen] = '\0';
    // The tables come in the order things, links, objects, texts, though the header gives the
    // object count before the link count. The reader relies on both orders.
    writethings(w, m->thing, nthings);
    writelinks(w, m->olink, nlinks);
    writeobjects(w, m->obj, nobj);
    writetexts(w, m->textob, ntext);
}

static int itemcount(const map_t *m, int kind)
{
    // The same limits as in writemapsection, so that no property names an item left out of the
    // file; the reader would refuse the whole file for it.
    return kind == T_OBJECT ? clampcount(m->numobjects, MAXOBJECTS) : clampcount(m->numlinks, MAXLINKS);
}

// Property k of map m when its item is written, else null.
static const prop_t *writtenprop(int m, int k, int *kind, int *index)
{
    const prop_t *p = mappropat(m, k, kind, index);
    return p && *index < itemcount(&map[m], *kind) ? p : nullptr;
}

// A document without properties ends after its last map, as files always did.
static void writepropblock(writer_t *w, int nmaps)
{
    // The length stands before the entries, so a first pass adds it up. Both passes must choose
    // through writtenprop, since the reader refuses a length that differs from the bytes present.
    // A name of 5 bytes and a value of 3 add 20 + 5 + 3 = 28.
    size_t len = 0;
    int kind, index;
    for (int m = 0; m < nmaps; m++)
        for (int k = 0, n = mappropcount(m); k < n; k++)
            if (const prop_t *p = writtenprop(m, k, &kind, &index))
                len += PROPENTRYLEN + strlen(p->name) + strlen(p->value);
    if (!len)
        return;
    Uint8 *h = reserve(w, PROPHEADERLEN);
    memcpy(h, PROPTAG, PROPTAGLEN);
    put32(h + PROPTAGLEN, (int)(Uint32)len);
    for (int m = 0; m < nmaps; m++)
        for (int k = 0, n = mappropcount(m); k < n; k++) {
            const prop_t *p = writtenprop(m, k, &kind, &index);
            if (!p)
                continue;
            int nl = (int)strlen(p->name), vl = (int)strlen(p->value);
            Uint8 *e = reserve(w, PROPENTRYLEN + (size_t)nl + (size_t)vl);
            // Read from the inside out: map, kind, index, name length, value length.
            e = put32(put32(put32(put32(put32(e, m), kind), index), nl), vl);
            memcpy(e, p->name, (size_t)nl);
            memcpy(e + nl, p->value, (size_t)vl);
        }
}

int writemapfile(FILE *f)
{
    writer_t *w = &writer;
    w->f = f;
    w->used = 0;
    w->bad = 0;
    char tag[FILETAGLEN + 1];
    // The blanks fill the tag to 8 bytes and end the version for the reader: "1.2" gives "V1.2"
    // and four spaces. A longer version is cut to fit.
    snprintf(tag, sizeof tag, "V%-7s", PROGVERSION);
    int n = clampcount(nummaps, MAXMAPS);
    Uint8 *p = reserve(w, FILEHEADERLEN);
    memcpy(p, tag, FILETAGLEN);
    put32(p + FILETAGLEN, n);
    for (int i = 0; i < n; i++)
        writemapsection(w, &map[i]);
    writepropblock(w, n);
    // The last block goes out here, so bad can be judged only afterwards.
    flushblock(w);
    return w->bad ? -1 : 0;
}

// The message of fmt with the file name, followed by the system's reason
// `err` (none for 0) and a newline.
static void failmessage(const char *fmt, const char *filename, int err)
{
    char msg[TEXTLEN];
    snprintf(msg, sizeof msg, fmt, filename);
    size_t n = strlen(msg);
    // The formats end in a newline, which would part the message from the system's reason. A long
    // file name may have cut it off already, hence the test.
    if (n > 0 && msg[n - 1] == '\n')
        msg[n - 1] = '\0';
    seterror(255);
    if (err)
        setstatus("%s %s\n", msg, strerror(err));
    else
        setstatus("%s\n", msg);
    markredraw(R_STATUS);
}

int failsave(const char *fmt, const char *filename)
{
    // errno is read here, before the calls inside failmessage can change it.
    failmessage(fmt, filename, errno);
    return -1;
}

int refusenoname()
{
    seterror(255);
    setstatus("%s", "No file name given.");
    markredraw(R_STATUS);
    return -1;
}

int savedocument(const char *filename)
{
    safefile_t sf;
    if (opensafe(&sf, filename) < 0)
        return failsave("ERROR: Could not open '%s'.\n", filename);
    if ((isjsonname(filename) ? writemapjson(sf.f) : writemapfile(sf.f)) < 0) {
        abandonsafe(&sf);
        return failsave("ERROR: Could not write '%s'.\n", filename);
    }
    if (commitsafe(&sf) < 0)
        return failsave("ERROR: Could not write '%s'.\n", filename);
    // The work is in the file now: no copy of it is needed, under either name.
    removerecovery(currentfilename);
    removerecovery(filename);
    setmod(FALSE);
    undosaved();
    setinfo(255);
    setstatus("Successfully saved map to '%s'.\n", filename);
    // Changed only after success: a failed save keeps the old name, and removing the recovery copy
    // above still needed it.
    snprintf(currentfilename, sizeof currentfilename, "%s", filename);
    markredraw(R_CAPTION);
    return 0;
}

int loadmap(const char *name)
{
    char filename[TEXTLEN], version[VERSIONLEN], reason[REASONLEN];
    int count = 0;
    snprintf(filename, sizeof filename, "%s", name);
    setstatus("Loading map...\n");
    paintstatus();
    if (!filename[0])
        return refusenoname();
    FILE *f = fopen(filename, "rb");
    if (!f) {
        failmessage("ERROR: Cannot open '%s'.\n", filename, errno);
        return -1;
    }
    int ok = readdocfile(f, &count, version, reason);
    // Closed before the result is looked at, so that a refused file is closed too.
    fclose(f);
    if (ok < 0) {
        seterror(255);
        setstatus("ERROR: '%s' is not a valid map file (%s).\n", filename, reason);
        markredraw(R_STATUS);
        return -1;
    }
    // The first step that changes the document; every failure has returned by now.
    takedocfile(count);
    grid = FALSE;
    // Nothing of the old document's history, copy source or steps carries over.
    mapshift_t all = {0, MAXMAPS, count};
    installdocument(&all, 0, FALSE);
    if (!autoload)
        setinfo(255);
    setstatus("Successfully loaded map from '%s' (%d maps). [file version: '%s']\n", filename, nummaps,
              version);
    snprintf(currentfilename, sizeof currentfilename, "%s", filename);
    markredraw(R_CAPTION | R_MAP);
    invalidate(I_DRAG);
    return 0;
}
