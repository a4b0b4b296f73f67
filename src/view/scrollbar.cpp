#include "app/app.h"
#include "doc/document.h"
#include "raster/raster.h"
#include "view/viewport.h"

void updatewindowrect(int x, int y, int w, int h)
{
    if (!screen)
        return;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > screen->w) w = screen->w - x;
    if (y + h > screen->h) h = screen->h - y;
    // SDL takes a width or height of 0 for the whole window.
    if (w <= 0 || h <= 0)
        return;
    SDL_UpdateRect(screen, x, y, w, h);
}

void drawxscrollbar()
{
    const map_t *m = &map[curmap];
    if (!screen || m->width <= 0)
        return;
    int w = screen->w, h = screen->h;
    double track = w - 115;
    double barx = (double)screenx / m->width * track;
    drawbox(screen, 0, h - 29, (int)track, h - 15, blue2, &blue2);
    double barw = (int)(track * (track / m->width));
    if (barx + barw > track)
        barw = (int)(track - barx);
    drawbox(screen, (int)barx, h - 28, (int)(barx + barw), h - 16, blue, &blue);
    updatewindowrect(0, h - 29, w, 15);
}

void drawyscrollbar()
{
    const map_t *m = &map[curmap];
    if (!screen || m->height <= 0)
        return;
    int w = screen->w, h = screen->h;
    double track = h - 29;
    double bary = (double)screeny / m->height * track;
    drawbox(screen, w - 115, 0, w - 102, h - 30, blue2, &blue2);
    double barh = (int)(track * (track / m->height));
    if (bary + barh > track)
        barh = (int)(track - bary);
    drawbox(screen, w - 114, (int)bary, w - 103, (int)(bary + barh), blue, &blue);
    updatewindowrect(w - 115, 0, 15, h - 30);
}
