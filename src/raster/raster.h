// Pixels, styled lines, shapes, arrowheads, flood fill and the line backing
// store. Works on any SDL surface; pixels off the surface are dropped (its
// clip rectangle is not consulted). Nothing here locks a surface or updates
// the display unless it says so. Colours are mapped once per call.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// Line style word: thickness | pattern << 8 | arrows << 16.
#define STYLE_THICKNESS(s) ((s) & 0xff)
#define STYLE_PATTERN(s) (((s) >> 8) & 0xff)
#define STYLE_ARROW(s) (((s) >> 16) & 0xff)
#define MAKESTYLE(thick, pattern, arrow) (((thick) & 0xff) | (((pattern) & 0xff) << 8) | (((arrow) & 0xff) << 16))

#define NUMLINEMASKS 4
#define LINEMASKLEN 10
extern int linemask[NUMLINEMASKS][LINEMASKLEN];  // 1 pen down, 0 up, -1 end of pattern

#define FILLSTACKSIZE 500000  // entries of the flood fill's preallocated stack
extern xy_t fillstack[FILLSTACKSIZE];
extern int fillstackptr;  // entries on the stack, also those spilled past fillstack

// Fills linemask with its fixed patterns (called once at start-up).
void initlinemask();

// One pixel in c's RGB; outside the surface nothing happens. 1 to 4 bytes
// per pixel; other depths draw nothing.
void drawpixel(SDL_Surface *screen, int x, int y, SDL_Color c);
// Square-pen Bresenham line, both end points included, with dash pattern
// and arrowheads from `linestyle`. The pen's top-left corner runs along the
// line. Thickness 0 draws nothing; a pattern above 3 draws solid.
void drawline(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle);

// Rectangle between two corners (inclusive), filled first when fc is given,
// its COL_SET bit is set and x1 < x2 - 1, y1 < y2 - 1.
void drawbox(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, const SDL_Color *fc);
// Point at parameter t between A and B, truncated toward zero.
void lerp(int *newx, int *newy, int ax, int ay, int bx, int by, float t);
// Cubic Bezier through four control points as 49 one-pixel chords.
void drawbezier(SDL_Surface *screen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                SDL_Color c);
// The four pixels (x1 +- x, y1 +- y).
void drawellipsepoints(SDL_Surface *screen, int x1, int y1, int x, int y, SDL_Color c);
// Axis-aligned ellipse outline around (x1, y1) with radii xr, yr. Both radii
// 0 draw the centre pixel once; a negative radius draws nothing.
void drawellipse(SDL_Surface *screen, int x1, int y1, int xr, int yr, SDL_Color c);
// Open arrowhead at the start (arrowpos 1) or end (2) of the line; its size
// and pen come from the thickness byte of arrowstyle.
void drawarrowhead(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                   int arrowstyle, int arrowpos);
// The same arrowhead drawn to another scale: wings `length` pixels long
// (drawarrowhead's are thickness + 2) with a pen of `thickness` (0..255).
void drawarrowheadsized(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                        int thickness, double length, int arrowpos);

// RGB of the pixel at (x, y) into col, its flag byte untouched; a point off
// the surface reads as black. Always 0. Complains on standard output unless
// the surface has 2 bytes per pixel.
int getcolor(SDL_Surface *dest, int x, int y, SDL_Color *col);
// The flood fill's work stack. Past FILLSTACKSIZE entries it spills into
// heap memory, freed when the stack empties; a push that finds no memory
// is dropped.
void push(int x, int y);
void pop(int *x, int *y);
// Four-connected fill of the area of the seed's colour with fillcol; nothing
// when the seed lies outside dest or the surface cannot tell the two apart.
void floodfill(SDL_Surface *dest, int x, int y, SDL_Color fillcol);
// Fills from (x, y) over the pixels of colour bgcol (compared by RGB).
void floodfill4(SDL_Surface *dest, int x, int y, SDL_Color fillcol, SDL_Color bgcol);

// Points of the one-pixel line from (x1, y1) to (x2, y2), both ends included;
// at most INT_MAX - 4, so that LINEBUFINTS of it is an int. copyline and
// pasteline touch no more points than this.
int linelen(int x1, int y1, int x2, int y2);
// Backing buffer of a line: x1, y1, x2, y2, then linelen() pixel values in
// drawing order. The caller mallocs LINEBUFINTS(n) ints and frees them.
#define LINEBUFINTS(n) ((n) + 4)
// Saves the pixels under the line (surface coordinates) into lbuf.
void copyline(SDL_Surface *screen, int x1, int y1, int x2, int y2, int *lbuf);
// Puts the saved pixels back and refreshes the line's rectangle on screen.
void pasteline(SDL_Surface *screen, const int *lbuf);
