// Icons drawn the quick way against the plain way: every primitive on a
// fresh scratch surface of its own, copied with the key colour skipped, and
// every object through a surface of its own keyed on the map background.
// Random images mix every primitive, colours that collide with the key or
// the background, clipping and surfaces of other depths.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "library/deffile.h"
#include "library/vector.h"
#include "raster/raster.h"
#include "view/link.h"
#include "view/text.h"
#include "test_raster_pixels.h"

namespace {

// Takes its depth and masks from screen, so the window must exist first, and surfaces made after a
// mode change follow the new format. The caller frees the result.
SDL_Surface *scratch(int w, int h)
{
    const SDL_PixelFormat *f = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

// The 3 spare pixels each way leave room for what lands at or just past the right and bottom
// edges. Whatever is not drawn on keeps the key and is skipped by copytemp.
SDL_Surface *newtemp(int w, int h)
{
    SDL_Surface *t = scratch(w + 3, h + 3);
    // The key is compared after mapping to the surface's format. With 5-6-5 bits, both 40,50,60
    // and 41,51,61 become 5,12,7, so a primitive in either colour vanishes in the copy.
    Uint32 key = SDL_MapRGB(t->format, 40, 50, 60);
    SDL_FillRect(t, nullptr, key);
    SDL_SetColorKey(t, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    return t;
}

// The blit honours dest's clip rectangle and writes the clipped result back into its position
// rectangle, hence the local one. Positions must fit in 16 signed bits.
void copytemp(SDL_Surface *t, SDL_Surface *dest, int x, int y)
{
    SDL_Rect at = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(t, nullptr, dest, &at);
}

// Multiplies in double and cuts towards zero, so -7 at 0.5 gives -3, not -4. Rounding any other
// way would shift edges by a pixel against drawvector.
int scale(int c, float s) { return (int)((double)c * (double)s); }

// Starts inside out so that the first point narrows it. Right and bottom never go below -1: a lone
// point at x = -5 gives left -5 and right -1. With no points the middle is (9999 - 1) / 2 = 4999,
// far outside these small surfaces.
struct box_t {
    int left = 9999, right = -1, top = 9999, bottom = -1;
    void in(int x, int y)
    {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
    }
};

// drawvector step by step as the renderer is meant to work.
void plainvector(SDL_Surface *dest, const vectorimg_t *vimg, int x, int y, int w, int h, const SDL_Color *ofg,
                 const SDL_Color *obg)
{
    // Returns before the divisions below, which need a size other than zero.
    if (vimg->w == 0 || vimg->h == 0)
        return;
    float xs = (float)w / (float)vimg->w, ys = (float)h / (float)vimg->h;
    // Stays set between primitives only while a polygon or a subobject is being gathered;
    // everything else is copied and freed within its own pass.
    SDL_Surface *temp = nullptr;
    int insub = FALSE;
    SDL_Color subfill = {0, 0, 0, 0}, polycol = {0, 0, 0, 0};
    box_t bb;
    for (int i = 0; i < vimg->vnum; i++) {
        const vector_t *v = &vimg->vector[i];
        SDL_Color c = ofg ? *ofg : v->c, fc = obg ? *obg : v->fc;
        int x1, y1, x2, y2, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
        // A curve packs two coordinates into each int, the first in the high half. 0x00140005
        // holds 20 and 5, which at a scale of 2 become 40 and 10. The unsigned shift keeps a set
        // top bit from spreading as a sign.
        if (v->type == V_BEZIER) {
            x1 = scale((int)((unsigned)v->x1 >> 16), xs), y1 = scale((int)((unsigned)v->y1 >> 16), ys);
            x2 = scale(v->x1 & 65535, xs), y2 = scale(v->y1 & 65535, ys);
            x3 = scale((int)((unsigned)v->x2 >> 16), xs), y3 = scale((int)((unsigned)v->y2 >> 16), ys);
            x4 = scale(v->x2 & 65535, xs), y4 = scale(v->y2 & 65535, ys);
        } else {
            x1 = scale(v->x1, xs), y1 = scale(v->y1, ys), x2 = scale(v->x2, xs), y2 = scale(v->y2, ys);
        }
        // Only the first line of a polygon, or the start of a subobject, opens a surface and
        // resets the box. Later ones join it, and polycol keeps the first one's colour for every
        // polygon line.
        if (v->type == V_POLY || v->type == V_SUBOBJ) {
            if (!temp) {
                temp = newtemp(w, h);
                bb = box_t();
                polycol = c;
            }
        } else if (v->type != V_FILL && !insub) {
            // An unfinished polygon is dropped here without being copied, since only a fill
            // completes it.
            if (temp)
                SDL_FreeSurface(temp);
            temp = newtemp(w, h);
        }
        switch (v->type) {
        case V_LINE:
            drawline(temp, x1, y1, x2, y2, c, 1);
            bb.in(x1, y1), bb.in(x2, y2);
            break;
        case V_BOX:
            drawbox(temp, x1, y1, x2, y2, c, &fc);
            bb.in(x1, y1), bb.in(x2, y2);
            break;
        // x2 and y2 are radii here, so the box spans the centre plus and minus them.
        case V_CIRCLE:
            drawellipse(temp, x1, y1, x2, y2, c);
            bb.in(x1 - x2, y1 - y2), bb.in(x1 + x2, y1 + y2);
            break;
        case V_POLY:
            drawline(temp, x1, y1, x2, y2, polycol, 1);
            bb.in(x1, y1), bb.in(x2, y2);
            break;
        case V_BEZIER:
            drawbezier(temp, x1, y1, x2, y2, x3, y3, x4, y4, c);
            bb.in(x1, y1), bb.in(x2, y2), bb.in(x3, y3), bb.in(x4, y4);
            break;
        // From here until the next fill all primitives share one surface, and the fill colour
        // given here is kept for that fill.
        case V_SUBOBJ:
            insub = TRUE;
            subfill = {fc.r, fc.g, fc.b, COL_SET};
            break;
        // Ends a subobject or polygon. A stored subobject colour wins over the fill's own, once,
        // and is then cleared. The fill starts at the middle of the box: points spanning 10 to 30
        // by 0 to 20 start it at (20, 10). Without an open surface it does nothing.
        case V_FILL:
            insub = FALSE;
            if (subfill.unused & COL_SET) {
                fc = subfill;
                subfill = {0, 0, 0, 0};
            }
            if (temp)
                floodfill(temp, (bb.left + bb.right) / 2, (bb.top + bb.bottom) / 2, fc);
            break;
        }
        if (v->type != V_POLY && !insub && temp) {
            copytemp(temp, dest, x, y);
            SDL_FreeSurface(temp);
            temp = nullptr;
        }
    }
    // Lines still waiting for a fill when the image ends never reach dest.
    if (temp)
        SDL_FreeSurface(temp);
}

void plainobject(SDL_Surface *dest, const mapobject_t *o, int doublebuffer)
{
    // Without a double buffer the object is drawn at dest's origin, its own position is ignored
    // and all of dest is overwritten within its clip.
    SDL_Surface *s = doublebuffer ? scratch(o->w + 3, o->h + 3) : dest;
    const SDL_Color &bg = map[curmap].bgcol;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
    // A type beyond the library falls back to the last entry.
    int type = o->type < numobjtypes ? o->type : numobjtypes - 1;
    plainvector(s, &objtype[type].vimg, 0, 0, o->w, o->h, nullptr,
                (o->fillcol.unused & COL_SET) ? &o->fillcol : nullptr);
    // Parts drawn in the background colour turn transparent too. Without a double buffer the key
    // remains set on dest.
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
    if (doublebuffer) {
        copytemp(s, dest, o->x, o->y);
        SDL_FreeSurface(s);
    }
}

// Unsigned arithmetic wraps, so a seed always gives the same sequence, and saving and restoring
// seed replays it. The low 8 bits are dropped because they repeat quickly in such a generator. n
// must be above zero.
struct rng_t {
    unsigned seed;
    int operator()(int n)
    {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    }
};

// Colours that matter: the key, one the 16-bit format cannot tell from it,
// the backgrounds of the cases, black (an unset fill) and a few others.
const SDL_Color palette[] = {{40, 50, 60, 0},  {41, 51, 61, 0}, {255, 255, 255, 0}, {0, 0, 0, 0},
                             {255, 0, 0, 0},   {0, 0, 255, 0},  {0, 200, 0, 0},     {1, 2, 3, 0},
                             {200, 100, 50, 0}};

SDL_Color pick(rng_t &r)
{
    SDL_Color c = palette[r(sizeof palette / sizeof palette[0])];
    c.unused = (Uint8)(r(3) == 0 ? 0 : COL_SET);
    return c;
}

// An image of mixed primitives in a w x h space, partly beyond its edges.
vectorimg_t randomimage(rng_t &r)
{
    vectorimg_t img;
    memset(&img, 0, sizeof img);
    // Sizes run from 10 to 49, so the zero-size return is not exercised here.
    img.w = 10 + r(40);
    img.h = 10 + r(40);
    int n = 1 + r(25);
    for (int i = 0; i < n; i++) {
        vector_t &v = img.vector[img.vnum++];
        // V_POLY is listed three times so that runs of several polygon lines turn up often.
        static const int types[] = {V_LINE, V_BOX, V_CIRCLE, V_POLY, V_POLY, V_POLY, V_BEZIER, V_FILL, V_SUBOBJ, 2};
        v.type = types[r(10)];
        // Reaches 10 below zero and 9 past the extent: for 20, from -10 to 29.
        auto coord = [&](int extent) { return r(extent + 20) - 10; };
        v.x1 = coord(img.w), v.y1 = coord(img.h), v.x2 = coord(img.w), v.y2 = coord(img.h);
        // Replaces the second point with radii, which must not be negative.
        if (v.type == V_CIRCLE)
            v.x2 = r(img.w / 2 + 3), v.y2 = r(img.h / 2 + 3);
        // Packed halves carry no sign, so curves only stray past the far edges. 3 and 7 pack to 3
        // * 65536 + 7 = 196615.
        if (v.type == V_BEZIER) {
            auto pair = [&](int extent) { return (int)((unsigned)r(extent + 5) << 16 | (unsigned)r(extent + 5)); };
            v.x1 = pair(img.w), v.y1 = pair(img.h), v.x2 = pair(img.w), v.y2 = pair(img.h);
        }
        v.c = pick(r);
        v.c.unused = 0;
        v.fc = pick(r);
    }
    return img;
}

// Every pixel of a different colour, so that whatever shows through is seen.
void background(SDL_Surface *s, rng_t &r)
{
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            drawpixel(s, x, y, r(4) ? palette[r(sizeof palette / sizeof palette[0])]
                                    : SDL_Color{(Uint8)(x * 7), (Uint8)(y * 5), (Uint8)(x * y), 0});
}

// Compares raw pixel values, so both surfaces need the same format, and b must be at least as
// large as a.
long differing(SDL_Surface *a, SDL_Surface *b)
{
    long n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += pixelvalue(a, x, y) != pixelvalue(b, x, y);
    return n;
}

// 16 means the window's format, whatever its depth; 32 has fixed masks and no alpha.
SDL_Surface *surfaceof(int bpp, int w, int h)
{
    if (bpp == 16)
        return scratch(w, h);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

class VectorSame : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
    // The tests that make up images leave only theirs in the library.
    void TearDown() override { readobjects(); }
};

}  // namespace

TEST_F(VectorSame, ImagesAsIfEveryPrimitiveHadItsOwnScratchSurface)
{
    rng_t r{12345};
    long was = runformpixels;
    // Once on scratch surfaces, once from the run form of every image.
    for (long threshold : {was, 0L})
    for (int bpp : {16, 32})
        for (int round = 0; round < 150; round++) {
            runformpixels = threshold;
            vectorimg_t img = randomimage(r);
            int w = 5 + r(50), h = 5 + r(50), x = r(60) - 20, y = r(50) - 20;
            SDL_Color ofg = pick(r), obg = pick(r);
            const SDL_Color *fg = r(6) == 0 ? &ofg : nullptr, *bgo = r(4) == 0 ? &obg : nullptr;
            SDL_Surface *a = surfaceof(bpp, 70, 60), *b = surfaceof(bpp, 70, 60);
            unsigned keep = r.seed;
            background(a, r);
            r.seed = keep;
            background(b, r);
            if (r(3) == 0) {
                SDL_Rect clip = {(Sint16)r(30), (Sint16)r(30), (Uint16)(5 + r(40)), (Uint16)(5 + r(40))};
                SDL_SetClipRect(a, &clip);
                SDL_SetClipRect(b, &clip);
            }
            drawvector(a, &img, x, y, w, h, fg, bgo);
            plainvector(b, &img, x, y, w, h, fg, bgo);
            EXPECT_EQ(differing(a, b), 0) << "round " << round << " at " << bpp << " bits, run form from "
                                          << threshold;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    runformpixels = was;
}

TEST_F(VectorSame, ObjectsAsIfDrawnThroughASurfaceOfTheirOwn)
{
    rng_t r{777};
    long was = runformpixels;
    for (long threshold : {was, 0L})
    for (int bpp : {16, 32})
        for (int round = 0; round < 150; round++) {
            runformpixels = threshold;
            objtype[0].vimg = randomimage(r);
            numobjtypes = 1;
            map[curmap].bgcol = palette[r(sizeof palette / sizeof palette[0])];
            SDL_Color fillcol = pick(r);
            mapobject_t o = {0, r(60) - 20, r(50) - 20, 3 + r(50), 3 + r(50), -1, fillcol};
            int doublebuffer = r(4) ? TRUE : FALSE;
            int sw = doublebuffer ? 70 : o.w + 3, sh = doublebuffer ? 60 : o.h + 3;
            SDL_Surface *a = surfaceof(bpp, sw, sh), *b = surfaceof(bpp, sw, sh);
            unsigned keep = r.seed;
            background(a, r);
            r.seed = keep;
            background(b, r);
            if (doublebuffer && r(3) == 0) {
                SDL_Rect clip = {(Sint16)r(30), (Sint16)r(30), (Uint16)(5 + r(40)), (Uint16)(5 + r(40))};
                SDL_SetClipRect(a, &clip);
                SDL_SetClipRect(b, &clip);
            }
            drawobject(a, &o, doublebuffer, FALSE);
            plainobject(b, &o, doublebuffer);
            SDL_LockSurface(a);
            SDL_LockSurface(b);
            EXPECT_EQ(differing(a, b), 0) << "round " << round << " at " << bpp << " bits, double buffer "
                                          << doublebuffer << ", run form from " << threshold;
            if (!doublebuffer) {
                EXPECT_EQ(a->format->colorkey, b->format->colorkey);
            }
            SDL_UnlockSurface(a);
            SDL_UnlockSurface(b);
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    runformpixels = was;
}

// The library's icons at 300 x 200, drawn from their runs and on a surface
// of their own, with the view showing them whole or clipping them on each
// side, with and without a fill and with the map background as fill.
struct runcase_t {
    int x, y;              // the object's corner on the 120 x 90 view
    int clip;              // the view's clip rectangle is its inner part only
    int fill;              // 0 none, 1 orange, 2 the map background
};

const runcase_t runcases[] = {
    {-100, -50, 0, 0},     // the view inside the object
    {-100, -50, 0, 1},
    {-100, -50, 1, 2},
    {-250, -150, 0, 1},    // its bottom-right corner shows
    {60, 40, 0, 0},        // its top-left corner shows
    {-150, 10, 1, 1},      // its right half, top edge in view
    {10, -120, 0, 2},      // its bottom half, left edge in view
    {-310, -210, 0, 0},    // wholly off the view
};

TEST_F(VectorSame, LibraryIconsFromTheirRunsShowTheSamePixels)
{
    ASSERT_GE(numobjtypes, 7);
    long was = runformpixels;
    SDL_Color fills[3] = {{0, 0, 0, 0}, {230, 120, 20, COL_SET}, map[curmap].bgcol};
    fills[2].unused = COL_SET;
    long shown = 0;
    for (int type = 0; type < numobjtypes; type++)
        for (const runcase_t &c : runcases) {
            mapobject_t o = {type, c.x, c.y, 300, 200, -1, fills[c.fill]};
            SDL_Surface *view[2];
            for (int k = 0; k < 2; k++) {
                runformpixels = k ? 0 : was;
                view[k] = scratch(120, 90);
                SDL_FillRect(view[k], nullptr, SDL_MapRGB(view[k]->format, 1, 2, 3));
                if (c.clip) {
                    SDL_Rect r = {10, 15, 90, 60};
                    SDL_SetClipRect(view[k], &r);
                }
                drawobject(view[k], &o, TRUE, FALSE);
            }
            runformpixels = was;
            Uint32 empty = SDL_MapRGB(view[0]->format, 1, 2, 3);
            for (int y = 0; y < 90; y++)
                for (int x = 0; x < 120; x++)
                    shown += pixelvalue(view[0], x, y) != empty;
            EXPECT_EQ(differing(view[0], view[1]), 0) << "type " << type << " at " << c.x << ", " << c.y;
            SDL_FreeSurface(view[0]);
            SDL_FreeSurface(view[1]);
        }
    EXPECT_GT(shown, 0);  // the icons drew something to compare
}

// Arrow tips walking into an object read its runs as they read its surface.
struct tipcase_t {
    int x1, y1, x2, y2;    // the segment, map coordinates; the object is at (0, 0), 300 x 200
    int arrowpos;
};

const tipcase_t tipcases[] = {
    {150, 100, 600, 100, 1},   // from the middle out to the right
    {150, 100, 150, -300, 1},  // and up
    {-200, -200, 150, 100, 2}, // into the middle from the top-left
    {40, 190, 500, 300, 1},
    {299, 1, -50, 150, 1},
};

TEST_F(VectorSame, ArrowTipsFromTheRunsOfAnIconLandWhereTheSurfaceSays)
{
    long was = runformpixels;
    int moved = 0;
    for (int type = 0; type < numobjtypes; type++)
        for (const tipcase_t &c : tipcases) {
            map_t *m = &map[curmap];
            m->obj[0] = mapobject_t{type, 0, 0, 300, 200, -1, SDL_Color{0, 0, 0, 0}};
            m->thing[0] = thing_t{0, T_OBJECT};
            m->numobjects = m->numthings = 1;
            int px[2], py[2];
            for (int k = 0; k < 2; k++) {
                runformpixels = k ? 0 : was;
                viewcache = FALSE;  // no kept icon: the walk reads the runs or a fresh surface
                adjustendpoint(screen, &px[k], &py[k], c.x1, c.y1, c.x2, c.y2, MAKESTYLE(1, 0, 2), c.arrowpos);
            }
            runformpixels = was;
            viewcache = TRUE;
            EXPECT_EQ(px[0], px[1]) << "type " << type << " case " << c.x1 << ", " << c.y1;
            EXPECT_EQ(py[0], py[1]) << "type " << type << " case " << c.x1 << ", " << c.y1;
            moved += px[0] != (c.arrowpos == 1 ? c.x1 : c.x2) || py[0] != (c.arrowpos == 1 ? c.y1 : c.y2);
        }
    EXPECT_GT(moved, 0);
}

TEST_F(VectorSame, ImagesAndObjectsOnAWindowOf32Bits)
{
    // Scratch surfaces take the window's format; the fill reads them back
    // pixel by pixel there, and complains about the depth on every read.
    SDL_Surface *was = screen;
    // Copied out now because SDL_SetVideoMode may free the old window surface, leaving was
    // unusable.
    int w = was->w, h = was->h;
    int depth = was->format->BitsPerPixel;
    screen = SDL_SetVideoMode(w, h, 32, SDL_RESIZABLE);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->format->BytesPerPixel, 4);
    rng_t r{4242};
    testing::internal::CaptureStdout();
    // Differences are summed and checked after the capture ends, since a failure message printed
    // during it would be swallowed.
    long wrong = 0;
    for (int round = 0; round < 60; round++) {
        objtype[0].vimg = randomimage(r);
        numobjtypes = 1;
        map[curmap].bgcol = palette[r(sizeof palette / sizeof palette[0])];
        mapobject_t o = {0, r(60) - 20, r(50) - 20, 3 + r(50), 3 + r(50), -1, pick(r)};
        for (int bpp : {16, 32}) {
            SDL_Surface *a = surfaceof(bpp, 70, 60), *b = surfaceof(bpp, 70, 60);
            unsigned keep = r.seed;
            background(a, r);
            r.seed = keep;
            background(b, r);
            // The object goes over the image at the same place, so the comparison covers both
            // layers at once.
            drawvector(a, &objtype[0].vimg, o.x, o.y, o.w, o.h, nullptr, nullptr);
            plainvector(b, &objtype[0].vimg, o.x, o.y, o.w, o.h, nullptr, nullptr);
            drawobject(a, &o, TRUE, FALSE);
            plainobject(b, &o, TRUE);
            wrong += differing(a, b);
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wrong, 0);
    // Later tests share the window, so its former size and depth are put back.
    screen = SDL_SetVideoMode(w, h, depth, SDL_RESIZABLE);
}
