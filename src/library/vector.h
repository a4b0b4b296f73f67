// Vector images scaled into any rectangle of any surface, and placed objects.
#pragma once

#include <SDL.h>

#include "doc/records.h"
#include "raster/runs.h"

// Draws vimg so that its coordinate space fills the w x h rectangle at
// (x, y) of dest. Non-null overrides replace every line or fill colour.
void drawvector(SDL_Surface *dest, const vectorimg_t *vimg, int x, int y, int w, int h,
                const SDL_Color *overridefg, const SDL_Color *overridebg);
// Draws a placed object: with doublebuffer at its position on dest (minus the
// scroll offsets when adjust), otherwise at (0, 0) of dest, which the caller
// made (w + 3) x (h + 3) and which is left keyed on the map background.
void drawobject(SDL_Surface *dest, const mapobject_t *o, int doublebuffer, int adjust);

// Images whose (w + 3) x (h + 3) rectangle holds more pixels than this are
// drawn from a run form of the whole picture, kept between calls, which
// gives the same pixels and writes only the rows and columns that show.
extern long runformpixels;
// The picture drawobject with doublebuffer FALSE gives o on a surface of
// like's format, as runs: where no run covers it or a run holds *bgvalue,
// the map background. Null when o is not drawn from runs. Valid until the
// next drawing.
const runpic_t *objectruns(const mapobject_t *o, SDL_Surface *like, Uint32 *bgvalue);
