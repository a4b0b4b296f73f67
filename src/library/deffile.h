// The object and button definition files.
#pragma once

#include <cstdio>

#include "doc/records.h"

#define SHAREDIR "/usr/local/share/kelvane"
#define PATHLEN (2 * TEXTLEN)     // a data directory (TEXTLEN) plus a file name

extern char progdir[TEXTLEN];        // KELVANEDIR, or SHAREDIR
extern char prefixdatadir[TEXTLEN];  // the installation's data, searched last; empty when none

#define MAXVECTORSUSED (MAXVECTORS - 1)  // addvector refuses the last slot
#define DEFMSGLEN (TEXTLEN + 128)         // a refusal line: a message and one token of the file

// Appends one primitive to vimg; -1 when the image is full.
int addvector(vectorimg_t *vimg, int type, int x1, int y1, int x2, int y2,
              const SDL_Color *c, const SDL_Color *fc);
// Reads objects.dat (working directory, SHAREDIR, progdir, then prefixdatadir) into objtype
// and numobjtypes; on any fault prints one line on standard output and exits
// with status 1. A header whose W or H is not positive is such a fault.
void readobjects();
// Reads an objects file from `f` into objtype and numobjtypes. 0, or -1 with
// the one line that says why in `msg` (DEFMSGLEN bytes); the types read
// before the fault stay in the table, numobjtypes counting only whole ones.
int parseobjects(FILE *f, char *msg);
// The same for a buttons file into button and numbuttons.
int parsebuttons(FILE *f, char *msg);
// Reads buttons.dat the same way into button and numbuttons, rendering each
// picture into a fresh (TOOLCELL - 2)-square surface at its `end`
// (an old surface in the slot is freed first). More than MAXBUTTONS
// sections are a fault.
void readbuttons();
