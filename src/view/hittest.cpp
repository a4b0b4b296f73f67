/*
 * Finds the item of the current map under a point given in map coordinates. Objects and texts are
 * tested as boxes, links segment by segment from end to end through their bends. thingat and objat
 * go down the stacking list from the top, while textat and getlinkat take the first match in table
 * order, so the two kinds can disagree where items overlap.
 */
#include "view/hittest.h"

#include "doc/document.h"
#include "doc/geometry.h"
#include "view/zoom.h"

// Boxes include both edges; wide sums so that sizes from a file cannot wrap.
static int inbox(long long left, long long top, long long w, long long h, int x, int y)
{
    return x >= left && x <= left + w && y >= top && y <= top + h;
}

// A flow item is there only while flows are shown.
static int hidden(int id, int type)
{
    return !showflows && isflow(id, type);
}

static int hitobj(int id, int x, int y)
{
    const mapobject_t *o = mapobj(id);
    return o && !hidden(id, T_OBJECT) && inbox(o->x, o->y, o->w, o->h, x, y);
}

static int hittext(int id, int x, int y)
{
    const map_t *m = &map[curmap];
    if (id < 0 || id >= m->numtext || id >= MAXTEXT || hidden(id, T_TEXT))
        return FALSE;
    const text_t *t = &m->textob[id];
    long long left, top;
    textcorner(t, &left, &top);
    return inbox(left, top, t->w, t->h, x, y);
}

// Gives nullptr for an index outside the current map's links, so callers can pass an unchecked id.
static const link_t *maplink(int id)
{
    const map_t *m = &map[curmap];
    return id >= 0 && id < m->numlinks && id < MAXLINKS ? &m->olink[id] : nullptr;
}

int thingat(int x, int y)
{
    const map_t *m = &map[curmap];
    // The count is held to the table size, so an oversized numthings cannot lead past the end of
    // thing.
    int n = m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    for (int i = n - 1; i >= 0; i--) {
        int id = m->thing[i].id;
        switch (m->thing[i].type) {
        case T_OBJECT:
            if (hitobj(id, x, y)) return i;
            break;
        case T_LINK:
            if (maplink(id) && !hidden(id, T_LINK) && isonlink(id, x, y)) return i;
            break;
        case T_TEXT:
            if (hittext(id, x, y)) return i;
            break;
        }
    }
    return -1;
}

int objat(int x, int y)
{
    const map_t *m = &map[curmap];
    int n = m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    for (int i = n - 1; i >= 0; i--)
        if (m->thing[i].type == T_OBJECT && hitobj(m->thing[i].id, x, y))
            return m->thing[i].id;
    return -1;
}

int textat(int x, int y)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numtext && i < MAXTEXT; i++)
        if (hittext(i, x, y))
            return i;
    return -1;
}

int getlinkat(int x, int y)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numlinks && i < MAXLINKS; i++)
        if (!hidden(i, T_LINK) && isonlink(i, x, y))
            return i;
    return -1;
}

// Does not look at hidden flows; thingat and getlinkat test for those before they call it.
int isonlink(int linkid, int mx, int my)
{
    const link_t *l = maplink(linkid);
    xy_t s, e;
    if (!l || !linkends(l, &s, &e))
        return FALSE;
    // Near what is drawn: the tolerance counts pixels at the level.
    int n = linkpoints(l);
    xy_t from = s;
    // n bends make n + 1 segments, the last one running to e; without bends the only segment is s
    // to e.
    for (int i = 0; i <= n; i++) {
        xy_t to = i < n ? l->point[i] : e;
        if (isonsegment(mx, my, from, to))
            return TRUE;
        from = to;
    }
    return FALSE;
}

// The 6 by 6 handle of an end point, in pixels at the level.
static int onhandle(xy_t p, int x, int y)
{
    // Comparing zoomed values keeps the handle the same size on screen at each level. A px of 10
    // covers 8 to 13.
    long long px = zoomed(p.x), py = zoomed(p.y), zx = zoomed(x), zy = zoomed(y);
    return zx >= px - 2 && zx <= px + 3 && zy >= py - 2 && zy <= py + 3;
}

int isonlinksrc(int lineid, int x, int y)
{
    const link_t *l = maplink(lineid);
    xy_t s, e;
    return l && linkends(l, &s, &e) && onhandle(s, x, y) ? TRUE : FALSE;
}

int isonlinkdst(int lineid, int x, int y)
{
    const link_t *l = maplink(lineid);
    xy_t s, e;
    return l && linkends(l, &s, &e) && onhandle(e, x, y) ? TRUE : FALSE;
}

int isonlinkpoint(int lineid, int mx, int my)
{
    const link_t *l = maplink(lineid);
    if (!l)
        return -1;
    int n = linkpoints(l);
    long long zx = zoomed(mx), zy = zoomed(my);
    for (int i = 0; i < n; i++) {
        long long px = zoomed(l->point[i].x), py = zoomed(l->point[i].y);
        // The handle of a bend is 9 by 9 pixels and centred, larger than that of an end point.
        if (zx >= px - 4 && zx <= px + 4 && zy >= py - 4 && zy <= py + 4)
            return i;
    }
    return -1;
}
