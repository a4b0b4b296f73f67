#include "library/deffile.h"

int addvector(vectorimg_t *, int, int, int, int, int, const SDL_Color *, const SDL_Color *) { return -1; }
void readobjects() {}
void readbuttons() {}
