// Typing a label and dragging a text on a full map, each step through the
// loop's dispatcher, against the least a full redraw of the window costs
// (BM_RedrawFloor).
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/example.h"
#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/prompts.h"
#include "support.h"
#include "view/items.h"
#include "view/map.h"
#include "view/viewport.h"

// As BM_RedrawFloor's map: a full stacking list over three views each way,
// shown from its middle.
static void buildmaximalmap()
{
    buildbusymap(342, 341, 341);
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
}

static void dispatch(const SDL_Event &e)
{
    event = e;
    dispatchevent();
}

static SDL_Event keydown(SDLKey sym, Uint16 unicode)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

static SDL_Event buttonevent(Uint8 type, Uint8 button, int x, int y)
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

static SDL_Event motionevent(int x, int y)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    e.motion.x = (Uint16)x;
    e.motion.y = (Uint16)y;
    return e;
}

// One character into the label entry, opened by t and a click in the
// middle of the map area; the entry is emptied every 16 characters so that
// each step echoes a label of ordinary length.
static void BM_TypeChar(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    changestate(S_NONE);
    drawmap(TRUE);
    dispatch(keydown(SDLK_t, 't'));
    int x = mapareaw() / 2, y = mapareah() / 2;
    oldticks = SDL_GetTicks() - 1000;  // the click is no double click
    dispatch(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    dispatch(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    const SDL_Event key = keydown(SDLK_x, 'x');
    for (auto _ : state) {
        if (textpos - text >= 16) {
            text[0] = '\0';
            textpos = text;
        }
        dispatch(key);
    }
    if (::state != S_TYPETEXT || strchr(text, 'x') == nullptr)
        state.SkipWithError("the keys did not reach the label entry");
    dispatch(keydown(SDLK_ESCAPE, 27));
}
BENCHMARK(BM_TypeChar)->Unit(benchmark::kMillisecond);

// The first text item whose shadow lies wholly inside the view, or -1.
static int textinview()
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numtext; i++) {
        long long x, y;
        textcorner(&m->textob[i], &x, &y);
        x -= screenx;
        y -= screeny;
        if (x > 50 && y > 50 && x + m->textob[i].w + 60 < mapareaw() && y + 80 < mapareah())
            return i;
    }
    return -1;
}

// One pointer motion of a text move, between two points 20 pixels apart.
static void BM_TextMoveStep(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    changestate(S_NONE);
    drawmap(TRUE);
    int t = textinview();
    if (t < 0) {
        state.SkipWithError("no text item in view");
        return;
    }
    map[curmap].curtext = t;
    long long ax, ay;
    textcorner(&map[curmap].textob[t], &ax, &ay);
    int x = (int)(ax - screenx) + 2, y = (int)(ay - screeny) + 2;
    starttextmove(x + screenx, y + screeny);
    const SDL_Event there = motionevent(x + 20, y + 15), back = motionevent(x, y);
    int step = 0;
    for (auto _ : state)
        dispatch(++step & 1 ? there : back);
    dispatch(there);
    int bx = bgx;
    dispatch(back);
    if (::state != S_MOVETEXT || shadow == nullptr || bgx == bx)
        state.SkipWithError("the motions did not reach the text move");
    abandondrag();
    changestate(S_NONE);
}
BENCHMARK(BM_TextMoveStep)->Unit(benchmark::kMillisecond);
