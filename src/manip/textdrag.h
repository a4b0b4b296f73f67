// Entering, editing, moving and resizing text items.
#pragma once

#include "doc/records.h"

extern int textanchor;  // object a text being typed is attached to, or -1

// Ends the entry of state 9: the typed text (in `text`) becomes a new item
// at (startx, starty), map coordinates, attached to textanchor when that
// names an object. 0 when an item was added; -1 when the entry was empty
// or the tables are full. Ends in state 0 either way.
int endtext();
// Starts editing text item `o` of the current map (state 23); an index
// outside the table, or the viewer, does nothing.
void startedittext(int o);
// Stores the edited text into the selected item. 0 when it was updated;
// -1 when the entry is empty (nothing changes, state 23 stays).
int endtextedit();
// The drag of textob[curtext]: start and end take map coordinates, the
// shadow update window coordinates. endtextmove: 0 moved, -1 refused.
int starttextmove(int x, int y);
int updatetextshadow(int x, int y);
int endtextmove(int x, int y);
// The size drag of textob[curtext]: one point per pixel of vertical
// movement, held to 6..99 and inside the map. Start and end take map
// coordinates (also for a release outside the map area), the update
// window coordinates. Always 0.
int startresizetext(int x, int y);
int updateresizetextshadow(int x, int y);
int endtextresize(int x, int y);

// Width and height of `s` in point size `size`, the size held to 1..99.
void measuretext(const char *s, int size, int *w, int *h);
