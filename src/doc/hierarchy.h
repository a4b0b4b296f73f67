// The map hierarchy: the navigation history and the ways between maps.
#pragma once

// Highest index i below numhistory with history[i] = mapid, or -1.
int isinhistory(int mapid);
// curmap = newmap, its selection cleared; nothing redrawn, history untouched.
void changemap(int newmap);
// Shows map `mapnum` (creating a child of the selected object for -1).
void drillto(int mapnum);
// Back to the last map of the history.
void goback();
