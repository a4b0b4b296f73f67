// Link style defaults and bend points.
#pragma once

#include "doc/records.h"

#define MAXTHICKNESS 5  // thickest pen of a link
#define MAXPATTERN 3    // last dash pattern (dash-dot)
#define MAXARROW 3      // arrowheads at both ends

// Step the default thickness (1..5), dash pattern or arrowheads (0..3) by
// `changeby` with wrap-around, put it into the selected link's style, redraw
// the toolbox.
void changelinethickness(int changeby);
void changelinestyle(int changeby);
void changelinearrow(int changeby);
// `style` with one field replaced and bits 24-31 cleared.
int withthickness(int style, int thickness);
int withpattern(int style, int pattern);
int witharrow(int style, int arrow);
// Inserts map point (x, y) into link `linkid` at the segment it lies on;
// not snapped. A full point list (20) is refused with a red notice.
void addlinkpoint(int linkid, int x, int y);
// Index at which a point clicked at (px, py) is inserted into `l` of the
// current map: the first tested segment it lies on, else npoints.
int findpointpos(const link_t *l, int px, int py);
// Removes bend point `point` of link `linkid`; when that point is the
// selection, the selection moves to a neighbouring point, or to the link
// when none remain. Message, modified, map redrawn.
void deletelinkpoint(int linkid, int point);
// Deletes the selected point of the selected link (selection T_LINKPOINT);
// the selection moves to the point before it, or to the link when none is
// left. Nothing without a valid point selected.
void deleteselectedpoint();

// Parts of a style word, as the link style button's bands name them.
#define PART_THICKNESS 0
#define PART_PATTERN 1
#define PART_ARROW 2
// The selected link takes the default of one part of its style (thickness,
// pattern or arrowheads); a red notice when no link is selected.
void applylinkdefault(int part);
// Moves every bend point of link `linkid` of the current map by (dx, dy)
// map pixels, held in the int range; the ends stay on their objects. The
// number of points moved: 0 (nothing changed, the document is not marked)
// for a link without bend points, an invalid link or a zero move.
int movelinkpoints(int linkid, int dx, int dy);
