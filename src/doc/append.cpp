/*
 * Adds objects, links, texts and maps at the end of their tables, leaving the selection and the
 * modified flag alone. Each item function finds its map, checks for room, fills the next free slot
 * and adds the matching stacking entry, so a refused call changes nothing. Objects must be
 * appended before the links that join them, since a link's ends are checked against the objects
 * already there.
 */
#include "doc/append.h"

#include <cstdio>
#include <cstring>

#include "doc/document.h"
#include "doc/start.h"

static map_t *mapat(int mapnum)
{
    return mapnum >= 0 && mapnum < nummaps && mapnum < MAXMAPS ? &map[mapnum] : nullptr;
}

// An item takes one slot in its own table and one in the stacking list, so both need a free one
// before either count is raised.
static int hasroomfor(const map_t *m, int count, int limit)
{
    return count >= 0 && count < limit && m->numthings >= 0 && m->numthings < MAXTHINGS;
}

int appendobject(int mapnum, int type, int x, int y, int w, int h)
{
    map_t *m = mapat(mapnum);
    if (!m || !hasroomfor(m, m->numobjects, MAXOBJECTS))
        return -1;
    int i = m->numobjects++;
    m->obj[i] = mapobject_t{type, x, y, w, h, -1, SDL_Color{0, 0, 0, 0}};
    m->thing[m->numthings++] = thing_t{i, T_OBJECT};
    return i;
}

// Stacking position of the lower of objects a and b.
static int lowerentry(const map_t *m, int a, int b)
{
    for (int k = 0; k < m->numthings; k++)
        if (m->thing[k].type == T_OBJECT && (m->thing[k].id == a || m->thing[k].id == b))
            return k;
    return 0;
}

int appendlink(int mapnum, int src, int dst, SDL_Color col, int style)
{
    map_t *m = mapat(mapnum);
    if (!m || !hasroomfor(m, m->numlinks, MAXLINKS))
        return -1;
    if (src < 0 || src >= m->numobjects || dst < 0 || dst >= m->numobjects)
        return -1;
    int i = m->numlinks++;
    link_t *l = &m->olink[i];
    memset(l, 0, sizeof *l);
    l->srcobj = src;
    l->srcxoff = m->obj[src].w / 2;
    l->srcyoff = m->obj[src].h / 2;
    l->dstobj = dst;
    l->dstxoff = m->obj[dst].w / 2;
    l->dstyoff = m->obj[dst].h / 2;
    l->col = col;
    l->style = style;
    // The lower object and everything above it move up one entry: with object 0 and object 1
    // stacked in that order, the list becomes link, object 0, object 1.
    int at = lowerentry(m, src, dst);
    memmove(&m->thing[at + 1], &m->thing[at], (size_t)(m->numthings - at) * sizeof(thing_t));
    m->thing[at] = thing_t{i, T_LINK};
    m->numthings++;
    return i;
}

int appendtext(int mapnum, const char *s, int x, int y, int size, int w, SDL_Color col, int anchor)
{
    map_t *m = mapat(mapnum);
    if (!m || !hasroomfor(m, m->numtext, MAXTEXT))
        return -1;
    int i = m->numtext++;
    text_t *t = &m->textob[i];
    memset(t, 0, sizeof *t);
    snprintf(t->text, sizeof t->text, "%s", s);
    t->x = x;
    t->y = y;
    t->h = size;
    t->c = col;
    t->anchor = anchor;
    t->w = w;
    m->thing[m->numthings++] = thing_t{i, T_TEXT};
    return i;
}

int appendmap(const char *name)
{
    if (nummaps < 0 || nummaps >= MAXMAPS)
        return -1;
    int n = nummaps;
    initmap(n);
    nummaps = n + 1;
    // Written after initmap, so that the given name is the one that stays.
    snprintf(map[n].name, sizeof map[n].name, "%s", name);
    return n;
}
