// Display updates of window rectangles that may reach past the window.
#pragma once

#include <SDL.h>

// Asks the display to refresh the part of (x, y, w, h) that lies on the
// window surface `s`; nothing when none of it does.
void updaterect(SDL_Surface *s, int x, int y, int w, int h);
