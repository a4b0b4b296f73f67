#include "app/loop.h"

#include <cstdio>

#include "app/app.h"
#include "app/mouse.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "view/map.h"
#include "view/viewport.h"

int done = FALSE;
int isevent = FALSE;
SDL_Event event;
int mod = 0;
Uint32 oldticks = 0;
int doubleclick = FALSE;

int isdoubleclick(Uint32 now, Uint32 previous)
{
    return now - previous <= DOUBLECLICKMS ? TRUE : FALSE;
}

void quitrequest()
{
    if (modified) {
        snprintf(text, sizeof text, "%s", "Changes not saved - really quit?");
        textpos = text;
        changestate(S_CONFIRMQUIT);
        drawmap(TRUE);
    } else {
        done = TRUE;
    }
}

void resizewindow(int w, int h)
{
    SDL_Surface *s = setvideomode(w < MINWINDOW ? MINWINDOW : w, h < MINWINDOW ? MINWINDOW : h, map[curmap].bpp);
    if (!s) {
        seterror(255);
        setstatus("ERROR: Could not resize the window (%s).", SDL_GetError());
        return;
    }
    screen = s;
    if (createbuffer() < 0) {
        seterror(255);
        setstatus("%s", "ERROR: Could not create the map buffer.");
    }
    calcmapdimensions();
    drawscreen();
}

void dispatchevent()
{
    switch (event.type) {
    case SDL_KEYDOWN:
        mod = SDL_GetModState();
        handlekey(&event.key);
        break;
    case SDL_MOUSEMOTION:
        handlemotion(&event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        searchflash = 0;
        handlepress(&event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        searchflash = 0;
        mod = SDL_GetModState();
        if (event.button.button == SDL_BUTTON_LEFT && !(mod & KMOD_CTRL)) {
            Uint32 now = SDL_GetTicks();
            doubleclick = isdoubleclick(now, oldticks);
            oldticks = now;
        }
        handlerelease(&event.button);
        break;
    case SDL_QUIT:
        quitrequest();
        break;
    case SDL_VIDEORESIZE:
        resizewindow(event.resize.w, event.resize.h);
        break;
    case SDL_VIDEOEXPOSE:
        drawscreen();
        break;
    default:
        break;
    }
}

void looppass()
{
    stepnotices(SDL_GetTicks());
    isevent = TRUE;
    if (infoflash || errorflash || searchflash)
        isevent = SDL_PollEvent(&event) ? TRUE : FALSE;
    else
        isevent = SDL_WaitEvent(&event) ? TRUE : FALSE;
    while (isevent) {
        dispatchevent();
        if (infoflash || errorflash)
            isevent = SDL_PollEvent(&event) ? TRUE : FALSE;
        else
            isevent = FALSE;
    }
}

void runloop()
{
    while (!done)
        looppass();
}
