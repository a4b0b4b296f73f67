// Where the items of the current map are, with every index they hold
// checked first: documents come from files.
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

// The points of a one-pixel line from (x1, y1) to (x2, y2), both ends
// included, in the order and with the tie-breaks drawline steps through.
// Wide arithmetic, so coordinates from a file cannot overflow it.
struct linewalk_t {
    long long x, y;        // current point
    long long left;        // points still to visit, the current one included
    long long d, dinc1, dinc2;
    int xinc1, xinc2, yinc1, yinc2;
    long long x0, y0;      // first point
    long long major, minor;  // the deltas along the driving and the other axis
    long long step;        // index of the current point
};
void startwalk(linewalk_t *w, long long x1, long long y1, long long x2, long long y2);
// Moves to the next point; FALSE when the line is done.
int stepwalk(linewalk_t *w);
// Jumps forward to point number k of the line (from 0) in constant time;
// FALSE, and no change, when the line has fewer points.
int skipwalk(linewalk_t *w, long long k);
