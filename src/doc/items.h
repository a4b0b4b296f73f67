// Creating, deleting and restacking the items of the current map.
#pragma once

// Places an object of `type` with its top-left corner at map point (x, y),
// on top of the stacking list. 0, or -1 when nothing was placed.
int createobject(int type, int x, int y);
// Deletes item `id` of item type `type` with everything that depends on it,
// clears the selection and redraws the map.
void deletething(int id, int type);
void deleteobject(int oid);
void deletelink(int linkid);
void deletetext(int textid);
// Moves the selected item `amt` places up / down in the stacking list.
void raiseselected(int amt);
void lowerselected(int amt);
