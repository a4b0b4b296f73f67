#include "view/link.h"

// Link drawing arrives shortly; the interface above is final.
void drawlink(SDL_Surface *, const link_t *) {}
void adjustendpoint(SDL_Surface *, int *adjx, int *adjy, double x1, double y1, double x2, double y2, int,
                    int arrowpos)
{
    *adjx = (int)(arrowpos == 1 ? x1 : x2);
    *adjy = (int)(arrowpos == 1 ? y1 : y2);
}
void drawflowbox(SDL_Surface *, int, int) {}
void clearlinkcache() {}
