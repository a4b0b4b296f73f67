/*
 * Draws the two scrollbars straight onto the window and pushes the changed strips to the display.
 * Both bars map the scroll offset and the zoomed map extent onto a track, then hand their strip to
 * the clipping update. Without a window or with an empty map nothing is drawn.
 */
#include "app/app.h"
#include "doc/document.h"
#include "raster/raster.h"
#include "view/viewport.h"
#include "view/zoom.h"

void updatewindowrect(int x, int y, int w, int h)
{
    if (!screen)
        return;
    // Wide edges: the rectangle of an item from a file may reach past the int range.
    long long x1 = x < 0 ? 0 : x, y1 = y < 0 ? 0 : y;
    // Taken from the unclipped x: x = -5 with w = 20 ends at 15, so 15 pixels are updated, not 20.
    long long x2 = (long long)x + w, y2 = (long long)y + h;
    if (x2 > screen->w) x2 = screen->w;
    if (y2 > screen->h) y2 = screen->h;
    // SDL takes a width or height of 0 for the whole window.
    if (x2 <= x1 || y2 <= y1)
        return;
    SDL_UpdateRect(screen, (Sint32)x1, (Sint32)y1, (Uint32)(x2 - x1), (Uint32)(y2 - y1));
}

void drawxscrollbar()
{
    double extent = (double)zoomedwidth();
    if (!screen || extent <= 0)
        return;
    int w = screen->w, h = screen->h;
    double track = w - 115;
    double barx = (double)screenx / extent * track;
    drawbox(screen, 0, h - 29, (int)track, h - 15, blue2, &blue2);
    // The thumb is to the track as the track is to the extent: a track of 785 over 1570 pixels
    // gives 392. A map shorter than the track would overrun it, hence the cut below.
    double barw = (int)(track * (track / extent));
    if (barx + barw > track)
        barw = (int)(track - barx);
    drawbox(screen, (int)barx, h - 28, (int)(barx + barw), h - 16, blue, &blue);
    updatewindowrect(0, h - 29, w, 15);
}

void drawyscrollbar()
{
    double extent = (double)zoomedheight();
    if (!screen || extent <= 0)
        return;
    int w = screen->w, h = screen->h;
    double track = h - 29;
    double bary = (double)screeny / extent * track;
    drawbox(screen, w - 115, 0, w - 102, h - 30, blue2, &blue2);
    double barh = (int)(track * (track / extent));
    if (bary + barh > track)
        barh = (int)(track - bary);
    drawbox(screen, w - 114, (int)bary, w - 103, (int)(bary + barh), blue, &blue);
    updatewindowrect(w - 115, 0, 15, h - 30);
}
