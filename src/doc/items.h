// Creating, deleting and restacking the items of the current map.
#pragma once

#include "doc/records.h"

#define NEWTEXTSIZE 10    // point size of a new text item

// What a match takes over from the item clicked.
#define MATCH_SIZE 0
#define MATCH_X 1
#define MATCH_Y 2

// What the fonts say of two text items being matched: the width of the
// first one's text at the second one's size, and the line heights of both.
struct textfit_t {
    int w;
    int sh, ch;
};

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

// TRUE when the current map's selection is an existing item of `type`
// (T_OBJECT, T_LINK or T_TEXT).
int isselected(int type);
// Object s takes the size (the link ends on it centred again), or the centre
// x or y, of object c; both are objects of the current map. Message, setmod.
void matchobject(int s, int c, int how);
// Text item s takes the size, or the centre x or y on the map, of text item
// c, kept inside the map; both are text items of the current map.
void matchtext(int s, int c, int how, const textfit_t *fit);
// Inverts the flow bit of an item (toggleflow) with the green notice and
// "%s #%d traffic flow status = %s."
void flipflow(int id, int type);
// A colour picked from the chart: the default fill colour (set) or the
// foreground colour, given to the selected object, or link or text item.
void takefillcol(SDL_Color col);
void takefgcol(SDL_Color col);
// The foreground colour given to the selected link or text item (its flow
// mark kept); the default fill colour to the selected object. Without such a
// selection a red notice; nothing in the viewer.
void applyfgcol();
void applyfillcol();
// No default fill colour any more, and none on the selected object.
void removefill();
// The selected object becomes of type t: 0; -1 and a red notice when no
// object is selected.
int changetype(int t);
