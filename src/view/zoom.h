// The level the current map is shown at, and the conversions between map
// coordinates and the map area's window coordinates at that level.
// screenx, screeny (doc/document.h) count pixels of the map drawn at the
// level: at 100 % they are map coordinates, as everywhere before.
#pragma once

#include "doc/document.h"  // zoom, the level itself, with the scroll offsets

#define NUMZOOMS 11  // the levels + and - step through
extern const int zoomlevels[NUMZOOMS];  // percent, ascending; ZOOMNORMAL among them

// A map coordinate or length at the current level, rounded down.
long long zoomed(long long v);
// A size at the current level, held inside the int range.
int zoomedside(int v);
// The map coordinate under the centre of pixel v of the map drawn at the
// current level (v counted from the map's origin, not the view's).
long long unzoomed(long long v);
// Map point to map-area window coordinates, held far inside the int range.
int viewx(long long mx);
int viewy(long long my);
// Window point (map area) to map coordinates.
int mapx(int x);
int mapy(int y);
// A distance in window pixels as a map distance, truncated toward zero.
long long unzoomedlength(long long d);
// A window coordinate of the map area lowered to the grid line at or before
// it as the grid is drawn at the level; snap(v) itself at 100 %.
int snapview(int v);
// Pen thickness at the level: rounded, at least 1 (0 stays 0: it draws nothing).
int zoompen(int thickness);
// Point size at the level: rounded, held within 1..99.
int zoomfont(int size);
// The current map's width and height at the level, in pixels.
long long zoomedwidth();
long long zoomedheight();

// Index into zoomlevels of the level z, or -1 when z is none of them.
int zoomindex(int z);
// Shows the current map at level z (one of zoomlevels), the map point under
// window point (x, y) staying where it is; a point outside the map area
// stands for the area's centre. The offsets are clamped afterwards.
void setzoom(int z, int x, int y);
// The largest level (at most 100) at which the whole current map fits into
// the map area; the smallest level when none does.
int fitzoom();

// Each map keeps its level and scroll position while the program runs:
// call before the current map is drawn or handled. When curmap is another
// map than the one shown last, that map's level and offsets are kept and
// curmap's taken (a map not shown yet starts at 100 % in its top-left
// corner). A new document (docserial changed) starts every map at 100 %,
// the offsets on display left as they are.
void followcurmap();
