// Writing the text form: one record per line, keys in one fixed order, no
// floating point, so that a change of one item changes one line.
#include <strings.h>

#include <charconv>
#include <cstring>
#include <string>

#include "doc/document.h"
#include "doc/props.h"
#include "io/jsonform.h"
#include "io/jsontree.h"

// Nothing that writes into the buffer checks for room. A flush comes after a record that brings
// the fill to JSONBLOCK or more, so each record starts below that mark, and the extra JSONRECORD
// bytes take the record itself and the short list and map headings between records.
#define JSONBLOCK (1 << 20)    // text collected before it goes to the stream
#define JSONRECORD (64 << 10)  // room for the longest record: a link with 40 points and 32 properties

// The length test comes first, so that n - 5 cannot wrap below zero, and it also asks for a
// character before the dot: "a.JSON" passes, ".json" does not.
int isjsonname(const char *filename)
{
    size_t n = strlen(filename);
    return n > 5 && filename[n - 5] == '.' && strcasecmp(filename + n - 4, "json") == 0 ? TRUE : FALSE;
}

struct jwriter_t {
    FILE *f;
    // Once set, it stays set until the next writemapjson, and later blocks are dropped.
    int bad;
    size_t used;
    char buf[JSONBLOCK + JSONRECORD];
};

// Large: never on the stack.
static jwriter_t writer;

// The fill goes back to zero even after a failed write, so the callers can go on filling the
// buffer without checking; the failure shows only in bad, which writemapjson turns into its
// result.
static void flushjson(jwriter_t *w)
{
    if (!w->bad && w->used && fwrite(w->buf, 1, w->used, w->f) != w->used)
        w->bad = 1;
    w->used = 0;
}

static void putn(jwriter_t *w, const char *s, size_t n)
{
    memcpy(w->buf + w->used, s, n);
    w->used += n;
}

// Only for string literals: sizeof counts the literal's bytes with its NUL, while for a pointer it
// would give the pointer's size.
#define PUTS(w, lit) putn(w, lit, sizeof lit - 1)

static void putint(jwriter_t *w, int v)
{
    // Twelve bytes hold the longest 32-bit value, -2147483648 with its 11 characters, so to_chars
    // has room. It adds no NUL and follows no locale.
    char *p = w->buf + w->used;
    w->used += (size_t)(std::to_chars(p, p + 12, v).ptr - p);
}

// "key": v
static void putfield(jwriter_t *w, const char *key, int v)
{
    // The key goes out unescaped, so it must hold no quote, backslash or control character.
    w->buf[w->used++] = '"';
    putn(w, key, strlen(key));
    PUTS(w, "\": ");
    putint(w, v);
}

// , "key": v
static void putnext(jwriter_t *w, const char *key, int v)
{
    PUTS(w, ", ");
    putfield(w, key, v);
}

static void putpair(jwriter_t *w, int a, int b)
{
    w->buf[w->used++] = '[';
    putint(w, a);
    PUTS(w, ", ");
    putint(w, b);
    w->buf[w->used++] = ']';
}

// "key": ["#rrggbb", flag]
static void putcolour(jwriter_t *w, const char *key, SDL_Color c)
{
    static const char hex[] = "0123456789abcdef";
    // Two digits a channel, high half first: 31 gives "1f". The array has no NUL, hence the fixed
    // length of 7 below.
    char b[7] = {'#', hex[c.r >> 4], hex[c.r & 15], hex[c.g >> 4], hex[c.g & 15], hex[c.b >> 4], hex[c.b & 15]};
    w->buf[w->used++] = '"';
    putn(w, key, strlen(key));
    PUTS(w, "\": [\"");
    putn(w, b, 7);
    PUTS(w, "\", ");
    putint(w, c.unused);
    w->buf[w->used++] = ']';
}

static void putstring(jwriter_t *w, const char *s, size_t max)
{
    // Kept between calls to reuse its memory; it must be emptied each time because putjsonstring
    // appends.
    static std::string quoted;
    quoted.clear();
    putjsonstring(&quoted, s, max);
    putn(w, quoted.data(), quoted.size());
}

// Brings a stored count into 0 to limit, so that a bad one cannot lead a loop past its array: -3
// gives 0, and 50 with a limit of 40 gives 40.
static int count(int n, int limit) { return n < 0 ? 0 : n > limit ? limit : n; }

static void putprops(jwriter_t *w, int mapnum, int kind, int index)
{
    int n = propcount(mapnum, kind, index);
    if (n == 0)
        return;
    // The comma is written here, not by the caller, because the whole member is left out when
    // there are no properties. A member must therefore already stand before it.
    PUTS(w, ", \"props\": {");
    for (int i = 0; i < n; i++) {
        const prop_t *p = propat(mapnum, kind, index, i);
        if (i)
            PUTS(w, ", ");
        putstring(w, p->name, PROPNAMELEN - 1);
        PUTS(w, ": ");
        putstring(w, p->value, PROPVALUELEN - 1);
    }
    w->buf[w->used++] = '}';
}

static void putobject(jwriter_t *w, int mapnum, int i, const mapobject_t *o)
{
    PUTS(w, "{\"type\": ");
    putint(w, o->type);
    putnext(w, "x", o->x);
    putnext(w, "y", o->y);
    putnext(w, "w", o->w);
    putnext(w, "h", o->h);
    putnext(w, "child", o->child);
    PUTS(w, ", ");
    putcolour(w, "fill", o->fillcol);
    putprops(w, mapnum, T_OBJECT, i);
    w->buf[w->used++] = '}';
}

static void putpoints(jwriter_t *w, const xy_t *p, int n)
{
    for (int k = 0; k < n; k++) {
        if (k)
            PUTS(w, ", ");
        putpair(w, p[k].x, p[k].y);
    }
}

static void putlink(jwriter_t *w, int mapnum, int i, const link_t *l)
{
    PUTS(w, "{\"src\": ");
    putint(w, l->srcobj);
    PUTS(w, ", \"srcoff\": ");
    putpair(w, l->srcxoff, l->srcyoff);
    putnext(w, "dst", l->dstobj);
    PUTS(w, ", \"dstoff\": ");
    putpair(w, l->dstxoff, l->dstyoff);
    PUTS(w, ", \"points\": [");
    // spare is an end index, not a number of slots. With 2 points used and only slot 3 of the rest
    // non-zero, it drops to 4 and slots 2 and 3 are written; the zero slot 2 stays because it
    // fixes the place of slot 3.
    int used = count(l->npoints, MAXLINKPOINTS), spare = MAXLINKPOINTS;
    putpoints(w, l->point, used);
    PUTS(w, "], ");
    // The unused slots keep what was in them; the map file holds them too.
    while (spare > used && l->point[spare - 1].x == 0 && l->point[spare - 1].y == 0)
        spare--;
    if (spare > used) {
        PUTS(w, "\"spare\": [");
        putpoints(w, l->point + used, spare - used);
        PUTS(w, "], ");
    }
    putcolour(w, "colour", l->col);
    // The style word by its bytes; the top byte, unused, only when set.
    unsigned style = (unsigned)l->style;
    // Style 0x00020103 gives width 3, dash 1 and arrows 2. The unsigned copy makes the shifts
    // bring in zeros when the top bit is set.
    putnext(w, "width", (int)(style & 255));
    putnext(w, "dash", (int)(style >> 8 & 255));
    putnext(w, "arrows", (int)(style >> 16 & 255));
    if (style >> 24)
        putnext(w, "extra", (int)(style >> 24));
    putprops(w, mapnum, T_LINK, i);
    w->buf[w->used++] = '}';
}

static void puttext(jwriter_t *w, const text_t *t)
{
    PUTS(w, "{\"text\": ");
    putstring(w, t->text, TEXTLEN - 1);
    putnext(w, "x", t->x);
    putnext(w, "y", t->y);
    putnext(w, "w", t->w);
    putnext(w, "h", t->h);
    PUTS(w, ", ");
    putcolour(w, "colour", t->c);
    putnext(w, "anchor", t->anchor);
    w->buf[w->used++] = '}';
}

// "object 3", "link 0", "text 12"; an entry of another type as [type, id].
static void putthing(jwriter_t *w, const thing_t *t)
{
    static const char *const names[] = {nullptr, "\"object ", "\"link ", "\"text "};
    // A negative id also takes the pair form. The names hold the opening quote, so only the
    // closing one is added after the number.
    if (t->type >= T_OBJECT && t->type <= T_TEXT && t->id >= 0) {
        putn(w, names[t->type], strlen(names[t->type]));
        putint(w, t->id);
        w->buf[w->used++] = '"';
    } else {
        putpair(w, t->type, t->id);
    }
}

// Opens the list "key" of n records; each record then goes on a line of its own.
static void openlist(jwriter_t *w, const char *key, int n)
{
    PUTS(w, "      \"");
    putn(w, key, strlen(key));
    // An empty list stays on one line as []; closelist must get the same n to match.
    if (n)
        PUTS(w, "\": [\n");
    else
        PUTS(w, "\": [");
}

static void startrecord(jwriter_t *w) { PUTS(w, "        "); }

static void endrecord(jwriter_t *w, int i, int n)
{
    if (i + 1 < n)
        PUTS(w, ",\n");
    else
        PUTS(w, "\n");
    // Flushing only between records keeps the check out of the small writers.
    if (w->used >= JSONBLOCK)
        flushjson(w);
}

static void closelist(jwriter_t *w, int n, int last)
{
    if (n)
        PUTS(w, "      ]");
    else
        PUTS(w, "]");
    if (last)
        PUTS(w, "\n");
    else
        PUTS(w, ",\n");
}

static void putmap(jwriter_t *w, int mapnum)
{
    const map_t *m = &map[mapnum];
    PUTS(w, "    {\n      \"name\": ");
    putstring(w, m->name, TEXTLEN - 1);
    PUTS(w, ",\n      ");
    putfield(w, "width", m->width);
    PUTS(w, ",\n      ");
    putfield(w, "height", m->height);
    PUTS(w, ",\n      ");
    putfield(w, "bpp", m->bpp);
    PUTS(w, ",\n      ");
    putcolour(w, "background", m->bgcol);
    PUTS(w, ",\n      ");
    putcolour(w, "box", m->boxcol);
    PUTS(w, ",\n");
    // Each limited count serves its openlist, loop, endrecord and closelist alike, so commas and
    // brackets agree with the records written.
    int no = count(m->numobjects, MAXOBJECTS), nl = count(m->numlinks, MAXLINKS);
    int nt = count(m->numtext, MAXTEXT), ns = count(m->numthings, MAXTHINGS);
    openlist(w, "objects", no);
    for (int i = 0; i < no; i++) {
        startrecord(w);
        putobject(w, mapnum, i, &m->obj[i]);
        endrecord(w, i, no);
    }
    closelist(w, no, FALSE);
    openlist(w, "links", nl);
    for (int i = 0; i < nl; i++) {
        startrecord(w);
        putlink(w, mapnum, i, &m->olink[i]);
        endrecord(w, i, nl);
    }
    closelist(w, nl, FALSE);
    openlist(w, "texts", nt);
    for (int i = 0; i < nt; i++) {
        startrecord(w);
        puttext(w, &m->textob[i]);
        endrecord(w, i, nt);
    }
    closelist(w, nt, FALSE);
    openlist(w, "stack", ns);
    for (int i = 0; i < ns; i++) {
        startrecord(w);
        putthing(w, &m->thing[i]);
        endrecord(w, i, ns);
    }
    closelist(w, ns, TRUE);
    PUTS(w, "    }");
}

int writemapjson(FILE *f)
{
    // All calls share this one buffer, so two must not run at once. Resetting the three fields is
    // enough, as only the first used bytes of buf are ever written out.
    jwriter_t *w = &writer;
    w->f = f;
    w->bad = 0;
    w->used = 0;
    PUTS(w, "{\n  ");
    putfield(w, "kelvane", JSONLAYOUT);
    PUTS(w, ",\n  \"maps\": [\n");
    for (int i = 0, n = count(nummaps, MAXMAPS); i < n; i++) {
        putmap(w, i);
        if (i + 1 < n)
            PUTS(w, ",\n");
        else
            PUTS(w, "\n");
    }
    PUTS(w, "  ]\n}\n");
    // Sends what is left below a full block, and must come before bad is read. The stream is left
    // open for the caller.
    flushjson(w);
    return w->bad ? -1 : 0;
}
