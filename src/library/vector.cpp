#include "library/vector.h"

#include "app/app.h"
#include "doc/document.h"
#include "raster/raster.h"
#include "view/viewport.h"

// Scratch surfaces are transparent where they still hold this colour.
static const SDL_Color keycol = {40, 50, 60, 0};

// A software surface of the screen's depth and masks (dest's when there is
// no window yet).
static SDL_Surface *makesurface(SDL_Surface *like, int w, int h)
{
    const SDL_PixelFormat *f = (screen ? screen : like)->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

static SDL_Surface *openscratch(SDL_Surface *dest, int w, int h)
{
    SDL_Surface *s = makesurface(dest, w + 3, h + 3);
    if (!s)
        return nullptr;
    Uint32 key = SDL_MapRGB(s->format, keycol.r, keycol.g, keycol.b);
    SDL_FillRect(s, nullptr, key);
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    return s;
}

static void closescratch(SDL_Surface **temp)
{
    if (*temp)
        SDL_FreeSurface(*temp);
    *temp = nullptr;
}

// Keyed copy of all of src with its top-left corner at (x, y) of dest. A
// surface wholly off dest shows nothing, and the rest fits SDL's 16-bit
// rectangle.
static void blitat(SDL_Surface *src, SDL_Surface *dest, int x, int y)
{
    if (x >= dest->w || y >= dest->h || x <= -src->w || y <= -src->h)
        return;
    SDL_Rect r = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(src, nullptr, dest, &r);
}

static void copyscratch(SDL_Surface **temp, SDL_Surface *dest, int x, int y)
{
    if (*temp)
        blitat(*temp, dest, x, y);
    closescratch(temp);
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

void drawvector(SDL_Surface *dest, const vectorimg_t *vimg, int x, int y, int w, int h,
                const SDL_Color *overridefg, const SDL_Color *overridebg)
{
    // An image without extent cannot be scaled, and no rectangle smaller
    // than nothing can hold it.
    if (!dest || vimg->w == 0 || vimg->h == 0 || w < 0 || h < 0)
        return;
    float xscale = (float)w / (float)vimg->w, yscale = (float)h / (float)vimg->h;
    SDL_Surface *temp = nullptr;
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
            if (!temp) {
                temp = openscratch(dest, w, h);
                bb = {9999, -1, 9999, -1};
                polycol = c;
            }
        } else if (v->type != V_FILL && !insubobj) {
            closescratch(&temp);
            temp = openscratch(dest, w, h);
        }
        switch (v->type) {
        case V_LINE:
            if (temp) drawline(temp, x1, y1, x2, y2, c, 1);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_BOX:
            if (temp) drawbox(temp, x1, y1, x2, y2, c, &fc);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_CIRCLE:
            if (temp) drawellipse(temp, x1, y1, x2, y2, c);
            takein(&bb, x1 - x2, y1 - y2);
            takein(&bb, x1 + x2, y1 + y2);
            break;
        case V_POLY:
            if (temp) drawline(temp, x1, y1, x2, y2, polycol, 1);
            takein(&bb, x1, y1);
            takein(&bb, x2, y2);
            break;
        case V_BEZIER:
            if (temp) drawbezier(temp, x1, y1, x2, y2, x3, y3, x4, y4, c);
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
            if (temp)
                floodfill(temp, (bb.left + bb.right) / 2, (bb.top + bb.bottom) / 2, fc);
            break;
        }
        if (v->type != V_POLY && !insubobj)
            copyscratch(&temp, dest, x, y);
    }
    closescratch(&temp);
}

void drawobject(SDL_Surface *dest, const mapobject_t *o, int doublebuffer, int adjust)
{
    if (!dest || o->w <= 0 || o->h <= 0)
        return;
    // A type the library does not have draws as its last one; with no
    // library, or a type below the first, the picture is empty.
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    int type = o->type < types ? o->type : types - 1;
    const SDL_Color &bg = map[curmap].bgcol;
    SDL_Surface *s = doublebuffer ? makesurface(dest, o->w + 3, o->h + 3) : dest;
    if (!s)
        return;
    Uint32 bgvalue = SDL_MapRGB(s->format, bg.r, bg.g, bg.b);
    SDL_FillRect(s, nullptr, bgvalue);
    if (type >= 0) {
        const SDL_Color *fill = (o->fillcol.unused & COL_SET) ? &o->fillcol : nullptr;
        drawvector(s, &objtype[type].vimg, 0, 0, o->w, o->h, nullptr, fill);
    }
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, bgvalue);
    if (doublebuffer) {
        int x = o->x, y = o->y;
        if (adjust) {
            x -= screenx;
            y -= screeny;
        }
        blitat(s, dest, x, y);
        SDL_FreeSurface(s);
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_UpdateRect(dest, 0, 0, o->w, o->h);
    }
}
