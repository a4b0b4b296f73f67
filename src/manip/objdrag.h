// Moving and resizing objects.
#pragma once

#include <SDL.h>

extern SDL_Surface *shadow;  // translucent copy of the object being moved

// (x, y): press point, map coordinates.
void startobjmove(int x, int y);
// (x, y): pointer, window coordinates.
void updatemoveshadow(int x, int y);
// (x, y): release point, map coordinates. 0 moved, -1 refused.
int endobjmove(int x, int y);
void startresize(int x, int y);
void updateresizeshadow(int x, int y);
// (x, y): release point, window coordinates.
void endresize(int x, int y);
