// The interaction state machine: what the next click or key means.
#pragma once

#include "doc/records.h"

enum {
    S_NONE = 0,
    S_MOVEOBJ = 1,
    S_RESIZEOBJ = 2,
    S_DRAWLINK = 3,
    S_ADDOBJ = 4,
    S_MOVELINK = 5,
    S_MOVELINKSRC = 6,
    S_MOVELINKDST = 7,
    S_ADDTEXT = 8,
    S_TYPETEXT = 9,
    S_MOVETEXT = 10,
    S_RESIZETEXT = 11,
    S_SAVE = 12,
    S_LOAD = 13,
    S_MOVELINKPOINT = 14,
    S_PICKFGCOL = 15,
    S_RENAMEMAP = 16,
    S_MATCHSIZE = 17,
    S_MATCHX = 18,
    S_MATCHY = 19,
    S_MAPLINK = 20,
    S_CONFIRMQUIT = 21,
    S_PICKFILLCOL = 22,
    S_EDITTEXT = 23,
    S_CHANGETYPE = 24,
    S_FLOWS = 25,
    S_SEARCH = 26,
    S_XSCROLL = 27,
    S_YSCROLL = 28,
    S_PROPS = 29,  // the properties prompt of the selected object or link
    NUMSTATES = 30
};

extern int state;         // current interaction state, S_NONE .. S_YSCROLL
extern int matchtype;     // T_OBJECT or T_TEXT for the match modes
extern int oldshowflows;  // showflows saved on entering S_FLOWS

// Enters `newstate` (0..29): viewer filter, cursor, flow display, toolbox
// redraw and the mode's status message. Does nothing for the current state.
void changestate(int newstate);
// The message changestate writes on entering `newstate`, or null.
const char *statemessage(int newstate);
// TRUE in the states whose map area shows a prompt or chart instead of the map.
int ispromptstate(int s);
// TRUE in the picking modes, which keep a green notice at full strength.
int ispickingstate(int s);
