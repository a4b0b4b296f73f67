// The map hierarchy: the navigation history and the ways between maps.
#pragma once

// Highest index i below numhistory with history[i] = mapid, or -1.
int isinhistory(int mapid);
