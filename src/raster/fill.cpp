#include "raster/raster.h"

int getcolor(SDL_Surface *, int, int, SDL_Color *) { return 0; }
void floodfill(SDL_Surface *, int, int, SDL_Color) {}
void floodfill4(SDL_Surface *, int, int, SDL_Color, SDL_Color) {}
int linelen(int, int, int, int) { return 0; }
