// The feel of the editor: one motion event of each drag on the maximal map,
// through the loop's dispatcher, against the least a full redraw must do;
// and the release that ends a move, against a full redraw of the map.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/undo.h"
#include "manip/drag.h"
#include "panels/frame.h"
#include "support.h"
#include "view/example.h"
#include "view/hittest.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"

// The maximal map of the view benchmarks, shown from its middle and drawn.
static void showmaximalmap()
{
    startbenchgraphics();
    buildbusymap(342, 341, 341);
    screenx = mapareaw();
    screeny = mapareah();
    validatescreenpos();
    viewcache = TRUE;
    changestate(S_NONE);
    SDL_SetModState(KMOD_NONE);
    drawframe(R_MAP);
    undoreset();
}

// Window point of the centre of an object near the middle of the view that
// is the topmost item there and under no text, so that a left press moves
// it and a right press resizes it; FALSE when the map has none.
static bool pickobject(int *wx, int *wy)
{
    const map_t *m = &map[curmap];
    int cx = mapareaw() / 2, cy = mapareah() / 2;
    long long best = -1;
    for (int i = 0; i < m->numobjects; i++) {
        const mapobject_t *o = &m->obj[i];
        int x = o->x + o->w / 2 - screenx, y = o->y + o->h / 2 - screeny;
        // Room for the motions of the benchmarks around it.
        if (x < 100 || y < 100 || x > mapareaw() - 150 || y > mapareah() - 150)
            continue;
        int mx = x + screenx, my = y + screeny;
        int t = thingat(mx, my);
        if (t == -1 || m->thing[t].type != T_OBJECT || m->thing[t].id != i || textat(mx, my) != -1 ||
            objat(mx, my) != i)
            continue;
        long long d = (long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy);
        if (best == -1 || d < best) {
            best = d;
            *wx = x;
            *wy = y;
        }
    }
    return best != -1;
}

// One motion event per iteration during the drag begun by a press of
// `button` at (x, y), alternating between two points 60 pixels apart.
static void motionsteps(benchmark::State &state, int button, int x, int y, int wantstate)
{
    sendmouse(SDL_MOUSEBUTTONDOWN, button, x, y);
    if (::state != wantstate) {
        state.SkipWithError("the press began no drag");
        return;
    }
    int flip = 0;
    for (auto _ : state) {
        flip = !flip;
        sendmouse(SDL_MOUSEMOTION, button, flip ? x + 45 : x - 15, flip ? y + 35 : y - 25);
    }
    abandondrag();
}

static void BM_MoveShadowStep(benchmark::State &state)
{
    showmaximalmap();
    int x, y;
    if (!pickobject(&x, &y)) {
        state.SkipWithError("no object to move");
        return;
    }
    motionsteps(state, SDL_BUTTON_LEFT, x, y, S_MOVEOBJ);
}
BENCHMARK(BM_MoveShadowStep)->Unit(benchmark::kMillisecond);

static void BM_ResizeShadowStep(benchmark::State &state)
{
    showmaximalmap();
    int x, y;
    if (!pickobject(&x, &y)) {
        state.SkipWithError("no object to resize");
        return;
    }
    motionsteps(state, SDL_BUTTON_RIGHT, x, y, S_RESIZEOBJ);
}
BENCHMARK(BM_ResizeShadowStep)->Unit(benchmark::kMillisecond);

static void BM_RubberBandStep(benchmark::State &state)
{
    showmaximalmap();
    int x, y;
    if (!pickobject(&x, &y)) {
        state.SkipWithError("no object to link from");
        return;
    }
    // The band is long: from the object to about a third of the view away.
    sendmouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, x, y);
    if (::state != S_DRAWLINK) {
        state.SkipWithError("the press began no link");
        return;
    }
    int flip = 0;
    int tx = x < mapareaw() / 2 ? x + 300 : x - 300, ty = y < mapareah() / 2 ? y + 200 : y - 200;
    for (auto _ : state) {
        flip = !flip;
        sendmouse(SDL_MOUSEMOTION, SDL_BUTTON_MIDDLE, flip ? tx : tx - 40, flip ? ty : ty + 30);
    }
    abandondrag();
}
BENCHMARK(BM_RubberBandStep)->Unit(benchmark::kMillisecond);

// A bend point of a link, in the view with room around it, whose handle a
// press reaches before any end handle; FALSE when the map has none.
static bool pickbendpoint(int *link, int *wx, int *wy)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numlinks; i++) {
        const link_t *l = &m->olink[i];
        for (int p = 0; p < l->npoints && p < MAXLINKPOINTS; p++) {
            int x = l->point[p].x - screenx, y = l->point[p].y - screeny;
            if (x < 100 || y < 100 || x > mapareaw() - 150 || y > mapareah() - 150)
                continue;
            int mx = l->point[p].x, my = l->point[p].y;
            if (isonlinksrc(i, mx, my) || isonlinkdst(i, mx, my) || isonlinkpoint(i, mx, my) != p)
                continue;
            *link = i;
            *wx = x;
            *wy = y;
            return true;
        }
    }
    return false;
}

static void BM_LinkPointStep(benchmark::State &state)
{
    showmaximalmap();
    int l, x, y;
    if (!pickbendpoint(&l, &x, &y)) {
        state.SkipWithError("no bend point in view");
        return;
    }
    map[curmap].selecteditem = l;
    map[curmap].selecteditemtype = T_LINK;
    drawframe(R_MAP);
    motionsteps(state, SDL_BUTTON_LEFT, x, y, S_MOVELINKPOINT);
    map[curmap].selecteditem = -1;
}
BENCHMARK(BM_LinkPointStep)->Unit(benchmark::kMillisecond);

// A window point where object id is the topmost item; FALSE when none is.
static bool topmostpoint(int id, int *wx, int *wy)
{
    const map_t *m = &map[curmap];
    const mapobject_t *o = &m->obj[id];
    for (int dy = 2; dy < o->h - 2; dy += 3)
        for (int dx = 2; dx < o->w - 2; dx += 3) {
            int mx = o->x + dx, my = o->y + dy;
            int t = thingat(mx, my);
            if (t != -1 && m->thing[t].type == T_OBJECT && m->thing[t].id == id) {
                *wx = mx - screenx;
                *wy = my - screeny;
                return true;
            }
        }
    return false;
}

// One move of object id by dx through the dispatcher, pressed where it is
// on top; the release only when `drop`. FALSE when the press began no move
// of that object. *x, *y the motion's end.
static bool pressandmove(int id, int dx, bool drop, int *x, int *y)
{
    const map_t *m = &map[curmap];
    int from;
    if (!topmostpoint(id, &from, y) || from + dx < 20 || from + dx > mapareaw() - 20)
        return false;
    sendmouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, from, *y);
    if (::state != S_MOVEOBJ || m->curobj != id) {
        abandondrag();
        changestate(S_NONE);
        return false;
    }
    *x = from + dx;
    sendmouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, *x, *y);
    if (drop)
        sendmouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, *x, *y);
    return true;
}

// Press and one motion untimed; the release that drops the object, with
// the redraw of the whole map, timed. The object goes back and forth, so
// it is one that stays the topmost item at its centre in both places.
static void BM_DropObject(benchmark::State &state)
{
    showmaximalmap();
    const map_t *m = &map[curmap];
    int id = -1, x = 0, y = 0;
    for (int i = 0; i < m->numobjects && id == -1; i++) {
        const mapobject_t *o = &m->obj[i];
        int cx = o->x + o->w / 2 - screenx, cy = o->y + o->h / 2 - screeny;
        if (cx < 100 || cy < 100 || cx > mapareaw() - 150 || cy > mapareah() - 150)
            continue;
        if (pressandmove(i, 45, true, &x, &y) && pressandmove(i, -45, true, &x, &y) &&
            pressandmove(i, 45, true, &x, &y) && pressandmove(i, -45, true, &x, &y))
            id = i;
    }
    if (id == -1) {
        state.SkipWithError("no object to move back and forth");
        return;
    }
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        if (!pressandmove(id, flip ? 45 : -45, false, &x, &y)) {
            state.SkipWithError("the press began no move of the object");
            break;
        }
        state.ResumeTiming();
        sendmouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    }
    undoreset();
}
BENCHMARK(BM_DropObject)->Unit(benchmark::kMillisecond);
