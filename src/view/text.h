// Text items and user-interface strings drawn with the TrueType fonts.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// Draws text item t on dest; `adjust` subtracts the scroll offsets.
void drawtext(SDL_Surface *dest, const text_t *t, int adjust);
// Draws `str` literally at (x, y) in point size `size`; a negative x or y
// centres it in the map area along that axis.
void drawtextat(SDL_Surface *dest, int x, int y, const char *str, int size, SDL_Color c);
