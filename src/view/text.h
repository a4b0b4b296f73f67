// Text items and user-interface strings drawn with the TrueType fonts.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// Draws text item t on dest at its position (plus its anchor object's corner
// when anchored); `adjust` subtracts the scroll offsets. The point size is
// h held within 1..99; an empty text draws nothing.
void drawtext(SDL_Surface *dest, const text_t *t, int adjust);
// Draws `str` literally at (x, y) in point size `size`; a negative x or y
// centres it in the map area along that axis. At most 511 bytes are drawn.
void drawtextat(SDL_Surface *dest, int x, int y, const char *str, int size, SDL_Color c);

// Point size a text item is drawn in: h held within 1..99.
int textsize(const text_t *t);
// Line height of the font of a point size (held within 1..99); 0 without fonts.
int fontheight(int size);
// TRUE (the default) keeps rendered texts and icons for reuse; FALSE draws
// everything afresh (the same pixels, slower).
extern int viewcache;
// Forgets every rendered text kept for reuse (the fonts' owner calls it
// before closing them).
void cleartextcache();
