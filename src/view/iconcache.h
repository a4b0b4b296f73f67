// Rendered object icons kept for reuse by the map renderer and the link
// end-point search. An icon depends only on the object's type picture, its
// size, its fill colour and the map background, so a kept rendering is
// pixel for pixel what drawing it again would give.
#pragma once

#include <SDL.h>

#include "doc/records.h"

struct icon_t {
    SDL_Surface *s;        // (w + 3) x (h + 3), keyed on the map background; owned by the cache
    const Uint8 *opaque;   // one byte per pixel of s: 1 where it is not the background
    int w, h;              // of s
};

// The icon of o as drawobject with doublebuffer FALSE renders it, or null
// when it cannot be kept (too large, out of memory). Valid until the next
// call.
const icon_t *iconfor(const mapobject_t *o);
// Drops every kept icon.
void cleariconcache();
