// The mouse on the toolbox, the palette, the map box and the scrollbars,
// and the pointer-over hints of the normal state.
#pragma once

#include <SDL.h>

extern int mousepos;     // region class of the pointer (getmousepos) at this motion
extern int oldmousepos;  // ... and at the previous one; -1 before the first
extern int rollover;     // TRUE while a hint has replaced the status text

#define TOOLBUTTONS 18  // buttons with a role; a larger index is empty space

// Toolbox button under window point (x, y), or -1 for empty space (beyond
// the last column or button, or off the toolbox).
int toolboxbutton(int x, int y);
// Band of button 8 under window y: 0 thickness, 1 style, 2 arrowhead.
int styleband(int y);
// Object type of the palette cell under window point (x, y), held to the
// last type; -1 for the space beyond the last column or an empty library.
int oboxtype(int x, int y);
// The status-bar hint of toolbox button `s` (band `band` for button 8).
const char *toolhint(int s, int band);

// Press of any button on the horizontal or vertical scrollbar.
void xscrollpress(const SDL_MouseButtonEvent *b);
void yscrollpress(const SDL_MouseButtonEvent *b);
// Press on the palette (only the wheel acts).
void oboxpress(const SDL_MouseButtonEvent *b);
// Left release in state 27 or 28, wherever the pointer is.
void endscrolldrag();
// Left release outside the map area: palette, map box, toolbox in turn.
void panellrelease(int x, int y);
// Right release on the toolbox: the button's right action.
void toolboxrrelease(int x, int y);
// Motion in state 0 (hints and highlight) and in 27 / 28 (scrollbar drag
// while the left button is held). `buttons` is the motion's button state,
// the buttons held when the motion happened.
void panelmotion(int x, int y, Uint8 buttons);
