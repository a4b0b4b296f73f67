#include <climits>
#include <cstdio>
#include <cstdlib>

#include "raster/canvas.h"
#include "raster/raster.h"

xy_t fillstack[FILLSTACKSIZE];
int fillstackptr = 0;

// Entries past FILLSTACKSIZE: a fill over a large open area can push more
// entries than the fixed table holds, since a pixel may be pushed twice.
static xy_t *spill = nullptr;
static int spillcap = 0;

int getcolor(SDL_Surface *dest, int x, int y, SDL_Color *col)
{
    int bpp = dest->format->BytesPerPixel;
    if (bpp != 2) {
        printf("bpp isnt 2!!!\n");
        fflush(stdout);
    }
    // A point off the surface has no colour to read: it reads as black.
    if (x < 0 || y < 0 || x >= dest->w || y >= dest->h || !dest->pixels) {
        col->r = col->g = col->b = 0;
        return 0;
    }
    Uint8 *p = (Uint8 *)dest->pixels + y * dest->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
    case 1: v = *p; break;
    case 2: v = *(Uint16 *)p; break;
    case 3: v = p[0] | p[1] << 8 | p[2] << 16; break;
    case 4: v = *(Uint32 *)p; break;
    }
    SDL_GetRGB(v, dest->format, &col->r, &col->g, &col->b);
    return 0;
}

void push(int x, int y)
{
    if (fillstackptr < FILLSTACKSIZE) {
        fillstack[fillstackptr++] = {x, y};
        return;
    }
    int i = fillstackptr - FILLSTACKSIZE;
    if (i >= spillcap) {
        if (spillcap > (INT_MAX - FILLSTACKSIZE) / 2)
            return;
        int cap = spillcap ? 2 * spillcap : FILLSTACKSIZE;
        xy_t *p = (xy_t *)realloc(spill, (size_t)cap * sizeof *p);
        if (!p)
            return;
        spill = p;
        spillcap = cap;
    }
    spill[i] = {x, y};
    fillstackptr++;
}

void pop(int *x, int *y)
{
    if (fillstackptr <= 0)
        return;
    --fillstackptr;
    const xy_t &e = fillstackptr < FILLSTACKSIZE ? fillstack[fillstackptr] : spill[fillstackptr - FILLSTACKSIZE];
    *x = e.x;
    *y = e.y;
    if (fillstackptr == 0 && spill) {
        free(spill);
        spill = nullptr;
        spillcap = 0;
    }
}

static bool samergb(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

static bool hascolor(SDL_Surface *dest, int x, int y, SDL_Color c)
{
    SDL_Color p;
    getcolor(dest, x, y, &p);
    return samergb(p, c);
}

// The fill as written: one pixel per pop, one read-back per neighbour.
static void fillbypixel(SDL_Surface *dest, int w, int h, int x, int y, SDL_Color fillcol, SDL_Color bgcol,
                        area_t *painted)
{
    push(x, y);
    while (fillstackptr > 0) {
        pop(&x, &y);
        if (hascolor(dest, x, y, bgcol)) {
            drawpixel(dest, x, y, fillcol);
            if (painted)
                growarea(painted, x, y, x + 1, y + 1);
        }
        if (x > 0 && hascolor(dest, x - 1, y, bgcol))
            push(x - 1, y);
        if (y > 0 && hascolor(dest, x, y - 1, bgcol))
            push(x, y - 1);
        if (x < w - 1 && hascolor(dest, x + 1, y, bgcol))
            push(x + 1, y);
        if (y < h - 1 && hascolor(dest, x, y + 1, bgcol))
            push(x, y + 1);
    }
}

// RGB compares as masked pixel values when the format has no palette and
// fields of 4 bits or more: SDL_GetRGB is one-to-one on those.
static bool rgbbymask(const SDL_PixelFormat *f)
{
    return f->BytesPerPixel == 2 && !f->palette && f->Rloss <= 4 && f->Gloss <= 4 && f->Bloss <= 4;
}

// Pushes the start of every run of matching pixels in [xl, xr] of row y.
static inline void pushruns(const Uint16 *row, int xl, int xr, int y, Uint16 mask, Uint16 bg)
{
    int x = xl;
    while (x <= xr) {
        while (x <= xr && (row[x] & mask) != bg)
            x++;
        if (x > xr)
            return;
        push(x, y);
        while (x <= xr && (row[x] & mask) == bg)
            x++;
    }
}

// The same pixels as fillbypixel, the whole connected area of bgcol, painted
// a row span at a time. The seed itself counts even when it is not of bgcol.
static void fillbyspan(SDL_Surface *dest, int w, int h, int x, int y, SDL_Color fillcol, SDL_Color bgcol,
                       area_t *painted)
{
    const SDL_PixelFormat *f = dest->format;
    Uint32 bgv = SDL_MapRGB(dest->format, bgcol.r, bgcol.g, bgcol.b);
    SDL_Color back;
    SDL_GetRGB(bgv, dest->format, &back.r, &back.g, &back.b);
    if (!samergb(back, bgcol))
        return;  // no pixel can hold bgcol
    Uint16 mask = (Uint16)(f->Rmask | f->Gmask | f->Bmask), bg = (Uint16)(bgv & mask);
    Uint16 fillv = (Uint16)SDL_MapRGB(dest->format, fillcol.r, fillcol.g, fillcol.b);
    Uint8 *pixels = (Uint8 *)dest->pixels;
    int pitch = dest->pitch;
    auto rowat = [&](int yy) { return (Uint16 *)(pixels + (long)yy * pitch); };
    if ((rowat(y)[x] & mask) == bg) {
        push(x, y);
    } else {
        if (x > 0 && (rowat(y)[x - 1] & mask) == bg) push(x - 1, y);
        if (y > 0 && (rowat(y - 1)[x] & mask) == bg) push(x, y - 1);
        if (x < w - 1 && (rowat(y)[x + 1] & mask) == bg) push(x + 1, y);
        if (y < h - 1 && (rowat(y + 1)[x] & mask) == bg) push(x, y + 1);
    }
    while (fillstackptr > 0) {
        pop(&x, &y);
        Uint16 *row = rowat(y);
        if ((row[x] & mask) != bg)
            continue;
        int xl = x, xr = x;
        while (xl > 0 && (row[xl - 1] & mask) == bg)
            xl--;
        while (xr < w - 1 && (row[xr + 1] & mask) == bg)
            xr++;
        for (int i = xl; i <= xr; i++)
            row[i] = fillv;
        if (painted)
            growarea(painted, xl, y, xr + 1, y + 1);
        if (y > 0)
            pushruns(rowat(y - 1), xl, xr, y - 1, mask, bg);
        if (y < h - 1)
            pushruns(rowat(y + 1), xl, xr, y + 1, mask, bg);
    }
}

// floodfill4 within the first w x h pixels of dest.
static void fillwithin(SDL_Surface *dest, int w, int h, int x, int y, SDL_Color fillcol, SDL_Color bgcol,
                       area_t *painted)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    // Painting would not change what the fill looks for: it would never end.
    SDL_Color paintcol;
    Uint32 v = SDL_MapRGB(dest->format, fillcol.r, fillcol.g, fillcol.b);
    SDL_GetRGB(v, dest->format, &paintcol.r, &paintcol.g, &paintcol.b);
    if (samergb(paintcol, bgcol))
        return;
    if (rgbbymask(dest->format))
        fillbyspan(dest, w, h, x, y, fillcol, bgcol, painted);
    else
        fillbypixel(dest, w, h, x, y, fillcol, bgcol, painted);
}

void fillarea(SDL_Surface *s, int w, int h, int x, int y, SDL_Color fillcol, area_t *painted)
{
    if (!s->pixels)
        return;
    if (w > s->w) w = s->w;
    if (h > s->h) h = s->h;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    SDL_Color bgcol;
    getcolor(s, x, y, &bgcol);
    const SDL_PixelFormat *f = s->format;
    if (SDL_MapRGB(s->format, bgcol.r, bgcol.g, bgcol.b) == SDL_MapRGB(f, fillcol.r, fillcol.g, fillcol.b))
        return;
    fillwithin(s, w, h, x, y, fillcol, bgcol, painted);
}

void floodfill(SDL_Surface *dest, int x, int y, SDL_Color fillcol)
{
    fillarea(dest, dest->w, dest->h, x, y, fillcol, nullptr);
}

void floodfill4(SDL_Surface *dest, int x, int y, SDL_Color fillcol, SDL_Color bgcol)
{
    if (!dest->pixels)
        return;
    fillwithin(dest, dest->w, dest->h, x, y, fillcol, bgcol, nullptr);
}
