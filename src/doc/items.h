// Creating, deleting and restacking the items of the current map.
#pragma once

#include "doc/records.h"

#define NEWTEXTSIZE 10    // point size of a new text item

// TRUE when a table of `count` entries (of `limit`) has room for `more`;
// otherwise a red notice and "ERROR: Maximum %s count (%d) exceeded." with
// `what` and the limit. A count outside 0..limit has no room.
int hasroom(int count, int more, int limit, const char *what);
// The library entry an object type reads its name, size and picture from:
// a type beyond the library reads the last one, a negative type the first;
// null when the library is empty.
const object_t *objtypefor(int type);

// Places an object of `type` with its top-left corner at map point (x, y),
// kept inside the map and snapped, on top of the stacking list. 0, or -1
// when nothing was placed (no library, a full table).
int createobject(int type, int x, int y);
// Appends the text item `s` (cut to fit) at map point (x, y) on top of the
// stacking list: attached to object `anchor` (the point taken relative to
// its corner) while that names an object of the map, snapped, in the colour
// of new text without the flow bit, of point size NEWTEXTSIZE and width w.
// The caller has made sure both tables have room. Returns its index.
int createtext(const char *s, int x, int y, int anchor, int w);
// Deletes item `id` of item type `type` with everything that depends on it
// (an object's links and anchored texts, later object indices in links and
// texts shifted), clears the selection and redraws the map. An id outside
// its table, or another type, deletes nothing but still clears.
void deletething(int id, int type);
// One item out of its table and every stacking entry it has; later ids of
// its type shift down. Refs held by other items are left as they are.
void deleteobject(int oid);
void deletelink(int linkid);
void deletetext(int textid);
// Moves the selected item `amt` places up / down in the stacking list,
// stopping at the ends; reports how far it moved and where it is now.
void raiseselected(int amt);
void lowerselected(int amt);
