#include "panels/frame.h"

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "panels/mapbox.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/map.h"
#include "view/surface.h"
#include "view/viewport.h"
#include "view/zoom.h"

// The prompt or chart that replaces the map in its states; FALSE otherwise.
static int drawoverlay()
{
    switch (state) {
    case S_SAVE:
    case S_LOAD:
    case S_RENAMEMAP:
    case S_SEARCH:
    case S_PROPS:
        showfiledialog();
        return TRUE;
    case S_PICKFGCOL:
    case S_PICKFILLCOL:
        drawcolorchart(screen);
        return TRUE;
    case S_MAPLINK:
        drawmaplist(screen);
        return TRUE;
    case S_CONFIRMQUIT:
        drawyn(text);
        return TRUE;
    }
    return FALSE;
}

#define R_FRAME (R_MAP | R_TOOLBOX | R_MAPBOX | R_STATUS)

void drawframe(int what)
{
    what = (what | redrawmask) & R_FRAME;
    redrawmask &= ~R_FRAME;
    if (!what || !screen)
        return;
    int whole = FALSE;
    if ((what & R_MAP) && buffer && !drawoverlay()) {
        drawmap();
        what |= R_MAPBOX | R_STATUS;
        whole = TRUE;
    }
    if (what & R_MAPBOX)
        drawmapbox();
    if (what & R_STATUS)
        drawstatusbar();
    if (whole && zoomedwidth() > mapareaw())
        drawxscrollbar();
    if (whole && zoomedheight() > mapareah())
        drawyscrollbar();
    // The parts drawn alone update their own strips; the map area shows with
    // the one flip, before the toolbox.
    if (whole)
        SDL_Flip(screen);
    if (what & R_TOOLBOX)
        drawtoolbox();
}
