// The whole document in the exchange formats of other tools: GraphML, DOT
// (Graphviz) and draw.io, chosen by the output file's ending.
#pragma once

#include <cstddef>
#include <cstdio>

#include "doc/records.h"

// What an output name's ending asks kelvane-export for.
enum { EXCHANGE_NONE = 0, EXCHANGE_GRAPHML, EXCHANGE_DOT, EXCHANGE_DRAWIO };

#define EXCHANGEERRLEN (TEXTLEN + 64)  // a message naming a file

// EXCHANGE_GRAPHML, _DOT or _DRAWIO when the name ends in ".graphml",
// ".dot" or ".drawio" (any case) after at least one other character.
int exchangekind(const char *filename);
// Writes every map of the document in that format to `filename`, replacing
// it only once all was written; flow items only while showflows is set.
// 0, or -1 with a message in err (errlen bytes).
int writeexchange(const char *filename, int kind, char *err, size_t errlen);

// The formats, each onto an open stream; 0, or -1 on a write error.
int writegraphml(FILE *f);
int writedot(FILE *f);
int writedrawio(FILE *f);

// ---- shared by the formats ----
// TRUE when the item is written: not a flow item, or flows are shown.
int exchangeshown(const map_t *m, int kind, int index);
// TRUE when link i of map m is written: shown, and both its objects too.
int exchangelinkshown(const map_t *m, int i);
// The object's label: its name property, else its first attached text, else "".
const char *exchangelabel(int mapnum, int index);
// The name of object type `type`, or "" for a type the library lacks.
const char *exchangetypename(int type);
// Writes s as XML text and attribute value: & < > " ' escaped, line ends
// and tabs as references, bytes from 128 as the Latin-1 characters they
// are, other control bytes as U+FFFD.
void putxml(FILE *f, const char *s);
// "solid", "dotted", "dashed", "dashdot" for a style word's pattern byte, and
// "none", "start", "end", "both" for its arrowheads.
const char *dashname(int style);
const char *arrowsname(int style);
