// Reading a map file: the file is read whole in one go, checked in memory
// for everything that later code would use as an index, and only then taken
// into the document, so a refused file leaves the document as it was.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "doc/document.h"
#include "doc/props.h"
#include "io/mapcheck.h"
#include "io/mapfile.h"

// The longest file the reader can use: every table full, every name at its
// longest, and the longest property block.
#define MAXMAPSECTION (MAPHEADERLEN + TEXTLEN + THINGLEN * MAXTHINGS + LINKLEN * MAXLINKS + \
                       OBJECTLEN * MAXOBJECTS + TEXTITEMLEN * MAXTEXT)
#define MAXMAPFILE ((size_t)FILEHEADERLEN + MAXMAPS * (size_t)MAXMAPSECTION + PROPHEADERLEN + MAXPROPBLOCK)

// The file read last, held until takemapfile has taken it.
static Uint8 *filebytes;
static size_t filecap;

// The checked file that takemapfile takes in: its map sections and layout.
static const Uint8 *checkedsections;
static int checkedold;

struct reader_t {
    const Uint8 *p, *end;
    char *reason;
};

static int fail(reader_t *r, const char *fmt, int a = 0, int b = 0, int c = 0, int d = 0)
{
    snprintf(r->reason, REASONLEN, fmt, a, b, c, d);
    return -1;
}

// The next n bytes, or null (with the reason) when the file ends before them.
static const Uint8 *take(reader_t *r, size_t n)
{
    if ((size_t)(r->end - r->p) < n) {
        fail(r, "it ends early");
        return nullptr;
    }
    const Uint8 *q = r->p;
    r->p += n;
    return q;
}

static int get32(const Uint8 *b)
{
    return (int)((Uint32)b[0] | (Uint32)b[1] << 8 | (Uint32)b[2] << 16 | (Uint32)b[3] << 24);
}

static SDL_Color getcolour(const Uint8 *b) { return SDL_Color{b[0], b[1], b[2], b[3]}; }

static int inrange(int v, int n) { return v >= 0 && v < n; }

static counts_t getcounts(const Uint8 *head)
{
    return counts_t{get32(head + 20), get32(head + 24), get32(head + 28), get32(head + 32), get32(head + 36)};
}

static int checkthings(reader_t *r, const counts_t &c, int mapnum)
{
    const Uint8 *b = take(r, (size_t)THINGLEN * c.things);
    if (!b)
        return -1;
    for (int i = 0; i < c.things; i++, b += THINGLEN)
        if (checkthing(mapnum, i, get32(b), get32(b + 4), &c, r->reason) < 0)
            return -1;
    return 0;
}

static int checklinks(reader_t *r, const counts_t &c, int mapnum)
{
    const Uint8 *b = take(r, (size_t)LINKLEN * c.links);
    if (!b)
        return -1;
    for (int i = 0; i < c.links; i++, b += LINKLEN)
        if (checklink(mapnum, i, get32(b + 24), get32(b), get32(b + 12), &c, r->reason) < 0)
            return -1;
    return 0;
}

static int checkobjects(reader_t *r, const counts_t &c, int mapnum, int nummapsinfile, int oldlayout)
{
    size_t len = oldlayout ? OLDOBJECTLEN : OBJECTLEN;
    const Uint8 *b = take(r, len * c.objects);
    if (!b)
        return -1;
    for (int i = 0; i < c.objects; i++, b += len)
        if (checkobject(mapnum, i, get32(b + 20), nummapsinfile, r->reason) < 0)
            return -1;
    return 0;
}

static int checktexts(reader_t *r, const counts_t &c, int mapnum)
{
    const Uint8 *b = take(r, (size_t)TEXTITEMLEN * c.texts);
    if (!b)
        return -1;
    for (int i = 0; i < c.texts; i++, b += TEXTITEMLEN)
        if (checktext(mapnum, i, get32(b + TEXTLEN + 20), &c, r->reason) < 0)
            return -1;
    return 0;
}

static int checksection(reader_t *r, int mapnum, int nummapsinfile, int oldlayout, counts_t *out)
{
    const Uint8 *head = take(r, MAPHEADERLEN);
    if (!head)
        return -1;
    counts_t c = getcounts(head);
    *out = c;
    if (checkcounts(mapnum, &c, r->reason) < 0)
        return -1;
    if (!take(r, (size_t)c.namelen + 1))
        return -1;
    if (checkthings(r, c, mapnum) < 0 || checklinks(r, c, mapnum) < 0 ||
        checkobjects(r, c, mapnum, nummapsinfile, oldlayout) < 0 || checktexts(r, c, mapnum) < 0)
        return -1;
    return 0;
}

// ---- the property block ----

static int goodname(const Uint8 *b, size_t n)
{
    char name[PROPNAMELEN];
    if (n < 1 || n >= PROPNAMELEN)
        return FALSE;
    memcpy(name, b, n);
    name[n] = '\0';
    return ispropname(name);
}

// Eight bytes at a time: a word holds a byte below 32 when subtracting 32
// from every byte borrows into a top bit the byte did not have, and a 127
// when the word xor 127s holds a zero byte.
static int goodvalue(const Uint8 *b, size_t n)
{
    const Uint64 ones = 0x0101010101010101ULL, tops = 0x8080808080808080ULL;
    Uint64 bad = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Uint64 x, y;
        memcpy(&x, b + i, 8);
        y = x ^ (ones * 127);
        bad |= ((x - ones * 32) & ~x & tops) | ((y - ones) & ~y & tops);
    }
    for (; i < n; i++)
        bad |= b[i] < 32 || b[i] == 127;
    return bad ? FALSE : TRUE;
}

static const char *kindname(int kind) { return kind == T_OBJECT ? "object" : "link"; }

// One entry at r->p, checked against the maps' counts and staged.
static int checkpropentry(reader_t *r, int i, int nmaps, const counts_t *counts)
{
    const Uint8 *h = take(r, PROPENTRYLEN);
    if (!h)
        return fail(r, "property entry %d ends past the block", i);
    int m = get32(h), kind = get32(h + 4), index = get32(h + 8);
    Uint32 nl = (Uint32)get32(h + 12), vl = (Uint32)get32(h + 16);
    if (!inrange(m, nmaps))
        return fail(r, "property entry %d names missing map %d", i, m);
    if (kind != T_OBJECT && kind != T_LINK)
        return fail(r, "property entry %d names item kind %d", i, kind);
    if (!inrange(index, kind == T_OBJECT ? counts[m].objects : counts[m].links)) {
        snprintf(r->reason, REASONLEN, "property entry %d names missing %s %d of map %d", i, kindname(kind),
                 index, m);
        return -1;
    }
    if (nl < 1 || nl >= PROPNAMELEN)
        return fail(r, "property entry %d has a name of %d bytes", i, (int)nl);
    if (vl >= PROPVALUELEN) {
        snprintf(r->reason, REASONLEN, "property entry %d has a value of %u bytes", i, vl);
        return -1;
    }
    const Uint8 *b = take(r, (size_t)nl + vl);
    if (!b)
        return fail(r, "property entry %d ends past the block", i);
    if (!goodname(b, nl))
        return fail(r, "property entry %d has a bad name", i);
    if (!goodvalue(b + nl, vl))
        return fail(r, "property entry %d has a control character in its value", i);
    stageprop(m, kind, index, (const char *)b, nl, (const char *)b + nl, vl);
    return 0;
}

// Room for the entries of each map, counted over the headers as far as
// they go, so that staging copies each entry once.
static void reservestaged(const Uint8 *p, const Uint8 *end)
{
    int per[MAXMAPS] = {0};
    while (end - p >= PROPENTRYLEN) {
        int m = get32(p);
        size_t nl = (Uint32)get32(p + 12), vl = (Uint32)get32(p + 16);
        if (inrange(m, MAXMAPS))
            per[m]++;
        if (nl >= PROPNAMELEN || vl >= PROPVALUELEN)
            break;
        p += PROPENTRYLEN + nl + vl;
    }
    for (int m = 0; m < MAXMAPS; m++)
        reservestagedprops(m, per[m]);
}

// What follows the last map: nothing, or the property block whole. The
// properties are staged for takemapfile.
static int checkpropblock(reader_t *r, int nmaps, const counts_t *counts)
{
    clearstagedprops();
    size_t rest = (size_t)(r->end - r->p);
    if (rest == 0)
        return 0;
    if (rest < PROPTAGLEN || memcmp(r->p, PROPTAG, PROPTAGLEN) != 0)
        return fail(r, "it has unknown bytes after its last map");
    const Uint8 *h = take(r, PROPHEADERLEN);
    if (!h)
        return fail(r, "its property block ends early");
    Uint32 len = (Uint32)get32(h + PROPTAGLEN);
    if (len != rest - PROPHEADERLEN) {
        snprintf(r->reason, REASONLEN, "its property block's length %u is not the %zu bytes it holds", len,
                 rest - PROPHEADERLEN);
        return -1;
    }
    reservestaged(r->p, r->end);
    for (int i = 0; r->p < r->end; i++)
        if (checkpropentry(r, i, nmaps, counts) < 0)
            return -1;
    int m, kind, index;
    char dup[PROPNAMELEN];
    if (checkstagedprops(&m, &kind, &index, dup) == 0)
        return 0;
    if (dup[0])
        snprintf(r->reason, REASONLEN, "%s %d of map %d has property '%s' twice", kindname(kind), index, m, dup);
    else
        snprintf(r->reason, REASONLEN, "%s %d of map %d has more than %d properties", kindname(kind), index, m,
                 MAXPROPS);
    return -1;
}

int readmapbytes(const Uint8 *data, size_t len, int *count, char *version, char *reason)
{
    reader_t r = {data, data + len, reason};
    reason[0] = '\0';
    checkedsections = nullptr;
    const Uint8 *tag = take(&r, FILETAGLEN);
    if (!tag)
        return -1;
    int oldlayout = tag[0] != 'V';
    if (oldlayout) {
        snprintf(version, VERSIONLEN, "OLD");
        r.p = data;  // the oldest layout has no tag: its count comes first
    } else {
        const void *space = memchr(tag, ' ', FILETAGLEN);
        int n = space ? (int)((const Uint8 *)space - tag) : FILETAGLEN;
        memcpy(version, tag, (size_t)n);
        version[n] = '\0';
    }
    const Uint8 *b = take(&r, 4);
    if (!b)
        return -1;
    int n = get32(b);
    if (checkmapcount(n, reason) < 0)
        return -1;
    const Uint8 *sections = r.p;
    counts_t counts[MAXMAPS];
    for (int i = 0; i < n; i++)
        if (checksection(&r, i, n, oldlayout, &counts[i]) < 0)
            return -1;
    if (checkpropblock(&r, n, counts) < 0) {
        clearstagedprops();
        return -1;
    }
    checkedsections = sections;
    checkedold = oldlayout;
    *count = n;
    return 0;
}

static void freefilebytes()
{
    free(filebytes);
    filebytes = nullptr;
    filecap = 0;
}

// Room for n bytes in the file buffer; FALSE without memory.
static int growfilebytes(size_t n)
{
    if (n <= filecap)
        return TRUE;
    Uint8 *p = (Uint8 *)realloc(filebytes, n);
    if (!p)
        return FALSE;
    filebytes = p;
    filecap = n;
    return TRUE;
}

// The buffer stays for the next file: reading into pages already mapped
// is most of what a large load costs.
int readmapfile(FILE *f, int *count, char *version, char *reason)
{
    checkedsections = nullptr;
    // One byte more than the file's size shows that it ended there.
    struct stat st;
    size_t want = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? (size_t)st.st_size + 1 : 1 << 20;
    size_t len = 0, got = 1;
    while (got > 0 && len <= MAXMAPFILE) {
        size_t cap = want > MAXMAPFILE + 1 ? MAXMAPFILE + 1 : want;
        if (len == filecap && !growfilebytes(cap > len ? cap : len + (len >> 1) + 1)) {
            freefilebytes();
            snprintf(reason, REASONLEN, "it is too large for the memory");
            return -1;
        }
        got = fread(filebytes + len, 1, filecap - len, f);
        len += got;
        want = filecap * 2;
    }
    if (ferror(f) || len > MAXMAPFILE) {
        freefilebytes();
        snprintf(reason, REASONLEN, len > MAXMAPFILE ? "it is longer than any map file" : "it cannot be read");
        return -1;
    }
    return readmapbytes(filebytes, len, count, version, reason);
}

// The records are the in-memory records byte for byte: on a little-endian
// machine whole tables are copied at once.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
static_assert(sizeof(thing_t) == THINGLEN && sizeof(link_t) == LINKLEN && sizeof(mapobject_t) == OBJECTLEN &&
              sizeof(text_t) == TEXTITEMLEN && sizeof(mapobject099a_t) == OLDOBJECTLEN,
              "records and their file layout differ");
static void getthings(thing_t *t, const Uint8 *b, int n) { memcpy(t, b, (size_t)n * THINGLEN); }
static void getlinks(link_t *l, const Uint8 *b, int n) { memcpy(l, b, (size_t)n * LINKLEN); }
static void getobjects(mapobject_t *o, const Uint8 *b, int n) { memcpy(o, b, (size_t)n * OBJECTLEN); }
static void gettexts(text_t *t, const Uint8 *b, int n) { memcpy(t, b, (size_t)n * TEXTITEMLEN); }
#else
static void getthings(thing_t *t, const Uint8 *b, int n)
{
    for (int i = 0; i < n; i++, b += THINGLEN)
        t[i] = thing_t{get32(b), get32(b + 4)};
}
static void getlinks(link_t *l, const Uint8 *b, int n)
{
    for (int i = 0; i < n; i++, b += LINKLEN) {
        l[i].srcobj = get32(b);
        l[i].srcxoff = get32(b + 4);
        l[i].srcyoff = get32(b + 8);
        l[i].dstobj = get32(b + 12);
        l[i].dstxoff = get32(b + 16);
        l[i].dstyoff = get32(b + 20);
        l[i].npoints = get32(b + 24);
        for (int p = 0; p < MAXLINKPOINTS; p++)
            l[i].point[p] = xy_t{get32(b + 28 + 8 * p), get32(b + 32 + 8 * p)};
        l[i].col = getcolour(b + 188);
        l[i].style = get32(b + 192);
    }
}
static void getobjects(mapobject_t *o, const Uint8 *b, int n)
{
    for (int i = 0; i < n; i++, b += OBJECTLEN)
        o[i] = mapobject_t{get32(b), get32(b + 4), get32(b + 8), get32(b + 12), get32(b + 16), get32(b + 20),
                           getcolour(b + 24)};
}
static void gettexts(text_t *t, const Uint8 *b, int n)
{
    for (int i = 0; i < n; i++, b += TEXTITEMLEN) {
        memcpy(t[i].text, b, TEXTLEN);
        const Uint8 *f = b + TEXTLEN;
        t[i].x = get32(f);
        t[i].y = get32(f + 4);
        t[i].w = get32(f + 8);
        t[i].h = get32(f + 12);
        t[i].c = getcolour(f + 16);
        t[i].anchor = get32(f + 20);
    }
}
#endif

static void getoldobjects(mapobject_t *o, const Uint8 *b, int n)
{
    for (int i = 0; i < n; i++, b += OLDOBJECTLEN)
        o[i] = mapobject_t{get32(b), get32(b + 4), get32(b + 8), get32(b + 12), get32(b + 16), get32(b + 20),
                           SDL_Color{0, 0, 0, 0}};
}

// One checked map section into `m`; returns the start of the next.
static const Uint8 *takesection(const Uint8 *b, map_t *m, int oldlayout)
{
    m->width = get32(b);
    m->height = get32(b + 4);
    m->bpp = get32(b + 8);
    m->bgcol = getcolour(b + 12);
    m->boxcol = getcolour(b + 16);
    counts_t c = getcounts(b);
    m->numthings = c.things;
    m->numobjects = c.objects;
    m->numlinks = c.links;
    m->numtext = c.texts;
    resetselection(m);
    b += MAPHEADERLEN;
    memcpy(m->name, b, (size_t)c.namelen);
    m->name[c.namelen] = '\0';
    b += c.namelen + 1;
    getthings(m->thing, b, c.things);
    b += (size_t)THINGLEN * c.things;
    getlinks(m->olink, b, c.links);
    b += (size_t)LINKLEN * c.links;
    if (oldlayout)
        getoldobjects(m->obj, b, c.objects);
    else
        getobjects(m->obj, b, c.objects);
    b += (size_t)(oldlayout ? OLDOBJECTLEN : OBJECTLEN) * c.objects;
    gettexts(m->textob, b, c.texts);
    b += (size_t)TEXTITEMLEN * c.texts;
    normalisemap(m);
    return b;
}

void takemapfile(int count)
{
    if (!checkedsections)
        return;
    const Uint8 *b = checkedsections;
    for (int i = 0; i < count && i < MAXMAPS; i++)
        b = takesection(b, &map[i], checkedold);
    nummaps = count;
    takestagedprops(count);
    docserial++;
    checkedsections = nullptr;
}
