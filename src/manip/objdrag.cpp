#include "manip/objdrag.h"

#include <climits>

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "library/vector.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "raster/raster.h"
#include "view/map.h"
#include "view/viewport.h"
#include "view/zoom.h"

// Largest side of a shadow picture; a larger object moves with its outline only.
#define MAXSHADOWSIDE 4096
// What the icon may draw past its box on the right and at the bottom.
#define ICONMARGIN 3

static mapobject_t *dragged()
{
    map_t *m = &map[curmap];
    int id = m->curobj;
    if (id < 0 || id >= m->numobjects || id >= MAXOBJECTS)
        return nullptr;
    return &m->obj[id];
}

// The object drawn keyed on the map background, half transparent; null when
// it cannot be made.
static SDL_Surface *makeshadow(const mapobject_t *o)
{
    mapobject_t z = *o;
    z.w = zoomedside(o->w);
    z.h = zoomedside(o->h);
    if (!screen || z.w <= 0 || z.h <= 0 || z.w > MAXSHADOWSIDE || z.h > MAXSHADOWSIDE)
        return nullptr;
    const SDL_PixelFormat *f = screen->format;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, z.w + ICONMARGIN, z.h + ICONMARGIN, f->BitsPerPixel,
                                          f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!s)
        return nullptr;
    drawobject(s, &z, FALSE, FALSE);
    SDL_SetAlpha(s, SDL_SRCALPHA, 128);
    return s;
}

void startobjmove(int x, int y)
{
    mapobject_t *o = dragged();
    if (!o)
        return;
    startx = x;
    starty = y;
    // The shadow follows the pointer on the window: the offset counts
    // window pixels (map pixels at 100 %).
    xoff = clampint((long long)viewx(o->x) - viewx(x));
    yoff = clampint((long long)viewy(o->y) - viewy(y));
    changestate(S_MOVEOBJ);
    freeshadow();
    // The icon may reach ICONMARGIN pixels past its box: keep those too.
    takebg(viewx(o->x), viewy(o->y), (long long)zoomedside(o->w) + ICONMARGIN,
           (long long)zoomedside(o->h) + ICONMARGIN);
    shadow = makeshadow(o);
    setstatus("Moving object #%d... (%d,%d)\n", map[curmap].curobj, x, y);
    drawstatusbar();
}

void updatemoveshadow(int x, int y)
{
    const mapobject_t *o = dragged();
    if (!o || !screen)
        return;
    if ((long long)x + xoff < 0)
        xoff = -x;
    if ((long long)y + yoff < 0)
        yoff = -y;
    int x1 = snapview(clampint((long long)x + xoff)), y1 = snapview(clampint((long long)y + yoff));
    putbackbg();
    long long w = zoomedside(o->w), h = zoomedside(o->h);
    takebg(x1, y1, w + ICONMARGIN, h + ICONMARGIN);
    if (x1 > 0 && y1 > 0 && x1 + w - 1 < screen->w && y1 + h - 1 < screen->h) {
        drawbox(screen, x1, y1, (int)(x1 + w - 1), (int)(y1 + h - 1), map[curmap].boxcol, nullptr);
        if (shadow) {
            SDL_Rect d = {(Sint16)x1, (Sint16)y1, 0, 0};
            SDL_BlitSurface(shadow, nullptr, screen, &d);
        }
    }
    updatewindowrect(x1, y1, (int)(w + ICONMARGIN), (int)(h + ICONMARGIN));
    setstatus("Moving object #%d... (%d,%d)\n", map[curmap].curobj, x1, y1);
    drawstatusbar();
}

int endobjmove(int x, int y)
{
    freebg();
    freeshadow();
    mapobject_t *o = dragged();
    if (!o)
        return -1;
    long long nx = (long long)o->x + ((long long)x - startx), ny = (long long)o->y + ((long long)y - starty);
    if (nx <= 0 || ny <= 0)
        return -1;
    int sx = snap(clampint(nx)), sy = snap(clampint(ny));
    if (sx == o->x && sy == o->y)
        return 1;
    o->x = sx;
    o->y = sy;
    setmod(TRUE);
    return 0;
}

void startresize(int x, int y)
{
    const mapobject_t *o = dragged();
    if (!o)
        return;
    startx = viewx(x);
    starty = viewy(y);
    changestate(S_RESIZEOBJ);
    freeshadow();
    takebg(viewx(o->x), viewy(o->y), (long long)zoomedside(o->w) + 2, (long long)zoomedside(o->h) + 2);
    setstatus("Resizing object #%d... (%dx%d)", map[curmap].curobj, o->w, o->h);
    drawstatusbar();
}

// How far v lies past the grid line at or before it; 0 without snapping.
static long long pastgrid(long long v)
{
    return grid && gridsize != 0 ? v % gridsize : 0;
}

// The size change of one side for a pointer moved by d: the far edge on
// the grid, the size held within MINOBJSIZE..MAXOBJSIZE.
static long long resizestep(long long pos, long long size, long long d)
{
    d -= pastgrid(pos + size + d);
    if (size + d > MAXOBJSIZE)
        d = MAXOBJSIZE - size;
    if (size + d < MINOBJSIZE)
        d = MINOBJSIZE - size;
    return d;
}

void updateresizeshadow(int x, int y)
{
    const mapobject_t *o = dragged();
    if (!o || !screen)
        return;
    long long dx = resizestep(o->x, o->w, unzoomedlength((long long)x - startx));
    long long dy = resizestep(o->y, o->h, unzoomedlength((long long)y - starty));
    long long nw = o->w + dx, nh = o->h + dy;
    putbackbg();
    long long X = viewx(o->x), Y = viewy(o->y);
    long long vw = zoomed(nw), vh = zoomed(nh);
    takebg(X, Y, vw + 2 > MINOBJSIZE ? vw + 2 : MINOBJSIZE, vh + 2 > MINOBJSIZE ? vh + 2 : MINOBJSIZE);
    // The outline only where it can be seen: the window's coordinates are 16-bit.
    if (X > -4 * MAXOBJSIZE && Y > -4 * MAXOBJSIZE && X < screen->w && Y < screen->h) {
        drawbox(screen, (int)X, (int)Y, (int)(X + vw), (int)(Y + vh), map[curmap].boxcol, nullptr);
        updatewindowrect((int)X, (int)Y, (int)vw + 2, (int)vh + 2);
    }
    setstatus("Resizing object #%d... (%dx%d)", map[curmap].curobj, (int)nw, (int)nh);
    drawstatusbar();
}

// New size of one side for a pointer moved by d from the press.
static int newside(long long pos, int size, long long d, int mapside)
{
    long long n = size + d;
    if (n <= 0)
        n = size;
    if (n < MINOBJSIZE)
        n = MINOBJSIZE;
    if (n > MAXOBJSIZE)
        n = MAXOBJSIZE;
    if (pos + n >= mapside)
        n = mapside - pos - 1;
    n -= pastgrid(pos + n);
    return n <= 0 ? size : (int)n;
}

// An offset scaled by new / old size, truncated toward zero; an old size
// of 0 or less gives no factor and leaves it.
static int scaled(int v, int oldside, int newside)
{
    if (oldside <= 0)
        return v;
    double s = (double)v * ((double)newside / oldside);
    return s >= 2147483647.0 ? INT_MAX : s <= -2147483648.0 ? INT_MIN : (int)s;
}

// Link ends and anchored texts of object id follow a resize from ow x oh.
static void scaleattached(int id, int ow, int oh, int nw, int nh)
{
    map_t *m = &map[curmap];
    for (int i = 0; i < m->numlinks && i < MAXLINKS; i++) {
        link_t *l = &m->olink[i];
        if (l->srcobj == id) {
            l->srcxoff = scaled(l->srcxoff, ow, nw);
            l->srcyoff = scaled(l->srcyoff, oh, nh);
        }
        if (l->dstobj == id) {
            l->dstxoff = scaled(l->dstxoff, ow, nw);
            l->dstyoff = scaled(l->dstyoff, oh, nh);
        }
    }
    for (int i = 0; i < m->numtext && i < MAXTEXT; i++) {
        text_t *t = &m->textob[i];
        if (t->anchor == id) {
            t->x = scaled(t->x, ow, nw);
            t->y = scaled(t->y, oh, nh);
        }
    }
}

void endresize(int x, int y)
{
    freebg();
    mapobject_t *o = dragged();
    if (!o)
        return;
    map_t *m = &map[curmap];
    int ow = o->w, oh = o->h;
    int nw = newside(o->x, ow, unzoomedlength((long long)x - startx), m->width);
    int nh = newside(o->y, oh, unzoomedlength((long long)y - starty), m->height);
    o->w = nw;
    o->h = nh;
    setstatus("Object #%d resized to %dx%d.", m->curobj, nw, nh);
    if (o->type >= 0 && o->type < numobjtypes && o->type < MAXOBJTYPES) {
        objtype[o->type].defw = nw;
        objtype[o->type].defh = nh;
    }
    scaleattached(m->curobj, ow, oh, nw, nh);
    setmod(TRUE);
    markredraw(R_MAP);
}
