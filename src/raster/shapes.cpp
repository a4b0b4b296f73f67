#include "raster/raster.h"

void drawbox(SDL_Surface *, int, int, int, int, SDL_Color, const SDL_Color *) {}
void lerp(int *, int *, int, int, int, int, float) {}
void drawbezier(SDL_Surface *, int, int, int, int, int, int, int, int, SDL_Color) {}
void drawellipsepoints(SDL_Surface *, int, int, int, int, SDL_Color) {}
void drawellipse(SDL_Surface *, int, int, int, int, SDL_Color) {}
void drawarrowhead(SDL_Surface *, double, double, double, double, SDL_Color, int, int) {}
