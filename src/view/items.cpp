#include "view/items.h"

#include "doc/document.h"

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

int linkends(const link_t *l, xy_t *s, xy_t *e)
{
    const mapobject_t *a = mapobj(l->srcobj), *b = mapobj(l->dstobj);
    if (!a || !b)
        return FALSE;
    s->x = a->x + l->srcxoff;
    s->y = a->y + l->srcyoff;
    e->x = b->x + l->dstxoff;
    e->y = b->y + l->dstyoff;
    return TRUE;
}

int textanchorobj(const text_t *t)
{
    return mapobj(t->anchor) ? t->anchor : -1;
}

void textcorner(const text_t *t, int *x, int *y)
{
    *x = t->x;
    *y = t->y;
    if (const mapobject_t *o = mapobj(t->anchor)) {
        *x += o->x;
        *y += o->y;
    }
}
