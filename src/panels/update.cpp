#include "panels/update.h"

void updaterect(SDL_Surface *s, int x, int y, int w, int h)
{
    if (!s)
        return;
    // SDL ignores a rectangle that crosses the surface's edge; clip it here.
    int x2 = x + w, y2 = y + h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x2 > s->w) x2 = s->w;
    if (y2 > s->h) y2 = s->h;
    if (x2 <= x || y2 <= y)
        return;
    SDL_UpdateRect(s, x, y, x2 - x, y2 - y);
}
