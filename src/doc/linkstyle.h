// Link style defaults and bend points.
#pragma once

#include "doc/records.h"

// Step the default thickness, dash pattern or arrowheads by `changeby` with
// wrap-around, apply it to the selected link, redraw the toolbox.
void changelinethickness(int changeby);
void changelinestyle(int changeby);
void changelinearrow(int changeby);
// Inserts map point (x, y) into link `linkid` at the segment it lies on.
void addlinkpoint(int linkid, int x, int y);
// Index at which a point clicked at (px, py) is inserted into `l`.
int findpointpos(const link_t *l, int px, int py);
// Removes bend point `point` of link `linkid`.
void deletelinkpoint(int linkid, int point);
