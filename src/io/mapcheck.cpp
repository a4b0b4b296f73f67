/*
 * Tests the numbers a reader took from a document file before they serve as indexes, and evens out
 * a map once it is in memory. The record checks take their limits from a counts_t as they find it,
 * so checkcounts has to accept that struct first. A check stops at its first fault and writes the
 * caller's buffer only then.
 */
#include "io/mapcheck.h"

#include <cstdio>

#include "io/mapfile.h"

static int inrange(int v, int n) { return v >= 0 && v < n; }

// Hands back -1 so that a check can return the call itself; snprintf ignores arguments the format
// does not use.
static int refuse(char *reason, const char *fmt, int a = 0, int b = 0, int c = 0)
{
    snprintf(reason, REASONLEN, fmt, a, b, c);
    return -1;
}

int checkmapcount(int n, char *reason)
{
    return n < 1 || n > MAXMAPS ? refuse(reason, "it holds %d maps", n) : 0;
}

static int checkcount(int mapnum, const char *what, int n, int limit, char *reason)
{
    if (n < 0 || n > limit) {
        snprintf(reason, REASONLEN, "map %d has %d %s", mapnum, n, what);
        return -1;
    }
    return 0;
}

int checkcounts(int mapnum, const counts_t *c, char *reason)
{
    if (checkcount(mapnum, "stacking entries", c->things, MAXTHINGS, reason) < 0 ||
        checkcount(mapnum, "objects", c->objects, MAXOBJECTS, reason) < 0 ||
        checkcount(mapnum, "links", c->links, MAXLINKS, reason) < 0 ||
        checkcount(mapnum, "text items", c->texts, MAXTEXT, reason) < 0)
        return -1;
    // The length leaves out the NUL, so TEXTLEN - 1 is the longest that fits.
    if (!inrange(c->namelen, TEXTLEN))
        return refuse(reason, "map %d has a name of %d bytes", mapnum, c->namelen);
    return 0;
}

int checkthing(int mapnum, int i, int id, int type, const counts_t *c, char *reason)
{
    // An item named twice or not at all is loaded as it is: files written
    // that way exist, and deleting removes every entry of an item.
    if (type < T_OBJECT || type > T_TEXT)
        return 0;
    // The order must follow the type numbers from T_OBJECT on, as type - 1 picks the limit. With 5
    // objects, ids 0 to 4 pass and 5 is refused.
    const int counts[3] = {c->objects, c->links, c->texts};
    if (!inrange(id, counts[type - 1]))
        return refuse(reason, "map %d: stacking entry %d names missing item %d", mapnum, i, id);
    return 0;
}

int checklink(int mapnum, int i, int npoints, int srcobj, int dstobj, const counts_t *c, char *reason)
{
    // The count may equal MAXLINKPOINTS, hence the + 1.
    if (!inrange(npoints, MAXLINKPOINTS + 1))
        return refuse(reason, "map %d: link %d has %d points", mapnum, i, npoints);
    if (!inrange(srcobj, c->objects) || !inrange(dstobj, c->objects))
        return refuse(reason, "map %d: link %d joins a missing object", mapnum, i);
    return 0;
}

int checkobject(int mapnum, int i, int child, int nummapsinfile, char *reason)
{
    if (child != -1 && !inrange(child, nummapsinfile))
        return refuse(reason, "map %d: object %d leads to missing map %d", mapnum, i, child);
    return 0;
}

int checktext(int mapnum, int i, int anchor, const counts_t *c, char *reason)
{
    if (anchor != -1 && !inrange(anchor, c->objects))
        return refuse(reason, "map %d: text %d is anchored to missing object %d", mapnum, i, anchor);
    return 0;
}

static void normaliseflag(SDL_Color *c)
{
    if (c->unused == 99)
        c->unused = 0;
    else if (c->unused == 100)
        c->unused = 1;
}

void normalisemap(map_t *m)
{
    for (int i = 0; i < m->numlinks; i++) {
        if (m->olink[i].style == 0)
            m->olink[i].style = 1;
        normaliseflag(&m->olink[i].col);
    }
    for (int i = 0; i < m->numobjects; i++)
        normaliseflag(&m->obj[i].fillcol);
    for (int i = 0; i < m->numtext; i++) {
        // A text copied raw from a file may fill its buffer without a NUL, and string calls would
        // then run past it.
        m->textob[i].text[TEXTLEN - 1] = '\0';
        normaliseflag(&m->textob[i].c);
    }
}
