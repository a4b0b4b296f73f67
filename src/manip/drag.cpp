/*
 * Saves and restores the window pixels under a drag's feedback, and ends drags that are cut short.
 * takebg() copies a window rectangle into bg before feedback is drawn over it, and putbackbg()
 * copies it back. Both work through bgx, bgy, bgw and bgh, so at each pointer step the old
 * rectangle has to go back before the next one is taken. abandondrag() chooses the restoring step
 * by the current state, then frees the surfaces and goes to S_NONE.
 */
#include "manip/drag.h"

#include <cstdlib>

#include "app/app.h"
#include "app/states.h"
#include "manip/linkdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "raster/raster.h"
#include "view/viewport.h"

int bgw = 0, bgh = 0;
int xoff = 0, yoff = 0;
SDL_Surface *shadow = nullptr;

int isdragstate(int s)
{
    switch (s) {
    case S_MOVEOBJ: case S_RESIZEOBJ: case S_DRAWLINK: case S_MOVELINK: case S_MOVELINKSRC:
    case S_MOVELINKDST: case S_MOVETEXT: case S_RESIZETEXT: case S_MOVELINKPOINT:
    case S_XSCROLL: case S_YSCROLL:
        return TRUE;
    default:
        return FALSE;
    }
}

const char *abandonedmessage(int s)
{
    switch (s) {
    case S_MOVEOBJ: case S_MOVELINK: case S_MOVELINKSRC: case S_MOVELINKDST: case S_MOVETEXT:
    case S_MOVELINKPOINT:
        return "Move abandoned.";
    case S_RESIZEOBJ: case S_RESIZETEXT: return "Resize abandoned.";
    case S_DRAWLINK: return "Link abandoned.";
    case S_XSCROLL: case S_YSCROLL: return "Scrolling abandoned.";
    default: return nullptr;
    }
}

void putbackbg()
{
    if (!bg || !screen)
        return;
    // bgw and bgh are held to the surface's real size, and 0 in either means that nothing valid is
    // saved.
    int w = bgw < bg->w ? bgw : bg->w, h = bgh < bg->h ? bgh : bg->h;
    if (w <= 0 || h <= 0)
        return;
    SDL_Rect src = {0, 0, (Uint16)w, (Uint16)h};
    SDL_Rect dst = {(Sint16)bgx, (Sint16)bgy, 0, 0};
    SDL_BlitSurface(bg, &src, screen, &dst);
    updatewindowrect(bgx, bgy, w, h);
}

void takebg(long long x, long long y, long long w, long long h)
{
    // What is under the feedback is the window as this event leaves it.
    drawframe(0);
    // Zeroed before the early exits, so that after a failure putbackbg() finds no valid pixels and
    // does nothing.
    bgw = bgh = 0;
    if (!screen) {
        freebg();
        return;
    }
    // Both sides are cut: x = -10 with w = 50 gives left 0 and right 40, so 40 columns are saved
    // and bgx becomes 0.
    long long left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    long long right = x + w > screen->w ? screen->w : x + w;
    long long bottom = y + h > screen->h ? screen->h : y + h;
    if (right <= left || bottom <= top) {
        freebg();
        return;
    }
    int cw = (int)(right - left), ch = (int)(bottom - top);
    // A buffer that is too large is kept, which spares an allocation at each pointer step; one of
    // another depth is replaced.
    if (bg && (bg->w < cw || bg->h < ch || bg->format->BitsPerPixel != screen->format->BitsPerPixel))
        freebg();
    if (!bg) {
        const SDL_PixelFormat *f = screen->format;
        bg = SDL_CreateRGBSurface(SDL_SWSURFACE, cw, ch, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                  f->Amask);
        if (!bg)
            return;
    }
    SDL_Rect src = {(Sint16)left, (Sint16)top, (Uint16)cw, (Uint16)ch};
    SDL_Rect dst = {0, 0, 0, 0};
    SDL_BlitSurface(screen, &src, bg, &dst);
    bgx = (int)left;
    bgy = (int)top;
    bgw = cw;
    bgh = ch;
}

void freebg()
{
    if (bg)
        SDL_FreeSurface(bg);
    bg = nullptr;
    bgw = bgh = 0;
}

void freeshadow()
{
    if (shadow)
        SDL_FreeSurface(shadow);
    shadow = nullptr;
}

void dropdragsurfaces()
{
    freebg();
    freeshadow();
    free(linebg);
    linebg = nullptr;
}

void abandondrag()
{
    switch (state) {
    case S_MOVEOBJ: case S_RESIZEOBJ: case S_MOVETEXT: case S_RESIZETEXT: case S_MOVELINKPOINT:
        putbackbg();
        break;
    // The rubber band keeps its pixels in linebg, not in bg, so it is taken off with pasteline().
    case S_DRAWLINK:
        if (linebg && screen)
            pasteline(screen, linebg);
        break;
    case S_MOVELINK: case S_MOVELINKSRC: case S_MOVELINKDST: case S_XSCROLL: case S_YSCROLL:
    case S_RENAMEMAP: case S_MATCHSIZE: case S_MATCHX: case S_MATCHY:
        break;
    default:
        return;
    }
    // Comes after the restoring above, which still reads these buffers.
    dropdragsurfaces();
    changestate(S_NONE);
}
