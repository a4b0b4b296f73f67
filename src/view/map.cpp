#include "view/map.h"

#include <cstdio>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "library/vector.h"
#include "live/state.h"
#include "raster/canvas.h"
#include "raster/raster.h"
#include "view/iconcache.h"
#include "view/link.h"
#include "view/liveview.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

#define GRIDEVEN MAKESTYLE(1, 2, 0)  // dashed
#define GRIDODD MAKESTYLE(1, 1, 0)   // dotted
#define GRIDCLOSEST 4                // grid lines closer than this are not drawn

void drawgrid(SDL_Surface *dest)
{
    if (gridsize <= 0 || (long long)gridsize * zoom < GRIDCLOSEST * ZOOMNORMAL)
        return;
    int aw = mapareaw(), ah = mapareah();
    for (int k = 0; zoomed((long long)k * gridsize) < aw; k++) {
        int x = (int)zoomed((long long)k * gridsize);
        if (k % 2 == 0)
            drawline(dest, x, 0, x, ah, gridcol, GRIDEVEN);
        else
            drawline(dest, x, 0, x, ah + 2, gridcol, GRIDODD);
    }
    for (int k = 0; zoomed((long long)k * gridsize) < ah; k++) {
        int y = (int)zoomed((long long)k * gridsize);
        drawline(dest, 0, y, aw, y, gridcol, k % 2 == 0 ? GRIDEVEN : GRIDODD);
    }
}

// An object as drawobject draws it double-buffered and shifted into the
// view, at its size at the level, through the kept icon when there is one.
// Nothing of an icon wholly outside dest can show.
static void drawmapobject(SDL_Surface *dest, const mapobject_t *o)
{
    mapobject_t z = *o;
    z.w = zoomedside(o->w);
    z.h = zoomedside(o->h);
    long long x = viewx(o->x), y = viewy(o->y);
    int outside = x >= dest->w || y >= dest->h || x + z.w + 3 <= 0 || y + z.h + 3 <= 0;
    if (z.w <= 0 || z.h <= 0 || (outside && viewcache))
        return;
    const icon_t *ic = iconfor(&z);
    if (!ic) {
        z.x = (int)x;
        z.y = (int)y;
        drawobject(dest, &z, TRUE, FALSE);
        return;
    }
    SDL_Rect r = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(ic->s, nullptr, dest, &r);
}

// One stacking entry, drawn when its flow bit equals `flows`; FALSE for an
// entry of unknown type. Entries naming nothing are passed over.
static int drawthing(SDL_Surface *dest, int i, int flows)
{
    map_t *m = &map[curmap];
    int id = m->thing[i].id, type = m->thing[i].type;
    switch (type) {
    case T_OBJECT:
        if (id >= 0 && id < m->numobjects && id < MAXOBJECTS && !isflow(id, type) == !flows) {
            drawmapobject(dest, &m->obj[id]);
            drawlivering(dest, id);
        }
        break;
    case T_LINK:
        if (id >= 0 && id < m->numlinks && id < MAXLINKS && !isflow(id, type) == !flows && !drawlivelink(dest, id))
            drawlink(dest, &m->olink[id]);
        break;
    case T_TEXT:
        if (id >= 0 && id < m->numtext && id < MAXTEXT && !isflow(id, type) == !flows)
            drawtext(dest, &m->textob[id], TRUE);
        break;
    default:
        return FALSE;
    }
    if (flows && state == S_FLOWS)
        drawflowbox(dest, id, type);
    return TRUE;
}

static void drawitems(SDL_Surface *dest)
{
    const map_t *m = &map[curmap];
    int n = m->numthings < 0 ? 0 : m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    // Links in a row draw with canvases only, so their pens gather; the
    // live overlay draws its own way.
    int gathering = !liveactive();
    for (int i = 0; i < n; i++) {
        if (gathering && m->thing[i].type == T_LINK)
            gatherspans(dest);
        else
            endgather();
        if (!drawthing(dest, i, FALSE))
            printf("WARNING: Thing #%d has unknown type %d!\n", i, m->thing[i].type);
    }
    endgather();
    if (!showflows)
        return;
    for (int i = 0; i < n; i++) {
        int id = m->thing[i].id, type = m->thing[i].type;
        if ((type == T_OBJECT || type == T_LINK || type == T_TEXT) && isflow(id, type))
            drawthing(dest, i, TRUE);
    }
}

// A filled rectangle in view coordinates, clipped to dest before SDL's
// 16-bit rectangle sees it.
static void fillrect(SDL_Surface *dest, long long x, long long y, long long w, long long h, SDL_Color c)
{
    // Moving a negative edge to 0 takes the hidden part off the size: x = -3 with w = 5 becomes x
    // = 0 with w = 2. A rectangle wholly outside ends with a size of 0 or less.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > dest->w) w = dest->w - x;
    if (y + h > dest->h) h = dest->h - y;
    if (w <= 0 || h <= 0)
        return;
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_FillRect(dest, &r, SDL_MapRGB(dest->format, c.r, c.g, c.b));
}

// Four corner marks inside a box given in map coordinates, at the corners
// of the box as drawn at the level; the marks keep their size on screen.
static void cornermarks(SDL_Surface *dest, long long left, long long top, long long w, long long h, SDL_Color c)
{
    long long l = viewx(left), t = viewy(top), r = viewx(left + w), b = viewy(top + h);
    long long hw = w / 15 < 2 ? 2 : w / 15, hh = h / 15 < 2 ? 2 : h / 15;
    fillrect(dest, l, t, hw, hh, c);
    fillrect(dest, r - hw, t, hw, hh, c);
    fillrect(dest, l, b - hh, hw, hh, c);
    fillrect(dest, r - hw, b - hh, hw, hh, c);
}

// The height comes from the font, because a text's h field holds its point size and not its pixel
// height.
static void textmarks(SDL_Surface *dest, const text_t *t, SDL_Color c)
{
    long long left, top;
    textcorner(t, &left, &top);
    cornermarks(dest, left, top, t->w, fontheight(textsize(t)), c);
}

// The 5 by 5 handle of a link point keeps its size on screen.
static void pointmark(SDL_Surface *dest, xy_t p, SDL_Color c)
{
    fillrect(dest, (long long)viewx(p.x) - 2, (long long)viewy(p.y) - 2, 5, 5, c);
}

// Black marks the selected item and green what belongs to it: an object's anchored texts, a text's
// anchor object, or the other points and ends of a link whose point is selected.
void drawselection(SDL_Surface *dest)
{
    const map_t *m = &map[curmap];
    int sel = m->selecteditem;
    const SDL_Color &mark = black;
    switch (m->selecteditemtype) {
    case T_OBJECT:
        if (const mapobject_t *o = mapobj(sel)) {
            cornermarks(dest, o->x, o->y, o->w, o->h, mark);
            for (int i = 0; i < m->numtext && i < MAXTEXT; i++)
                if (textanchorobj(&m->textob[i]) == sel)
                    textmarks(dest, &m->textob[i], green);
        }
        break;
    case T_TEXT:
        if (sel >= 0 && sel < m->numtext && sel < MAXTEXT) {
            const text_t *t = &m->textob[sel];
            textmarks(dest, t, mark);
            if (const mapobject_t *o = mapobj(textanchorobj(t)))
                cornermarks(dest, o->x, o->y, o->w, o->h, green);
        }
        break;
    case T_LINK:
    case T_LINKPOINT:
        if (sel >= 0 && sel < m->numlinks && sel < MAXLINKS) {
            const link_t *l = &m->olink[sel];
            xy_t s, e;
            // Without both ends nothing of the link is marked, not even its own points.
            if (!linkends(l, &s, &e))
                break;
            int points = m->selecteditemtype == T_LINKPOINT;
            pointmark(dest, s, points ? green : mark);
            pointmark(dest, e, points ? green : mark);
            // With the whole link selected every point is black. With point 1 of three selected,
            // only that one is black, and points 0 and 2 are green.
            for (int i = 0; i < linkpoints(l); i++)
                pointmark(dest, l->point[i], !points || i == m->selectedlinkpoint ? mark : green);
        }
        break;
    }
}

void rendermap(SDL_Surface *dest)
{
    followcurmap();
    const map_t *m = &map[curmap];
    SDL_FillRect(dest, nullptr, SDL_MapRGB(dest->format, m->bgcol.r, m->bgcol.g, m->bgcol.b));
    drawgrid(dest);
    // The document may have changed since the data was matched to its items.
    if (liveactive())
        rematchlive();
    drawitems(dest);
    drawselection(dest);
    drawlivelegend(dest);
}

void drawmap()
{
    if (!screen || !buffer)
        return;
    rendermap(buffer);
    SDL_BlitSurface(buffer, nullptr, screen, nullptr);
}
