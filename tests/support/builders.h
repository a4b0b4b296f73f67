// What the tests build by hand: SDL events as SDL delivers them, and text
// items appended straight to a map.
#pragma once

#include <SDL.h>

#include "doc/records.h"

#define TESTCHARW 8  // width of one character of a text item made by buildtext

// A key press: symbol, translation and modifiers.
SDL_Event keyevent(SDLKey sym, Uint16 unicode = 0, SDLMod mods = KMOD_NONE);
// A pointer motion to window point (x, y) with the button mask `buttons` held.
SDL_Event motionevent(int x, int y, Uint8 buttons = 0);
// A button event of `type` (SDL_MOUSEBUTTONDOWN / UP) at window point (x, y).
SDL_Event mousebutton(Uint8 type, Uint8 button, int x, int y);

// A text item appended to map m with its stacking entry: text s (cut to
// fit) at (x, y), point size `size`, colour c, anchored to object `anchor`
// (or -1), TESTCHARW pixels wide per character. Returns its index.
int buildtext(map_t *m, const char *s, int x, int y, int size, SDL_Color c, int anchor);
