// Properties of objects and links: an ordered list of name = value pairs
// per item, kept beside the item tables of each map.
#pragma once

#include <cstddef>

#include "doc/records.h"

#define MAXPROPS 32      // properties per item
#define PROPNAMELEN 32   // a name: 1..31 of letters, digits, '.', '_' and '-', and the NUL
#define PROPVALUELEN 256 // a value: up to 255 bytes without control characters, and the NUL

struct prop_t {
    char name[PROPNAMELEN];
    char value[PROPVALUELEN];
};

// TRUE when `name` is a valid property name / `value` a valid value.
int ispropname(const char *name);
int ispropvalue(const char *value);

// Number of properties of item `index` of kind `kind` (T_OBJECT or T_LINK)
// on map `mapnum`; 0 for a kind, map or index outside the tables.
int propcount(int mapnum, int kind, int index);
// Property `i` of that item in its order, or null when there is none.
// Valid until the next change of that map's properties.
const prop_t *propat(int mapnum, int kind, int index, int i);
// The value of property `name`, or null when the item has none of that name.
const char *getprop(int mapnum, int kind, int index, const char *name);
// Sets `name` to `value`: replaces the value in place or appends the pair.
// 0, or -1 (nothing changed) for a bad name, value, item, or a full list.
// An item must exist (index below its map's count). These calls only
// store: the caller marks the change with setmod(TRUE), as with every edit.
int setprop(int mapnum, int kind, int index, const char *name, const char *value);
// Removes property `name`; 0, or -1 when the item had none of that name.
int delprop(int mapnum, int kind, int index, const char *name);
// Removes every property of one item / of every item of one map / of the
// whole document.
void clearitemprops(int mapnum, int kind, int index);
void clearmapprops(int mapnum);
void clearallprops();
// TRUE when any item of the document has a property.
int anyprops();

// The item's identity: its `name` property, else for an object the text of
// the first text item attached to it, else null.
const char *itemname(int mapnum, int kind, int index);

// ---- properties following their items ----

// Item `index` of `kind` left its table: its properties go, and those of
// the later items of that kind move down one index with them.
void dropitemprops(int mapnum, int kind, int index);
// Item `toindex` (with no properties yet) gets a copy of the properties of
// item `fromindex` of map `frommap`; the two may be on one map.
void copyitemprops(int frommap, int kind, int fromindex, int tomap, int toindex);

// ---- whole maps: map copies and deletion, undo, loading ----

// One map's properties as a value. Holders share it; a change of a map
// whose set is shared copies it first, so a held set never changes.
struct propset_t;
// A reference to map `mapnum`'s properties as they are now (null for none).
propset_t *holdmapprops(int mapnum);
propset_t *holdprops(propset_t *p);
void dropprops(propset_t *p);
// Map `mapnum`'s properties become `p` (null: none); `p` stays the caller's.
void putmapprops(int mapnum, propset_t *p);
// TRUE when map `mapnum` holds exactly the properties of `p`.
int samemapprops(int mapnum, const propset_t *p);
// Memory held by `p`.
size_t propsetbytes(const propset_t *p);
// Map `to` gets the properties of map `from`.
void copymapprops(int from, int to);
// Maps were replaced: numbers below `at` stay, the `removed` maps from `at`
// on lose their properties, the later ones move by `inserted` - `removed`,
// and the `inserted` new maps have none.
void shiftmapprops(int at, int removed, int inserted);

// ---- a map's properties in one order, for the search and the file ----

// Number of properties on map `mapnum`: every object's in index order,
// then every link's.
int mappropcount(int mapnum);
// Property `k` of that order and the kind and index of its item, or null.
const prop_t *mappropat(int mapnum, int k, int *kind, int *index);

// ---- a document's properties built aside and taken whole ----

// Empties the properties being built.
void clearstagedprops();
// Room for n more properties of map `mapnum` in the set being built.
void reservestagedprops(int mapnum, int n);
// Appends one property to the set being built; the caller has checked it.
// Order within an item is the order of these calls.
void stageprop(int mapnum, int kind, int index, const char *name, size_t namelen, const char *value,
               size_t valuelen);
// Puts the set being built in item order and checks it: 0, or -1 with the
// first item holding more than MAXPROPS properties or one name twice
// (`dupname` empty for too many, else that name; PROPNAMELEN bytes).
int checkstagedprops(int *mapnum, int *kind, int *index, char *dupname);
// Maps 0 .. count - 1 take the properties built; every other map has none.
void takestagedprops(int count);
