// What part of the map the window shows, the map's extent, the window
// layout of the panels, and the grid with its snapping rule.
#pragma once

#include <SDL.h>

#include "doc/document.h"
#include "doc/grid.h"
#include "doc/records.h"

#define SCROLLBARW 15   // strip of a scrollbar over the map area

extern SDL_Color gridcol;


// Window size helpers: the map area is mapareaw() x mapareah() pixels.
int windoww();
int windowh();
int mapareaw();
int mapareah();

// The current map's width and height from its content, then the layout.
void calcmapdimensions();
// Writes the geometry of toolbox, map box and palette for the window size.
void layoutpanels();
// The horizontal and vertical scrollbar drawn on the window over the map
// area, each updating its strip of the display.
void drawxscrollbar();
void drawyscrollbar();
// SDL_UpdateRect of a window rectangle clipped to the window; an empty one
// updates nothing.
void updatewindowrect(int x, int y, int w, int h);
// Pointer on a scrollbar (window coordinates) to a clamped offset.
void xscrollto(int x);
void yscrollto(int y);
