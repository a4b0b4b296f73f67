// The status line under the map area, its red and green notices and the
// fading highlight of a found text item.
#pragma once

#include <SDL.h>

#include "doc/change.h"
#include "doc/records.h"

extern SDL_Surface *searchbg;        // window pixels under the highlight

// Draws the bar on the window surface and updates its rectangle; the
// status bar is drawn for this event.
void drawstatusbar();
// Starts (num 255) or stops (0) the search highlight of the selected text.
void setsearchflash(int num);
// One step of the search highlight on the window.
void drawsearchflash();
// The event loop's notice steps for one pass, at tick `now`.
void stepnotices(Uint32 now);
#define HELDNOTICEMS 10  // a notice held at full strength by a picking mode is redrawn this often
// Milliseconds the loop may sleep at tick `now` until the next notice step
// that changes something is due (HELDNOTICEMS at most).
Uint32 noticewait(Uint32 now);
