// Small documents for the map view tests, built in map[curmap] after
// freshdocument(), with a little object library of their own.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "doc/document.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace viewdoc {

enum { FILLED, HOLLOW, EMPTY, BLUEFILL, NUMTESTTYPES };

inline void settype(int i, const char *name, int vnum, SDL_Color fc)
{
    object_t *t = &objtype[i];
    memset(t, 0, sizeof *t);
    snprintf(t->name, sizeof t->name, "%s", name);
    t->canscale = TRUE;
    t->defw = t->defh = 20;
    t->vimg.w = t->vimg.h = 100;
    t->vimg.vnum = vnum;
    // One box over the whole picture space: outline black, fill as given.
    t->vimg.vector[0] = {V_BOX, 0, 0, 99, 99, {0, 0, 0, 0}, fc};
}

// Four types: a red-filled square, a hollow square, an empty picture and a
// blue-filled square, each in a 100 x 100 space. An object 41 wide shows
// its square from column 0 to 40 (99 * 0.41 truncated).
inline void library()
{
    settype(FILLED, "filled", 1, {255, 0, 0, COL_SET});
    settype(HOLLOW, "hollow", 1, {0, 0, 0, 0});
    settype(EMPTY, "empty", 0, {0, 0, 0, 0});
    settype(BLUEFILL, "bluefill", 1, {0, 0, 255, COL_SET});
    numobjtypes = NUMTESTTYPES;
}

inline map_t *m() { return &map[curmap]; }

inline int addobj(int type, int x, int y, int w, int h)
{
    int i = m()->numobjects++;
    m()->obj[i] = {type, x, y, w, h, -1, {0, 0, 0, 0}};
    m()->thing[m()->numthings++] = {i, T_OBJECT};
    return i;
}

inline int addtext(const char *s, int x, int y, int size, int anchor = -1, SDL_Color c = black)
{
    return buildtext(m(), s, x, y, size, c, anchor);
}

inline int addlink(int src, int sx, int sy, int dst, int dx, int dy, int style, SDL_Color c,
                   std::initializer_list<xy_t> pts = {})
{
    int i = m()->numlinks++;
    link_t *l = &m()->olink[i];
    memset(l, 0, sizeof *l);
    l->srcobj = src, l->srcxoff = sx, l->srcyoff = sy;
    l->dstobj = dst, l->dstxoff = dx, l->dstyoff = dy;
    for (xy_t p : pts) l->point[l->npoints++] = p;
    l->col = c;
    l->style = style;
    m()->thing[m()->numthings++] = {i, T_LINK};
    return i;
}

inline bool is(SDL_Surface *s, int x, int y, SDL_Color c) { return pixelis(s, x, y, c.r, c.g, c.b); }

// Pixels of colour c inside the rectangle (inclusive corners).
inline int count(SDL_Surface *s, int x1, int y1, int x2, int y2, SDL_Color c)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (is(s, x, y, c)) n++;
    return n;
}

}  // namespace viewdoc
