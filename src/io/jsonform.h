// The document's text form: every map with all its records and properties
// as JSON laid out for diffs (described in kelvane-json(5)). Reading is
// strict and all or nothing, with the map file's own rules.
#pragma once

#include <cstdio>

#define JSONLAYOUT 1                 // the "kelvane" number of the layout written
#define MAXJSONFILE (256L << 20)     // the longest text form read, in bytes

// TRUE when the name ends in ".json" (any case) after at least one character.
int isjsonname(const char *filename);
// Writes maps 0 .. nummaps - 1 and their properties. 0, or -1 on a write error.
int writemapjson(FILE *f);
// Checks a text form of `len` bytes without touching the document. 0 and the
// map count and version text, or -1 with "line N: ..." as the reason.
int readmapjson(const char *data, size_t len, int *count, char *version, char *reason);
// Makes the text form checked last the document (maps 0 .. count - 1).
void takemapjson(int count);

// Reads a whole document file of either form, told apart by its first byte
// ('{' starts the text form), and checks it. As readmapfile.
int readdocfile(FILE *f, int *count, char *version, char *reason);
// Makes the file checked last by readdocfile the document.
void takedocfile(int count);
