// Key commands and the line editing of the text-entry states.
#pragma once

#include <SDL.h>

// One key press, with the modifiers recorded in the event itself.
void handlekey(const SDL_KeyboardEvent *k);
