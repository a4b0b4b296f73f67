// Rendering of the whole map area.
#pragma once

#include <SDL.h>

// Renders the current map into `buffer` (background, grid, items in
// stacking order, flow items on top while shown, selection marks), copies it
// to the window, draws the map box, with `wantdecs` also the status bar and
// the scrollbars, and flips the display. In the prompt and chart states it
// draws the prompt instead.
void drawmap(int wantdecs);
// The grid lines of the map area in view coordinates (fixed under scrolling).
void drawgrid(SDL_Surface *dest);
// The selection marks of the current map's selected item on dest.
void drawselection(SDL_Surface *dest);
