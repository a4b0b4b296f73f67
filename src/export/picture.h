// Picture exports of the current map: rendered whole, off screen.
#pragma once

#include <SDL.h>

#define MAXPICTURESIDE 8192  // larger maps are refused rather than allocated
#define MAXPICTURESCALE 4    // the largest level a picture is drawn at is 400 %

// 1..MAXPICTURESCALE: pictures are drawn this many times larger (not
// resampled); 1 at start.
extern int picturescale;

// The whole current map, width x height from its top-left corner, times
// picturescale, without
// grid, selection marks or panels, on a new surface in buffer's format. The
// view state is restored afterwards; the window holds a stale picture until
// the next redraw. The caller frees the surface; null when it cannot be made.
SDL_Surface *rendermappicture();
// Renders the current map and writes it as BMP (EXPORT_BMP) or PNG
// (EXPORT_PNG); an existing file is replaced only when all was written. 0 or -1.
int exportpicture(const char *filename, int kind);
