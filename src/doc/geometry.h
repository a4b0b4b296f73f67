// Where the items of the current map are, with every index they hold
// checked first: documents come from files. Map coordinates throughout.
#pragma once

#include "doc/records.h"

// obj[id] of the current map, or null when id is not a placed object.
const mapobject_t *mapobj(int id);
// Bend points of a link that can be read: npoints held within 0..20.
int linkpoints(const link_t *l);
// Start and end point in map coordinates, each held inside the int range;
// FALSE (and nothing written) when an end object is not on the map.
int linkends(const link_t *l, xy_t *s, xy_t *e);
// Top-left corner of a text item in map coordinates: its position plus the
// anchor object's corner, wide so that no sum overflows; an anchor that
// names no object counts as none.
void textcorner(const text_t *t, long long *x, long long *y);
// The anchor object of a text item, or -1 (also for an anchor naming nothing).
int textanchorobj(const text_t *t);
// TRUE when (fx, fy) lies within 4 pixels (each axis) of a point of the
// one-pixel line from (x1, y1) to (x2, y2).
int isonline(int fx, int fy, int x1, int y1, int x2, int y2);
// isonline for map points, its tolerance counted in pixels of the map as
// drawn at the current level (zoom): near what the pointer sees.
int isonsegment(int fx, int fy, xy_t a, xy_t b);
