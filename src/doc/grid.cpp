/*
 * Keeps the snap flag and the spacing that snap() reads; setgridsize moves the index along with
 * the spacing, so changegridsize steps on from the size last set.
 */
#include "doc/grid.h"

#include "doc/change.h"

int grid = TRUE;
int gridsize = 15;
int gridsizelist[GRIDSIZES] = {0, 10, 15, 20};
int gridsizenum = GRIDSIZES;
int gridsizeindex = 1;

void togglegrid()
{
    grid = grid == TRUE ? 0 : TRUE;
    setinfo(255);
    setstatus("%s", grid ? "Snap-To-Grid mode enabled." : "Snap-To-Grid mode disabled.");
}

void changegridsize()
{
    gridsizeindex++;
    if (gridsizeindex >= gridsizenum)
        gridsizeindex = 0;
    gridsize = gridsizelist[gridsizeindex];
    setinfo(255);
    setstatus("Grid size set to %d.", gridsize);
}

int setgridsize(int size)
{
    for (int i = 0; i < gridsizenum; i++)
        if (gridsizelist[i] == size) {
            gridsize = size;
            gridsizeindex = i;
            return 0;
        }
    return -1;
}

int snap(int v)
{
    if (!grid || gridsize == 0)
        return v;
    // The remainder is the distance past the line: with gridsize 15, 47 gives 47 - 2 = 45.
    return v - v % gridsize;
}
