#include "app/states.h"

#include <cstring>

#include "app/app.h"
#include "doc/change.h"
#include "doc/document.h"
#include "panels/frame.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/map.h"

int state = S_NONE;
int matchtype = T_NONE;
// changestate copies this back into showflows on leaving S_FLOWS but never sets it, so it must
// hold the wanted value before then.
int oldshowflows = FALSE;

// Message written on entering each state; null for the silent ones.
static constexpr const char *statemessages[NUMSTATES] = {
    nullptr,                                          // S_NONE
    nullptr, nullptr, nullptr,                        // S_MOVEOBJ, S_RESIZEOBJ, S_DRAWLINK
    "Object creation mode enabled.\n",                // S_ADDOBJ
    nullptr, nullptr, nullptr,                        // S_MOVELINK, S_MOVELINKSRC, S_MOVELINKDST
    "Text creation mode entered.\n",                  // S_ADDTEXT
    "Text entry mode entered.\n",                     // S_TYPETEXT
    nullptr, nullptr,                                 // S_MOVETEXT, S_RESIZETEXT
    "Save mode entered.\n",                           // S_SAVE
    "Load mode entered.\n",                           // S_LOAD
    nullptr, nullptr,                                 // S_MOVELINKPOINT, S_PICKFGCOL
    "Map rename mode entered.\n",                     // S_RENAMEMAP
    "Size-matching mode entered - select object to copy size from...\n",  // S_MATCHSIZE
    "X-matching mode entered - select item to align with...\n",           // S_MATCHX
    "Y-matching mode entered - select item to align with...\n",           // S_MATCHY
    nullptr, nullptr, nullptr,                        // S_MAPLINK, S_CONFIRMQUIT, S_PICKFILLCOL
    "Text edit mode entered.\n",                      // S_EDITTEXT
    "Object type modification mode enabled - select new object type...\n",  // S_CHANGETYPE
    "Traffic flow definition mode entered - select items...\n",            // S_FLOWS
    "Search mode entered.\n",                         // S_SEARCH
    "Scrolling horizontally...\n",                    // S_XSCROLL
    "Scrolling vertically...\n",                      // S_YSCROLL
    nullptr,                                          // S_PROPS: the prompt names its item
};

// The table is read by position, so its entries must stay in the order of the enum. A number
// outside it gives null, like a silent state.
const char *statemessage(int newstate)
{
    return newstate >= 0 && newstate < NUMSTATES ? statemessages[newstate] : nullptr;
}

int ispromptstate(int s)
{
    switch (s) {
    case S_SAVE: case S_LOAD: case S_PICKFGCOL: case S_RENAMEMAP:
    case S_MAPLINK: case S_CONFIRMQUIT: case S_PICKFILLCOL: case S_SEARCH: case S_PROPS:
        return TRUE;
    default:
        return FALSE;
    }
}

// S_MAPLINK is also a prompt state, so the two groups overlap.
int ispickingstate(int s)
{
    switch (s) {
    case S_MATCHSIZE: case S_MATCHX: case S_MATCHY: case S_MAPLINK: case S_CHANGETYPE: case S_FLOWS:
        return TRUE;
    default:
        return FALSE;
    }
}

// The viewer may only browse, load and answer the quit prompt.
static int allowedinviewer(int s)
{
    return s == S_NONE || s == S_LOAD || s == S_CONFIRMQUIT;
}

void changestate(int newstate)
{
    int oldstate = state, refused = FALSE;
    if (newstate < 0 || newstate >= NUMSTATES) {
        newstate = S_NONE;
    } else if (readonly && !allowedinviewer(newstate)) {
        newstate = S_NONE;
        refused = TRUE;
    }
    if (refused)
        refuseview();
    if (newstate == oldstate)
        return;
    if (oldstate == S_FLOWS)
        showflows = oldshowflows;
    if (oldstate == S_ADDOBJ || oldstate == S_ADDTEXT)
        SDL_SetCursor(normalmouse);
    if (newstate == S_ADDOBJ)
        SDL_SetCursor(objmouse);
    else if (newstate == S_ADDTEXT)
        SDL_SetCursor(textmouse);
    state = newstate;
    // The flow items hide again at once, as the toolbox and the bar below
    // show the new state at once.
    if (oldstate == S_FLOWS)
        drawframe(R_MAP);
    drawtoolbox();
    if (newstate == S_NONE) {
        if (oldstate == S_FLOWS)
            setstatus("Traffic flow definition complete.");
    } else if (const char *msg = statemessage(newstate)) {
        if (newstate == S_MATCHSIZE || newstate == S_MATCHX || newstate == S_MATCHY ||
            newstate == S_CHANGETYPE || newstate == S_FLOWS)
            setinfo(255);
        setstatus("%s", msg);
    }
    drawstatusbar();
}
