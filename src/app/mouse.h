// Keys and mouse events: routing to the map area and the panels.
#pragma once

#include <SDL.h>

void handlekey(const SDL_KeyboardEvent *k);
void handlemotion(SDL_MouseMotionEvent *m);
void handlepress(SDL_MouseButtonEvent *b);
void handlerelease(SDL_MouseButtonEvent *b);
// Press of button b->button inside the map area in the normal state; b holds
// window coordinates, (mx, my) the map coordinates (int: they may pass the
// event's 16-bit range).
void mappress(const SDL_MouseButtonEvent *b, int mx, int my);
// Left release inside the map area; (x, y) window, (mx, my) map coordinates.
void maplrelease(int x, int y, int mx, int my);
