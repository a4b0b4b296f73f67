// Presses, motions and releases inside the map area, by state.
#pragma once

#include <SDL.h>

// TRUE when the latest button press came while the quit prompt showed:
// only such a press lets the following left release answer the prompt.
// Set by every press (handlepress), cleared once the prompt is answered.
extern int quitpressed;

// Press of b->button inside the map area in the normal state; b holds window
// coordinates, (mx, my) the map coordinates (int: they may pass the event's
// 16-bit range).
void mappress(const SDL_MouseButtonEvent *b, int mx, int my);
// Motion during a drag of the map area (states 1, 2, 3, 10, 11, 14);
// (x, y) window coordinates.
void mapmotion(int x, int y);
// Left release inside the map area, or anywhere in the text-entry states 9
// and 23; (x, y) window, (mx, my) map coordinates.
void maplrelease(int x, int y, int mx, int my);
// Middle (or Ctrl + left) release anywhere; window and map coordinates.
void mapmrelease(int x, int y, int mx, int my);
// Right release anywhere; window and map coordinates.
void maprrelease(int x, int y, int mx, int my);
