// What lies under a point: window regions (window coordinates) and the
// items of the current map (map coordinates). Boxes include both edges.
#pragma once

#include "doc/geometry.h"
#include "doc/records.h"

int isonmap(int x, int y);
int isonxscrollbar(int x, int y);
int isonyscrollbar(int x, int y);
int isontoolbox(int x, int y);
int isonobox(int x, int y);
int isonmapbox(int x, int y);
int isonmapname(int x, int y);
int isongoback(int x, int y);
int isonmapboxchildren(int x, int y);
// 1 toolbox, 2 map name line, 3 rest of the map box, 4 palette, 0 elsewhere.
int getmousepos(int x, int y);

// Index into thing of the topmost item at the point, or -1.
int thingat(int x, int y);
// Index into obj of the topmost object containing the point, or -1.
int objat(int x, int y);
// Index into textob of the first text item (table order) containing the point, or -1.
int textat(int x, int y);
// Index into olink of the first link (table order) passing near the point, or -1.
int getlinkat(int x, int y);
int isonlink(int linkid, int mx, int my);
int isonlinksrc(int lineid, int x, int y);
int isonlinkdst(int lineid, int x, int y);
// Index of the first bend point whose handle contains the point, or -1.
int isonlinkpoint(int lineid, int mx, int my);
