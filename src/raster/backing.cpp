#include <climits>
#include <cstdlib>
#include <cstring>

#include "raster/raster.h"
#include "raster/walk.h"

int linelen(int x1, int y1, int x2, int y2)
{
    long long dx = llabs((long long)x2 - x1), dy = llabs((long long)y2 - y1);
    long long n = (dx > dy ? dx : dy) + 1;
    // The buffer's size, LINEBUFINTS(n), must still be an int.
    return n > INT_MAX - 4 ? INT_MAX - 4 : (int)n;
}

void copyline(SDL_Surface *screen, int x1, int y1, int x2, int y2, int *lbuf)
{
    lbuf[0] = x1;
    lbuf[1] = y1;
    lbuf[2] = x2;
    lbuf[3] = y2;
    // A line of more points than an int counts has them cut at the buffer's
    // end. Points off the surface hold 0; only the run of points whose x or
    // y (the driving one) is on it is walked.
    int n = linelen(x1, y1, x2, y2);
    memset(lbuf + 4, 0, sizeof(int) * (size_t)n);
    walk_t w = startwalk(x1, y1, x2, y2);
    long long n0, n1;
    if (!walkspan(w, 0, screen->w - 1, 0, screen->h - 1, &n0, &n1))
        return;
    walksteps(w, n0, n1 < n - 1 ? n1 : n - 1, [&](long long i, int x, int y) {
        if (x < 0 || y < 0 || x >= screen->w || y >= screen->h)
            return;
        SDL_Color c;
        getcolor(screen, x, y, &c);
        lbuf[4 + i] = (int)SDL_MapRGB(screen->format, c.r, c.g, c.b);
    });
}

void pasteline(SDL_Surface *screen, const int *lbuf)
{
    int x1 = lbuf[0], y1 = lbuf[1], x2 = lbuf[2], y2 = lbuf[3];
    // drawpixel drops the points off the surface: only the run of points
    // whose driving coordinate is on it is walked.
    int n = linelen(x1, y1, x2, y2);
    walk_t w = startwalk(x1, y1, x2, y2);
    long long n0, n1;
    if (walkspan(w, 0, screen->w - 1, 0, screen->h - 1, &n0, &n1))
        walksteps(w, n0, n1 < n - 1 ? n1 : n - 1, [&](long long i, int x, int y) {
            SDL_Color c = {0, 0, 0, 0};
            SDL_GetRGB((Uint32)lbuf[4 + i], screen->format, &c.r, &c.g, &c.b);
            drawpixel(screen, x, y, c);
        });
    // Both end points included, and only the part on the surface: SDL takes
    // a width or height of 0 for the whole surface.
    long long left = x1 < x2 ? x1 : x2, top = y1 < y2 ? y1 : y2;
    long long right = (long long)(x1 < x2 ? x2 : x1) + 1, bottom = (long long)(y1 < y2 ? y2 : y1) + 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > screen->w) right = screen->w;
    if (bottom > screen->h) bottom = screen->h;
    if (right > left && bottom > top && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_UpdateRect(screen, (Sint32)left, (Sint32)top, (Uint32)(right - left), (Uint32)(bottom - top));
}
