// Mouse input through the real dispatcher and documents put together record
// by record, for the tests of the panels, the hierarchy, copy and search.
#pragma once

#include <SDL.h>

#include "builders.h"

// freshdocument, and also what it leaves: history, copy source, search
// position, palette scroll, pointer-over state, modifiers, the event queue.
void freshnavigation();

void pressat(Uint8 button, int x, int y);
void releaseat(Uint8 button, int x, int y);
// Press and release at the same point.
void clickat(Uint8 button, int x, int y);
// A pointer motion to (x, y) with the button mask `buttons` held.
void moveto(int x, int y, Uint8 buttons = 0);
// The modifier state the mouse handlers read (SDL_GetModState).
void holdshift(bool on);

// A key press as SDL delivers it: symbol, translation and modifiers.
void sendkey(SDLKey sym, Uint16 unicode, SDLMod m = KMOD_NONE);
// Each character of `s` typed as a key press of its own.
void typetext(const char *s);

// Window centre of toolbox button s on the 900 x 600 window.
int toolx(int s);
int tooly(int s);
// Window y of the middle of map box child row k (0 = first listed row).
int childrowy(int k);
// Map box lines on the 900 x 600 window.
int mapnamey();
int gobacky();

// Records appended to the current map with their stacking entries; each
// returns the new item's index.
int putobject(int type, int x, int y, int w, int h, int child = -1);
int putlink(int src, int dst);
int puttext(const char *s, int x, int y, int anchor = -1);
// Selects item `id` of item type `type` in the current map.
void selectitem(int type, int id);
// Appends `n` empty maps (initmap) named as initmap names them.
void addmaps(int n);
