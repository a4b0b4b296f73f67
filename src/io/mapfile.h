// The map file: load and save the whole document; picture exports by ending.
#pragma once

#include <cstdio>

#include "doc/props.h"
#include "doc/records.h"

#define FILETAGLEN 8        // "V%-7s" of the version, no NUL
#define FILEHEADERLEN 12    // tag and map count
#define MAPHEADERLEN 40     // extent, depth, colours, four counts, name length
#define THINGLEN 8
#define LINKLEN 196
#define OBJECTLEN 28
#define OLDOBJECTLEN 24     // oldest layout: no fill colour
#define TEXTITEMLEN 536
#define VERSIONLEN 9        // the tag up to its first space, and a NUL
#define REASONLEN 128       // why a file was refused

// The property block after the last map section: the tag, the length of
// the entries in bytes, then the entries, each map, kind, index, name
// length and value length (4 bytes each) and the name's and value's bytes.
#define PROPTAG "KELVPROP"  // 8 bytes, no NUL
#define PROPTAGLEN 8
#define PROPHEADERLEN 12    // tag and length
#define PROPENTRYLEN 20     // an entry before its name and value
// The longest block: every item of every map with every property at its longest.
#define MAXPROPBLOCK \
    ((size_t)MAXMAPS * (MAXOBJECTS + MAXLINKS) * MAXPROPS * (PROPENTRYLEN + PROPNAMELEN - 1 + PROPVALUELEN - 1))

// What a file name's ending asks savemap for.
enum { EXPORT_NONE = 0, EXPORT_BMP, EXPORT_PNG, EXPORT_SVG };

extern int autoload;  // the load of the file named on the command line: no green notice

// Writes the whole document to the map file `name`, or in its JSON text form
// when the name ends in .json (jsonform.h); an existing file is
// replaced only when all was written. 0 on success, -1 on failure; leaves
// its message in statustext.
int savedocument(const char *name);
// The red notice and message of a failed save: fmt with the file name, then
// the system's reason from errno (e.g. "No such file or directory"); -1.
int failsave(const char *fmt, const char *filename);
// The red notice and "No file name given." of a save or load without a name; -1.
int refusenoname();
// Replaces the document with the map file `name`, in either form: all or nothing.
// 0 on success, -1 when the file cannot be opened or is refused.
int loadmap(const char *name);

// EXPORT_BMP, EXPORT_PNG or EXPORT_SVG when the name ends in a dot and those
// letters (any case) after at least one other character, else EXPORT_NONE.
int exportkind(const char *filename);
// Writes maps 0 .. nummaps - 1 in the current layout, and after them the
// property block when some item has a property. 0, or -1 on a write error.
int writemapfile(FILE *f);
// Reads a whole file into the loader's buffer and checks it. 0 and the map
// count and version text, or -1 with a short reason. The document is untouched.
int readmapfile(FILE *f, int *count, char *version, char *reason);
// The same for a file's bytes already in memory; they must stay there until
// takemapfile has taken them.
int readmapbytes(const Uint8 *data, size_t len, int *count, char *version, char *reason);
// Makes the file checked last the document (maps 0 .. count - 1).
void takemapfile(int count);
