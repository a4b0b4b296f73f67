/*
 * Tells which part of the window a point in window coordinates falls on. The panel tests use the
 * rectangles that layoutpanels writes, so that must have run first; the map and scrollbar tests
 * work from the window size. Borders count as inside on both sides.
 */
#include <SDL_ttf.h>

#include "app/app.h"
#include "view/hittest.h"
#include "view/viewport.h"

static int inside(const panel_t &p, int x, int y)
{
    return x >= p.x && x <= p.x + p.width && y >= p.y && y <= p.y + p.height ? TRUE : FALSE;
}

// Line height of the 10-point font, the map box's row pitch.
static int mapboxline()
{
    return fontat(10) ? TTF_FontHeight(fontat(10)) : 12;
}

int isonmap(int x, int y)
{
    return x >= 0 && x <= windoww() - PANELW && y >= 0 && y <= windowh() - STATUSBARH ? TRUE : FALSE;
}

int isonxscrollbar(int x, int y)
{
    int h = windowh();
    // The same rows that drawxscrollbar paints, ending at the toolbox's left edge.
    return y >= h - 29 && y <= h - 15 && x <= toolbox.x ? TRUE : FALSE;
}

int isonyscrollbar(int x, int)
{
    int w = windoww();
    return x >= w - 115 && x <= w - 101 ? TRUE : FALSE;
}

int isontoolbox(int x, int y) { return inside(toolbox, x, y); }
int isonobox(int x, int y) { return inside(obox, x, y); }
int isonmapbox(int x, int y) { return inside(mapbox, x, y); }

static int inmapboxcolumn(int x)
{
    return x >= mapbox.x && x <= mapbox.x + mapbox.width;
}

int isonmapname(int x, int y)
{
    return inmapboxcolumn(x) && y >= mapbox.y && y <= mapbox.y + 12 ? TRUE : FALSE;
}

int isongoback(int x, int y)
{
    int fh = mapboxline();
    return inmapboxcolumn(x) && y >= mapbox.y + fh && y <= mapbox.y + 2 * fh ? TRUE : FALSE;
}

int isonmapboxchildren(int x, int y)
{
    int fh = mapboxline();
    return inmapboxcolumn(x) && y >= mapbox.y + 2 * fh + 2 && y <= mapbox.y + mapbox.height ? TRUE : FALSE;
}

// The map box is split into its name row (2) and the rest (3); 0 stands for everything outside the
// three panels, the map and scrollbars included.
int getmousepos(int x, int y)
{
    if (isontoolbox(x, y))
        return 1;
    if (isonmapbox(x, y))
        return isonmapname(x, y) ? 2 : 3;
    if (isonobox(x, y))
        return 4;
    return 0;
}
