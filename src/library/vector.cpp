#include "library/vector.h"

// Vector rendering arrives with the raster code; nothing is drawn yet.
void drawvector(SDL_Surface *, const vectorimg_t *, int, int, int, int, const SDL_Color *, const SDL_Color *) {}
void drawobject(SDL_Surface *, const mapobject_t *, int, int) {}
