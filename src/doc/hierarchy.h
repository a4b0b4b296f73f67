// The map hierarchy: the navigation history and the ways between maps.
#pragma once

#define CHILDUP (-2)    // children[] entry of the scroll-up row
#define CHILDDOWN (-3)  // children[] entry of the scroll-down row

// Collects and sorts the child maps into children / numchildren without
// drawing; returns how many distinct valid child maps the map has (may be
// more than MAXCHILDREN, of which only the first are kept).
int collectchildren();

// Highest index i below numhistory with history[i] = mapid, or -1.
int isinhistory(int mapid);
// curmap = newmap, its selection cleared; nothing redrawn, history untouched.
// A number outside the document changes nothing.
void changemap(int newmap);
// Shows map `mapnum` (creating a child of the selected object for -1, whose
// name is then asked for; -2 / -3 scroll the map box's child list up / down).
void drillto(int mapnum);
// Back to the last map of the history.
void goback();
// Pushes `mapnum` on the history; when it is full the oldest entry goes.
void pushhistory(int mapnum);
// Deletes the current map with every child reference to it, the history
// renumbered. `shift`: Shift was held at the request (the confirmation).
// Refused in the viewer, without Shift, for map 0 and for a map with
// children, each with its red notice. Redraws the map and the toolbox.
void deletecurrentmap(int shift);
// Clears the whole document to one empty map (history, copy source and
// search position too). `shift` as above; refused in the viewer.
void clearallmaps(int shift);
// The selected object (which must be one) leads to map `child` (-1: none);
// `msg` becomes the message, kept as the one the pointer-over hints restore.
void setchild(int child, const char *msg);
// The current map is named `name` (cut to fit), with the green notice.
void renamemap(const char *name);
