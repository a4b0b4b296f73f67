/*
 * Resolves where objects, links and texts of the current map are, and steps through the points of
 * a line. The lookups read map[curmap] on every call, and mapobj is the index check that the link
 * and text functions rely on. A linewalk_t must be filled by startwalk before stepwalk or skipwalk
 * may move it; those two can then be mixed.
 */
#include "view/items.h"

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

void startwalk(linewalk_t *w, long long x1, long long y1, long long x2, long long y2)
{
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy) {
        w->left = dx + 1;
        // From (0, 0) to (4, 1) d starts at -2, dinc1 is 2 and dinc2 is -6, so the walk visits (0,
        // 0), (1, 0), (2, 1), (3, 1) and (4, 1).
        w->d = 2 * dy - dx;
        w->dinc1 = 2 * dy;
        w->dinc2 = 2 * (dy - dx);
        w->xinc1 = 1, w->xinc2 = 1, w->yinc1 = 0, w->yinc2 = 1;
    } else {
        w->left = dy + 1;
        w->d = 2 * dx - dy;
        w->dinc1 = 2 * dx;
        w->dinc2 = 2 * (dx - dy);
        w->xinc1 = 0, w->xinc2 = 1, w->yinc1 = 1, w->yinc2 = 1;
    }
    if (x1 > x2) w->xinc1 = -w->xinc1, w->xinc2 = -w->xinc2;
    if (y1 > y2) w->yinc1 = -w->yinc1, w->yinc2 = -w->yinc2;
    w->x = w->x0 = x1;
    w->y = w->y0 = y1;
    w->major = dx >= dy ? dx : dy;
    w->minor = dx >= dy ? dy : dx;
    w->step = 0;
}

int skipwalk(linewalk_t *w, long long k)
{
    // k counts from the start of the line, not from the current point, and jumps backwards are
    // refused.
    if (k < w->step || k - w->step >= w->left)
        return FALSE;
    w->left -= k - w->step;
    w->step = k;
    long long mm;
    walkjump(w->major, w->minor, k, &mm, &w->d);
    int xdrives = w->xinc1 != 0;
    // The second increments carry the direction of both axes; the first ones are zero on the minor
    // axis.
    int sx = w->xinc2, sy = w->yinc2;
    w->x = w->x0 + (xdrives ? k : mm) * sx;
    w->y = w->y0 + (xdrives ? mm : k) * sy;
    return TRUE;
}

int stepwalk(linewalk_t *w)
{
    // left includes the current point, so at 1 there is no next one and the walk stays on its last
    // point.
    if (--w->left <= 0)
        return FALSE;
    w->step++;
    if (w->d < 0) {
        w->d += w->dinc1;
        w->x += w->xinc1;
        w->y += w->yinc1;
    } else {
        w->d += w->dinc2;
        w->x += w->xinc2;
        w->y += w->yinc2;
    }
    return TRUE;
}
