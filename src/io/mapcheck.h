// The rules every reader of a document file applies to what it read, from
// the binary map file and from its JSON text form alike: counts that fit the
// tables, references that name what exists. Each check returns 0, or -1 with
// the reason (REASONLEN bytes) in `reason`.
#pragma once

#include "doc/records.h"

// The counts of one map as a file gives them.
struct counts_t {
    int things, objects, links, texts, namelen;
};

// A file holds 1 .. MAXMAPS maps.
int checkmapcount(int n, char *reason);
// Every count of map `mapnum` fits its table and the name its buffer.
int checkcounts(int mapnum, const counts_t *c, char *reason);
// Stacking entry i names an existing item; entries of unknown types are kept
// (the extent walk warns about them and skips them).
int checkthing(int mapnum, int i, int id, int type, const counts_t *c, char *reason);
// Link i has 0 .. MAXLINKPOINTS points and joins objects that exist.
int checklink(int mapnum, int i, int npoints, int srcobj, int dstobj, const counts_t *c, char *reason);
// Object i leads to no map (-1) or to one of the file's `nummapsinfile` maps.
int checkobject(int mapnum, int i, int child, int nummapsinfile, char *reason);
// Text item i is free (-1) or anchored to an existing object.
int checktext(int mapnum, int i, int anchor, const counts_t *c, char *reason);

// What every load does to a map it took in besides resetselection: links of
// style 0 made solid lines of thickness 1, the flag bytes 'c' and 'd' of
// some versions read as 0 and 1, every text ended in its buffer.
void normalisemap(map_t *m);
