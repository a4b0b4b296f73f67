#include "app/mouse.h"

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/prompts.h"
#include "view/hittest.h"
#include "view/map.h"
#include "view/viewport.h"

// The key commands arrive with the keyboard handling; no key acts yet.
void handlekey(const SDL_KeyboardEvent *) {}

// Pointer-over hints and drag shadows arrive with the panels and drags.
void handlemotion(SDL_MouseMotionEvent *) {}

// The press actions on the map arrive with the mouse handling of the map area.
void mappress(const SDL_MouseButtonEvent *, int, int) {}

void handlepress(SDL_MouseButtonEvent *b)
{
    if (isonxscrollbar(b->x, b->y) || isonyscrollbar(b->x, b->y))
        return;
    if (isonmap(b->x, b->y)) {
        mod = SDL_GetModState();
        if (state != S_NONE)
            return;
        // Map coordinates go on as int: the event's 16-bit fields would wrap
        // them once the view is scrolled past 65535 pixels.
        mappress(b, b->x + screenx, b->y + screeny);
    }
}

void maplrelease(int x, int y, int, int)
{
    switch (state) {
    case S_CONFIRMQUIT:
        if (getyn(x, y) == 1) {
            done = TRUE;
        } else {
            changestate(S_NONE);
            drawmap(TRUE);
        }
        break;
    default:
        break;
    }
}

void handlerelease(SDL_MouseButtonEvent *b)
{
    int left = b->button == SDL_BUTTON_LEFT && !(mod & KMOD_CTRL);
    if (!left)
        return;
    if (isonmap(b->x, b->y))
        maplrelease(b->x, b->y, b->x + screenx, b->y + screeny);
}
