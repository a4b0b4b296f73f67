// The current map as a Scalable Vector Graphics 1.1 text file.
#pragma once

#include <cstdio>

#include <SDL.h>

#include "doc/records.h"

#define SVGBUFLEN 8192             // one element; a polygon path of 119 segments fits
#define SVGPENDINGLEN 32768       // a group's other elements while its curve path is open
#define FIXEDLEN (6 * TEXTLEN)     // fixforhtml's result: each character at most 6

extern FILE *svgfile;  // the stream being written
extern int gnum;       // number of the next object group; never reset
// While set, called before each object group is opened (after FALSE) and once it
// is closed (after TRUE), to write around it into svgfile. Null for the plain export.
extern void (*svgobjecthook)(const mapobject_t *o, int after);
// While set, the look of link `index` of the current map in other colours
// (its first half, its second) and style word; FALSE keeps its own.
extern int (*svglinkhook)(int index, SDL_Color *first, SDL_Color *second, int *style);
// While set, called once after the last item, to draw over the whole map.
extern void (*svgoverlayhook)();

// Writes the current map to a file created or truncated under `svgfilename`.
// 0, or -1 when it cannot be opened or a write failed.
int drawSVG(const char *svgfilename);
// The same into an open stream, which stays open. 0, or -1 on a write error.
int drawSVGto(FILE *f);
// Only the <svg> element of that file, from its opening line to "</svg>\n",
// for embedding; the stream is not flushed. 0, or -1 on a write error.
int drawSVGelement(FILE *f);
// Opens the file (mode "w+") and writes the header; 0 or -1.
int startSVG(const char *svgfilename);
// Writes the trailer and closes the file; 0, or -1 when a write failed.
int endSVG();
// One placed object as a group; `dest` and `doublebuffer` are not used.
void drawobjectSVG(SDL_Surface *dest, const mapobject_t *o, int doublebuffer);
// The primitives of vimg scaled into the rectangle (x, y, w, h), map coordinates.
void drawvectorSVG(const vectorimg_t *vimg, int x, int y, int w, int h, const SDL_Color *overridefg,
                   const SDL_Color *overridebg);
// One link of the current map: its segments and arrowhead barbs.
void drawlinkSVG(const link_t *l);
// The same in other colours and style word: from its start to the middle of
// its length in `first`, the rest in `second`.
void drawlinkSVGas(const link_t *l, SDL_Color first, SDL_Color second, int style);
// Two barbs at the start (arrowpos 1) or end (2) of the segment; the barbs'
// length comes from the thickness byte of `arrowstyle`.
void drawarrowheadSVG(double x1, double y1, double x2, double y2, SDL_Color c, int arrowstyle, int arrowpos);
// One text item of the current map; nothing for an empty text.
void drawtextSVG(const text_t *t);
// Copies at most TEXTLEN - 1 characters of oldtext into newtext (FIXEDLEN
// bytes) with & " < > escaped; returns newtext.
char *fixforhtml(const char *oldtext, char *newtext);
