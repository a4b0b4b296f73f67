// The drawing target every primitive plots through: a surface, an offset
// added to every point, a clip rectangle and a colour mapped once. The
// public draw... functions use a canvas of the whole surface; the vector
// renderer uses one shifted and clipped to an image's rectangle, which
// gives the same pixels as drawing on a scratch surface and copying it.
#pragma once

#include <SDL.h>

// A rectangle of surface pixels; right and bottom excluded, empty when
// right <= left or bottom <= top.
struct area_t {
    int left, top, right, bottom;
};
#define NOAREA area_t{0x7fffffff, 0x7fffffff, -0x7fffffff, -0x7fffffff}
void growarea(area_t *a, int left, int top, int right, int bottom);

struct runpic_t;
// Sets [x0, x1) of row y of a run picture to v (raster/runs.h).
void plotspan(runpic_t *p, int y, int x0, int x1, Uint32 v);

struct canvas_t {
    SDL_Surface *s;
    int ox, oy;                    // added to every point
    int left, top, right, bottom;  // clip in surface pixels; right, bottom excluded
    Uint32 value;                  // the colour in the surface's format
    int draw;                      // FALSE: the colour is transparent, nothing is written
    area_t *dirty;                 // when set, grown to take in every pixel written
    runpic_t *sink;                // when set, pixels go into these runs instead of s
};

// Whole surface, no offset, colour c.
canvas_t makecanvas(SDL_Surface *s, SDL_Color c);
// Sets the canvas colour.
void setcanvascolor(canvas_t *cv, SDL_Color c);

// The rectangle [x0, x1) x [y0, y1) of canvas points.
void cvrect(const canvas_t *cv, long long x0, long long y0, long long x1, long long y1);

// While a surface gathers, what canvases of one colour draw on it is kept
// as a few spans a row, and written when the colour changes, when a row
// has no room for a span that meets none of its own, or when the
// gathering ends.
// Thick links drawn one over another cross the same rows again and again;
// gathered, each pixel is written once, with the same result, since one
// colour laid in any order is the same picture. Nothing but canvases may
// write to or read from the surface while it gathers.
#define GATHERPEN 32  // pens from this thickness start gathering
#define GATHERSPANS 4  // a row's kept spans; a zigzag crosses a row about twice
struct gatherrow_t {
    int n;  // kept spans, disjoint and not touching, in no order
    int x0[GATHERSPANS], x1[GATHERSPANS];
};
struct spangather_t {
    SDL_Surface *s;    // the gathering surface, or null
    Uint32 value;      // the colour of the kept spans
    int top, bottom;   // the rows that may hold a span: [top, bottom)
    gatherrow_t *row;  // one a surface row
};
extern spangather_t gather;
// Starts gathering on s, ending a gathering on another surface first; on s
// already, nothing changes.
void gatherspans(SDL_Surface *s);
// Writes what was gathered and ends the gathering.
void endgather();
// [x0, x1) of surface row y, clipped, in colour v, into the gathering.
void gatherspan(int y, int x0, int x1, Uint32 v);

// One canvas point; the bulk of every outline.
inline void cvpixel(const canvas_t *cv, long long x, long long y)
{
    x += cv->ox;
    y += cv->oy;
    if (!cv->draw || x < cv->left || y < cv->top || x >= cv->right || y >= cv->bottom)
        return;
    if (cv->sink) {
        plotspan(cv->sink, (int)y, (int)x, (int)x + 1, cv->value);
        return;
    }
    // Points alone are cheaper written at once; over kept spans they must
    // keep their order with them.
    if (cv->s == gather.s && gather.top < gather.bottom) {
        if (cv->dirty)
            growarea(cv->dirty, (int)x, (int)y, (int)x + 1, (int)y + 1);
        gatherspan((int)y, (int)x, (int)x + 1, cv->value);
        return;
    }
    if (cv->dirty) {
        area_t *a = cv->dirty;
        if (x < a->left) a->left = (int)x;
        if (y < a->top) a->top = (int)y;
        if (x >= a->right) a->right = (int)x + 1;
        if (y >= a->bottom) a->bottom = (int)y + 1;
    }
    SDL_Surface *s = cv->s;
    Uint8 *p = (Uint8 *)s->pixels + y * s->pitch;
    switch (s->format->BytesPerPixel) {
    case 1: p[x] = (Uint8)cv->value; break;
    case 2: ((Uint16 *)p)[x] = (Uint16)cv->value; break;
    case 3:
        p += 3 * x;
        p[0] = (Uint8)cv->value;
        p[1] = (Uint8)(cv->value >> 8);
        p[2] = (Uint8)(cv->value >> 16);
        break;
    case 4: ((Uint32 *)p)[x] = cv->value; break;
    }
}

// FALSE when nothing of the canvas rectangle [x0, x1) x [y0, y1) is inside
// the clip: whatever is drawn there is dropped.
inline bool cvreaches(const canvas_t *cv, long long x0, long long y0, long long x1, long long y1)
{
    return x0 + cv->ox < cv->right && x1 + cv->ox > cv->left && y0 + cv->oy < cv->bottom && y1 + cv->oy > cv->top;
}

// drawline on a canvas, with the same style word (arrowheads included).
void cvline(const canvas_t *cv, int x1, int y1, int x2, int y2, int linestyle);
// drawarrowhead on a canvas.
void cvarrowhead(const canvas_t *cv, double x1, double y1, double x2, double y2, int arrowstyle, int arrowpos);
// drawbox on a canvas; fill is the canvas of the fill colour or null.
void cvbox(const canvas_t *cv, const canvas_t *fill, int x1, int y1, int x2, int y2);
void cvbezier(const canvas_t *cv, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
void cvellipse(const canvas_t *cv, int x1, int y1, int xr, int yr);

// floodfill within the first w x h pixels of s (its border for the fill);
// grows `painted` to take in what it paints when given.
void fillarea(SDL_Surface *s, int w, int h, int x, int y, SDL_Color fillcol, area_t *painted);
