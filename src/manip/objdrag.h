// Moving and resizing objects with their on-window feedback.
#pragma once

#include "manip/drag.h"

#define MINOBJSIZE 20   // smallest width or height a resize gives
#define MAXOBJSIZE 500  // largest

// Begins moving curobj; (x, y) the press point, map coordinates. State 1.
void startobjmove(int x, int y);
// Moves the shadow to the pointer (x, y), window coordinates.
void updatemoveshadow(int x, int y);
// Drops curobj; (x, y) the release point, map coordinates. 0 moved, -1
// refused (corner at x <= 0 or y <= 0, or no such object), 1 when the
// grid puts it back where it was (nothing changed, nothing is marked).
int endobjmove(int x, int y);
// Begins resizing curobj; (x, y) the press point, map coordinates. State 2.
void startresize(int x, int y);
// Outline of the new size for the pointer (x, y), window coordinates.
void updateresizeshadow(int x, int y);
// Applies the size for the release point (x, y), window coordinates: the
// type's default size, link ends and anchored texts scaled, modified set.
void endresize(int x, int y);
