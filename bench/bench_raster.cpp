// The raster hot paths: icons drawn on every redraw and link lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "support.h"
#include "doc/document.h"
#include "library/vector.h"
#include "raster/raster.h"

// A 16-bit surface of the window's format.
static SDL_Surface *makesurface(int w, int h)
{
    const SDL_PixelFormat *f = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

// Every type of the library at size x size, through the scratch surface.
static void BM_DrawObject(benchmark::State &state)
{
    startbenchgraphics();
    int size = (int)state.range(0);
    SDL_Surface *s = makesurface(800, 586);
    const SDL_Color &bg = map[curmap].bgcol;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
    for (auto _ : state) {
        for (int t = 0; t < numobjtypes; t++) {
            mapobject_t o = {t, 10 + (t % 6) * (size + 10), 10 + (t / 6) * (size + 10) % 400, size, size, -1, {0, 0, 0, 0}};
            drawobject(s, &o, TRUE, FALSE);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * numobjtypes);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_DrawObject)->Arg(20)->Arg(100);

// Every type on a surface of its own, as the move feedback and the link end
// search make them.
static void BM_DrawObjectOwnSurface(benchmark::State &state)
{
    startbenchgraphics();
    int size = (int)state.range(0);
    SDL_Surface *s = makesurface(size + 3, size + 3);
    for (auto _ : state) {
        for (int t = 0; t < numobjtypes; t++) {
            mapobject_t o = {t, 0, 0, size, size, -1, {0, 0, 0, 0}};
            drawobject(s, &o, FALSE, FALSE);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * numobjtypes);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_DrawObjectOwnSurface)->Arg(20)->Arg(100);

// A thickness-5 dashed line of 500 pixels.
static void BM_DrawLine(benchmark::State &state)
{
    startbenchgraphics();
    SDL_Surface *s = makesurface(600, 300);
    SDL_Color c = {200, 30, 30, 1};
    for (auto _ : state) {
        drawline(s, 20, 20, 519, 220, c, MAKESTYLE(5, 2, 0));
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
}
BENCHMARK(BM_DrawLine);

// Filling the inside of a 100 x 100 outline, as a polygon icon does.
static void BM_FloodFill(benchmark::State &state)
{
    startbenchgraphics();
    SDL_Surface *s = makesurface(103, 103);
    SDL_Color a = {255, 0, 0, 1}, b = {0, 0, 255, 1}, k = {0, 0, 0, 1};
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 50, 60));
    drawbox(s, 0, 0, 100, 100, k, nullptr);
    int n = 0;
    for (auto _ : state) {
        floodfill(s, 50, 50, n++ & 1 ? a : b);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
}
BENCHMARK(BM_FloodFill);
