#include "library/vector.h"

#include "doc/document.h"
#include "raster/canvas.h"
#include "raster/raster.h"
#include "raster/runs.h"

#include <cstring>

// Scratch surfaces are transparent where they still hold this colour.
static const SDL_Color keycol = {40, 50, 60, 0};

// Largest width or height an image is drawn at: SDL's rectangles are 16
// bits wide, and a size from a damaged file must not ask for gigabytes.
#define MAXIMAGESIDE 16384

// TRUE when the (w + 3) x (h + 3) rectangle at (x, y) reaches into dest's
// clip rectangle.
static bool showson(SDL_Surface *dest, long long x, long long y, int w, int h)
{
    const SDL_Rect &c = dest->clip_rect;
    return x < c.x + c.w && y < c.y + c.h && x + w + 3 > c.x && y + h + 3 > c.y;
}

// Pixel format of the scratch surfaces: the window's (dest's when there is
// no window yet).
static const SDL_PixelFormat *scratchformat(SDL_Surface *dest)
{
    const SDL_Surface *window = SDL_GetVideoSurface();
    return (window ? window : dest)->format;
}

static bool sameformat(const SDL_PixelFormat *a, const SDL_PixelFormat *b)
{
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask && !a->palette && !b->palette;
}

// A scratch surface of at least w x h pixels in format f, kept between calls
// (one per use, `slot`) so that a redraw allocates nothing. Only its top-left
// w x h pixels are the surface of one call: the clip rectangle says so.
struct scratch_t {
    SDL_Surface *s;
    int clean;    // every pixel holds cleanvalue
    Uint32 cleanvalue;
};

static SDL_Surface *getscratch(scratch_t *slot, const SDL_PixelFormat *f, int w, int h)
{
    SDL_Surface *s = slot->s;
    if (!s || !sameformat(s->format, f) || s->w < w || s->h < h) {
        int nw = s && s->w > w ? s->w : w, nh = s && s->h > h ? s->h : h;
        if (s)
            SDL_FreeSurface(s);
        slot->clean = FALSE;
        s = slot->s = SDL_CreateRGBSurface(SDL_SWSURFACE, nw, nh, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
        if (!s)
            return nullptr;
    }
    SDL_Rect r = {0, 0, (Uint16)w, (Uint16)h};
    SDL_SetClipRect(s, &r);
    return s;
}

// The scratch surface with every pixel of the value v; what one use drew is
// put back afterwards (cleanscratch), so most uses fill nothing here.
static void fillscratch(scratch_t *slot, Uint32 v)
{
    if (slot->clean && slot->cleanvalue == v)
        return;
    SDL_Rect all = {0, 0, (Uint16)slot->s->w, (Uint16)slot->s->h};
    SDL_Rect keep = slot->s->clip_rect;
    SDL_SetClipRect(slot->s, &all);
    SDL_FillRect(slot->s, nullptr, v);
    SDL_SetClipRect(slot->s, &keep);
    slot->clean = TRUE;
    slot->cleanvalue = v;
}

static void cleanscratch(scratch_t *slot, area_t a)
{
    if (a.right <= a.left || a.bottom <= a.top)
        return;
    SDL_Rect r = {(Sint16)a.left, (Sint16)a.top, (Uint16)(a.right - a.left), (Uint16)(a.bottom - a.top)};
    SDL_FillRect(slot->s, &r, slot->cleanvalue);
}

static scratch_t vectorscratch, objectscratch;

// Colour key of a cached scratch surface; SDL remakes its blit tables on
// every change, so only a new key is set.
static void setkey(SDL_Surface *s, Uint32 key)
{
    if (!(s->flags & SDL_SRCCOLORKEY) || s->format->colorkey != key)
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, key);
}

// Keyed copy of the part `a` of src's top-left w x h pixels, with that
// corner at (x, y) of dest. Copies wholly off dest show nothing, and the
// rest fits SDL's 16-bit rectangles.
static void blitat(SDL_Surface *src, area_t a, SDL_Surface *dest, int x, int y)
{
    if (a.right <= a.left || a.bottom <= a.top)
        return;
    long long dl = (long long)x + a.left, dt = (long long)y + a.top;
    if (dl >= dest->w || dt >= dest->h || dl + (a.right - a.left) <= 0 || dt + (a.bottom - a.top) <= 0)
        return;
    SDL_Rect from = {(Sint16)a.left, (Sint16)a.top, (Uint16)(a.right - a.left), (Uint16)(a.bottom - a.top)};
    SDL_Rect to = {(Sint16)dl, (Sint16)dt, 0, 0};
    SDL_BlitSurface(src, &from, dest, &to);
}

// Coordinates of the image's space times the scale, truncated; held far
// inside the int range so that no later difference overflows.
static int scaled(int c, float scale)
{
    double v = (double)c * (double)scale;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return (int)v;
}

struct bbox_t {
    int left, right, top, bottom;
};

static void takein(bbox_t *b, int x, int y)
{
    if (x < b->left) b->left = x;
    if (x > b->right) b->right = x;
    if (y < b->top) b->top = y;
    if (y > b->bottom) b->bottom = y;
}

// One drawvector call. Primitives that are copied on their own go straight
// onto dest through a canvas clipped to the scratch rectangle, which gives
// the scratch surface's pixels without making one, when dest has the
// scratch format. Groups (polygons, sub-objects) still collect on a scratch
// surface, since their flood fill must not see what dest already holds.
struct vecdraw_t {
    SDL_Surface *dest;
    int x, y, sw, sh;         // scratch rectangle on dest, (w + 3) x (h + 3)
    int direct;               // stand-alone primitives drawn on dest
    canvas_t destcv;          // dest, shifted to (x, y), clipped as the copy would be
    Uint32 destkey;           // key colour in dest's format
    SDL_Surface *temp;        // open scratch surface, or null
    area_t dirty;             // what was drawn on temp
    canvas_t tempcv;
    Uint32 tempkey;
    runpic_t *out;            // set: the image is drawn into these runs, not onto dest
    int groupopen;            // a group collects in grouppic
};

// Run form of the group being drawn, kept between calls for its memory.
static runpic_t grouppic;

static bool isopen(const vecdraw_t *d) { return d->temp || d->groupopen; }

static void openscratch(vecdraw_t *d)
{
    if (d->out) {
        d->tempkey = d->destkey;
        startrunpic(&grouppic, d->sw, d->sh, d->tempkey);
        d->tempcv = makeruncanvas(&grouppic, d->dest);
        d->groupopen = TRUE;
        return;
    }
    d->temp = getscratch(&vectorscratch, scratchformat(d->dest), d->sw, d->sh);
    if (!d->temp)
        return;
    d->tempkey = SDL_MapRGB(d->temp->format, keycol.r, keycol.g, keycol.b);
    setkey(d->temp, d->tempkey);
    fillscratch(&vectorscratch, d->tempkey);
    d->dirty = NOAREA;
    d->tempcv = {d->temp, 0, 0, 0, 0, d->sw, d->sh, 0, TRUE, &d->dirty, nullptr};
}

// Frees the open scratch surface; with `copy`, copies it onto dest first.
static void closescratch(vecdraw_t *d, bool copy)
{
    if (d->groupopen) {
        if (copy)
            copyruns(d->out, &grouppic, d->tempkey);
        d->groupopen = FALSE;
        return;
    }
    if (!d->temp)
        return;
    if (copy)
        blitat(d->temp, d->dirty, d->dest, d->x, d->y);
    cleanscratch(&vectorscratch, d->dirty);
    d->temp = nullptr;
}

// The canvas a primitive draws on, in colour c; null when there is none
// (a group whose scratch surface could not be made).
static const canvas_t *target(vecdraw_t *d, canvas_t *cv, SDL_Color c, int ingroup)
{
    if (isopen(d)) {
        *cv = d->tempcv;
        setcanvascolor(cv, c);
        return cv;
    }
    if (!d->direct || ingroup)
        return nullptr;
    *cv = d->destcv;
    setcanvascolor(cv, c);
    cv->draw = cv->value != d->destkey;
    return cv;
}

static bool startvecdraw(vecdraw_t *d, SDL_Surface *dest, int x, int y, int w, int h)
{
    d->dest = dest;
    d->x = x, d->y = y, d->sw = w + 3, d->sh = h + 3;
    d->temp = nullptr;
    d->out = nullptr;
    d->groupopen = FALSE;
    d->direct = dest->pixels && sameformat(dest->format, scratchformat(dest));
    d->destkey = SDL_MapRGB(dest->format, keycol.r, keycol.g, keycol.b);
    const SDL_Rect &c = dest->clip_rect;
    long long l = x > c.x ? x : c.x, t = y > c.y ? y : c.y;
    long long r = (long long)x + d->sw, b = (long long)y + d->sh;
    if (r > c.x + c.w) r = c.x + c.w;
    if (b > c.y + c.h) b = c.y + c.h;
    if (l >= r || t >= b)
        return false;  // nothing of the image can show
    d->destcv = {dest, x, y, (int)l, (int)t, (int)r, (int)b, 0, TRUE, nullptr, nullptr};
    return true;
}

// The primitives of one drawvector call, onto what d draws on.
static void drawprimitives(vecdraw_t &d, const vectorimg_t *vimg, int w, int h, const SDL_Color *overridefg,
                           const SDL_Color *overridebg)
{
    float xscale = (float)w / (float)vimg->w, yscale = (float)h / (float)vimg->h;
    int insubobj = FALSE;
    SDL_Color subobjfill = {0, 0, 0, 0}, polycol = {0, 0, 0, 0};
    bbox_t bb = {9999, -1, 9999, -1};
    int vnum = vimg->vnum < MAXVECTORS ? vimg->vnum : MAXVECTORS;
    for (int i = 0; i < vnum; i++) {
        const vector_t *v = &vimg->vector[i];
        SDL_Color c = overridefg ? *overridefg : v->c;
        SDL_Color fc = overridebg ? *overridebg : v->fc;
        int x1, y1, x2, y2, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
        if (v->type == V_BEZIER) {
            x1 = scaled((int)((unsigned)v->x1 >> 16), xscale);
            y1 = scaled((int)((unsigned)v->y1 >> 16), yscale);
            x2 = scaled(v->x1 & 65535, xscale);
            y2 = scaled(v->y1 & 65535, yscale);
            x3 = scaled((int)((unsigned)v->x2 >> 16), xscale);
            y3 = scaled((int)((unsigned)v->y2 >> 16), yscale);
            x4 = scaled(v->x2 & 65535, xscale);
            y4 = scaled(v->y2 & 65535, yscale);
        } else {
            x1 = scaled(v->x1, xscale);
            y1 = scaled(v->y1, yscale);
            x2 = scaled(v->x2, xscale);
            y2 = scaled(v->y2, yscale);
        }
        if (v->type == V_POLY || v->type == V_SUBOBJ) {
            if (!isopen(&d)) {
                openscratch(&d);
                bb = {9999, -1, 9999, -1};
                polycol = c;
            }
        } else if (v->type != V_FILL && !insubobj) {
            // A polygon that no fill closed is dropped.
            closescratch(&d, false);
            if (!d.direct)
                openscratch(&d);
        }
        canvas_t cv, fcv;
        const canvas_t *t;
        int ingroup = insubobj || v->type == V_POLY;
        switch (v->type) {
        case V_LINE:
            if ((t = target(&d, &cv, c, ingroup)))
                cvline(t, x1, y1, x2, y2, 1);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_BOX:
            if ((t = target(&d, &cv, c, ingroup)))
                cvbox(t, (fc.unused & COL_SET) ? target(&d, &fcv, fc, ingroup) : nullptr, x1, y1, x2, y2);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_CIRCLE:
            if ((t = target(&d, &cv, c, ingroup)))
                cvellipse(t, x1, y1, x2, y2);
            takein(&bb, x1 - x2, y1 - y2);
            takein(&bb, x1 + x2, y1 + y2);
            break;
        case V_POLY:
            if ((t = target(&d, &cv, polycol, ingroup)))
                cvline(t, x1, y1, x2, y2, 1);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_BEZIER:
            if ((t = target(&d, &cv, c, ingroup)))
                cvbezier(t, x1, y1, x2, y2, x3, y3, x4, y4);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            takein(&bb, x3, y3);
            takein(&bb, x4, y4);
            break;
        case V_SUBOBJ:
            insubobj = TRUE;
            subobjfill = {fc.r, fc.g, fc.b, (Uint8)(fc.unused | COL_SET)};
            break;
        case V_FILL:
            insubobj = FALSE;
            if (subobjfill.unused & COL_SET) {
                fc = subobjfill;
                subobjfill = {0, 0, 0, 0};
            }
            if (d.groupopen)
                fillruns(&grouppic, (bb.left + bb.right) / 2, (bb.top + bb.bottom) / 2,
                         SDL_MapRGB(d.dest->format, fc.r, fc.g, fc.b));
            else if (d.temp)
                fillarea(d.temp, d.sw, d.sh, (bb.left + bb.right) / 2, (bb.top + bb.bottom) / 2, fc, &d.dirty);
            break;
        }
        if (v->type != V_POLY && !insubobj)
            closescratch(&d, true);
    }
    closescratch(&d, false);
}

// Above the icons the view keeps, so that every icon drawn afresh, and every
// one the arrow-tip walk reads, comes from kept runs.
long runformpixels = 512L * 512;

// Run pictures kept for reuse: an image's runs depend only on its
// primitives, its size, the overrides and the pixel format.
#define RUNPICS 8              // kept at once; a map of huge objects has a few types
#define RUNPICKEEPRUNS 2000000 // pictures with more runs are dropped after use
struct runslot_t {
    int used;
    vectorimg_t vimg;          // the primitives in use, the rest zero
    int w, h;
    SDL_Color fg, bg;          // the overrides, when set
    int hasfg, hasbg;
    SDL_PixelFormat format;
    runpic_t pic;
};
static runslot_t runslots[RUNPICS];
static int nextrunslot = 0;

// The image with only its used primitives and vnum, for comparing.
static void usedimage(vectorimg_t *to, const vectorimg_t *v)
{
    memset(to, 0, sizeof *to);
    int n = v->vnum < 0 ? 0 : v->vnum > MAXVECTORS ? MAXVECTORS : v->vnum;
    to->w = v->w, to->h = v->h, to->vnum = v->vnum;
    memcpy(to->vector, v->vector, (size_t)n * sizeof(vector_t));
}

static bool samecolor(SDL_Color a, SDL_Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.unused == b.unused;
}

static bool samerunkey(const runslot_t &e, const vectorimg_t *used, int w, int h, const SDL_Color *fg,
                       const SDL_Color *bg, const SDL_PixelFormat *f)
{
    return e.used && e.w == w && e.h == h && e.hasfg == !!fg && e.hasbg == !!bg &&
           (!fg || samecolor(e.fg, *fg)) && (!bg || samecolor(e.bg, *bg)) && sameformat(&e.format, f) &&
           memcmp(&e.vimg, used, sizeof *used) == 0;
}

// The (w + 3) x (h + 3) picture drawvector gives vimg at (0, 0) of a
// surface of like's format, as runs; null when that format has none.
static const runpic_t *vectorruns(const vectorimg_t *vimg, int w, int h, const SDL_Color *fg,
                                  const SDL_Color *bg, SDL_Surface *like)
{
    static vectorimg_t used;
    usedimage(&used, vimg);
    for (runslot_t &e : runslots)
        if (samerunkey(e, &used, w, h, fg, bg, like->format))
            return &e.pic;
    runslot_t &e = runslots[nextrunslot];
    nextrunslot = (nextrunslot + 1) % RUNPICS;
    e.used = FALSE;
    vecdraw_t d;
    memset(&d, 0, sizeof d);
    d.dest = like;
    d.sw = w + 3, d.sh = h + 3;
    d.direct = TRUE;
    d.destkey = SDL_MapRGB(like->format, keycol.r, keycol.g, keycol.b);
    startrunpic(&e.pic, d.sw, d.sh, d.destkey);
    d.out = &e.pic;
    d.destcv = makeruncanvas(&e.pic, like);
    drawprimitives(d, vimg, w, h, fg, bg);
    e.vimg = used;
    e.w = w, e.h = h;
    e.hasfg = !!fg, e.hasbg = !!bg;
    e.fg = fg ? *fg : SDL_Color{0, 0, 0, 0};
    e.bg = bg ? *bg : SDL_Color{0, 0, 0, 0};
    e.format = *like->format;
    e.used = countruns(&e.pic) <= RUNPICKEEPRUNS;
    return &e.pic;
}

// TRUE when images of this size on dest are drawn from their runs.
static bool byruns(SDL_Surface *dest, int w, int h)
{
    return dest->pixels && (long long)(w + 3) * (h + 3) > runformpixels &&
           dest->format->BytesPerPixel >= 2 && sameformat(dest->format, scratchformat(dest));
}

void drawvector(SDL_Surface *dest, const vectorimg_t *vimg, int x, int y, int w, int h,
                const SDL_Color *overridefg, const SDL_Color *overridebg)
{
    // An image without extent cannot be scaled, and no rectangle smaller
    // than nothing can hold it.
    if (!dest || vimg->w == 0 || vimg->h == 0 || w < 0 || h < 0 || w > MAXIMAGESIDE || h > MAXIMAGESIDE)
        return;
    vecdraw_t d;
    if (!startvecdraw(&d, dest, x, y, w, h))
        return;
    if (byruns(dest, w, h)) {
        // Only the rows and columns that show are written; the fills were
        // made on the whole picture.
        paintruns(&d.destcv, vectorruns(vimg, w, h, overridefg, overridebg, dest), d.destkey);
        return;
    }
    drawprimitives(d, vimg, w, h, overridefg, overridebg);
}

// TRUE when one of the image's colours is the map background in format f:
// drawn on the object's surface it would turn transparent, so the object
// cannot be drawn straight onto the map.
static bool usesbackground(const vectorimg_t *vimg, const SDL_PixelFormat *f, Uint32 bgvalue,
                           const SDL_Color *fill)
{
    SDL_PixelFormat *pf = const_cast<SDL_PixelFormat *>(f);
    if (fill && SDL_MapRGB(pf, fill->r, fill->g, fill->b) == bgvalue)
        return true;
    int vnum = vimg->vnum < MAXVECTORS ? vimg->vnum : MAXVECTORS;
    for (int i = 0; i < vnum; i++) {
        const vector_t *v = &vimg->vector[i];
        if (SDL_MapRGB(pf, v->c.r, v->c.g, v->c.b) == bgvalue)
            return true;
        if (!fill && SDL_MapRGB(pf, v->fc.r, v->fc.g, v->fc.b) == bgvalue)
            return true;
    }
    return false;
}

void drawobject(SDL_Surface *dest, const mapobject_t *o, int doublebuffer, int adjust)
{
    if (!dest || o->w <= 0 || o->h <= 0 || o->w > MAXIMAGESIDE || o->h > MAXIMAGESIDE)
        return;
    // A type the library does not have draws as its last one; with no
    // library, or a type below the first, the picture is empty.
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    int type = o->type < types ? o->type : types - 1;
    const vectorimg_t *vimg = type >= 0 ? &objtype[type].vimg : nullptr;
    const SDL_Color &bg = map[curmap].bgcol;
    const SDL_Color *fill = (o->fillcol.unused & COL_SET) ? &o->fillcol : nullptr;
    if (!doublebuffer) {
        // Once copied, a surface keyed with SDL_RLEACCEL keeps only its
        // encoded form: the lock gives its pixels back while it is drawn on.
        bool locked = SDL_MUSTLOCK(dest) && SDL_LockSurface(dest) == 0;
        Uint32 bgvalue = SDL_MapRGB(dest->format, bg.r, bg.g, bg.b);
        SDL_FillRect(dest, nullptr, bgvalue);
        if (vimg)
            drawvector(dest, vimg, 0, 0, o->w, o->h, nullptr, fill);
        if (locked)
            SDL_UnlockSurface(dest);
        SDL_SetColorKey(dest, SDL_SRCCOLORKEY | SDL_RLEACCEL, bgvalue);
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_UpdateRect(dest, 0, 0, o->w, o->h);
        return;
    }
    if (!vimg)
        return;
    long long vx = o->x, vy = o->y;
    if (adjust) {
        vx -= screenx;
        vy -= screeny;
    }
    if (!showson(dest, vx, vy, o->w, o->h))
        return;
    int x = (int)vx, y = (int)vy;
    const SDL_PixelFormat *f = scratchformat(dest);
    Uint32 bgvalue = SDL_MapRGB(const_cast<SDL_PixelFormat *>(f), bg.r, bg.g, bg.b);
    if (byruns(dest, o->w, o->h)) {
        // The object's surface would hold the runs over the background, and
        // its copy skip what is of the background colour.
        vecdraw_t d;
        if (!startvecdraw(&d, dest, x, y, o->w, o->h))
            return;
        Uint32 skip = usesbackground(vimg, f, bgvalue, fill) ? bgvalue : d.destkey;
        paintruns(&d.destcv, vectorruns(vimg, o->w, o->h, nullptr, fill, dest), skip);
        return;
    }
    // Where the object's surface would hold only the image's own colours,
    // copying it is drawing the image onto dest at the same place.
    if (sameformat(dest->format, f) && !usesbackground(vimg, f, bgvalue, fill)) {
        drawvector(dest, vimg, x, y, o->w, o->h, nullptr, fill);
        return;
    }
    int sw = o->w + 3, sh = o->h + 3;
    SDL_Surface *s = getscratch(&objectscratch, f, sw, sh);
    if (!s)
        return;
    SDL_Rect r = {0, 0, (Uint16)sw, (Uint16)sh};
    SDL_FillRect(s, &r, bgvalue);
    drawvector(s, vimg, 0, 0, o->w, o->h, nullptr, fill);
    setkey(s, bgvalue);
    blitat(s, {0, 0, sw, sh}, dest, x, y);
}

const runpic_t *objectruns(const mapobject_t *o, SDL_Surface *like, Uint32 *bgvalue)
{
    if (!like || o->w <= 0 || o->h <= 0 || o->w > MAXIMAGESIDE || o->h > MAXIMAGESIDE || !byruns(like, o->w, o->h))
        return nullptr;
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    int type = o->type < types ? o->type : types - 1;
    if (type < 0 || objtype[type].vimg.w == 0 || objtype[type].vimg.h == 0)
        return nullptr;
    const SDL_Color &bg = map[curmap].bgcol;
    *bgvalue = SDL_MapRGB(like->format, bg.r, bg.g, bg.b);
    const SDL_Color *fill = (o->fillcol.unused & COL_SET) ? &o->fillcol : nullptr;
    return vectorruns(&objtype[type].vimg, o->w, o->h, nullptr, fill, like);
}
