/*
 * Builds SDL events and text items for tests. Events are returned by value and not queued; the
 * caller delivers them. Each is zeroed first, so fields left unset read as 0.
 */
#include "builders.h"

#include <cstdio>
#include <cstring>

SDL_Event keyevent(SDLKey sym, Uint16 unicode, SDLMod mods)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    e.key.keysym.mod = mods;
    return e;
}

SDL_Event motionevent(int x, int y, Uint8 buttons)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    // SDL's field is unsigned 16-bit: a negative coordinate wraps, -1 becoming 65535.
    e.motion.x = (Uint16)x;
    e.motion.y = (Uint16)y;
    return e;
}

SDL_Event mousebutton(Uint8 type, Uint8 button, int x, int y)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = (Uint16)x;
    e.button.y = (Uint16)y;
    return e;
}

// The map needs a free place in both textob and thing. The new item goes last in the stacking
// order.
int buildtext(map_t *m, const char *s, int x, int y, int size, SDL_Color c, int anchor)
{
    int i = m->numtext++;
    text_t *t = &m->textob[i];
    memset(t, 0, sizeof *t);
    snprintf(t->text, sizeof t->text, "%s", s);
    t->x = x;
    t->y = y;
    // Measured on the stored copy, so a cut text gets the width of what remains: "abc" is 24 wide.
    t->w = TESTCHARW * (int)strlen(t->text);
    t->h = size;
    t->c = c;
    t->anchor = anchor;
    m->thing[m->numthings].id = i;
    m->thing[m->numthings].type = T_TEXT;
    m->numthings++;
    return i;
}
