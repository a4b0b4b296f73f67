#include "view/surface.h"

#include <cstdio>

#include "library/deffile.h"

SDL_Surface *screen = nullptr;
SDL_Surface *buffer = nullptr;
TTF_Font *font[NUMFONTS];
#define STARTFONTSIZE 9  // opened at start-up: the status bar's size

SDL_Surface *setvideomode(int w, int h, int bpp)
{
    return SDL_SetVideoMode(w, h, bpp, SDL_RESIZABLE);
}

int createbuffer()
{
    if (buffer)
        SDL_FreeSurface(buffer);
    const SDL_PixelFormat *f = screen->format;
    int w = screen->w - PANELW, h = screen->h - STATUSBARH;
    // A window at its narrowest leaves no map area; keep a surface of width 0.
    buffer = SDL_CreateRGBSurface(SDL_SWSURFACE, w < 0 ? 0 : w, h < 0 ? 0 : h, f->BitsPerPixel,
                                  f->Rmask, f->Gmask, f->Bmask, f->Amask);
    return buffer ? 0 : -1;
}

// The font file that opened at start-up; empty before start-up and after cleanup.
static char fontpath[PATHLEN];

TTF_Font *fontat(int size)
{
    int n = size < 1 ? 1 : size >= NUMFONTS ? NUMFONTS - 1 : size;
    if (!font[n] && fontpath[0])
        font[n] = TTF_OpenFont(fontpath, n);
    return font[n];
}

// Finds the font file and opens it at one size, the status bar's, so that a
// missing font still stops the start; other sizes open when first drawn.
int openfonts()
{
    char progpath[PATHLEN], prefixpath[PATHLEN];
    snprintf(progpath, sizeof progpath, "%s/verdana.ttf", progdir);
    snprintf(prefixpath, sizeof prefixpath, "%s/verdana.ttf", prefixdatadir);
    const char *tries[3] = {SHAREDIR "/verdana.ttf", progpath, prefixdatadir[0] ? prefixpath : nullptr};
    char why[PATHLEN] = "";
    fontpath[0] = '\0';
    for (const char *p : tries) {
        if (!p)
            break;
        if (TTF_Font *f = TTF_OpenFont(p, STARTFONTSIZE)) {
            if (font[STARTFONTSIZE])
                TTF_CloseFont(font[STARTFONTSIZE]);
            font[STARTFONTSIZE] = f;
            snprintf(fontpath, sizeof fontpath, "%s", p);
            return 0;
        }
        if (p == progpath)
            snprintf(why, sizeof why, "%s", TTF_GetError());
    }
    // The message names the progdir try, as without an installation.
    TTF_SetError("%s", why);
    return -1;
}

void closefonts()
{
    for (int n = 1; n < NUMFONTS; n++) {
        if (font[n]) TTF_CloseFont(font[n]);
        font[n] = nullptr;
    }
    fontpath[0] = '\0';
}
