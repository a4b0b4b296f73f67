// Reading the text form: the library parses the text into a tree of values
// with their lines; the tree is checked and turned into records beside the
// document, with the map file's own rules, and only taken in once all of it
// holds, so a refused file changes nothing.
#include <cstdarg>
#include <cstring>
#include <string>

#include "doc/document.h"
#include "doc/props.h"
#include "io/jsonform.h"
#include "io/jsontree.h"
#include "io/mapcheck.h"
#include "io/mapfile.h"

#define KEYSHOWN 40  // bytes of an unknown key named in a message

// Large: never on the stack.
static map_t staged[MAXMAPS];
// The second index is 0 for objects and 1 for links. Property limits are only judged after the
// whole text is read, and checkprops needs these lines to say where the item stood.
static int itemline[MAXMAPS][2][MAXOBJECTS > MAXLINKS ? MAXOBJECTS : MAXLINKS];  // where each object and link stands
static int stagedcount = -1;  // maps checked, or -1 when nothing waits
static jtree_t tree;

struct ctx_t {
    const jtree_t *t;
    char *reason;
    int mapnum;       // map being read, for the shared rules
    int nummaps;      // maps in the file
};

// Declared apart from its definition to carry the format attribute, with which the compiler checks
// the arguments against `fmt` (parameter 3, values from 4).
static int failat(ctx_t *c, int line, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
static int failat(ctx_t *c, int line, const char *fmt, ...)
{
    // The prefix's length shifts the rest behind it; text that does not fit REASONLEN is cut. The
    // result is -1 so that callers can write `return failat(...)`.
    int n = snprintf(c->reason, REASONLEN, "line %d: ", line);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(c->reason + n, REASONLEN - (size_t)n, fmt, ap);
    va_end(ap);
    return -1;
}

// A shared rule refused the record at `line`: its reason gets the line.
static int failrule(ctx_t *c, int line)
{
    // A copy is needed: the rule's text sits in c->reason, the buffer that failat is about to
    // write.
    char why[REASONLEN];
    snprintf(why, sizeof why, "%s", c->reason);
    return failat(c, line, "%s", why);
}

static const jnode_t *node(const ctx_t *c, int n) { return &c->t->nodes[(size_t)n]; }

static int iskey(const char *name, const char *key, size_t keylen)
{
    // Comparing first bytes rules out many mismatches cheaply. strnlen then asks for the same
    // length, so the name "width" does not match a key "widthx": it gives 5, not 6.
    return name[0] == key[0] && strnlen(name, keylen + 1) == keylen && memcmp(name, key, keylen) == 0;
}

// The members of object node n, by the names of keys[0 .. nkeys-1]: found[k]
// is the member's node, or -1 for an optional key (bit k of `optional`) that
// is absent. Unknown, repeated and missing keys are refused.
static int members(ctx_t *c, int n, const char *what, const char *const *keys, int nkeys, int *found,
                   unsigned optional = 0)
{
    const jnode_t *o = node(c, n);
    if (o->kind != J_OBJECT)
        return failat(c, o->line, "%s is not an object", what);
    for (int k = 0; k < nkeys; k++)
        found[k] = -1;
    // Written files give the keys in the table's order: each search starts
    // after the key found last.
    int k = nkeys - 1;
    // k is carried from one member to the next and wraps to 0 after the last key. In table order a
    // key is found at the first try, and an optional key left out costs one more; an unknown key
    // fails all nkeys tries and leaves tries at nkeys + 1.
    for (int m = jchild(c->t, n); m >= 0; m = node(c, m)->next) {
        const jnode_t *e = node(c, m);
        const char *key = jkey(c->t, e);
        int tries = 0;
        do {
            k = k + 1 == nkeys ? 0 : k + 1;
        } while (++tries <= nkeys && !iskey(keys[k], key, e->keylen));
        if (tries > nkeys)
            return failat(c, e->line, "unknown key \"%.*s\" in %s", KEYSHOWN, key, what);
        if (found[k] >= 0)
            return failat(c, e->line, "key \"%s\" twice in %s", keys[k], what);
        found[k] = m;
    }
    // `optional` has one bit per key: for objects 1u << O_PROPS lets "props" stay -1, while a
    // missing "fill" is refused. Shift binds tighter than &, so the test reads optional & (1u <<
    // k).
    for (int k = 0; k < nkeys; k++)
        if (found[k] < 0 && !(optional & 1u << k))
            return failat(c, o->line, "%s has no key \"%s\"", what, keys[k]);
    return 0;
}

static int getint(ctx_t *c, int n, const char *key, long long lo, long long hi, int *out)
{
    const jnode_t *v = node(c, n);
    if (v->kind != J_INT && v->kind != J_BIG)
        return failat(c, v->line, "\"%s\" is not an integer", key);
    // J_BIG is refused before v->num is looked at, so such a value is reported as out of range,
    // not as no integer. The callers' bounds fit an int, which makes the cast below lossless.
    if (v->kind == J_BIG || v->num < lo || v->num > hi)
        return failat(c, v->line, "\"%s\" is out of range", key);
    *out = (int)v->num;
    return 0;
}

static int getint32(ctx_t *c, int n, const char *key, int *out) { return getint(c, n, key, INT32_MIN, INT32_MAX, out); }

// The n-th element of array node a (which has at least n + 1).
static int element(const ctx_t *c, int a, int k)
{
    int e = jchild(c->t, a);
    while (k-- > 0)
        e = node(c, e)->next;
    return e;
}

static int getarray(ctx_t *c, int n, const char *key)
{
    if (node(c, n)->kind != J_ARRAY)
        return failat(c, node(c, n)->line, "\"%s\" is not a list", key);
    return 0;
}

// [x, y]
static int getpair(ctx_t *c, int n, const char *key, int *x, int *y)
{
    const jnode_t *v = node(c, n);
    if (v->kind != J_ARRAY || v->count != 2)
        return failat(c, v->line, "\"%s\" is not a pair [x, y]", key);
    return getint32(c, element(c, n, 0), key, x) < 0 || getint32(c, element(c, n, 1), key, y) < 0 ? -1 : 0;
}

static int hexdigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// ["#rrggbb", flag]
static int getcolour(ctx_t *c, int n, const char *key, SDL_Color *out)
{
    const jnode_t *v = node(c, n);
    const jnode_t *s = v->kind == J_ARRAY && v->count == 2 ? node(c, jchild(c->t, n)) : nullptr;
    // Only digits[0] starts at -1, the others at 0. That is enough: when the value is no pair, or
    // its first element no 7-byte string starting with '#', the loop that fills digits is skipped
    // and digits[0] causes the refusal, so s is not null further down.
    int digits[6] = {-1};
    if (s && s->kind == J_STRING && s->len == 7 && jtext(c->t, s)[0] == '#')
        for (int i = 0; i < 6; i++)
            digits[i] = hexdigit(jtext(c->t, s)[i + 1]);
    for (int i = 0; i < 6; i++)
        if (digits[i] < 0)
            return failat(c, v->line, "\"%s\" is not a colour [\"#rrggbb\", flag]", key);
    // The flag fills the fourth byte of the colour: ["#1a2b3c", 255] becomes 26, 43, 60, 255.
    int flag;
    if (getint(c, s->next, key, 0, 255, &flag) < 0)
        return -1;
    *out = SDL_Color{(Uint8)(digits[0] << 4 | digits[1]), (Uint8)(digits[2] << 4 | digits[3]),
                     (Uint8)(digits[4] << 4 | digits[5]), (Uint8)flag};
    return 0;
}

// A string as Latin-1 into out (size bytes); its whole length in *len.
static int getstring(ctx_t *c, int n, const char *key, char *out, size_t size, int *len)
{
    const jnode_t *v = node(c, n);
    if (v->kind != J_STRING)
        return failat(c, v->line, "\"%s\" is not a string", key);
    *len = utf8tolatin1(jtext(c->t, v), v->len, out, size);
    if (*len < 0)
        return failat(c, v->line, "\"%s\" holds a character outside Latin-1 or a NUL", key);
    return 0;
}

static int gettext(ctx_t *c, int n, const char *key, char *out, size_t size)
{
    int len = 0;
    if (getstring(c, n, key, out, size, &len) < 0)
        return -1;
    // The length is that of the whole string, not of what fitted, so a value too long is refused
    // instead of being cut. One byte goes to the NUL: with size 64, 63 bytes pass and 64 do not.
    if ((size_t)len >= size)
        return failat(c, node(c, n)->line, "\"%s\" is longer than %d bytes", key, (int)size - 1);
    return 0;
}

// The properties of an item, staged with the map file's; their count and
// repeated names are checked once the whole text is read.
static int getprops(ctx_t *c, int n, int kind, int index)
{
    const jnode_t *o = node(c, n);
    if (o->kind != J_OBJECT)
        return failat(c, o->line, "\"props\" is not an object");
    for (int m = jchild(c->t, n); m >= 0; m = node(c, m)->next) {
        const jnode_t *e = node(c, m);
        char name[PROPNAMELEN], value[PROPVALUELEN];
        int len = utf8tolatin1(jkey(c->t, e), e->keylen, name, sizeof name);
        // The name must fit with its NUL, and ispropname then judges its form. It is checked
        // before the value because the messages about the value quote it.
        if (len < 0 || len >= PROPNAMELEN || !ispropname(name))
            return failat(c, e->line, "\"%.*s\" is not a property name", KEYSHOWN, jkey(c->t, e));
        if (gettext(c, m, name, value, sizeof value) < 0)
            return -1;
        if (!ispropvalue(value))
            return failat(c, e->line, "property \"%s\" holds a control character", name);
        stageprop(c->mapnum, kind, index, name, strlen(name), value, strlen(value));
    }
    return 0;
}

static const char *kindname(int kind) { return kind == T_OBJECT ? "object" : "link"; }

// The rules of the whole set: at most MAXPROPS per item, no name twice.
static int checkprops(ctx_t *c)
{
    int m, kind, index;
    char dup[PROPNAMELEN];
    if (checkstagedprops(&m, &kind, &index, dup) == 0)
        return 0;
    // checkstagedprops has named the offending item; a filled dup means a repeated name, an empty
    // one too many properties.
    int line = itemline[m][kind == T_LINK][index];
    if (dup[0])
        return failat(c, line, "%s %d of map %d has property '%s' twice", kindname(kind), index, m, dup);
    return failat(c, line, "%s %d of map %d has more than %d properties", kindname(kind), index, m, MAXPROPS);
}

// This enum numbers the entries of the name table after it, in the same order, as the other key
// enums below do. members fills f[] by that number, so a new key has to go to the same place in
// both.
enum { O_TYPE, O_X, O_Y, O_W, O_H, O_CHILD, O_FILL, O_PROPS, O_KEYS };
static const char *const objectkeys[O_KEYS] = {"type", "x", "y", "w", "h", "child", "fill", "props"};

static int getobject(ctx_t *c, int n, int i, mapobject_t *o)
{
    int f[O_KEYS];
    if (members(c, n, "an object", objectkeys, O_KEYS, f, 1u << O_PROPS) < 0)
        return -1;
    // `staged` keeps the records of the file read before, so the record is cleared before its
    // fields are read.
    memset(o, 0, sizeof *o);
    if (getint32(c, f[O_TYPE], "type", &o->type) < 0 || getint32(c, f[O_X], "x", &o->x) < 0 ||
        getint32(c, f[O_Y], "y", &o->y) < 0 || getint32(c, f[O_W], "w", &o->w) < 0 ||
        getint32(c, f[O_H], "h", &o->h) < 0 || getint32(c, f[O_CHILD], "child", &o->child) < 0 ||
        getcolour(c, f[O_FILL], "fill", &o->fillcol) < 0)
        return -1;
    if (checkobject(c->mapnum, i, o->child, c->nummaps, c->reason) < 0)
        return failrule(c, node(c, n)->line);
    itemline[c->mapnum][0][i] = node(c, n)->line;
    return f[O_PROPS] >= 0 ? getprops(c, f[O_PROPS], T_OBJECT, i) : 0;
}

// The pairs of array node a into at most `room` points.
static int getpoints(ctx_t *c, int a, const char *key, xy_t *out, int room)
{
    if (node(c, a)->count > room)
        return failat(c, node(c, a)->line, "\"%s\" has more than %d points", key, room);
    int k = 0;
    for (int p = jchild(c->t, a); p >= 0; p = node(c, p)->next, k++)
        if (getpair(c, p, key, &out[k].x, &out[k].y) < 0)
            return -1;
    return 0;
}

enum { L_SRC, L_SRCOFF, L_DST, L_DSTOFF, L_POINTS, L_SPARE, L_COLOUR, L_WIDTH, L_DASH, L_ARROWS, L_EXTRA,
       L_PROPS, L_KEYS };
static const char *const linkkeys[L_KEYS] = {"src",   "srcoff", "dst",  "dstoff", "points", "spare",
                                             "colour", "width", "dash", "arrows", "extra",  "props"};

// The style word from its bytes: width, dash pattern, arrowheads, and the unused top byte.
static int getstyle(ctx_t *c, const int *f, int *style)
{
    // `extra` may be absent and then counts as 0. Width 3, dash 1 and arrows 2 give 3 + 256 +
    // 131072 = 131331. The shifts are done unsigned because an extra of 128 or more reaches the
    // sign bit of an int.
    int width, dash, arrows, extra = 0;
    if (getint(c, f[L_WIDTH], "width", 0, 255, &width) < 0 || getint(c, f[L_DASH], "dash", 0, 255, &dash) < 0 ||
        getint(c, f[L_ARROWS], "arrows", 0, 255, &arrows) < 0 ||
        (f[L_EXTRA] >= 0 && getint(c, f[L_EXTRA], "extra", 0, 255, &extra) < 0))
        return -1;
    *style = (int)((unsigned)width | (unsigned)dash << 8 | (unsigned)arrows << 16 | (unsigned)extra << 24);
    return 0;
}

static int getlink(ctx_t *c, int n, int i, const counts_t *counts, link_t *l)
{
    int f[L_KEYS];
    if (members(c, n, "a link", linkkeys, L_KEYS, f, 1u << L_SPARE | 1u << L_EXTRA | 1u << L_PROPS) < 0)
        return -1;
    memset(l, 0, sizeof *l);
    if (getint32(c, f[L_SRC], "src", &l->srcobj) < 0 || getpair(c, f[L_SRCOFF], "srcoff", &l->srcxoff, &l->srcyoff) < 0 ||
        getint32(c, f[L_DST], "dst", &l->dstobj) < 0 || getpair(c, f[L_DSTOFF], "dstoff", &l->dstxoff, &l->dstyoff) < 0 ||
        getarray(c, f[L_POINTS], "points") < 0)
        return -1;
    // checklink sees the number of points before getpoints copies one, and gets the two object
    // numbers with the map's counts, as the objects themselves are not read yet.
    l->npoints = node(c, f[L_POINTS])->count;
    if (checklink(c->mapnum, i, l->npoints, l->srcobj, l->dstobj, counts, c->reason) < 0)
        return failrule(c, node(c, n)->line);
    itemline[c->mapnum][1][i] = node(c, n)->line;
    if (getpoints(c, f[L_POINTS], "points", l->point, MAXLINKPOINTS) < 0)
        return -1;
    // Spare points follow the used ones in the same array: with 2 points the spare ones start at
    // point[2] and may fill the remaining MAXLINKPOINTS - 2. They are kept but not counted in
    // npoints.
    if (f[L_SPARE] >= 0 && (getarray(c, f[L_SPARE], "spare") < 0 ||
                            getpoints(c, f[L_SPARE], "spare", l->point + l->npoints, MAXLINKPOINTS - l->npoints) < 0))
        return -1;
    if (getcolour(c, f[L_COLOUR], "colour", &l->col) < 0 || getstyle(c, f, &l->style) < 0)
        return -1;
    return f[L_PROPS] >= 0 ? getprops(c, f[L_PROPS], T_LINK, i) : 0;
}

enum { X_TEXT, X_X, X_Y, X_W, X_H, X_COLOUR, X_ANCHOR, X_KEYS };
static const char *const textkeys[X_KEYS] = {"text", "x", "y", "w", "h", "colour", "anchor"};

static int gettextitem(ctx_t *c, int n, int i, const counts_t *counts, text_t *t)
{
    int f[X_KEYS];
    // No key is optional here and "props" is not among them: text items carry no properties, so
    // itemline needs no row for them.
    if (members(c, n, "a text item", textkeys, X_KEYS, f) < 0)
        return -1;
    memset(t, 0, sizeof *t);
    if (gettext(c, f[X_TEXT], "text", t->text, sizeof t->text) < 0 || getint32(c, f[X_X], "x", &t->x) < 0 ||
        getint32(c, f[X_Y], "y", &t->y) < 0 || getint32(c, f[X_W], "w", &t->w) < 0 ||
        getint32(c, f[X_H], "h", &t->h) < 0 || getcolour(c, f[X_COLOUR], "colour", &t->c) < 0 ||
        getint32(c, f[X_ANCHOR], "anchor", &t->anchor) < 0)
        return -1;
    if (checktext(c->mapnum, i, t->anchor, counts, c->reason) < 0)
        return failrule(c, node(c, n)->line);
    return 0;
}

static const char *const thingnames[] = {"object ", "link ", "text "};

// The index after a kind's name: decimal digits without a sign or leading
// zeros, at most 2^31 - 1. 0, or -1.
static int getindex(const char *s, size_t len, int *out)
{
    // Ten digits are enough for 2147483647, and the largest ten-digit number still fits a long
    // long, so v cannot overflow before the test against INT32_MAX. "0" passes, "03" does not.
    if (len == 0 || len > 10 || (s[0] == '0' && len > 1))
        return -1;
    long long v = 0;
    for (size_t i = 0; i < len; i++) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    if (v > INT32_MAX)
        return -1;
    *out = (int)v;
    return 0;
}

// "object 3" | "link 0" | "text 12", or [type, id] for an entry of another type.
static int getthing(ctx_t *c, int n, int i, const counts_t *counts, thing_t *t)
{
    const jnode_t *v = node(c, n);
    if (v->kind == J_STRING) {
        const char *s = jtext(c->t, v);
        t->type = -1;
        // thingnames stands in the order of the types from T_OBJECT on. "text 12" matches at k = 2
        // and leaves "12" as the id; a name with nothing behind it fails v->len > len. A known
        // name with a bad index leaves type at -1, so it is refused as well.
        for (int k = 0; k < 3 && t->type < 0; k++) {
            size_t len = strlen(thingnames[k]);
            if (v->len > len && memcmp(s, thingnames[k], len) == 0 && getindex(s + len, v->len - len, &t->id) == 0)
                t->type = T_OBJECT + k;
        }
        if (t->type < 0)
            return failat(c, v->line, "\"%.*s\" is not a stacking entry", KEYSHOWN, s);
    } else if (getpair(c, n, "stack", &t->type, &t->id) < 0) {
        return -1;
    }
    if (checkthing(c->mapnum, i, t->id, t->type, counts, c->reason) < 0)
        return failrule(c, v->line);
    return 0;
}

enum { M_NAME, M_WIDTH, M_HEIGHT, M_BPP, M_BACKGROUND, M_BOX, M_OBJECTS, M_LINKS, M_TEXTS, M_STACK, M_KEYS };
static const char *const mapkeys[M_KEYS] = {"name",  "width", "height", "bpp",   "background",
                                            "box",   "objects", "links", "texts", "stack"};

static int getmap(ctx_t *c, int n, map_t *m)
{
    int f[M_KEYS];
    if (members(c, n, "a map", mapkeys, M_KEYS, f) < 0)
        return -1;
    counts_t counts;
    // The name is read with getstring, not gettext, so its length goes to checkcounts with the
    // other counts and the shared rule decides on it.
    if (getstring(c, f[M_NAME], "name", m->name, sizeof m->name, &counts.namelen) < 0 ||
        getint32(c, f[M_WIDTH], "width", &m->width) < 0 || getint32(c, f[M_HEIGHT], "height", &m->height) < 0 ||
        getint32(c, f[M_BPP], "bpp", &m->bpp) < 0 || getcolour(c, f[M_BACKGROUND], "background", &m->bgcol) < 0 ||
        getcolour(c, f[M_BOX], "box", &m->boxcol) < 0 || getarray(c, f[M_OBJECTS], "objects") < 0 ||
        getarray(c, f[M_LINKS], "links") < 0 || getarray(c, f[M_TEXTS], "texts") < 0 ||
        getarray(c, f[M_STACK], "stack") < 0)
        return -1;
    counts.things = node(c, f[M_STACK])->count;
    counts.objects = node(c, f[M_OBJECTS])->count;
    counts.links = node(c, f[M_LINKS])->count;
    counts.texts = node(c, f[M_TEXTS])->count;
    // This has to precede the loops below: they write into the arrays of the map by position and
    // test no bound themselves.
    if (checkcounts(c->mapnum, &counts, c->reason) < 0)
        return failrule(c, node(c, n)->line);
    m->numthings = counts.things;
    m->numobjects = counts.objects;
    m->numlinks = counts.links;
    m->numtext = counts.texts;
    // Stack entries and links are checked against the counts only, so they can be read ahead of
    // the objects they name.
    int i = 0;
    for (int e = jchild(c->t, f[M_STACK]); e >= 0; e = node(c, e)->next, i++)
        if (getthing(c, e, i, &counts, &m->thing[i]) < 0)
            return -1;
    i = 0;
    for (int e = jchild(c->t, f[M_LINKS]); e >= 0; e = node(c, e)->next, i++)
        if (getlink(c, e, i, &counts, &m->olink[i]) < 0)
            return -1;
    i = 0;
    for (int e = jchild(c->t, f[M_OBJECTS]); e >= 0; e = node(c, e)->next, i++)
        if (getobject(c, e, i, &m->obj[i]) < 0)
            return -1;
    i = 0;
    for (int e = jchild(c->t, f[M_TEXTS]); e >= 0; e = node(c, e)->next, i++)
        if (gettextitem(c, e, i, &counts, &m->textob[i]) < 0)
            return -1;
    return 0;
}

enum { R_KELVANE, R_MAPS, R_KEYS };
static const char *const rootkeys[R_KEYS] = {"kelvane", "maps"};

// The tree made into staged maps: 0, or -1 with the reason.
static int decode(ctx_t *c, int *layout)
{
    // readmapjson may decode the same text twice; without this the second run would stage the
    // properties on top of the first run's.
    clearstagedprops();
    int f[R_KEYS];
    // JSONLAYOUT as both bounds accepts that one number only.
    if (members(c, 0, "the document", rootkeys, R_KEYS, f) < 0 ||
        getint(c, f[R_KELVANE], "kelvane", JSONLAYOUT, JSONLAYOUT, layout) < 0 || getarray(c, f[R_MAPS], "maps") < 0)
        return -1;
    // Known before any map is read, because an object's child is checked against the number of
    // maps, later ones included.
    c->nummaps = node(c, f[R_MAPS])->count;
    if (checkmapcount(c->nummaps, c->reason) < 0)
        return failrule(c, node(c, f[R_MAPS])->line);
    c->mapnum = 0;
    for (int e = jchild(c->t, f[R_MAPS]); e >= 0; e = node(c, e)->next, c->mapnum++)
        if (getmap(c, e, &staged[c->mapnum]) < 0)
            return -1;
    return checkprops(c);
}

int readmapjson(const char *data, size_t len, int *count, char *version, char *reason)
{
    ctx_t c = {&tree, reason, -1, 0};
    reason[0] = '\0';
    // From here until success nothing can be taken, so a refused text leaves takemapjson without
    // effect.
    stagedcount = -1;
    int layout = 0;
    // Lines cost time and only a refusal names one: a text that fails is
    // read once more, counting them.
    if (parsejson(data, len, &tree, FALSE) < 0 || decode(&c, &layout) < 0) {
        if (parsejson(data, len, &tree, TRUE) < 0)
            return failat(&c, tree.errline, "%s", tree.error);
        if (decode(&c, &layout) < 0) {
            clearstagedprops();
            return -1;
        }
    }
    snprintf(version, VERSIONLEN, "JSON %d", layout);
    stagedcount = c.nummaps;
    *count = c.nummaps;
    return 0;
}

// Copies only the records in use and leaves the rest of the document's arrays as they are.
// resetselection and normalisemap come last, so that they run on the map already filled.
static void takestaged(map_t *m, const map_t *s)
{
    m->width = s->width;
    m->height = s->height;
    m->bpp = s->bpp;
    m->bgcol = s->bgcol;
    m->boxcol = s->boxcol;
    m->numthings = s->numthings;
    m->numobjects = s->numobjects;
    m->numlinks = s->numlinks;
    m->numtext = s->numtext;
    memcpy(m->name, s->name, sizeof m->name);
    memcpy(m->thing, s->thing, sizeof(thing_t) * (size_t)s->numthings);
    memcpy(m->olink, s->olink, sizeof(link_t) * (size_t)s->numlinks);
    memcpy(m->obj, s->obj, sizeof(mapobject_t) * (size_t)s->numobjects);
    memcpy(m->textob, s->textob, sizeof(text_t) * (size_t)s->numtext);
    resetselection(m);
    normalisemap(m);
}

void takemapjson(int count)
{
    // Goes on only after a successful check that gave the same count; otherwise the document is
    // left alone. Taking resets stagedcount, so one check is taken at most once.
    if (stagedcount < 0 || count != stagedcount)
        return;
    for (int i = 0; i < count; i++)
        takestaged(&map[i], &staged[i]);
    nummaps = count;
    takestagedprops(count);
    stagedcount = -1;
}

static std::string filetext;  // the last text form read, kept for its capacity
// The form of the file read last. takedocfile follows it, so the two calls belong together with no
// other readdocfile between them.
static int lastwasjson;

int readdocfile(FILE *f, int *count, char *version, char *reason)
{
    int first = getc(f);
    lastwasjson = first == '{';
    if (!lastwasjson) {
        // readmapfile must see the file from its first byte, so the byte looked at goes back; EOF
        // is nothing to push back.
        if (first != EOF)
            ungetc(first, f);
        return readmapfile(f, count, version, reason);
    }
    // The brace is already consumed from f and is put back by hand.
    filetext.assign(1, '{');
    char buf[65536];
    size_t got;
    // Stops once the text is past the limit, at most one buffer over, so a huge file is not read
    // to its end. The length test after the loop tells this from a normal end.
    while ((got = fread(buf, 1, sizeof buf, f)) > 0 && filetext.size() <= (size_t)MAXJSONFILE)
        filetext.append(buf, got);
    if (ferror(f)) {
        snprintf(reason, REASONLEN, "it cannot be read");
        return -1;
    }
    if (filetext.size() > (size_t)MAXJSONFILE) {
        snprintf(reason, REASONLEN, "it is longer than %ld bytes", MAXJSONFILE);
        return -1;
    }
    return readmapjson(filetext.data(), filetext.size(), count, version, reason);
}

void takedocfile(int count)
{
    if (lastwasjson)
        takemapjson(count);
    else
        takemapfile(count);
}
