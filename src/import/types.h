// Which icon a device gets: its role, kind or type looked up in the mapping
// table (the default below, or as --types changes it), and the tier that
// decides a layered layout.
#pragma once

#include <cstddef>

#define MAXTYPEMAPS 256  // entries of the mapping table, the default and --types together
#define TYPEKEYLEN 64    // a role, kind or type looked up: 63 bytes
#define GENERICTYPE "rack"  // icon of a device whose type the table does not know
#define SITETYPE "building" // icon of a site on the top map

// Tiers of a layered network, from the top; NOTIER for the rest.
enum { NOTIER = -1, TIER_CORE = 0, TIER_DISTRIBUTION, TIER_ACCESS, TIER_HOST, NUMTIERS };

struct typemap_t {
    char key[TYPEKEYLEN];       // lower case
    char type[TYPEKEYLEN];      // an object type of objects.dat
    int tier;
};

extern typemap_t typemaps[MAXTYPEMAPS];
extern int numtypemaps;

// Puts the built-in table back.
void defaulttypes();
// Reads a --types file: lines "KEY TYPE [TIER]", '#' comments and blank
// lines; each entry replaces the one of the same key or comes first. TYPE
// must be a type of objects.dat, TIER one of core, distribution, access,
// host or none. 0, or -1 with the file, line and what was wrong.
int readtypes(const char *path, char *err, size_t n);
// The object type index for `kind` (any case; a role made of several words
// such as "core-switch" takes the icon of its last known word and the tier
// of its first), and its tier. -1 when the table does not know it.
int typefor(const char *kind, int *tier);
// The tier `kind` names, or NOTIER.
int tierfor(const char *kind);
// Index of the objects.dat type called `name`, or -1.
int objtypenamed(const char *name);
// Writes the table as the manual page lists it, one entry a line.
void printtypes();
