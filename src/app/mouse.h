// Mouse events: routing to the map area (mapmouse) and the panels
// (panelmouse) as the event and the state decide.
#pragma once

#include <SDL.h>

void handlemotion(SDL_MouseMotionEvent *m);
void handlepress(SDL_MouseButtonEvent *b);
void handlerelease(SDL_MouseButtonEvent *b);
