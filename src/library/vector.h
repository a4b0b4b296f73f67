// Vector images scaled into any rectangle of any surface, and placed objects.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// Draws vimg so that its coordinate space fills the w x h rectangle at
// (x, y) of dest. Non-null overrides replace every line or fill colour.
void drawvector(SDL_Surface *dest, const vectorimg_t *vimg, int x, int y, int w, int h,
                const SDL_Color *overridefg, const SDL_Color *overridebg);
// Draws a placed object: with doublebuffer at its position on dest (minus the
// scroll offsets when adjust), otherwise at (0, 0) of dest, which the caller
// made (w + 3) x (h + 3) and which is left keyed on the map background.
void drawobject(SDL_Surface *dest, const mapobject_t *o, int doublebuffer, int adjust);
