// Pixels, styled lines, shapes, arrowheads, flood fill and the line backing
// store. Works on any SDL surface; clips at drawpixel only. Nothing here
// locks a surface or updates the display unless it says so.
#pragma once

#include <SDL.h>

// Line style word: thickness | pattern << 8 | arrows << 16.
#define STYLE_THICKNESS(s) ((s) & 0xff)
#define STYLE_PATTERN(s) (((s) >> 8) & 0xff)
#define STYLE_ARROW(s) (((s) >> 16) & 0xff)
#define MAKESTYLE(thick, pattern, arrow) (((thick) & 0xff) | (((pattern) & 0xff) << 8) | (((arrow) & 0xff) << 16))

#define NUMLINEMASKS 4
#define LINEMASKLEN 10
extern int linemask[NUMLINEMASKS][LINEMASKLEN];  // 1 pen down, 0 up, -1 end of pattern

// Fills linemask with its fixed patterns (called once at start-up).
void initlinemask();

// One pixel in c's RGB; outside the surface nothing happens.
void drawpixel(SDL_Surface *screen, int x, int y, SDL_Color c);
// Square-pen Bresenham line, both end points included, with dash pattern
// and arrowheads from `linestyle`.
void drawline(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle);

// Rectangle between two corners (inclusive), filled first when fc is given
// and its COL_SET bit is set.
void drawbox(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, const SDL_Color *fc);
// Point at parameter t between A and B.
void lerp(int *newx, int *newy, int ax, int ay, int bx, int by, float t);
void drawbezier(SDL_Surface *screen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                SDL_Color c);
void drawellipsepoints(SDL_Surface *screen, int x1, int y1, int x, int y, SDL_Color c);
void drawellipse(SDL_Surface *screen, int x1, int y1, int xr, int yr, SDL_Color c);
// Open arrowhead at the start (arrowpos 1) or end (2) of the line.
void drawarrowhead(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                   int arrowstyle, int arrowpos);

// Flood fill and the pixels saved under a rubber-band line.
int getcolor(SDL_Surface *dest, int x, int y, SDL_Color *col);
void floodfill(SDL_Surface *dest, int x, int y, SDL_Color fillcol);
void floodfill4(SDL_Surface *dest, int x, int y, SDL_Color fillcol, SDL_Color bgcol);
int linelen(int x1, int y1, int x2, int y2);
