#include "raster/raster.h"

int linemask[NUMLINEMASKS][LINEMASKLEN];

void initlinemask() {}
void drawpixel(SDL_Surface *, int, int, SDL_Color) {}
void drawline(SDL_Surface *, int, int, int, int, SDL_Color, int) {}
