// Rendering of the whole map area.
#pragma once

#include <SDL.h>

// Renders the current map on dest in view coordinates: background, grid,
// items in stacking order, flow items on top while shown, selection marks.
void rendermap(SDL_Surface *dest);
// The map area: the current map rendered into `buffer` and copied to the
// window surface. Nothing around it; no update of the display.
void drawmap();
// The grid lines of the map area in view coordinates (fixed under scrolling).
void drawgrid(SDL_Surface *dest);
// The selection marks of the current map's selected item on dest.
void drawselection(SDL_Surface *dest);
