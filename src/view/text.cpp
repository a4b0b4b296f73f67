#include "view/text.h"

void drawtext(SDL_Surface *, const text_t *, int) {}
void drawtextat(SDL_Surface *, int, int, const char *, int, SDL_Color) {}
