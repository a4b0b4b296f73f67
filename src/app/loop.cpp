#include "app/loop.h"

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/confirm.h"
#include "app/keepcopy.h"
#include "app/keys.h"
#include "app/livewatch.h"
#include "app/mouse.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/undo.h"
#include "live/prometheus.h"
#include "manip/drag.h"
#include "panels/frame.h"
#include "panels/mapbox.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/map.h"
#include "view/viewport.h"
#include "view/zoom.h"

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
        askconfirm(CONFIRM_QUIT, "Changes not saved - really quit?", nullptr);
    } else {
        done = TRUE;
    }
}

// A depth the video mode accepts; a map read from a file may hold any number.
static int windowdepth(int bpp)
{
    return bpp == 8 || bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32 ? bpp : INITIALBPP;
}

void resizewindow(int w, int h)
{
    w = w < MINWINDOW ? MINWINDOW : w;
    h = h < MINWINDOW ? MINWINDOW : h;
    SDL_Surface *s = setvideomode(w, h, windowdepth(map[curmap].bpp));
    if (!s)
        s = setvideomode(w, h, INITIALBPP);
    if (!s) {
        // Without a window surface nothing can be drawn or saved from here on.
        printf("SDL_SetVideoMode: %s\n", SDL_GetError());
        exit(1);
    }
    screen = s;
    if (createbuffer() < 0) {
        seterror(255);
        setstatus("%s", "ERROR: Could not create the map buffer.");
    }
    calcmapdimensions();
    drawscreen();
}

void endinvalidated()
{
    int what = invalid;
    invalid = 0;
    if (what & I_DRAG)
        abandondrag();
    if ((what & I_PICK) && (state == S_MAPLINK || state == S_CHANGETYPE))
        changestate(S_NONE);
    if ((what & I_STATE) && state != S_NONE) {
        dropdragsurfaces();
        changestate(S_NONE);
    }
    if (what & I_RENAME)
        startprompt(S_RENAMEMAP);
}

void redrawmarked()
{
    endinvalidated();
    // A map shown anew brings its own level and scroll position.
    followcurmap();
    if (redrawmask & R_LAYOUT)
        layoutpanels();
    if (redrawmask & R_CAPTION)
        updatewm();
    redrawmask &= ~(R_LAYOUT | R_CAPTION);
    drawframe(0);
}

void dispatchevent()
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // The modifiers recorded with the key: the current state may already
        // include later events (a quick Ctrl + U would lose its Ctrl).
        mod = event.key.keysym.mod;
        handlekey(&event.key);
        break;
    case SDL_MOUSEMOTION:
        notepointer(event.motion.x, event.motion.y);
        handlemotion(&event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        notepointer(event.button.x, event.button.y);
        searchflash = 0;
        handlepress(&event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        notepointer(event.button.x, event.button.y);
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
    case SDL_USEREVENT:
        if (event.user.code == LIVE_EVENT)
            handlelive();
        break;
    default:
        break;
    }
    // One event is one user action: what it changed becomes one step.
    undocommit();
    redrawmarked();
    keeprecovery(SDL_GetTicks());
}

// SDL_WaitEvent that gives up at tick `due`: FALSE when no event came by then.
static int waituntil(Uint32 due)
{
    for (;;) {
        if (SDL_PollEvent(&event))
            return TRUE;
        if ((Sint32)(SDL_GetTicks() - due) >= 0)
            return FALSE;
        SDL_Delay(10);
    }
}

void looppass()
{
    stepnotices(SDL_GetTicks());
    isevent = TRUE;
    Uint32 due = recoverydue();
    if (infoflash || errorflash || searchflash) {
        isevent = SDL_PollEvent(&event) ? TRUE : FALSE;
        // Nothing to handle: sleep until the next notice step is due.
        if (!isevent)
            SDL_Delay(noticewait(SDL_GetTicks()));
    } else if (due) {
        // A recovery copy waits for its time: the wait ends then, event or not.
        isevent = waituntil(due);
        if (!isevent)
            keeprecovery(SDL_GetTicks());
    } else {
        isevent = SDL_WaitEvent(&event) ? TRUE : FALSE;
    }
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
