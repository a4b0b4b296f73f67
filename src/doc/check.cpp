/*
 * Validates a whole document and compares two sets of maps, stopping at the first fault and
 * describing it in the caller's buffer. Checks run from the outside in: counts are proved to fit
 * their tables before a loop or an index relies on them, and the helpers pass -1 straight up.
 * Nothing in the document is changed. The comparison is separate and does not validate its input,
 * so it bounds its own loops.
 */
#include "doc/check.h"

#include <cstdio>
#include <cstring>

#include "doc/document.h"
#include "doc/props.h"

// Returns -1 so that a check can report and fail in one statement. The arguments are all ints, so
// a format passed here may use %d but not %s; arguments the format does not use are ignored.
static int bad(char *why, size_t n, const char *fmt, int a = 0, int b = 0, int c = 0, int d = 0)
{
    snprintf(why, n, fmt, a, b, c, d);
    return -1;
}

// The upper bound is exclusive. An index is tested against the count itself, while a count, which
// may equal its table's size, is tested against the size plus one.
static int inrange(int v, int n) { return v >= 0 && v < n; }

// Looks at no more than TEXTLEN bytes, so a buffer without a NUL is not read past its end.
static int ended(const char *s) { return memchr(s, '\0', TEXTLEN) != nullptr; }

// Every stacking entry names an item that exists. An item named twice or
// not at all is allowed: map files written that way are loaded as they are.
static int checkstacking(const map_t *m, int mi, char *why, size_t n)
{
    // Indexed by type - 1, so the order must follow the values of T_OBJECT, T_LINK and T_TEXT.
    const int counts[3] = {m->numobjects, m->numlinks, m->numtext};
    for (int i = 0; i < m->numthings; i++) {
        const thing_t &t = m->thing[i];
        if (t.type < T_OBJECT || t.type > T_TEXT)
            continue;  // unknown types name nothing: drawing warns and skips them
        if (!inrange(t.id, counts[t.type - 1]))
            return bad(why, n, "map %d: stacking entry %d names missing item %d", mi, i, t.id);
    }
    return 0;
}

static int checkitems(const map_t *m, int mi, char *why, size_t n)
{
    for (int i = 0; i < m->numlinks; i++) {
        const link_t &l = m->olink[i];
        // Zero points is a straight link and MAXLINKPOINTS a full one; both pass.
        if (!inrange(l.npoints, MAXLINKPOINTS + 1))
            return bad(why, n, "map %d: link %d has %d points", mi, i, l.npoints);
        // The message names the source end if that one is missing, otherwise the destination.
        if (!inrange(l.srcobj, m->numobjects) || !inrange(l.dstobj, m->numobjects))
            return bad(why, n, "map %d: link %d joins missing object %d", mi, i,
                       inrange(l.srcobj, m->numobjects) ? l.dstobj : l.srcobj);
    }
    // A child of -1 means the object leads to no map. Other values are checked against nummaps,
    // which checkdocument has already tested.
    for (int i = 0; i < m->numobjects; i++)
        if (m->obj[i].child != -1 && !inrange(m->obj[i].child, nummaps))
            return bad(why, n, "map %d: object %d leads to missing map %d", mi, i, m->obj[i].child);
    for (int i = 0; i < m->numtext; i++) {
        if (!ended(m->textob[i].text))
            return bad(why, n, "map %d: text %d has no end", mi, i);
        if (m->textob[i].anchor != -1 && !inrange(m->textob[i].anchor, m->numobjects))
            return bad(why, n, "map %d: text %d is anchored to missing object %d", mi, i, m->textob[i].anchor);
    }
    return 0;
}

// Every property belongs to an existing object or link, with a good name
// and value, at most MAXPROPS to an item.
static int checkprops(const map_t *m, int mi, char *why, size_t n)
{
    int kind, index;
    for (int k = 0, total = mappropcount(mi); k < total; k++) {
        const prop_t *p = mappropat(mi, k, &kind, &index);
        // A kind other than object or link gets a count of 0, so every index fails and the
        // property is reported as belonging to a missing item.
        int count = kind == T_OBJECT ? m->numobjects : kind == T_LINK ? m->numlinks : 0;
        if (!inrange(index, count))
            return bad(why, n, "map %d: property %d belongs to missing item %d of kind %d", mi, k, index, kind);
        if (!ispropname(p->name) || !ispropvalue(p->value))
            return bad(why, n, "map %d: property %d has a bad name or value", mi, k);
        if (propcount(mi, kind, index) > MAXPROPS)
            return bad(why, n, "map %d: item %d of kind %d has too many properties", mi, index, kind);
    }
    return 0;
}

// The meaning of selecteditem depends on selecteditemtype. For a link point it holds the link, and
// selectedlinkpoint holds the point within that link.
static int checkselection(const map_t *m, int mi, char *why, size_t n)
{
    int item = m->selecteditem;
    // No item is no selection, whatever type a deselection left behind.
    if (item == -1)
        return 0;
    switch (m->selecteditemtype) {
    case T_OBJECT:
        return inrange(item, m->numobjects) ? 0 : bad(why, n, "map %d: selected object %d is missing", mi, item);
    case T_TEXT:
        return inrange(item, m->numtext) ? 0 : bad(why, n, "map %d: selected text %d is missing", mi, item);
    case T_LINK:
        return inrange(item, m->numlinks) ? 0 : bad(why, n, "map %d: selected link %d is missing", mi, item);
    case T_LINKPOINT:
        // The link must be known to exist before its npoints is read for the next test.
        if (!inrange(item, m->numlinks))
            return bad(why, n, "map %d: the link %d of the selected point is missing", mi, item);
        if (!inrange(m->selectedlinkpoint, m->olink[item].npoints))
            return bad(why, n, "map %d: selected point %d of link %d is missing", mi, m->selectedlinkpoint, item);
        return 0;
    default: return bad(why, n, "map %d: item %d selected with type %d", mi, item, m->selecteditemtype);
    }
}

static int checkmap(const map_t *m, int mi, char *why, size_t n)
{
    // Comes first because the checks below loop up to these counts and would otherwise run off the
    // tables.
    if (!inrange(m->numthings, MAXTHINGS + 1) || !inrange(m->numobjects, MAXOBJECTS + 1) ||
        !inrange(m->numlinks, MAXLINKS + 1) || !inrange(m->numtext, MAXTEXT + 1))
        return bad(why, n, "map %d: a count outside its table", mi);
    if (!ended(m->name))
        return bad(why, n, "map %d: the name has no end", mi);
    // Items are checked before the selection, so a selected point is compared with an npoints
    // already known to be in range.
    if (checkstacking(m, mi, why, n) < 0 || checkitems(m, mi, why, n) < 0 || checkselection(m, mi, why, n) < 0 ||
        checkprops(m, mi, why, n) < 0)
        return -1;
    if (!inrange(m->selectedtype, MAXOBJTYPES))
        return bad(why, n, "map %d: palette choice %d", mi, m->selectedtype);
    return 0;
}

// A copy source is a reference by number, so it has to keep pointing at something that exists.
// With copytype -1 there is none and the other two values are not looked at; T_MAP with copymap -1
// is the state the program starts in and also passes.
static int checkcopysource(char *why, size_t n)
{
    switch (copytype) {
    case -1: return 0;
    case T_MAP:
        return copymap == -1 || inrange(copymap, nummaps) ? 0 : bad(why, n, "copy source: missing map %d", copymap);
    case T_OBJECT:
    case T_TEXT: {
        if (!inrange(copymap, nummaps))
            return bad(why, n, "copy source: missing map %d", copymap);
        // The map number has been checked just above, so indexing map[] is in bounds here.
        int count = copytype == T_OBJECT ? map[copymap].numobjects : map[copymap].numtext;
        if (!inrange(copyfrom, count))
            return bad(why, n, "copy source: missing item %d of type %d in map %d", copyfrom, copytype, copymap);
        return 0;
    }
    default: return bad(why, n, "copy source of type %d", copytype);
    }
}

int checkdocument(char *why, size_t n)
{
    // Leaves an empty string when the document passes; n must therefore be at least 1.
    why[0] = '\0';
    // A document holds at least one map, so 0 is refused as well as MAXMAPS + 1.
    if (!inrange(nummaps, MAXMAPS + 1) || nummaps < 1)
        return bad(why, n, "%d maps", nummaps);
    if (!inrange(curmap, nummaps))
        return bad(why, n, "current map %d of %d", curmap, nummaps);
    for (int i = 0; i < nummaps; i++)
        if (checkmap(&map[i], i, why, n) < 0)
            return -1;
    if (!inrange(numhistory, MAXHISTORY + 1))
        return bad(why, n, "%d history entries", numhistory);
    for (int i = 0; i < numhistory; i++)
        if (!inrange(history[i], nummaps))
            return bad(why, n, "history entry %d names missing map %d", i, history[i]);
    return checkcopysource(why, n);
}

// The unused byte counts too, because it carries the COL_FLOW mark: two items of the same colour
// differ when only one is marked as flow.
static int samecolour(SDL_Color a, SDL_Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.unused == b.unused;
}

static int samelink(const link_t &a, const link_t &b)
{
    if (a.srcobj != b.srcobj || a.srcxoff != b.srcxoff || a.srcyoff != b.srcyoff || a.dstobj != b.dstobj ||
        a.dstxoff != b.dstxoff || a.dstyoff != b.dstyoff || a.npoints != b.npoints || !samecolour(a.col, b.col) ||
        a.style != b.style)
        return FALSE;
    // All MAXLINKPOINTS slots are compared, including those past npoints, so leftover coordinates
    // in unused slots make two links differ.
    for (int p = 0; p < MAXLINKPOINTS; p++)
        if (a.point[p].x != b.point[p].x || a.point[p].y != b.point[p].y)
            return FALSE;
    return TRUE;
}

static int sameobject(const mapobject_t &a, const mapobject_t &b)
{
    return a.type == b.type && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.child == b.child &&
           samecolour(a.fillcol, b.fillcol);
}

static int sametext(const text_t &a, const text_t &b)
{
    // Compares up to the NUL or TEXTLEN - 1 bytes, so bytes after the end of the string do not
    // matter.
    return strncmp(a.text, b.text, TEXTLEN - 1) == 0 && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           samecolour(a.c, b.c) && a.anchor == b.anchor;
}

static int comparemap(const map_t *a, const map_t *b, int mi, char *why, size_t n)
{
    if (a->width != b->width || a->height != b->height || a->bpp != b->bpp || !samecolour(a->bgcol, b->bgcol) ||
        !samecolour(a->boxcol, b->boxcol))
        return bad(why, n, "map %d: extent, depth or colours differ", mi);
    // Once the counts agree, the loops below can use those of map a for both maps. Stacking
    // entries and items are compared position by position, so the same items in another order
    // count as different.
    if (a->numthings != b->numthings || a->numobjects != b->numobjects || a->numlinks != b->numlinks ||
        a->numtext != b->numtext)
        return bad(why, n, "map %d: counts differ", mi);
    if (strncmp(a->name, b->name, TEXTLEN - 1) != 0)
        return bad(why, n, "map %d: names differ", mi);
    // The second bound keeps the loop inside the table even when the count was never validated.
    for (int i = 0; i < a->numthings && i < MAXTHINGS; i++)
        if (a->thing[i].id != b->thing[i].id || a->thing[i].type != b->thing[i].type)
            return bad(why, n, "map %d: stacking entry %d differs", mi, i);
    for (int i = 0; i < a->numlinks && i < MAXLINKS; i++)
        if (!samelink(a->olink[i], b->olink[i]))
            return bad(why, n, "map %d: link %d differs", mi, i);
    for (int i = 0; i < a->numobjects && i < MAXOBJECTS; i++)
        if (!sameobject(a->obj[i], b->obj[i]))
            return bad(why, n, "map %d: object %d differs", mi, i);
    for (int i = 0; i < a->numtext && i < MAXTEXT; i++)
        if (!sametext(a->textob[i], b->textob[i]))
            return bad(why, n, "map %d: text %d differs", mi, i);
    return 0;
}

int comparemaps(const map_t *a, const map_t *b, int count, char *why, size_t n)
{
    why[0] = '\0';
    for (int i = 0; i < count && i < MAXMAPS; i++)
        if (comparemap(&a[i], &b[i], i, why, n) < 0)
            return -1;
    return 0;
}
