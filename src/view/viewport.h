// What part of the map the window shows, the map's extent, the window
// layout of the panels, and the grid with its snapping rule.
#pragma once

#include <SDL.h>

#include "doc/records.h"

#define PANELW 100      // width of the right-hand column
#define STATUSBARH 14   // height of the status bar
#define SCROLLBARW 15   // strip of a scrollbar over the map area
#define MAPMARGIN 200   // least free space right of and below the content
#define MAPSLACK 100    // the margin may grow by this much before the map shrinks

extern int screenx, screeny;  // map coordinates of the map area's top-left pixel
extern int grid;              // snap-to-grid flag
extern int gridsize;          // grid spacing in pixels; 0 draws no grid lines
#define GRIDSIZES 4
extern int gridsizelist[GRIDSIZES];
extern int gridsizenum;
extern int gridsizeindex;
extern SDL_Color gridcol;

extern panel_t toolbox, mapbox, obox;

// Window size helpers: the map area is mapareaw() x mapareah() pixels.
int windoww();
int windowh();
int mapareaw();
int mapareah();

// The current map's width and height from its content, then the layout.
void calcmapdimensions();
// Writes the geometry of toolbox, map box and palette for the window size.
void layoutpanels();
// Clamps screenx, screeny into the current map.
void validatescreenpos();
// Flips snap-to-grid; green notice and message.
void togglegrid();
// Steps to the next entry of gridsizelist; green notice and message.
void changegridsize();
// 0 and the size set when `size` is in gridsizelist, else -1 and no change.
int setgridsize(int size);
// v lowered to the grid line at or before it while snapping is on; with
// gridsize 0 the value is returned as it is.
int snap(int v);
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
