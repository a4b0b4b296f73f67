// Drawing links and reshaping them.
#pragma once

#include "manip/drag.h"

extern int startobj, endobj;  // objects a link being drawn joins
extern int *linebg;  // backing buffer of the rubber band (copyline), or null

// Begins a link from curobj; (x, y) the press point, map coordinates. State 3.
void startlink(int x, int y);
// Rubber band from the start point to the pointer (x, y), window coordinates.
void updatelinkshadow(int x, int y);
// Removes the rubber band and, unless refused, adds the link from startobj
// to endobj at their centres, just under the lower of the two. 0, or -1 when
// a table is full or an end names no object. (x, y) not read.
int endlink(int x, int y);
// Removes the rubber band, if any, and frees it.
void removelinkshadow();
// Whole-link drag: (x, y) map coordinates; the start is kept in window
// coordinates. The end moves the link's bend points with the pointer and
// returns how many moved (0: nothing changed, nothing is marked).
void startlinkmove(int x, int y);
int endlinkmove(int x, int y);
// Dragging an end of the selected link curlink onto an object; map
// coordinates. The end re-attaches at the release point's place in the
// object under it, or is left as it was over empty map.
void startlinksrcmove(int x, int y);
void endlinksrcmove(int x, int y);
void startlinkdstmove(int x, int y);
void endlinkdstmove(int x, int y);
// Dragging bend point curlinkpoint of curlink: start and end in map
// coordinates, the handle follows the pointer in window coordinates.
void startlinkpointmove(int x, int y);
void updatelinkpointshadow(int x, int y);
void endlinkpointmove(int x, int y);
