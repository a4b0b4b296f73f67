// Keys and mouse events: routing to the map area and the panels.
#pragma once

#include <SDL.h>

void handlekey(const SDL_KeyboardEvent *k);
void handlemotion(SDL_MouseMotionEvent *m);
void handlepress(SDL_MouseButtonEvent *b);
void handlerelease(SDL_MouseButtonEvent *b);
// Left release inside the map area; (x, y) window, (mx, my) map coordinates.
void maplrelease(int x, int y, int mx, int my);
