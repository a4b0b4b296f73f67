// The window surface, the map area's off-screen buffer and the font table.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "doc/records.h"

extern SDL_Surface *screen;    // the window surface
extern SDL_Surface *buffer;    // map area, (W - 100) x (H - 14), screen's format
extern TTF_Font *font[NUMFONTS];  // sizes opened so far; read them only through fontat

// The font at point size `size` (held to 1..99), opened when first asked
// for. Null when the font file could not be opened at that size.
TTF_Font *fontat(int size);
// Finds the font file (the shared directory, progdir, the installation's
// data) and opens it at the status bar's size; 0, or -1 with TTF's error.
int openfonts();
// Closes every size opened and forgets the font file.
void closefonts();
// Sets the 900 x 600 (or given) video mode; returns the surface or null.
SDL_Surface *setvideomode(int w, int h, int bpp);
// (Re)creates `buffer` for the current window; returns 0 or -1.
int createbuffer();
