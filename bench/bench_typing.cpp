// Typing a label and dragging a text on a full map, each step through the
// loop's dispatcher, against the least a full redraw of the window costs
// (BM_RedrawFloor).
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "support.h"
#include "view/example.h"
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

// One character into the label entry, opened by t and a click in the
// middle of the map area; the entry is emptied every 16 characters so that
// each step echoes a label of ordinary length.
static void BM_TypeChar(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximalmap();
    changestate(S_NONE);
    drawframe(R_MAP);
    dispatch(keyevent(SDLK_t, 't'));
    int x = mapareaw() / 2, y = mapareah() / 2;
    oldticks = SDL_GetTicks() - 1000;  // the click is no double click
    sendmouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    sendmouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    const SDL_Event key = keyevent(SDLK_x, 'x');
    for (auto _ : state) {
        if (textpos - text >= 16) {
            text[0] = '\0';
            textpos = text;
        }
        dispatch(key);
    }
    if (::state != S_TYPETEXT || strchr(text, 'x') == nullptr)
        state.SkipWithError("the keys did not reach the label entry");
    dispatch(keyevent(SDLK_ESCAPE, 27));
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
    drawframe(R_MAP);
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
    const SDL_Event there = mouseevent(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, x + 20, y + 15);
    const SDL_Event back = mouseevent(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, x, y);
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
