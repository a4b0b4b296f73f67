/*
 * Defines the global state of the open document and its editing defaults, and brings it to its
 * start values. The state is plain shared data that other modules read and write directly, with
 * nummaps and the counts in each map telling which table entries are live. initvars resets the
 * document through initmap, while isflow and toggleflow both reach an item's flag byte through
 * flowbyte and so act on the current map only.
 */
#include "doc/document.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "doc/undo.h"
#include "panels/statusbar.h"
#include "view/viewport.h"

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

static constexpr const char *typenames[NUMTYPEDESC] = {
    "None", "Object", "Link", "Text", "Linkpoint", "Map",
};

void initmap(int mapnum)
{
    if (mapnum < 0 || mapnum >= MAXMAPS)
        return;
    map_t *m = &map[mapnum];
    m->width = 800;
    m->height = 586;
    m->bpp = 16;
    m->bgcol.r = m->bgcol.g = m->bgcol.b = 255;
    m->boxcol.r = m->boxcol.g = m->boxcol.b = 90;
    m->numthings = m->numobjects = m->numlinks = m->numtext = 0;
    m->selecteditem = m->selecteditemtype = m->selectedlinkpoint = -1;
    m->selectedtype = 0;
    m->curobj = m->curlink = m->curlinkpoint = m->curtext = -1;
    m->startx = m->starty = m->textanchor = -1;
    m->text[0] = '\0';
    if (mapnum == 0)
        snprintf(m->name, sizeof m->name, "Toplevel");
    else
        snprintf(m->name, sizeof m->name, "Map #%d", mapnum);
    // This clears the flag for the whole document, so a caller that adds a map as an edit must set
    // it again afterwards.
    setmod(FALSE);
}

// Maps above 0 keep their contents and are only hidden by the count. The history, the copy source
// and the object library are not assigned here.
void initvars()
{
    nummaps = 1;
    for (int i = 0; i < NUMTYPEDESC; i++)
        snprintf(typedesc[i], TEXTLEN, "%s", typenames[i]);
    currentfilename[0] = '\0';
    grid = TRUE;
    gridsize = 15;
    statusbarcolour.r = statusbarcolour.g = statusbarcolour.b = 255;
    static constexpr int defaultshortcut[SHORTCUTS] = {14, 0, 1, 2, 3, 4, 5, 6, 12, 13};
    memcpy(shortcut, defaultshortcut, sizeof shortcut);
    // Map 0 is made current first: initmap's extent pass works on the
    // current map, and map 0 must fill the window's map area at once.
    curmap = 0;
    initmap(0);
    layoutpanels();
    fgcol = black;
    objfillcol = black;
    // Must follow the assignment, because black brings its own flag byte with it.
    objfillcol.unused &= ~COL_SET;
    undocleared();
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
