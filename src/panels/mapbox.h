// The map box panel: map name, way back and the child maps.
#pragma once

#include "doc/hierarchy.h"

// Rebuilds children / numchildren from the current map (at most
// MAXCHILDREN entries, sorted by map name), draws the panel on the window
// surface and updates its strip on the display.
void drawmapbox();
// Cuts `s` (NUL-terminated, at most TEXTLEN bytes) in place until its width
// in point size 10 is below `w`, ending it in "..".
void shortenname(char *s, int w);
