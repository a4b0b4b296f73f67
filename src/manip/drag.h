// What every drag shares: the saved window pixels under its feedback, the
// pointer offsets, and ending a drag that an action cuts short.
#pragma once

#include <SDL.h>

// bg and bgx, bgy (panels/prompts.h) hold the window pixels under a drag's
// feedback; the first bgw x bgh pixels of bg are valid (bg may be larger).
extern int bgw, bgh;
extern int xoff, yoff;       // pointer to the moved item's corner
extern SDL_Surface *shadow;  // translucent picture of the item being moved, or null

// TRUE while a drag runs (states 1, 2, 3, 5, 6, 7, 10, 11, 14, 27, 28).
int isdragstate(int s);
// Ends a running drag without applying it: the window pixels under its
// feedback put back, bg, shadow and linebg freed, changestate(0). Ends the
// match modes (17-19) and the rename prompt (16) too; nothing in other states.
// Call it before anything that deletes, renumbers or replaces items or maps.
void abandondrag();
// What the status bar says of a drag of state `s` given up before its end
// ("Move abandoned."), or null for a state that is no drag.
const char *abandonedmessage(int s);
// Frees whatever a drag left behind (bg, shadow, linebg) without touching
// the window; for a state that replaced a drag without ending it.
void dropdragsurfaces();

// Puts the first bgw x bgh pixels of bg back at (bgx, bgy) on the window and
// updates that rectangle; bg is kept. Nothing without bg.
void putbackbg();
// Draws what is marked (drawframe), then copies the window rectangle
// (x, y, w, h) into bg, clipped to the window in
// wide arithmetic, and records bgx, bgy, bgw, bgh. bg is reused when large
// enough. Nothing of the rectangle on the window (or no memory): bg null,
// bgw = bgh = 0; the drag then runs without that feedback.
void takebg(long long x, long long y, long long w, long long h);
void freebg();
void freeshadow();
