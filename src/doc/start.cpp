/*
 * Resets one map or the whole document in place; initvars sets the globals, has initmap empty map
 * 0, then hands the result to undo.
 */
#include "doc/start.h"

#include <cstdio>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/grid.h"
#include "doc/props.h"
#include "doc/undo.h"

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
    resetselection(m);
    clearmapprops(mapnum);
    if (mapnum == 0)
        snprintf(m->name, sizeof m->name, "Toplevel");
    else
        snprintf(m->name, sizeof m->name, "Map #%d", mapnum);
    setmod(FALSE);
}

int docserial = 0;

void initvars()
{
    docserial++;
    nummaps = 1;
    // Undo holds its own references to the property sets, so undoing the clear can bring them
    // back.
    clearallprops();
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
    markredraw(R_LAYOUT);
    fgcol = black;
    objfillcol = black;
    // Must follow the copy, which overwrites the flag byte; without COL_SET the fill colour counts
    // as absent.
    objfillcol.unused &= ~COL_SET;
    // Comes last because it records the difference from the undo base as one step, or, with no
    // base yet, takes this state as the base.
    undocleared();
}
