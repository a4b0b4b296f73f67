// The live overlay on the map: links in the colour of their load band (down
// links red and dashed), rings around devices in the colour of their state,
// the legend in the map area's corner, and all of it grey while the data
// is stale. It draws over the map and changes no record.
#pragma once

#include <SDL.h>

#include "doc/records.h"

#define NUMLOADBANDS 6
#define LIVEPEN 2  // least thickness of a link drawn with live data
#define RINGPEN 3  // the width of a device's ring

extern const SDL_Color loadcolour[NUMLOADBANDS];  // idle .. over 100 %
extern const SDL_Color downcolour;                // down links: red
extern const SDL_Color stalecolour;               // everything while stale
extern const char *const loadlabel[NUMLOADBANDS];

// TRUE when the overlay is to be drawn: a source, data, and shown (key L).
int liveactive();
// How link `index` of the current map is drawn with live data: the colour of
// its first half (load from its start), of its second, and the style word.
// FALSE when it has no data and is drawn as it is.
int livelinklook(int index, SDL_Color *first, SDL_Color *second, int *style);
// The colour of the ring of object `index` of the current map; FALSE for none.
int liveringcolour(int index, SDL_Color *c);
// Link `index` of the current map in its live look; FALSE (nothing drawn)
// when it has no data.
int drawlivelink(SDL_Surface *dest, int index);
// The ring around object `index` of the current map, view coordinates.
void drawlivering(SDL_Surface *dest, int index);
// The legend in dest's lower right corner (clear of the scrollbars).
void drawlivelegend(SDL_Surface *dest);
// The live text of the item under map point (x, y) as "name: text" into
// out; FALSE when there is none.
int livehint(int x, int y, char *out, size_t len);
// Installs the overlay into the SVG export (and so into the site): link
// looks, rings and the legend, drawn while liveactive().
void uselivesvg();
