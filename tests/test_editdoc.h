// Documents and mouse gestures for the editing tests: a small library of
// its own, items placed straight into map[curmap], and real SDL events
// pushed through the program's dispatcher.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <SDL.h>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "support/navfixture.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "view/viewport.h"

namespace editdoc {

enum { SQUARE, EMPTYPIC, THIRD, NUMTESTTYPES };

inline void settype(int i, const char *name, int vnum)
{
    object_t *t = &objtype[i];
    memset(t, 0, sizeof *t);
    snprintf(t->name, sizeof t->name, "%s", name);
    t->canscale = TRUE;
    t->defw = t->defh = 20;
    t->vimg.w = t->vimg.h = 100;
    t->vimg.vnum = vnum;
    t->vimg.vector[0] = {V_BOX, 0, 0, 99, 99, {0, 0, 0, 0}, {255, 0, 0, COL_SET}};
}

// "square" (a red-filled box), "empty" (no picture: its shadow is all
// transparent) and "third"; every default size 20 x 20.
inline void library()
{
    settype(SQUARE, "square", 1);
    settype(EMPTYPIC, "empty", 0);
    settype(THIRD, "third", 1);
    numobjtypes = NUMTESTTYPES;
}

// A fresh document with the test library, snapping off unless asked.
inline void fresh(int snapping = FALSE)
{
    freshdocument();
    library();
    grid = snapping;
    gridsize = 15;
    modified = FALSE;
    SDL_SetModState(KMOD_NONE);
    oldticks = SDL_GetTicks() - 10000;  // no double click from an earlier test
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

inline map_t *m() { return &map[curmap]; }

inline int addobj(int x, int y, int w, int h, int type = SQUARE)
{
    int i = m()->numobjects++;
    m()->obj[i] = {type, x, y, w, h, -1, {0, 0, 0, 0}};
    m()->thing[m()->numthings++] = {i, T_OBJECT};
    return i;
}

inline int addtext(const char *s, int x, int y, int size, int anchor = -1)
{
    return buildtext(m(), s, x, y, size, black, anchor);
}

inline int addlink(int src, int sx, int sy, int dst, int dx, int dy, std::initializer_list<xy_t> pts = {})
{
    int i = m()->numlinks++;
    link_t *l = &m()->olink[i];
    memset(l, 0, sizeof *l);
    l->srcobj = src, l->srcxoff = sx, l->srcyoff = sy;
    l->dstobj = dst, l->dstxoff = dx, l->dstyoff = dy;
    for (xy_t p : pts) l->point[l->npoints++] = p;
    l->col = black;
    l->style = 1;
    m()->thing[m()->numthings++] = {i, T_LINK};
    return i;
}

inline SDL_Event buttonevent(Uint8 type, Uint8 which, int x, int y) { return mousebutton(type, which, x, y); }

// Window coordinates throughout, as the events carry them.
inline void press(int x, int y, int button = SDL_BUTTON_LEFT)
{
    sendevent(buttonevent(SDL_MOUSEBUTTONDOWN, (Uint8)button, x, y));
}

inline void release(int x, int y, int button = SDL_BUTTON_LEFT)
{
    sendevent(buttonevent(SDL_MOUSEBUTTONUP, (Uint8)button, x, y));
    // Two gestures of a test are never a double click unless it asks.
    oldticks = SDL_GetTicks() - 10000;
}

inline void motion(int x, int y) { sendevent(motionevent(x, y)); }

inline void drag(int x1, int y1, int x2, int y2, int button = SDL_BUTTON_LEFT)
{
    press(x1, y1, button);
    motion((x1 + x2) / 2, (y1 + y2) / 2);
    motion(x2, y2);
    release(x2, y2, button);
}

inline void click(int x, int y, int button = SDL_BUTTON_LEFT)
{
    press(x, y, button);
    release(x, y, button);
}

inline void key(SDLKey sym, Uint16 unicode = 0) { sendevent(keyevent(sym, unicode)); }

// The status line as the bar shows it (drawing drops one trailing newline).
inline std::string status()
{
    std::string s = statustext;
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// The pixels of the window, to compare before and after feedback.
inline std::vector<Uint32> grab()
{
    std::vector<Uint32> v;
    for (int y = 0; y < screen->h; y++)
        for (int x = 0; x < screen->w; x++)
            v.push_back(pixelvalue(screen, x, y));
    return v;
}

// Pixels of the map area (above the status bar) that differ from `before`.
inline int changedinmap(const std::vector<Uint32> &before)
{
    int n = 0;
    for (int y = 0; y < screen->h - STATUSBARH; y++)
        for (int x = 0; x < screen->w - PANELW; x++)
            n += pixelvalue(screen, x, y) != before[(size_t)y * screen->w + x];
    return n;
}

// The stacking list names every item exactly once, and nothing else.
inline ::testing::AssertionResult stackingsound()
{
    const map_t *mp = m();
    if (mp->numthings != mp->numobjects + mp->numlinks + mp->numtext)
        return ::testing::AssertionFailure() << "numthings " << mp->numthings;
    int counts[4][MAXTHINGS] = {};
    for (int k = 0; k < mp->numthings; k++) {
        const thing_t &t = mp->thing[k];
        int limit = t.type == T_OBJECT ? mp->numobjects : t.type == T_LINK ? mp->numlinks
                  : t.type == T_TEXT ? mp->numtext : -1;
        if (t.id < 0 || t.id >= limit)
            return ::testing::AssertionFailure() << "entry " << k << " names " << t.type << "/" << t.id;
        if (++counts[t.type][t.id] > 1)
            return ::testing::AssertionFailure() << "entry " << k << " repeats " << t.type << "/" << t.id;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace editdoc
