// Drawing links and reshaping them.
#pragma once

#include "raster/raster.h"

extern int startobj, endobj;  // objects a link being drawn joins
extern int *linebg;  // backing buffer of the rubber band (copyline), or null

void startlink(int x, int y);
void updatelinkshadow(int x, int y);
// 0, or -1 when the link table is full.
int endlink(int x, int y);
void startlinkmove(int x, int y);
void endlinkmove(int x, int y);
void startlinksrcmove(int x, int y);
void endlinksrcmove(int x, int y);
void startlinkdstmove(int x, int y);
void endlinkdstmove(int x, int y);
void startlinkpointmove(int x, int y);
void updatelinkpointshadow(int x, int y);
void endlinkpointmove(int x, int y);
