#include "view/link.h"

#include <climits>
#include <cmath>

#include "app/app.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "library/vector.h"
#include "raster/raster.h"
#include "raster/walk.h"
#include "view/hittest.h"
#include "view/iconcache.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

#define MAXDRAWNSIDE 16384  // larger objects are not drawn at all

void clearlinkcache() { cleariconcache(); }

// TRUE when no pixel of a segment drawn with style word `style` (its pen,
// dashes and arrowheads) can land on dest: pens grow right and down by
// thickness - 1, and arrowhead wings reach about 1.42 (thickness + 2) from
// the tip with their own pen.
static int offview(SDL_Surface *dest, int x1, int y1, int x2, int y2, int style)
{
    if (!viewcache)
        return FALSE;
    long long m = 3LL * STYLE_THICKNESS(style) + 8;
    long long lx = x1 < x2 ? x1 : x2, hx = x1 < x2 ? x2 : x1;
    long long ly = y1 < y2 ? y1 : y2, hy = y1 < y2 ? y2 : y1;
    return hx + m < 0 || hy + m < 0 || lx - m >= dest->w || ly - m >= dest->h;
}

// One segment in map coordinates, drawn in view coordinates at the level:
// the pen rounded, the arrowheads drawn to the same scale.
static void segment(SDL_Surface *dest, xy_t a, xy_t b, SDL_Color c, int style)
{
    int x1 = viewx(a.x), y1 = viewy(a.y), x2 = viewx(b.x), y2 = viewy(b.y);
    int thick = STYLE_THICKNESS(style), pen = zoompen(thick), arrow = STYLE_ARROW(style);
    if (offview(dest, x1, y1, x2, y2, MAKESTYLE(pen, 0, 0)) || pen == 0)
        return;
    drawline(dest, x1, y1, x2, y2, c, MAKESTYLE(pen, STYLE_PATTERN(style), 0));
    double length = (thick + 2) * (double)zoom / ZOOMNORMAL;
    if (arrow == 1 || arrow == 3)
        drawarrowheadsized(dest, x1, y1, x2, y2, c, pen, length, 1);
    if (arrow == 2 || arrow == 3)
        drawarrowheadsized(dest, x1, y1, x2, y2, c, pen, length, 2);
}

// The tip of an arrowhead moved onto the icon's outline; positions that
// cannot show are left alone, since the segment between them cannot either.
static xy_t tip(SDL_Surface *dest, xy_t a, xy_t b, int style, int arrowpos)
{
    int x1 = viewx(a.x), y1 = viewy(a.y), x2 = viewx(b.x), y2 = viewy(b.y);
    if (offview(dest, x1, y1, x2, y2, MAKESTYLE(zoompen(STYLE_THICKNESS(style)), 0, 0)))
        return arrowpos == 1 ? a : b;
    xy_t p;
    adjustendpoint(screen ? screen : dest, &p.x, &p.y, a.x, a.y, b.x, b.y, style, arrowpos);
    return p;
}

void drawlink(SDL_Surface *dest, const link_t *l)
{
    drawlinkas(dest, l, l->col, l->col, l->style);
}

// One segment of a link split at the middle of its length: the part before
// `at` (0..1 along it) in `first`, the rest in `second`. The start arrow
// stays with the first part, the end arrow with the second.
static void splitsegment(SDL_Surface *dest, xy_t a, xy_t b, double at, SDL_Color first, SDL_Color second, int style)
{
    int plain = style & ~(0xff << 16), arrow = STYLE_ARROW(style);
    xy_t m = {(int)(a.x + (b.x - (double)a.x) * at), (int)(a.y + (b.y - (double)a.y) * at)};
    segment(dest, a, m, first, plain | (arrow & 1) << 16);
    segment(dest, m, b, second, plain | (arrow & 2) << 16);
}

static double seglen(xy_t a, xy_t b)
{
    double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    return sqrt(dx * dx + dy * dy);
}

// The link's polyline from its start to its end, halves in their colours;
// the lengths are those of the points before the tips move onto the icons.
static void drawlinkhalves(SDL_Surface *dest, const link_t *l, xy_t s, xy_t e, SDL_Color first, SDL_Color second,
                           int style)
{
    int flow = l->col.unused & COL_FLOW, arrow = STYLE_ARROW(style), plain = style & ~(0xff << 16);
    int n = linkpoints(l);
    xy_t p[MAXLINKPOINTS + 2];
    p[0] = s;
    for (int i = 0; i < n; i++)
        p[i + 1] = l->point[i];
    p[n + 1] = e;
    double total = 0;
    for (int i = 0; i <= n; i++)
        total += seglen(p[i], p[i + 1]);
    double half = total / 2, done = 0;
    for (int i = 0; i <= n; i++) {
        int st = plain | (i == 0 ? arrow & 1 : 0) << 16 | (i == n ? arrow & 2 : 0) << 16;
        double len = seglen(p[i], p[i + 1]);
        xy_t a = p[i], b = p[i + 1];
        if (!flow && (STYLE_ARROW(st) & 1))
            a = tip(dest, a, b, st, 1);
        if (!flow && (STYLE_ARROW(st) & 2))
            b = tip(dest, a, b, st, 2);
        if (done + len <= half)
            segment(dest, a, b, first, st);
        else if (done >= half)
            segment(dest, a, b, second, st);
        else
            splitsegment(dest, a, b, (half - done) / len, first, second, st);
        done += len;
    }
}

void drawlinkas(SDL_Surface *dest, const link_t *l, SDL_Color first, SDL_Color second, int style)
{
    xy_t s, e;
    if (!dest || !linkends(l, &s, &e))
        return;
    if (first.r != second.r || first.g != second.g || first.b != second.b) {
        drawlinkhalves(dest, l, s, e, first, second, style);
        return;
    }
    SDL_Color c = first;
    int flow = l->col.unused & COL_FLOW;
    int arrow = STYLE_ARROW(style);
    int plain = style & ~(0xff << 16);
    int n = linkpoints(l);
    if (n == 0) {
        if (!flow && (arrow == 1 || arrow == 3))
            s = tip(dest, s, e, style, 1);
        if (!flow && (arrow == 2 || arrow == 3))
            e = tip(dest, s, e, style, 2);
        segment(dest, s, e, c, style);
        return;
    }
    if (arrow == 1 || arrow == 3) {
        int st = plain | 1 << 16;
        segment(dest, flow ? s : tip(dest, s, l->point[0], st, 1), l->point[0], c, st);
    } else {
        segment(dest, s, l->point[0], c, plain);
    }
    for (int i = 1; i < n; i++)
        segment(dest, l->point[i - 1], l->point[i], c, plain);
    if (arrow == 2 || arrow == 3) {
        int st = plain | 2 << 16;
        segment(dest, l->point[n - 1], flow ? e : tip(dest, l->point[n - 1], e, st, 2), c, st);
    } else {
        segment(dest, l->point[n - 1], e, c, plain);
    }
}

// Scratch rendering of one object for the search: kept, or drawn afresh
// when it is too large to keep.
struct scratchicon_t {
    const icon_t *kept;
    const runpic_t *runs;   // a huge icon, read from its runs
    SDL_Surface *own;
    Uint32 bgvalue;
};

static void openicon(scratchicon_t *si, SDL_Surface *like, const mapobject_t *o)
{
    si->kept = iconfor(o);
    si->own = nullptr;
    si->runs = si->kept ? nullptr : objectruns(o, like, &si->bgvalue);
    // Pictures larger than drawobject draws are all background.
    if (si->kept || si->runs || o->w <= 0 || o->h <= 0 || o->w > MAXDRAWNSIDE || o->h > MAXDRAWNSIDE)
        return;
    const SDL_PixelFormat *f = like->format;
    si->own = SDL_CreateRGBSurface(SDL_SWSURFACE, o->w + 3, o->h + 3, f->BitsPerPixel, f->Rmask, f->Gmask,
                                   f->Bmask, f->Amask);
    if (!si->own)
        return;
    // Filled first, so that an object drawobject will not draw reads as
    // background throughout.
    const SDL_Color &bg = map[curmap].bgcol;
    si->bgvalue = SDL_MapRGB(si->own->format, bg.r, bg.g, bg.b);
    SDL_FillRect(si->own, nullptr, si->bgvalue);
    drawobject(si->own, o, FALSE, FALSE);
}

// TRUE when the icon shows something at (x, y) of its scratch surface;
// outside it there is only background.
static int opaqueat(const scratchicon_t *si, long long x, long long y)
{
    if (si->kept)
        return x >= 0 && y >= 0 && x < si->kept->w && y < si->kept->h && si->kept->opaque[y * si->kept->w + x];
    if (si->runs) {
        if (x < 0 || y < 0 || x > INT_MAX || y > INT_MAX)
            return FALSE;
        Uint32 v = runvalue(si->runs, (int)x, (int)y);
        return v != si->runs->key && v != si->bgvalue;
    }
    SDL_Surface *s = si->own;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return FALSE;
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 2: return *(const Uint16 *)p != si->bgvalue;
    case 4: return *(const Uint32 *)p != si->bgvalue;
    case 3: return (Uint32)(p[0] | p[1] << 8 | p[2] << 16) != si->bgvalue;
    default: return *p != si->bgvalue;
    }
}

static void closeicon(scratchicon_t *si)
{
    if (si->own)
        SDL_FreeSurface(si->own);
    si->own = nullptr;
    si->kept = nullptr;
    si->runs = nullptr;
}

// The objects that objat could find anywhere on the walk: those whose box
// meets the segment's bounding box, topmost first. Asking only them gives
// objat's answer at every point of the walk.
struct candidates_t {
    int n;
    int id[MAXTHINGS];
};

static void findcandidates(candidates_t *c, int x1, int y1, int x2, int y2)
{
    const map_t *m = &map[curmap];
    long long lx = x1 < x2 ? x1 : x2, hx = x1 < x2 ? x2 : x1;
    long long ly = y1 < y2 ? y1 : y2, hy = y1 < y2 ? y2 : y1;
    int n = m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    c->n = 0;
    for (int i = n - 1; i >= 0; i--) {
        if (m->thing[i].type != T_OBJECT)
            continue;
        int id = m->thing[i].id;
        const mapobject_t *o = mapobj(id);
        if (!o || (!showflows && isflow(id, T_OBJECT)))
            continue;
        if ((long long)o->x + o->w < lx || o->x > hx || (long long)o->y + o->h < ly || o->y > hy)
            continue;
        c->id[c->n++] = id;
    }
}

static int candidateat(const candidates_t *c, long long x, long long y)
{
    for (int i = 0; i < c->n; i++) {
        const mapobject_t *o = &map[curmap].obj[c->id[i]];
        if (x >= o->x && x <= (long long)o->x + o->w && y >= o->y && y <= (long long)o->y + o->h)
            return c->id[i];
    }
    return -1;
}

// A coordinate passed as a double, truncated and held inside the int range.
static int whole(double v)
{
    if (!(v > -1e9)) return v != v ? 0 : -1000000000;
    if (!(v < 1e9)) return 1000000000;
    return (int)v;
}

void adjustendpoint(SDL_Surface *screen, int *adjx, int *adjy, double x1, double y1, double x2, double y2,
                    int arrowstyle, int arrowpos)
{
    int ax = whole(arrowpos == 1 ? x1 : x2), ay = whole(arrowpos == 1 ? y1 : y2);
    int bx = whole(arrowpos == 1 ? x2 : x1), by = whole(arrowpos == 1 ? y2 : y1);
    int t = arrowstyle & 255;
    // A walk that never leaves the icon keeps the tip at the attach point.
    *adjx = ax;
    *adjy = ay;
    if (!screen)
        return;
    static candidates_t cand;
    if (viewcache)
        findcandidates(&cand, ax, ay, bx, by);
    linewalk_t w;
    startlinewalk(&w, ax, ay, bx, by);
    int seen = -1;
    scratchicon_t si = {nullptr, nullptr, nullptr, 0};
    do {
        int px = (int)w.x, py = (int)w.y;
        int o = viewcache ? candidateat(&cand, px, py) : objat(px, py);
        if (o == -1 || (o != seen && seen != -1)) {
            *adjx = px, *adjy = py;
            break;
        }
        if (o != seen) {
            seen = o;
            openicon(&si, screen, &map[curmap].obj[o]);
        }
        const mapobject_t *ob = &map[curmap].obj[o];
        if (!opaqueat(&si, (long long)px - ob->x + t - 1, (long long)py - ob->y + t - 1)) {
            *adjx = px, *adjy = py;
            break;
        }
    } while (steplinewalk(&w));
    closeicon(&si);
}

// The outline of a box given in map coordinates, at the level.
static void flowoutline(SDL_Surface *dest, long long left, long long top, long long w, long long h)
{
    drawbox(dest, viewx(left), viewy(top), viewx(left + w), viewy(top + h), blue, nullptr);
}

void drawflowbox(SDL_Surface *dest, int oid, int otype)
{
    const map_t *m = &map[curmap];
    if (!dest)
        return;
    switch (otype) {
    case T_OBJECT:
        if (const mapobject_t *o = mapobj(oid))
            flowoutline(dest, o->x, o->y, o->w, o->h);
        break;
    case T_LINK:
        if (oid >= 0 && oid < m->numlinks && oid < MAXLINKS) {
            const link_t *l = &m->olink[oid];
            xy_t s, e;
            if (!linkends(l, &s, &e))
                break;
            xy_t marks[MAXLINKPOINTS + 2] = {s, e};
            int n = linkpoints(l);
            for (int i = 0; i < n; i++)
                marks[2 + i] = l->point[i];
            // The markers keep their size on screen at every level.
            for (int i = 0; i < n + 2; i++) {
                int x = viewx(marks[i].x), y = viewy(marks[i].y);
                drawbox(dest, x - 10, y - 10, x + 10, y + 10, blue, &blue);
            }
        }
        break;
    case T_TEXT:
        if (oid >= 0 && oid < m->numtext && oid < MAXTEXT) {
            const text_t *t = &m->textob[oid];
            long long left, top;
            textcorner(t, &left, &top);
            flowoutline(dest, left, top, t->w, t->h);
        }
        break;
    }
}
