// Where the items of the current map are, with every index they hold
// checked first: documents come from files.
#pragma once

#include "doc/records.h"

// obj[id] of the current map, or null when id is not a placed object.
const mapobject_t *mapobj(int id);
// Bend points of a link that can be read: npoints held within 0..20.
int linkpoints(const link_t *l);
// Start and end point in map coordinates; FALSE (and nothing written) when
// an end object is not on the map.
int linkends(const link_t *l, xy_t *s, xy_t *e);
// Top-left corner of a text item in map coordinates: its position plus the
// anchor object's corner; an anchor that names no object counts as none.
void textcorner(const text_t *t, int *x, int *y);
// The anchor object of a text item, or -1 (also for an anchor naming nothing).
int textanchorobj(const text_t *t);
