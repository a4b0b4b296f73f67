// The object and button definition files.
#pragma once

#include "doc/records.h"

#define MAXVECTORSUSED (MAXVECTORS - 1)  // addvector refuses the last slot

// Appends one primitive to vimg; -1 when the image is full.
int addvector(vectorimg_t *vimg, int type, int x1, int y1, int x2, int y2,
              const SDL_Color *c, const SDL_Color *fc);
// Reads objects.dat (working directory, SHAREDIR, then progdir) into objtype
// and numobjtypes; on any fault prints one line on standard output and exits
// with status 1. A header whose W or H is not positive is such a fault.
void readobjects();
// Reads buttons.dat the same way into button and numbuttons, rendering each
// picture into a fresh (toolbox.gridsize - 2)-square surface at its `end`
// (an old surface in the slot is freed first). More than MAXBUTTONS
// sections are a fault.
void readbuttons();
