// The object and button definition files.
#pragma once

#include "doc/records.h"

#define MAXVECTORSUSED (MAXVECTORS - 1)  // addvector refuses the last slot

// Appends one primitive to vimg; -1 when the image is full.
int addvector(vectorimg_t *vimg, int type, int x1, int y1, int x2, int y2,
              const SDL_Color *c, const SDL_Color *fc);
// Reads objects.dat into objtype; prints the error and exits 1 on any fault.
void readobjects();
// Reads buttons.dat into button, rendering each picture; exits 1 on a fault.
void readbuttons();
