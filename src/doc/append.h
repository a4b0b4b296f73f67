// Building maps item by item from outside the editor (the importer): items
// go into any map, not only the current one, and nothing is redrawn.
#pragma once

#include "doc/records.h"

// Appends an object of `type` with its box at (x, y), w x h, to map
// `mapnum`, on top of the stacking list; no child, no fill. Its index, or -1
// when the map's object table or stacking list is full (nothing changed).
int appendobject(int mapnum, int type, int x, int y, int w, int h);
// Appends a link from object `src` to object `dst` of map `mapnum`, both
// ends at the objects' centres, no bend points, entered directly below the
// lower of the two objects. Its index, or -1 for a full table or an end that
// is no object of the map.
int appendlink(int mapnum, int src, int dst, SDL_Color col, int style);
// Appends a text item of point size `size` and width w (as its font draws
// it) at (x, y) (an offset from object `anchor`, or absolute for -1); on
// top. `s` is cut at TEXTLEN - 1 bytes. Its index, or -1 for a full table.
int appendtext(int mapnum, const char *s, int x, int y, int size, int w, SDL_Color col, int anchor);
// Adds an empty map named `name` (cut at TEXTLEN - 1) at the end of the
// document. Its number, or -1 when the document holds MAXMAPS maps.
int appendmap(const char *name);
