#include <cstdio>
#include <cstdlib>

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

void floodfill(SDL_Surface *dest, int x, int y, SDL_Color fillcol)
{
    if (x < 0 || y < 0 || x >= dest->w || y >= dest->h)
        return;
    SDL_Color bgcol;
    getcolor(dest, x, y, &bgcol);
    const SDL_PixelFormat *f = dest->format;
    if (SDL_MapRGB(dest->format, bgcol.r, bgcol.g, bgcol.b) == SDL_MapRGB(f, fillcol.r, fillcol.g, fillcol.b))
        return;
    floodfill4(dest, x, y, fillcol, bgcol);
}

void floodfill4(SDL_Surface *dest, int x, int y, SDL_Color fillcol, SDL_Color bgcol)
{
    if (x < 0 || y < 0 || x >= dest->w || y >= dest->h)
        return;
    // Painting would not change what the fill looks for: it would never end.
    SDL_Color painted;
    Uint32 v = SDL_MapRGB(dest->format, fillcol.r, fillcol.g, fillcol.b);
    SDL_GetRGB(v, dest->format, &painted.r, &painted.g, &painted.b);
    if (samergb(painted, bgcol))
        return;
    push(x, y);
    while (fillstackptr > 0) {
        pop(&x, &y);
        if (hascolor(dest, x, y, bgcol))
            drawpixel(dest, x, y, fillcol);
        if (x > 0 && hascolor(dest, x - 1, y, bgcol))
            push(x - 1, y);
        if (y > 0 && hascolor(dest, x, y - 1, bgcol))
            push(x, y - 1);
        if (x < dest->w - 1 && hascolor(dest, x + 1, y, bgcol))
            push(x + 1, y);
        if (y < dest->h - 1 && hascolor(dest, x, y + 1, bgcol))
            push(x, y + 1);
    }
}
