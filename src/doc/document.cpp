#include "doc/document.h"

#include <cstdio>
#include <cstring>


// Zeroed at program start, which is not yet an empty map: initmap has to run to set the selection
// fields to -1.
map_t map[MAXMAPS];
int nummaps = 1;
int curmap = 0;

object_t objtype[MAXOBJTYPES];
int numobjtypes = 0;
button_t button[MAXBUTTONS];
int numbuttons = 0;

char currentfilename[TEXTLEN];
char typedesc[NUMTYPEDESC][TEXTLEN];

int history[MAXHISTORY];
int numhistory = 0;
int children[MAXCHILDREN];
int numchildren = 0;

// A map source without a map. paste answers this state with its message that no source is
// selected.
int copytype = T_MAP, copymap = -1, copyfrom = -1;

Uint8 defthickness = 1, defstyle = 0, defarrow = 0;
SDL_Color fgcol = {0, 0, 0, 1};
SDL_Color objfillcol = {0, 0, 0, 0};
int showflows = FALSE;
int readonly = FALSE;
int screenx = 0, screeny = 0;
int zoom = ZOOMNORMAL;

mapview_t mapviews[MAXMAPS];
int viewedmap = 0;

// Where map number n goes in a renumbering, or -1 when it is gone.
static int shiftedview(int n, int at, int removed, int inserted)
{
    if (n < at)
        return n;
    return n - at < removed ? -1 : n - removed + inserted;
}

void shiftmapviews(int at, int removed, int inserted)
{
    mapview_t old[MAXMAPS];
    memcpy(old, mapviews, sizeof old);
    memset(mapviews, 0, sizeof mapviews);
    for (int i = 0; i < MAXMAPS; i++) {
        int to = shiftedview(i, at, removed, inserted);
        if (to >= 0 && to < MAXMAPS)
            mapviews[to] = old[i];
    }
    if (viewedmap >= 0) {
        viewedmap = shiftedview(viewedmap, at, removed, inserted);
        if (viewedmap >= MAXMAPS)
            viewedmap = -1;
    }
}

long long zoomedextent(long long v)
{
    long long z = zoom > 0 ? zoom : ZOOMNORMAL, p = v * z;
    return p >= 0 ? p / ZOOMNORMAL : -((-p + ZOOMNORMAL - 1) / ZOOMNORMAL);
}
panel_t toolbox, mapbox, obox;

char searchtext[TEXTLEN];
int searchmap = 0, searchtob = 0, searchwrap = FALSE;

int shortcut[SHORTCUTS] = {14, 0, 1, 2, 3, 4, 5, 6, 12, 13};
int shortcutnum = SHORTCUTS;

const SDL_Color white = {255, 255, 255, 1};
const SDL_Color black = {0, 0, 0, 1};
const SDL_Color red = {255, 0, 0, 1};
const SDL_Color green = {0, 255, 0, 1};
const SDL_Color blue = {0, 0, 255, 1};
const SDL_Color blue2 = {0, 0, 70, 1};
const SDL_Color yellow = {255, 255, 0, 1};
const SDL_Color cyan = {0, 255, 255, 1};
const SDL_Color grey = {90, 90, 90, 1};
const SDL_Color gridhigh = {255, 255, 255, 0};
const SDL_Color gridmiddle = {90, 90, 90, 0};
const SDL_Color gridlow = {50, 50, 50, 0};

// The map area of the window SDL shows (the start size before there is one).
void mapareasize(int *w, int *h)
{
    const SDL_Surface *s = SDL_GetVideoSurface();
    *w = (s ? s->w : INITIALW) - PANELW;
    *h = (s ? s->h : INITIALH) - STATUSBARH;
}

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

void fitmapextent()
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
    int aw, ah;
    mapareasize(&aw, &ah);
    if (m->width < aw) m->width = aw;
    if (m->height < ah) m->height = ah;
}

void validatescreenpos()
{
    int aw, ah;
    mapareasize(&aw, &ah);
    const map_t *m = &map[curmap];
    // Wide sums: an offset set near the int range must not wrap the test, and
    // a map from a file may be as wide as an int holds. The offsets count
    // pixels of the map drawn at its level.
    long long w = zoomedextent(m->width), h = zoomedextent(m->height);
    if ((long long)screenx + aw > w) screenx = clampint(w - aw);
    if (screenx < 0) screenx = 0;
    if ((long long)screeny + ah > h) screeny = clampint(h - ah);
    if (screeny < 0) screeny = 0;
}

void resetselection(map_t *m)
{
    m->selecteditem = m->selecteditemtype = m->selectedlinkpoint = -1;
    m->selectedtype = 0;
    m->curobj = m->curlink = m->curlinkpoint = m->curtext = -1;
    m->startx = m->starty = m->textanchor = -1;
    m->text[0] = '\0';
}

// Returns a pointer into the item's record, so it stands for that item only until the table is
// rearranged.
Uint8 *flowbyte(int oid, int otype)
{
    map_t *m = &map[curmap];
    switch (otype) {
    case T_OBJECT:
        return oid >= 0 && oid < m->numobjects ? &m->obj[oid].fillcol.unused : nullptr;
    case T_LINK:
        return oid >= 0 && oid < m->numlinks ? &m->olink[oid].col.unused : nullptr;
    case T_TEXT:
        return oid >= 0 && oid < m->numtext ? &m->textob[oid].c.unused : nullptr;
    default:
        return nullptr;
    }
}

int isflow(int oid, int otype)
{
    Uint8 *b = flowbyte(oid, otype);
    return b && (*b & COL_FLOW) ? TRUE : FALSE;
}

void toggleflow(int oid, int otype)
{
    Uint8 *b = flowbyte(oid, otype);
    // The exclusive or flips the flow bit alone and keeps the other flags in the byte, such as
    // COL_SET.
    if (b)
        *b ^= COL_FLOW;
}

// No copy source any more.
static void forgetcopysource()
{
    copytype = -1;
    copymap = copyfrom = -1;
}

void copysourcedeleted(int type, int id)
{
    if (copymap != curmap || copytype != type || (type != T_OBJECT && type != T_TEXT))
        return;
    if (copyfrom == id)
        forgetcopysource();
    else if (copyfrom > id)
        copyfrom--;
}

void copysourcemapdeleted(int d)
{
    if (copymap < 0)
        return;
    if (copymap == d)
        forgetcopysource();
    else if (copymap > d)
        copymap--;
}
