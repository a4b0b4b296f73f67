/*
 * Drives the program's real state from tests in two ways: input is built as SDL events and passed
 * to sendevent, while maps and items are written straight into the global arrays. All of it works
 * on shared globals, so a test calls freshnavigation first. The item builders append to whichever
 * map curmap selects at that moment.
 */
#include "navfixture.h"

#include <cstdio>
#include <cstring>

#include "app/loop.h"
#include "app/panelmouse.h"
#include "doc/document.h"
#include "doc/start.h"
#include "fixture.h"
#include "panels/toolbox.h"
#include "view/text.h"
#include "view/viewport.h"

void freshnavigation()
{
    freshdocument();
    SDL_Event e;
    // Events still queued from earlier work would otherwise be handled in the middle of the next
    // test.
    while (SDL_PollEvent(&e)) {
    }
    holdshift(false);
    numhistory = 0;
    copytype = T_MAP;
    copymap = copyfrom = -1;
    searchtext[0] = '\0';
    searchmap = searchtob = 0;
    searchwrap = FALSE;
    obox.pos = 0;
    oldmousepos = -1;
    mousepos = 0;
    rollover = FALSE;
    if (toolbg)
        SDL_FreeSurface(toolbg);
    // Cleared after the free so that the next call does not free the same surface again.
    toolbg = nullptr;
    oldselection = -1;
    dontpaste = FALSE;
    gridsize = 15;
    oldticks = SDL_GetTicks() - 1000;
}

void pressat(Uint8 button, int x, int y) { sendevent(mousebutton(SDL_MOUSEBUTTONDOWN, button, x, y)); }
void releaseat(Uint8 button, int x, int y) { sendevent(mousebutton(SDL_MOUSEBUTTONUP, button, x, y)); }

void clickat(Uint8 button, int x, int y)
{
    pressat(button, x, y);
    releaseat(button, x, y);
    // Clicks of a test follow each other at once: none may pair into a double click.
    oldticks = SDL_GetTicks() - 1000;
}

void moveto(int x, int y, Uint8 buttons) { sendevent(motionevent(x, y, buttons)); }

// Replaces the whole modifier state, so false drops Ctrl and Alt as well as Shift.
void holdshift(bool on) { SDL_SetModState(on ? KMOD_LSHIFT : KMOD_NONE); }

void sendkey(SDLKey sym, Uint16 unicode, SDLMod m) { sendevent(keyevent(sym, unicode, m)); }

void typetext(const char *s)
{
    for (; *s; s++) {
        char c = *s;
        // 'A' becomes symbol 'a' with unicode 'A' and left Shift; '!' keeps its own code and gets
        // no modifier.
        SDLKey sym = c >= 'A' && c <= 'Z' ? (SDLKey)(c - 'A' + 'a') : (SDLKey)(unsigned char)c;
        sendkey(sym, (Uint16)(unsigned char)c, c >= 'A' && c <= 'Z' ? KMOD_LSHIFT : KMOD_NONE);
    }
}

// Three buttons to a row, 33 pixels apart: button 4 gives x = 800 + 33 + 15 = 848 and tooly 48.
int toolx(int s) { return 800 + 33 * (s % 3) + 15; }
int tooly(int s) { return 33 * (s / 3) + 15; }

int childrowy(int k) { return 210 + 2 + 2 * fontheight(10) + k * fontheight(10) + 5; }
int mapnamey() { return 215; }
int gobacky() { return 210 + fontheight(10) + 5; }

// The entry goes last, so the order of the put calls is the stacking order.
static void putthing(map_t *m, int id, int type)
{
    m->thing[m->numthings].id = id;
    m->thing[m->numthings].type = type;
    m->numthings++;
}

int putobject(int type, int x, int y, int w, int h, int child)
{
    map_t *m = &map[curmap];
    int n = m->numobjects++;
    mapobject_t *o = &m->obj[n];
    memset(o, 0, sizeof *o);
    o->type = type;
    o->x = x;
    o->y = y;
    o->w = w;
    o->h = h;
    o->child = child;
    putthing(m, n, T_OBJECT);
    return n;
}

int putlink(int src, int dst)
{
    map_t *m = &map[curmap];
    int n = m->numlinks++;
    link_t *l = &m->olink[n];
    memset(l, 0, sizeof *l);
    l->srcobj = src;
    l->dstobj = dst;
    l->col = black;
    l->style = 1;
    putthing(m, n, T_LINK);
    return n;
}

int puttext(const char *s, int x, int y, int anchor) { return buildtext(&map[curmap], s, x, y, 10, black, anchor); }

void selectitem(int type, int id)
{
    map[curmap].selecteditemtype = type;
    map[curmap].selecteditem = id;
}

void addmaps(int n)
{
    // Stops early at MAXMAPS: with one slot free, addmaps(3) adds one map.
    for (int i = 0; i < n && nummaps < MAXMAPS; i++) {
        int k = nummaps;
        initmap(k);
        nummaps = k + 1;
    }
}
