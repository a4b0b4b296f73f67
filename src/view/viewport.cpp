/*
 * Keeps the window's layout and turns scrollbar positions into scroll offsets. Sizes derive from
 * the window surface, or from the initial size before one exists, so the panels must be laid out
 * again after each resize. Offsets count zoomed pixels and pass through validatescreenpos last.
 */
#include "view/viewport.h"

#include <cstdio>

#include "app/app.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "view/zoom.h"

SDL_Color gridcol = {192, 192, 192, 0};


int windoww() { return screen ? screen->w : INITIALW; }
int windowh() { return screen ? screen->h : INITIALH; }
int mapareaw() { return windoww() - PANELW; }
int mapareah() { return windowh() - STATUSBARH; }

void calcmapdimensions()
{
    fitmapextent();
    layoutpanels();
}

void layoutpanels()
{
    int w = windoww(), h = windowh();
    // The palette comes first because the map box's height is measured up to obox.y. A window 600
    // high gives obox.y 440, a toolbox of 200, and a map box from 210 with height 210.
    obox.x = w - PANELW;
    obox.y = (h / 4) * 3 - 10;
    obox.width = PANELW;
    obox.height = h - obox.y;
    obox.gridsize = 30;
    obox.gridrowlen = 3;
    obox.bgcol = black;
    obox.gridbgcol = grey;
    obox.gridcol = grey;

    toolbox.x = w - PANELW;
    toolbox.y = 0;
    toolbox.width = PANELW;
    toolbox.height = h / 3;
    toolbox.gridsize = TOOLCELL;
    toolbox.gridrowlen = 3;
    toolbox.bgcol = black;

    mapbox.x = w - PANELW;
    mapbox.y = h / 3 + 10;
    mapbox.width = PANELW;
    mapbox.height = obox.y - mapbox.y - 20;
    mapbox.offset = 0;
}


// A scroll position held inside the int range before it is truncated: a
// pointer dragged far past a short track multiplies a wide map many times.
static int scrollpos(double v)
{
    return v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? (-2147483647 - 1) : (int)v;
}

void xscrollto(int x)
{
    int aw = mapareaw();
    if (aw <= 0)
        return;
    // Centres the view on the spot pointed at: x = 400 in an area of 800 over a 1600 pixel map
    // gives 800 - 400 = 400.
    screenx = scrollpos((double)x / aw * (double)zoomedwidth() - aw / 2);
    validatescreenpos();
}

void yscrollto(int y)
{
    int track = windowh() - 29;
    if (track <= 0)
        return;
    screeny = scrollpos((double)y / track * (double)zoomedheight() - track / 2);
    validatescreenpos();
}
