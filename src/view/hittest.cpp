#include "view/hittest.h"

// Item tests arrive with the map view; until then nothing is hit.
int thingat(int, int) { return -1; }
int objat(int, int) { return -1; }
int textat(int, int) { return -1; }
int getlinkat(int, int) { return -1; }
int isonlink(int, int, int) { return FALSE; }
int isonline(int, int, int, int, int, int) { return FALSE; }
int isonlinksrc(int, int, int) { return FALSE; }
int isonlinkdst(int, int, int) { return FALSE; }
int isonlinkpoint(int, int, int) { return -1; }
