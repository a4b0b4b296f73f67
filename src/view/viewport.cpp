#include "view/viewport.h"

#include <cstdio>

#include "app/app.h"
#include "doc/document.h"
#include "panels/statusbar.h"

int screenx = 0, screeny = 0;
int grid = TRUE;
int gridsize = 15;
int gridsizelist[GRIDSIZES] = {0, 10, 15, 20};
int gridsizenum = GRIDSIZES;
int gridsizeindex = 1;
SDL_Color gridcol = {192, 192, 192, 0};

panel_t toolbox, mapbox, obox;

int windoww() { return screen ? screen->w : INITIALW; }
int windowh() { return screen ? screen->h : INITIALH; }
int mapareaw() { return windoww() - PANELW; }
int mapareah() { return windowh() - STATUSBARH; }

// An edge held far inside the int range, so that a size from a file can
// neither overflow the sum nor the margin added to it.
static int edge(long long pos, long long size)
{
    long long e = pos + size;
    return e > 1000000000LL ? 1000000000 : e < -1000000000LL ? -1000000000 : (int)e;
}

// Right and bottom edge of one stacking entry; FALSE for an unknown type.
// An entry naming an item beyond its table contributes nothing.
static int thingextent(const map_t *m, const thing_t *t, int *right, int *bottom)
{
    *right = *bottom = -1;
    switch (t->type) {
    case T_OBJECT:
        if (t->id >= 0 && t->id < m->numobjects) {
            const mapobject_t *o = &m->obj[t->id];
            *right = edge(o->x, o->w);
            *bottom = edge(o->y, o->h);
        }
        return TRUE;
    case T_LINK:
        if (t->id >= 0 && t->id < m->numlinks) {
            const link_t *l = &m->olink[t->id];
            int n = l->npoints < 0 ? 0 : l->npoints > MAXLINKPOINTS ? MAXLINKPOINTS : l->npoints;
            for (int i = 0; i < n; i++) {
                if (l->point[i].x > *right) *right = edge(l->point[i].x, 0);
                if (l->point[i].y > *bottom) *bottom = edge(l->point[i].y, 0);
            }
        }
        return TRUE;
    case T_TEXT:
        if (t->id >= 0 && t->id < m->numtext) {
            const text_t *x = &m->textob[t->id];
            *right = edge(x->x, x->w);
            *bottom = edge(x->y, x->h);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Keeps a margin of MAPMARGIN .. MAPMARGIN + MAPSLACK - 1 after the content.
static int fitextent(int size, int contentedge)
{
    if (size < contentedge + MAPMARGIN || size >= contentedge + MAPMARGIN + MAPSLACK)
        return contentedge + MAPMARGIN;
    return size;
}

void calcmapdimensions()
{
    map_t *m = &map[curmap];
    int maxx = -1, maxy = -1;
    int n = m->numthings < 0 ? 0 : m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    for (int i = 0; i < n; i++) {
        int r, b;
        if (!thingextent(m, &m->thing[i], &r, &b)) {
            printf("WARNING: Thing #%d has unknown type %d!\n", i, m->thing[i].type);
            continue;
        }
        if (r > maxx) maxx = r;
        if (b > maxy) maxy = b;
    }
    m->width = fitextent(m->width, maxx);
    m->height = fitextent(m->height, maxy);
    if (m->width < mapareaw()) m->width = mapareaw();
    if (m->height < mapareah()) m->height = mapareah();
    layoutpanels();
}

void layoutpanels()
{
    int w = windoww(), h = windowh();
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
    toolbox.gridsize = 30;
    toolbox.gridrowlen = 3;
    toolbox.bgcol = black;

    mapbox.x = w - PANELW;
    mapbox.y = h / 3 + 10;
    mapbox.width = PANELW;
    mapbox.height = obox.y - mapbox.y - 20;
    mapbox.offset = 0;
}

// A wide value held inside the int range.
static int clampint(long long v)
{
    return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (-2147483647 - 1) : (int)v;
}

void validatescreenpos()
{
    const map_t *m = &map[curmap];
    // Wide sums: an offset set near the int range must not wrap the test, and
    // a map from a file may be as wide as an int holds.
    if ((long long)screenx + mapareaw() > m->width) screenx = clampint((long long)m->width - mapareaw());
    if (screenx < 0) screenx = 0;
    if ((long long)screeny + mapareah() > m->height) screeny = clampint((long long)m->height - mapareah());
    if (screeny < 0) screeny = 0;
}

void togglegrid()
{
    grid = grid == TRUE ? 0 : TRUE;
    setinfo(255);
    setstatus("%s", grid ? "Snap-To-Grid mode enabled." : "Snap-To-Grid mode disabled.");
}

void changegridsize()
{
    gridsizeindex++;
    if (gridsizeindex >= gridsizenum)
        gridsizeindex = 0;
    gridsize = gridsizelist[gridsizeindex];
    setinfo(255);
    setstatus("Grid size set to %d.", gridsize);
}

int setgridsize(int size)
{
    for (int i = 0; i < gridsizenum; i++)
        if (gridsizelist[i] == size) {
            gridsize = size;
            gridsizeindex = i;
            return 0;
        }
    return -1;
}

int snap(int v)
{
    if (!grid || gridsize == 0)
        return v;
    return v - v % gridsize;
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
    screenx = scrollpos((double)x / aw * map[curmap].width - aw / 2);
    validatescreenpos();
}

void yscrollto(int y)
{
    int track = windowh() - 29;
    if (track <= 0)
        return;
    screeny = scrollpos((double)y / track * map[curmap].height - track / 2);
    validatescreenpos();
}
