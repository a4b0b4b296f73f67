#include <cmath>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "raster/canvas.h"
#include "raster/raster.h"
#include "raster/walk.h"

int linemask[NUMLINEMASKS][LINEMASKLEN];

static constexpr int masks[NUMLINEMASKS][LINEMASKLEN] = {
    {1, -1},
    {1, 0, 1, 0, -1},
    {1, 1, 1, 0, 0, 0, -1},
    {1, 1, 0, 0, 0, 1, 0, 0, 0, -1},
};

void initlinemask()
{
    for (int i = 0; i < NUMLINEMASKS; i++)
        for (int j = 0; j < LINEMASKLEN; j++)
            linemask[i][j] = masks[i][j];
}

void growarea(area_t *a, int left, int top, int right, int bottom)
{
    if (left < a->left) a->left = left;
    if (top < a->top) a->top = top;
    if (right > a->right) a->right = right;
    if (bottom > a->bottom) a->bottom = bottom;
}

canvas_t makecanvas(SDL_Surface *s, SDL_Color c)
{
    // A surface without pixel memory (a hardware one not locked) takes nothing.
    canvas_t cv = {s, 0, 0, 0, 0, s->w, s->h, 0, s->pixels ? TRUE : FALSE, nullptr, nullptr};
    setcanvascolor(&cv, c);
    return cv;
}

void setcanvascolor(canvas_t *cv, SDL_Color c) { cv->value = SDL_MapRGB(cv->s->format, c.r, c.g, c.b); }

// n pixels of 2 bytes, eight at a store: rows of huge icons and thick pens
// span the view.
static inline void putrow16(Uint16 *p, int n, Uint16 v)
{
    int i = 0;
#ifdef __SSE2__
    __m128i q = _mm_set1_epi16((short)v);
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128((__m128i *)(p + i), q);
#endif
    for (; i < n; i++)
        p[i] = v;
}

// One row of n pixels from column x, by the format's bytes per pixel.
static inline void putrow(Uint8 *row, int bpp, int x, int n, Uint32 v)
{
    switch (bpp) {
    case 1:
        memset(row + x, (int)(Uint8)v, (size_t)n);
        break;
    case 2: {
        Uint16 *p = (Uint16 *)row + x;
        for (int i = 0; i < n; i++)
            p[i] = (Uint16)v;
        break;
    }
    case 3: {
        Uint8 *p = row + 3 * x;
        for (int i = 0; i < n; i++, p += 3) {
            p[0] = (Uint8)v;
            p[1] = (Uint8)(v >> 8);
            p[2] = (Uint8)(v >> 16);
        }
        break;
    }
    case 4: {
        Uint32 *p = (Uint32 *)row + x;
        for (int i = 0; i < n; i++)
            p[i] = v;
        break;
    }
    }
}

// cvrect; `gathers` lets the rows start a gathering's spans on an empty
// gathering, which pays only for the wide rows of thick pens.
static void fillcanvas(const canvas_t *cv, long long x0, long long y0, long long x1, long long y1, bool gathers)
{
    if (!cv->draw)
        return;
    x0 += cv->ox, x1 += cv->ox;
    y0 += cv->oy, y1 += cv->oy;
    if (x0 < cv->left) x0 = cv->left;
    if (y0 < cv->top) y0 = cv->top;
    if (x1 > cv->right) x1 = cv->right;
    if (y1 > cv->bottom) y1 = cv->bottom;
    if (x0 >= x1 || y0 >= y1)
        return;
    if (cv->sink) {
        for (long long y = y0; y < y1; y++)
            plotspan(cv->sink, (int)y, (int)x0, (int)x1, cv->value);
        return;
    }
    if (cv->dirty)
        growarea(cv->dirty, (int)x0, (int)y0, (int)x1, (int)y1);
    SDL_Surface *s = cv->s;
    // Other spans are cheaper written at once, unless kept ones are under them.
    if (s == gather.s && (gathers || gather.top < gather.bottom)) {
        for (long long y = y0; y < y1; y++)
            gatherspan((int)y, (int)x0, (int)x1, cv->value);
        return;
    }
    int bpp = s->format->BytesPerPixel, n = (int)(x1 - x0);
    Uint8 *row = (Uint8 *)s->pixels + y0 * s->pitch;
    if (bpp == 2) {
        Uint16 v = (Uint16)cv->value;
        for (long long y = y0; y < y1; y++, row += s->pitch)
            putrow16((Uint16 *)row + x0, n, v);
        return;
    }
    for (long long y = y0; y < y1; y++, row += s->pitch)
        putrow(row, bpp, (int)x0, n, cv->value);
}

void cvrect(const canvas_t *cv, long long x0, long long y0, long long x1, long long y1)
{
    fillcanvas(cv, x0, y0, x1, y1, false);
}

spangather_t gather = {nullptr, 0, 0, 0, nullptr};
static std::vector<gatherrow_t> gatherrows;

// [x0, x1) of row y written in the gathered colour.
static void putgatherspan(int y, int x0, int x1)
{
    SDL_Surface *s = gather.s;
    Uint8 *row = (Uint8 *)s->pixels + (size_t)y * s->pitch;
    if (s->format->BytesPerPixel == 2)
        putrow16((Uint16 *)row + x0, x1 - x0, (Uint16)gather.value);
    else
        putrow(row, s->format->BytesPerPixel, x0, x1 - x0, gather.value);
}

// Row y's kept spans onto the surface, and the row emptied.
static void putgathered(int y)
{
    gatherrow_t &r = gather.row[y];
    for (int i = 0; i < r.n; i++)
        putgatherspan(y, r.x0[i], r.x1[i]);
    r.n = 0;
}

static void putallgathered()
{
    for (int y = gather.top; y < gather.bottom; y++)
        putgathered(y);
    gather.top = gather.s ? gather.s->h : 0;
    gather.bottom = 0;
}

void gatherspans(SDL_Surface *s)
{
    if (s == gather.s)
        return;
    endgather();
    if (!s || !s->pixels || s->h <= 0)
        return;
    // Rows are left empty by every gathering's end, so the table is only grown.
    if (gatherrows.size() < (size_t)s->h)
        gatherrows.assign((size_t)s->h, gatherrow_t{});
    gather = {s, 0, s->h, 0, gatherrows.data()};
}

void endgather()
{
    if (gather.s)
        putallgathered();
    gather = {nullptr, 0, 0, 0, nullptr};
}

void gatherspan(int y, int x0, int x1, Uint32 v)
{
    SDL_Surface *s = gather.s;
    if (!s || y < 0 || y >= s->h)
        return;
    if (x0 < 0) x0 = 0;
    if (x1 > s->w) x1 = s->w;
    if (x0 >= x1)
        return;
    if (v != gather.value) {
        putallgathered();
        gather.value = v;
    }
    gatherrow_t &r = gather.row[y];
    if (r.n == 0) {
        if (y < gather.top) gather.top = y;
        if (y >= gather.bottom) gather.bottom = y + 1;
    }
    // The kept spans the new one meets or touches merge into it.
    int n = 0;
    for (int i = 0; i < r.n; i++) {
        if (r.x0[i] <= x1 && r.x1[i] >= x0) {
            if (r.x0[i] < x0) x0 = r.x0[i];
            if (r.x1[i] > x1) x1 = r.x1[i];
        } else {
            r.x0[n] = r.x0[i], r.x1[n] = r.x1[i];
            n++;
        }
    }
    r.n = n;
    if (n == GATHERSPANS) {
        putgatherspan(y, x0, x1);  // one colour: written now or later is the same
        return;
    }
    r.x0[n] = x0, r.x1[n] = x1;
    r.n = n + 1;
}

void drawpixel(SDL_Surface *screen, int x, int y, SDL_Color c)
{
    if (x < 0 || y < 0 || x >= screen->w || y >= screen->h || !screen->pixels)
        return;
    Uint32 v = SDL_MapRGB(screen->format, c.r, c.g, c.b);
    putrow((Uint8 *)screen->pixels + y * screen->pitch, screen->format->BytesPerPixel, x, 1, v);
}

// The rows a run of pen-down points covers: the pen square's top-left
// corner runs along the line, so row r is covered by the points whose y lies
// in [r - t + 1, r]. The walk moves y by at most one a step and never turns
// back, so those points are consecutive, and x, monotone too, spans from the
// first of them to the last: one span a row. Levels are the run's rows of
// points, kept for the last t of them.
#define PENLEVELS 256  // more than the thickest pen
struct penrun_t {
    const canvas_t *cv;
    int t;
    int on;                // a run is open
    long long first, last; // its first and current level
    int dir;               // +1 while y grows, -1 while it falls, 0 before it has moved
    long long xfirst[PENLEVELS], xlast[PENLEVELS];
};

static void penrow(const penrun_t *p, long long r, long long lo, long long hi)
{
    long long a = p->xfirst[lo & (PENLEVELS - 1)], b = p->xlast[hi & (PENLEVELS - 1)];
    long long c = p->xfirst[hi & (PENLEVELS - 1)], d = p->xlast[lo & (PENLEVELS - 1)];
    long long xmin = a < b ? a : b, xmax = a < b ? b : a;
    if (c < xmin) xmin = c;
    if (d < xmin) xmin = d;
    if (c > xmax) xmax = c;
    if (d > xmax) xmax = d;
    fillcanvas(p->cv, xmin, r, xmax + p->t, r + 1, p->t >= GATHERPEN);
}

// The rows that level `done` completes, as the run moves past it.
static void penlevel(const penrun_t *p, long long done)
{
    if (p->dir >= 0) {
        long long lo = done - p->t + 1;
        penrow(p, done, lo > p->first ? lo : p->first, done);
    } else {
        long long r = done + p->t - 1;
        penrow(p, r, done, r < p->first ? r : p->first);
    }
}

static void penend(penrun_t *p)
{
    if (!p->on)
        return;
    penlevel(p, p->last);
    // The rows below the last level that its squares still reach.
    for (long long k = 1; k < p->t; k++) {
        if (p->dir >= 0) {
            long long r = p->last + k, lo = r - p->t + 1;
            penrow(p, r, lo > p->first ? lo : p->first, p->last);
        } else {
            long long r = p->last + p->t - 1 - k;
            penrow(p, r, p->last, r < p->first ? r : p->first);
        }
    }
    p->on = FALSE;
}

static void penpoint(penrun_t *p, int x, int y)
{
    if (!p->on) {
        p->on = TRUE;
        p->first = p->last = y;
        p->dir = 0;
        p->xfirst[y & (PENLEVELS - 1)] = p->xlast[y & (PENLEVELS - 1)] = x;
        return;
    }
    if (y != p->last) {
        if (p->dir == 0)
            p->dir = y > p->last ? 1 : -1;
        penlevel(p, p->last);
        p->last = y;
        p->xfirst[y & (PENLEVELS - 1)] = x;
    }
    p->xlast[y & (PENLEVELS - 1)] = x;
}

// The square pen along the line where the pattern is down. Only the run of
// points whose pen square can reach the clip along the driving axis is
// walked; the pattern keeps the phase it has there on the whole line.
static void penwalk(const canvas_t *cv, int x1, int y1, int x2, int y2, int thickness, const int *mask)
{
    walk_t w = startwalk(x1, y1, x2, y2);
    long long n0, n1;
    if (!walkspan(w, (long long)cv->left - cv->ox - thickness + 1, (long long)cv->right - cv->ox - 1,
                  (long long)cv->top - cv->oy - thickness + 1, (long long)cv->bottom - cv->oy - 1, &n0, &n1))
        return;
    if (thickness == 1 && mask[0] == 1 && mask[1] == -1) {
        walksteps(w, n0, n1, [&](long long, int x, int y) { cvpixel(cv, x, y); });
        return;
    }
    // The pattern moves on by one entry every thickness points and wraps at
    // its end mark (the first entry is never one) or at the table's end.
    int masklen = 1;
    while (masklen < LINEMASKLEN && mask[masklen] != -1)
        masklen++;
    int maskindex = (int)(n0 / thickness % masklen), maskcount = (int)(n0 % thickness);
    penrun_t run;
    run.cv = cv;
    run.t = thickness;
    run.on = FALSE;
    walksteps(w, n0, n1, [&](long long, int x, int y) {
        if (mask[maskindex] == 1)
            penpoint(&run, x, y);
        else
            penend(&run);
        if (++maskcount == thickness) {
            maskcount = 0;
            if (++maskindex == masklen)
                maskindex = 0;
        }
    });
    penend(&run);
}

// An arrowhead is two short strokes of the line's own pen at one of its
// ends, each reaching l pixels along both axes of the turned frame.
static void arrowwings(const canvas_t *cv, double x1, double y1, double x2, double y2, int thickness, double l,
                       int arrowpos)
{
    double angle = atan2(y2 - y1, x2 - x1);
    int tipx, tipy;
    if (arrowpos == 1) {
        tipx = (int)x1;
        tipy = (int)y1;
    } else {
        tipx = (int)x2;
        tipy = (int)y2;
        if (arrowpos == 2)
            angle += 3.141592653589793;
    }
    double co = cos(-angle), si = sin(-angle);
    cvline(cv, tipx, tipy, tipx + (int)(l * co - l * si), tipy + (int)(-l * co - l * si), thickness);
    cvline(cv, tipx, tipy, tipx + (int)(l * co + l * si), tipy + (int)(l * co - l * si), thickness);
}

void cvarrowhead(const canvas_t *cv, double x1, double y1, double x2, double y2, int arrowstyle, int arrowpos)
{
    int thickness = STYLE_THICKNESS(arrowstyle);
    arrowwings(cv, x1, y1, x2, y2, thickness, thickness + 2, arrowpos);
}

void drawarrowhead(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                   int arrowstyle, int arrowpos)
{
    canvas_t cv = makecanvas(screen, c);
    cvarrowhead(&cv, x1, y1, x2, y2, arrowstyle, arrowpos);
}

void drawarrowheadsized(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                        int thickness, double length, int arrowpos)
{
    canvas_t cv = makecanvas(screen, c);
    arrowwings(&cv, x1, y1, x2, y2, thickness & 0xff, length, arrowpos);
}

void cvline(const canvas_t *cv, int x1, int y1, int x2, int y2, int linestyle)
{
    int thickness = STYLE_THICKNESS(linestyle);
    int style = STYLE_PATTERN(linestyle);
    int arrow = STYLE_ARROW(linestyle);
    if (thickness == 0 || !cv->draw)
        return;
    // No pattern beyond dash-dot exists; draw such lines solid.
    if (style >= NUMLINEMASKS)
        style = 0;
    long long left = x1 < x2 ? x1 : x2, top = y1 < y2 ? y1 : y2;
    long long right = (x1 < x2 ? x2 : x1) + (long long)thickness;
    long long bottom = (y1 < y2 ? y2 : y1) + (long long)thickness;
    if (cvreaches(cv, left, top, right, bottom))
        penwalk(cv, x1, y1, x2, y2, thickness, linemask[style]);
    if (arrow == 1 || arrow == 3)
        cvarrowhead(cv, x1, y1, x2, y2, linestyle, 1);
    if (arrow == 2 || arrow == 3)
        cvarrowhead(cv, x1, y1, x2, y2, linestyle, 2);
}

void drawline(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle)
{
    canvas_t cv = makecanvas(screen, c);
    cvline(&cv, x1, y1, x2, y2, linestyle);
}
