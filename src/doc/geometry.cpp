#include "doc/geometry.h"

#include <climits>

#include "doc/document.h"
#include "raster/walk.h"

const mapobject_t *mapobj(int id)
{
    const map_t *m = &map[curmap];
    if (id < 0 || id >= m->numobjects || id >= MAXOBJECTS)
        return nullptr;
    return &m->obj[id];
}

int linkpoints(const link_t *l)
{
    if (l->npoints < 0)
        return 0;
    return l->npoints > MAXLINKPOINTS ? MAXLINKPOINTS : l->npoints;
}

// A sum of a position and an offset from a file, held inside the int range.
static int offsetpos(int pos, int off)
{
    long long v = (long long)pos + off;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

int linkends(const link_t *l, xy_t *s, xy_t *e)
{
    const mapobject_t *a = mapobj(l->srcobj), *b = mapobj(l->dstobj);
    if (!a || !b)
        return FALSE;
    s->x = offsetpos(a->x, l->srcxoff);
    s->y = offsetpos(a->y, l->srcyoff);
    e->x = offsetpos(b->x, l->dstxoff);
    e->y = offsetpos(b->y, l->dstyoff);
    return TRUE;
}

int textanchorobj(const text_t *t)
{
    return mapobj(t->anchor) ? t->anchor : -1;
}

void textcorner(const text_t *t, long long *x, long long *y)
{
    *x = t->x;
    *y = t->y;
    if (const mapobject_t *o = mapobj(t->anchor)) {
        *x += o->x;
        *y += o->y;
    }
}

int isonline(int fx, int fy, int x1, int y1, int x2, int y2)
{
    linewalk_t w;
    startlinewalk(&w, x1, y1, x2, y2);
    // Both coordinates move monotonically: the points before the tolerance
    // along the driving axis are skipped, and once the walk has passed it
    // nothing later can hit.
    int xdrives = w.xinc1 != 0;
    long long first = xdrives ? (w.xinc1 > 0 ? fx - 4LL - x1 : x1 - (fx + 4LL))
                              : (w.yinc1 > 0 ? fy - 4LL - y1 : y1 - (fy + 4LL));
    if (first > 0 && !skiplinewalk(&w, first))
        return FALSE;
    do {
        if (w.x - 4 <= fx && fx <= w.x + 4 && w.y - 4 <= fy && fy <= w.y + 4)
            return TRUE;
        if (xdrives ? (w.xinc1 > 0 ? w.x > fx + 4LL : w.x < fx - 4LL)
                    : (w.yinc1 > 0 ? w.y > fy + 4LL : w.y < fy - 4LL))
            return FALSE;
    } while (steplinewalk(&w));
    return FALSE;
}

// A map coordinate at the level, held inside the int range.
static int atlevel(int v)
{
    long long z = zoomedextent(v);
    return z > 2147483647LL ? 2147483647 : z < -2147483648LL ? (-2147483647 - 1) : (int)z;
}

int isonsegment(int fx, int fy, xy_t a, xy_t b)
{
    return isonline(atlevel(fx), atlevel(fy), atlevel(a.x), atlevel(a.y), atlevel(b.x), atlevel(b.y));
}
