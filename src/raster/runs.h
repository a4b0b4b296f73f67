// Pictures held row by row as sorted runs of pixel values, for images far
// larger than the view: outlines plot into runs through a canvas whose sink
// is set, and the flood fill works on the runs, so the cost follows rows
// times crossings, not pixels. Pixels no run covers hold the key.
#pragma once

#include <SDL.h>

#include <vector>

#include "raster/canvas.h"

struct run_t {
    int x0, x1;  // columns, x1 excluded
    Uint32 value;
};

struct runpic_t {
    int w, h;
    Uint32 key;
    std::vector<std::vector<run_t>> rows;  // h rows of disjoint runs by column, equal neighbours merged
};

// An empty w x h picture, every pixel the key.
void startrunpic(runpic_t *p, int w, int h, Uint32 key);
// Sets [x0, x1) of row y (inside the picture) to v, over what was there.
void plotspan(runpic_t *p, int y, int x0, int x1, Uint32 v);
// The value at (x, y), the key where no run covers it or off the picture.
Uint32 runvalue(const runpic_t *p, int x, int y);
// A canvas plotting into p in the colour of `like`'s format, clipped to
// the picture.
canvas_t makeruncanvas(runpic_t *p, SDL_Surface *like);
// floodfill on the picture: the four-connected area of the seed's value
// takes fillv; nothing when the seed is off it or already holds fillv.
void fillruns(runpic_t *p, int x, int y, Uint32 fillv);
// Plots every run of `from` whose value is not `skip` into `to`.
void copyruns(runpic_t *to, const runpic_t *from, Uint32 skip);
// Writes the runs of p whose value is not `skip` onto cv's surface, the
// picture's top-left corner at canvas point (0, 0), clipped by the canvas.
void paintruns(const canvas_t *cv, const runpic_t *p, Uint32 skip);
// Runs in the picture.
long countruns(const runpic_t *p);
