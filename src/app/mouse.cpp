#include "app/mouse.h"

#include "app/app.h"
#include "app/keepcopy.h"
#include "app/loop.h"
#include "app/mapmouse.h"
#include "app/panelmouse.h"
#include "app/states.h"
#include "view/hittest.h"
#include "view/viewport.h"
#include "view/zoom.h"

void handlemotion(SDL_MouseMotionEvent *m)
{
    switch (state) {
    case S_MOVEOBJ:
    case S_RESIZEOBJ:
    case S_DRAWLINK:
    case S_MOVETEXT:
    case S_RESIZETEXT:
    case S_MOVELINKPOINT:
        mapmotion(m->x, m->y);
        break;
    case S_NONE:
    case S_XSCROLL:
    case S_YSCROLL:
        panelmotion(m->x, m->y, m->state);
        break;
    default:
        break;
    }
}

void handlepress(SDL_MouseButtonEvent *b)
{
    // Mouse events carry no modifiers in SDL 1.2: read them as the press is handled.
    mod = SDL_GetModState();
    endrecoveryoffer();
    quitpressed = state == S_CONFIRMQUIT;
    // The quit prompt covers the window: its answer is the release, wherever it lands.
    if (quitpressed)
        return;
    if (isonxscrollbar(b->x, b->y)) {
        xscrollpress(b);
    } else if (isonyscrollbar(b->x, b->y)) {
        yscrollpress(b);
    } else if (isonmap(b->x, b->y)) {
        if (state != S_NONE)
            return;
        // Map coordinates go on as int: the event's 16-bit fields would wrap
        // them once the view is scrolled past 65535 pixels.
        mappress(b, mapx(b->x), mapy(b->y));
    } else if (isonobox(b->x, b->y)) {
        oboxpress(b);
    }
}

void handlerelease(SDL_MouseButtonEvent *b)
{
    int x = b->x, y = b->y;
    int mx = mapx(x), my = mapy(y);
    int ctrl = mod & KMOD_CTRL;
    if (b->button == SDL_BUTTON_LEFT && !ctrl) {
        if (state == S_XSCROLL || state == S_YSCROLL)
            endscrolldrag();
        else if (isonmap(x, y) || state == S_TYPETEXT || state == S_EDITTEXT || state == S_CONFIRMQUIT)
            maplrelease(x, y, mx, my);
        else
            panellrelease(x, y);
    } else if (b->button == SDL_BUTTON_MIDDLE || b->button == SDL_BUTTON_LEFT) {
        mapmrelease(x, y, mx, my);
    } else if (b->button == SDL_BUTTON_RIGHT) {
        maprrelease(x, y, mx, my);
        if (isontoolbox(x, y))
            toolboxrrelease(x, y);
    }
}
