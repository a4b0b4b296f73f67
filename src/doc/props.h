// Properties of objects and links: an ordered list of name = value pairs
// per item, kept beside the item tables of each map.
#pragma once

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
const prop_t *propat(int mapnum, int kind, int index, int i);
// The value of property `name`, or null when the item has none of that name.
const char *getprop(int mapnum, int kind, int index, const char *name);
// Sets `name` to `value`: replaces the value in place or appends the pair.
// 0, or -1 (nothing changed) for a bad name, value, item, or a full list.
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
