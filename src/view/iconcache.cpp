#include "view/iconcache.h"

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "library/vector.h"
#include "view/text.h"

#define ICONSLOTS 2048             // open-addressed table, kept at most half full
#define ICONPIXELS (8 * 1024 * 1024)  // pixels kept in all icons together
#define ICONMAXPIXELS (512 * 512)  // larger icons are drawn afresh every time

struct iconslot_t {
    int used;
    int type, w, h;
    Uint32 fill;     // fill colour with its set bit, or 0 for none
    Uint32 bg;       // map background as RGB
    icon_t icon;
};

static iconslot_t slots[ICONSLOTS];
static int numslots = 0;
static long keptpixels = 0;
// The type pictures the kept icons were drawn from, and the pixel format.
static vectorimg_t drawnfrom[MAXOBJTYPES];
static int drawnvalid[MAXOBJTYPES];
static SDL_PixelFormat drawnformat;

void cleariconcache()
{
    for (iconslot_t &e : slots) {
        if (e.used) {
            SDL_FreeSurface(e.icon.s);
            free((void *)e.icon.opaque);
        }
        e.used = FALSE;
    }
    numslots = 0;
    keptpixels = 0;
    memset(drawnvalid, 0, sizeof drawnvalid);
}

// The type drawobject draws for o: beyond the library the last one, below
// the first none (-1).
static int drawntype(const mapobject_t *o)
{
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    int type = o->type < types ? o->type : types - 1;
    return type < 0 ? -1 : type;
}

// The size and the primitives in use (vnum itself follows the table).
static size_t usedbytes(const vectorimg_t *v)
{
    int n = v->vnum < 0 ? 0 : v->vnum > MAXVECTORS ? MAXVECTORS : v->vnum;
    return offsetof(vectorimg_t, vector) + (size_t)n * sizeof(vector_t);
}

// Forgets everything drawn from a picture or format that has changed since.
static void checksources(int type)
{
    const SDL_PixelFormat *f = screen->format;
    if (f->BitsPerPixel != drawnformat.BitsPerPixel || f->Rmask != drawnformat.Rmask ||
        f->Gmask != drawnformat.Gmask || f->Bmask != drawnformat.Bmask) {
        cleariconcache();
        drawnformat = *f;
    }
    if (type < 0)
        return;
    const vectorimg_t *v = &objtype[type].vimg;
    size_t n = usedbytes(v);
    if (drawnvalid[type] && v->vnum == drawnfrom[type].vnum && memcmp(&drawnfrom[type], v, n) == 0)
        return;
    if (drawnvalid[type])
        cleariconcache();
    memcpy(&drawnfrom[type], v, n);
    drawnfrom[type].vnum = v->vnum;
    drawnvalid[type] = TRUE;
}

static unsigned hashkey(int type, int w, int h, Uint32 fill, Uint32 bg)
{
    unsigned k = (unsigned)type * 2654435761u;
    k ^= (unsigned)w * 40503u + (unsigned)h * 2246822519u;
    k ^= fill * 3266489917u ^ bg * 668265263u;
    k ^= k >> 15;
    return k % ICONSLOTS;
}

static int render(iconslot_t *e, const mapobject_t *o)
{
    const SDL_PixelFormat *f = screen->format;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, o->w + 3, o->h + 3, f->BitsPerPixel, f->Rmask,
                                          f->Gmask, f->Bmask, f->Amask);
    if (!s)
        return FALSE;
    Uint8 *opaque = (Uint8 *)malloc((size_t)s->w * s->h);
    if (!opaque) {
        SDL_FreeSurface(s);
        return FALSE;
    }
    // Background first: an object too large for drawobject to draw is all
    // background, as a scratch surface it fills itself would be.
    const SDL_Color &bg = map[curmap].bgcol;
    Uint32 bgvalue = SDL_MapRGB(s->format, bg.r, bg.g, bg.b);
    SDL_FillRect(s, nullptr, bgvalue);
    drawobject(s, o, FALSE, FALSE);
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, bgvalue);
    // Read before the first keyed copy, which may run-length encode s.
    int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++) {
        const Uint8 *row = (const Uint8 *)s->pixels + y * s->pitch;
        for (int x = 0; x < s->w; x++) {
            const Uint8 *p = row + x * bpp;
            Uint32 v = bpp == 2 ? *(const Uint16 *)p
                     : bpp == 4 ? *(const Uint32 *)p
                     : bpp == 3 ? (Uint32)(p[0] | p[1] << 8 | p[2] << 16) : *p;
            opaque[y * s->w + x] = v != bgvalue;
        }
    }
    e->icon = {s, opaque, s->w, s->h};
    return TRUE;
}

const icon_t *iconfor(const mapobject_t *o)
{
    if (!viewcache || !screen || o->w <= 0 || o->h <= 0 || ((long long)o->w + 3) * ((long long)o->h + 3) > ICONMAXPIXELS)
        return nullptr;
    int type = drawntype(o);
    checksources(type);
    Uint32 fill = (o->fillcol.unused & COL_SET)
                      ? (Uint32)(1u << 24 | o->fillcol.r << 16 | o->fillcol.g << 8 | o->fillcol.b) : 0;
    const SDL_Color &bgc = map[curmap].bgcol;
    Uint32 bg = (Uint32)(bgc.r << 16 | bgc.g << 8 | bgc.b);
    unsigned i = hashkey(type, o->w, o->h, fill, bg);
    for (; slots[i].used; i = (i + 1) % ICONSLOTS) {
        const iconslot_t &e = slots[i];
        if (e.type == type && e.w == o->w && e.h == o->h && e.fill == fill && e.bg == bg)
            return &e.icon;
    }
    long px = (long)(o->w + 3) * (o->h + 3);
    if (numslots >= ICONSLOTS / 2 || keptpixels + px > ICONPIXELS) {
        cleariconcache();
        checksources(type);
        i = hashkey(type, o->w, o->h, fill, bg);
    }
    iconslot_t *e = &slots[i];
    if (!render(e, o))
        return nullptr;
    e->used = TRUE;
    e->type = type, e->w = o->w, e->h = o->h, e->fill = fill, e->bg = bg;
    numslots++;
    keptpixels += px;
    return &e->icon;
}
