// The map box panel: map name, way back and the child maps.
#pragma once

#define CHILDUP (-2)    // children[] entry of the scroll-up row
#define CHILDDOWN (-3)  // children[] entry of the scroll-down row

// Rebuilds children / numchildren from the current map (at most
// MAXCHILDREN entries, sorted by map name), draws the panel on the window
// surface and updates its strip on the display.
void drawmapbox();
// Collects and sorts the child maps into children / numchildren without
// drawing; returns how many distinct valid child maps the map has (may be
// more than MAXCHILDREN, of which only the first are kept).
int collectchildren();
// Cuts `s` (NUL-terminated, at most TEXTLEN bytes) in place until its width
// in point size 10 is below `w`, ending it in "..".
void shortenname(char *s, int w);
