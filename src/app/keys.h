// Key commands and the line editing of the text-entry states.
#pragma once

#include <SDL.h>

// A key press made ready for the handlers.
struct keypress_t {
    int c;       // the character after the Shift step; 0 for none
    int k;       // the key symbol (keysym.sym)
    int shift;   // TRUE when either Shift was held at the press
    int ctrl;    // TRUE when either Ctrl was held at the press
    int nochar;  // TRUE when the translation lies above 127: the key does nothing
};

// One key press, with the modifiers recorded in the event itself
// (keysym.mod, never the state after later events).
void handlekey(const SDL_KeyboardEvent *k);
// The low 7 bits of the translation with the Shift step, the symbol and
// the modifiers of `ks`.
keypress_t preparekey(const SDL_keysym *ks);
// c as Shift gives it: a lower-case letter its capital, the digits and
// punctuation of the Shift table their upper sign, anything else as it is.
int shiftchar(int c, int shift);
// Records the pointer at window point (x, y) as a handled motion or button
// event left it; a digit key reads it from here.
void notepointer(int x, int y);
// TRUE in the six states whose keys edit the entry (9, 12, 13, 16, 23, 26).
int istextentrystate(int s);
// Abandons the entry being typed as Escape does: "Aborted.", the normal
// state, the map redrawn; the entry's finishing operation does not run.
void abandonentry();
// The current map shown at level z (one of zoomlevels) keeping the map
// point under window point (x, y) in place, or the map area's centre when
// the point is outside it; message "Zoom %d %%.", the map and the caption
// marked for redrawing.
void zoomto(int z, int x, int y);
// One level in (steps 1) or out (-1) around window point (x, y), as zoomto;
// at the last level nothing changes but the message.
void zoomstep(int steps, int x, int y);
