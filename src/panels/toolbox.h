// The toolbox panel: button pictures, live decorations, the mode's frame.
#pragma once

#include <SDL.h>

// Roles of the buttons that show live state.
#define B_SELECT 0
#define B_ADDOBJ 1
#define B_ADDTEXT 2
#define B_GRID 5
#define B_FGCOL 6
#define B_FILLCOL 7
#define B_LINESTYLE 8
#define B_MATCHSIZE 9
#define B_MATCHPOS 10
#define B_FLOWS 11
#define B_MAPLINK 13
#define B_LOAD 16
#define B_SAVE 17

extern int oldselection;     // button highlighted under the pointer last, or -1
extern int dontpaste;        // TRUE once a redraw has made toolbg stale
extern SDL_Surface *toolbg;  // window pixels under the highlight, or null

// Draws the whole toolbox on the window surface, each cell updated on the
// display after its drawing, and frames the button of the current state.
void drawtoolbox();
// Frames button `buttonid` in red, or in blue when `altcolour` is non-zero,
// and updates its cell on the display.
void drawtoolboxselector(int buttonid, int altcolour);
// The button framed in state `s`, or -1; *alt is set TRUE for a blue frame.
int selectorbutton(int s, int *alt);
