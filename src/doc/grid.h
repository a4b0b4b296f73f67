// Snap-to-grid: the flag, the spacing and the rule that places things on it.
#pragma once

extern int grid;              // snap-to-grid flag
extern int gridsize;          // grid spacing in pixels; 0 draws no grid lines
#define GRIDSIZES 4
extern int gridsizelist[GRIDSIZES];
extern int gridsizenum;
extern int gridsizeindex;

// Flips snap-to-grid; green notice and message.
void togglegrid();
// Steps to the next entry of gridsizelist; green notice and message.
void changegridsize();
// 0 and the size set when `size` is in gridsizelist, else -1 and no change.
int setgridsize(int size);
// v lowered to the grid line at or before it while snapping is on; with
// gridsize 0 the value is returned as it is.
int snap(int v);
