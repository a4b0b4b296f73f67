// kelvane-pngicon: writes the window icon (a BMP picture) as the PNG of the
// menu entry, through the program's own PNG writer. Needs no display.
//
//   kelvane-pngicon ICON.bmp OUT.png
#include <cstdio>

#include <SDL.h>

#include "export/png.h"

#define MENUICONSIDE 32  // the icon goes to the 32x32 size of the icon theme

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: kelvane-pngicon ICON.bmp OUT.png\n", stderr);
        return 2;
    }
    SDL_Surface *icon = SDL_LoadBMP(argv[1]);
    if (!icon) {
        fprintf(stderr, "kelvane-pngicon: %s\n", SDL_GetError());
        return 1;
    }
    if (icon->w != MENUICONSIDE || icon->h != MENUICONSIDE) {
        fprintf(stderr, "kelvane-pngicon: %s is %dx%d, not %dx%d\n", argv[1], icon->w, icon->h,
                MENUICONSIDE, MENUICONSIDE);
        SDL_FreeSurface(icon);
        return 1;
    }
    int result = SavePNG(argv[2], icon, PNGDEFAULTLEVEL);
    if (result != 0)
        fprintf(stderr, "kelvane-pngicon: cannot write %s: %s\n", argv[2], SDL_GetError());
    SDL_FreeSurface(icon);
    return result == 0 ? 0 : 1;
}
