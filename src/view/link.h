// Links on the map: the polyline with its arrowheads, the search for where
// a segment leaves its object's icon, and the markers of flow items.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// Draws link l of the current map onto dest (the map buffer) in view
// coordinates. A link whose end objects are not on the map draws nothing.
void drawlink(SDL_Surface *dest, const link_t *l);
// The same in other colours and style word: from its start to the middle of
// its length in `first`, the rest in `second` (one colour when they are the
// same). l itself is left as it is.
void drawlinkas(SDL_Surface *dest, const link_t *l, SDL_Color first, SDL_Color second, int style);
// Walks the segment (x1, y1)-(x2, y2) (map coordinates) from its first end
// (arrowpos 1) or its second (arrowpos 2) and writes the first point that
// lies outside every object, on a transparent pixel of the anchor object's
// icon, or inside another object. screen gives only the pixel format;
// only the thickness byte of arrowstyle is used. When the walk finds no exit
// the result is the anchor end itself.
void adjustendpoint(SDL_Surface *screen, int *adjx, int *adjy, double x1, double y1, double x2,
                    double y2, int arrowstyle, int arrowpos);
// The flow marker of item oid of type otype (T_OBJECT, T_LINK, T_TEXT) of
// the current map, in blue, view coordinates.
void drawflowbox(SDL_Surface *dest, int oid, int otype);
// Forgets the icons kept for the end-point search (the library's owner
// calls it when object types change).
void clearlinkcache();
