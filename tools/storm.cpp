// kelvane-storm: a seeded stream of random input through the editor's own
// dispatcher on SDL's dummy driver. After every event the document must be
// consistent; every few hundred events a save and a load back must give the
// same records. The first violation is printed with the seed, the event
// number and the events before it (exit 1); otherwise one summary line.
//
//   kelvane-storm [-s SEED] [-n EVENTS] [-t SECONDS] [-v] [FILE]
//
// -n ends after that many events (10000 unless -t is given), -t after that
// many seconds, whichever comes first; -v adds the rate on standard error.
//
// Each run of the editor is a child process started from the same initialised
// state, as the program starts; a Yes to the quit prompt ends a run and the
// next one starts afresh. Everything is saved inside a scratch directory that
// is the working directory of the runs and is removed at the end.
#include <fcntl.h>
#include <getopt.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/app.h"
#include "app/keys.h"
#include "app/loop.h"
#include "app/mapmouse.h"
#include "app/panelmouse.h"
#include "app/states.h"
#include "doc/check.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/undo.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "manip/linkdrag.h"
#include "manip/textdrag.h"
#include "panels/mapbox.h"
#include "panels/statusbar.h"
#include "view/hittest.h"
#include "view/viewport.h"

#define EXIT_ARGS 2
#define RING 20           // events kept for the report
#define DESCLEN 200       // one event described
#define WHYLEN 512        // one broken invariant
#define PLANLEN 1536      // events planned ahead
#define ROUNDTRIPMIN 200  // events between two save-and-load checks, at least
#define ROUNDTRIPMAX 400  // ... and at most
#define STARTNAME "start.map"
#define ROUNDTRIPNAME "roundtrip.map"
#define EVENTSECONDS 120  // longest time one event may take before the run counts as hung

static const char usage[] = "usage: kelvane-storm [-s SEED] [-n EVENTS] [-t SECONDS] [-v] [FILE]\n";

// ---- What the runs share with the parent (one mapping for all of them) ----

struct shared_t {
    long events;       // events handled by all runs so far
    long saves;        // saves made: the checks' and the prompts'
    int violation;     // a run found and printed a violation
    long ringnum[RING];
    char ring[RING][DESCLEN];
    char why[WHYLEN];  // the round trip's finding, from its own process
    char run[DESCLEN]; // the run on at the moment
};
static shared_t *shared;

static uint64_t seed = 1;
static long maxevents = 0;
static double deadline = 0;  // CLOCK_MONOTONIC seconds; 0 for none
static std::string startbytes;
static int havefile = FALSE;
static const char *startfile = "";  // as given, for the report
static int verbose = FALSE;
static FILE *out;  // standard output as it was: the program's own goes nowhere

static double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int timeup() { return deadline > 0 && now() >= deadline; }

// ---- Random numbers: splitmix64, one stream per run ----

static uint64_t rngstate;

static uint64_t nextrandom()
{
    uint64_t z = (rngstate += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
static int below(int n) { return n <= 0 ? 0 : (int)(nextrandom() % (uint64_t)n); }
static int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
static int percent(int p) { return below(100) < p; }
// 0 .. v, for a size from a file that may be anything an int holds.
static int upto(int v) { return v <= 0 ? 0 : v == INT_MAX ? below(INT_MAX) : below(v + 1); }

// Index into `weights` (n entries) chosen with probability weight / sum.
static int pick(const int *weights, int n)
{
    int sum = 0;
    for (int i = 0; i < n; i++)
        sum += weights[i];
    int r = below(sum);
    for (int i = 0; i < n; i++) {
        if (r < weights[i])
            return i;
        r -= weights[i];
    }
    return n - 1;
}

// ---- The plan: events chosen ahead, handled one at a time ----

struct planned_t {
    SDL_Event e;
    SDLMod mods;  // the modifier state while the event is handled
    int dbl;      // a left release that completes a double click
};
static planned_t plan[PLANLEN];
static int planhead = 0, plancount = 0;

static void push(const SDL_Event &e, SDLMod mods, int dbl = FALSE)
{
    if (plancount >= PLANLEN)
        return;
    planned_t &p = plan[(planhead + plancount) % PLANLEN];
    p.e = e;
    p.mods = mods;
    p.dbl = dbl;
    plancount++;
}

static planned_t pop()
{
    planned_t p = plan[planhead];
    planhead = (planhead + 1) % PLANLEN;
    plancount--;
    return p;
}

static SDLMod randommods()
{
    static const int w[] = {74, 12, 8, 3, 2, 1, 1};
    static const int m[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LSHIFT | KMOD_LCTRL,
                            KMOD_LALT, KMOD_RSHIFT | KMOD_NUM, KMOD_CAPS | KMOD_RCTRL};
    return (SDLMod)m[pick(w, 7)];
}

// ---- Keys ----

struct keydef_t {
    int sym;
    char plain, shifted;
};
static constexpr keydef_t keydefs[] = {
    {SDLK_1, '1', '!'}, {SDLK_2, '2', '@'}, {SDLK_3, '3', '#'}, {SDLK_4, '4', '$'},
    {SDLK_5, '5', '%'}, {SDLK_6, '6', '^'}, {SDLK_7, '7', '&'}, {SDLK_8, '8', '*'},
    {SDLK_9, '9', '('}, {SDLK_0, '0', ')'}, {SDLK_MINUS, '-', '_'}, {SDLK_EQUALS, '=', '+'},
    {SDLK_BACKSLASH, '\\', '|'}, {SDLK_SEMICOLON, ';', ':'}, {SDLK_QUOTE, '\'', '"'},
    {SDLK_COMMA, ',', '<'}, {SDLK_PERIOD, '.', '>'}, {SDLK_SLASH, '/', '?'},
    {SDLK_LEFTBRACKET, '[', '{'}, {SDLK_RIGHTBRACKET, ']', '}'}, {SDLK_BACKQUOTE, '`', '~'},
    {SDLK_SPACE, ' ', ' '},
};

static SDL_Event keyevent(int sym, int unicode, SDLMod mods);

// A key press, and now and then its release, which the program ignores.
static void pushkey(int sym, int unicode, SDLMod mods)
{
    push(keyevent(sym, unicode, mods), mods);
    if (percent(5)) {
        SDL_Event up = keyevent(sym, 0, mods);
        up.type = up.key.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        push(up, mods);
    }
}

static SDL_Event keyevent(int sym, int unicode, SDLMod mods)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = (SDLKey)sym;
    e.key.keysym.mod = mods;
    e.key.keysym.unicode = (Uint16)unicode;
    return e;
}

// The key press that types character c as SDL reports it: the key's symbol,
// the translation (shifted, or now and then as the unshifted sign), Shift held
// for the upper signs.
static void pushchar(int c, SDLMod extra)
{
    int sym = c, unicode = c, shift = FALSE;
    if (c >= 'A' && c <= 'Z') {
        sym = c + 32;
        shift = TRUE;
    } else if (!(c >= 'a' && c <= 'z')) {
        for (const keydef_t &k : keydefs) {
            if (k.plain == c) {
                sym = k.sym;
                break;
            }
            if (k.shifted == c) {
                sym = k.sym;
                shift = TRUE;
                break;
            }
        }
    }
    SDLMod mods = (SDLMod)(extra | (shift ? KMOD_LSHIFT : 0));
    if (shift && percent(20)) {
        // Some layouts deliver the plain sign with Shift held.
        for (const keydef_t &k : keydefs)
            if (k.shifted == c)
                unicode = k.plain;
        if (c >= 'A' && c <= 'Z')
            unicode = c + 32;
    }
    if (mods & KMOD_CTRL && sym >= 'a' && sym <= 'z')
        unicode = sym & 0x1f;
    pushkey(sym, unicode, mods);
}

static void pushtext(const char *s)
{
    for (; *s; s++)
        pushchar((unsigned char)*s, KMOD_NONE);
}

static void pushspecial(int sym, int unicode, SDLMod mods) { pushkey(sym, unicode, mods); }

static void pushreturn() { pushspecial(SDLK_RETURN, '\r', KMOD_NONE); }
static void pushescape() { pushspecial(SDLK_ESCAPE, 27, KMOD_NONE); }
static void pushctrl(int letter) { pushspecial(letter, letter & 0x1f, KMOD_LCTRL); }

static const char commandchars[] = "aelmnost/,.<>qwQWxybg;cdfpv0123456789[]{}uU";

static void plancommandkey()
{
    SDLMod m = percent(85) ? KMOD_NONE : randommods();
    pushchar(commandchars[below((int)sizeof commandchars - 1)], (SDLMod)(m & ~KMOD_SHIFT));
}

static void planspecialkey()
{
    struct special_t {
        int sym, unicode;
    };
    static constexpr special_t specials[] = {
        {SDLK_RETURN, '\r'}, {SDLK_KP_ENTER, '\r'}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8},
        {SDLK_DELETE, 127},  {SDLK_TAB, 9},        {SDLK_HOME, 0},    {SDLK_END, 0},
        {SDLK_PAGEUP, 0},    {SDLK_PAGEDOWN, 0},   {SDLK_LEFT, 0},    {SDLK_RIGHT, 0},
        {SDLK_UP, 0},        {SDLK_DOWN, 0},       {SDLK_F2, 0},      {SDLK_F1, 0},
        {SDLK_LSHIFT, 0},    {SDLK_LCTRL, 0},      {SDLK_INSERT, 0},  {SDLK_KP5, '5'},
    };
    const special_t &s = specials[below((int)(sizeof specials / sizeof specials[0]))];
    pushspecial(s.sym, s.unicode, percent(80) ? KMOD_NONE : randommods());
}

static void planctrlkey()
{
    static const char letters[] = "ukaegzyscvdlqxw";
    SDLMod m = percent(80) ? KMOD_LCTRL : (SDLMod)(KMOD_LCTRL | KMOD_LSHIFT);
    int sym = letters[below((int)sizeof letters - 1)];
    pushspecial(sym, sym & 0x1f, m);
}

static void planundokey()
{
    switch (below(4)) {
    case 0: pushchar('u', KMOD_NONE); break;
    case 1: pushchar('U', KMOD_NONE); break;
    case 2: pushctrl('z'); break;
    default: pushctrl('y'); break;
    }
}

static void plantextchar()
{
    if (percent(90))
        pushchar(between(' ', '~'), KMOD_NONE);
    else
        pushchar(between(' ', '~'), randommods());
}

static void plannonascii()
{
    static const int codes[] = {0xe9, 0xe4, 0xfc, 0xdf, 0x20ac, 0x3b1, 0x4e2d, 0x80, 0xff, 0x263a};
    int code = codes[below((int)(sizeof codes / sizeof codes[0]))];
    int sym = percent(50) ? between('a', 'z') : SDLK_WORLD_0 + below(96);
    pushspecial(sym, code, percent(70) ? KMOD_NONE : randommods());
}

// A name a prompt is given: the same few often, so that loads find saves.
static void randomname(char *name, size_t n)
{
    static const char *const names[] = {"a.map", "b.map", "c.map", "pic.svg", "pic.png", "pic.bmp",
                                        "x",     "",      "missing.map", STARTNAME, ROUNDTRIPNAME, "A.SVG"};
    int count = (int)(sizeof names / sizeof names[0]);
    if (percent(80)) {
        snprintf(name, n, "%s", names[below(count)]);
        return;
    }
    int len = between(1, 12);
    size_t i = 0;
    for (; i + 1 < n && (int)i < len; i++) {
        int c = between(' ', '~');
        name[i] = (char)(c == '/' ? '_' : c);
    }
    name[i] = '\0';
}

static void planprompt(int key)
{
    char name[64];
    randomname(name, sizeof name);
    if (istextentrystate(state))
        pushescape();
    pushchar(key, KMOD_NONE);
    if (percent(80))
        pushctrl('u');
    pushtext(name);
    if (percent(90))
        pushreturn();
}

// ---- The pointer ----

static int winw() { return screen ? screen->w : INITIALW; }
static int winh() { return screen ? screen->h : INITIALH; }
static int clampx(long long x) { return x < 0 ? 0 : x >= winw() ? winw() - 1 : (int)x; }
static int clampy(long long y) { return y < 0 ? 0 : y >= winh() ? winh() - 1 : (int)y; }

struct point_t {
    int x, y;
};

static point_t randominmap()
{
    int w = mapareaw(), h = mapareah();
    return {clampx(below(w > 0 ? w : 1)), clampy(below(h > 0 ? h : 1))};
}

// A map point shown in the map area, or a random one of the area.
static point_t frommap(long long mx, long long my)
{
    long long x = mx - screenx, y = my - screeny;
    if (x < 0 || y < 0 || x >= mapareaw() || y >= mapareah())
        return randominmap();
    return {clampx(x), clampy(y)};
}

// A point on or at an item of the current map, or at a link's handle.
static point_t randomitempoint()
{
    const map_t *m = &map[curmap];
    int kind = below(4);
    if (kind == 0 && m->numobjects > 0) {
        const mapobject_t &o = m->obj[below(m->numobjects)];
        switch (below(4)) {
        case 0: return frommap(o.x, o.y);
        case 1: return frommap((long long)o.x + o.w, (long long)o.y + o.h);
        case 2: return frommap((long long)o.x + o.w / 2, (long long)o.y + o.h / 2);
        default: return frommap((long long)o.x + upto(o.w), (long long)o.y + upto(o.h));
        }
    }
    if (kind == 1 && m->numtext > 0) {
        const text_t &t = m->textob[below(m->numtext)];
        long long x = 0, y = 0;
        textcorner(&t, &x, &y);
        return frommap(x + upto(t.w), y + upto(t.h));
    }
    if (kind == 2 && m->numlinks > 0) {
        const link_t &l = m->olink[below(m->numlinks)];
        int n = l.npoints < 0 ? 0 : l.npoints > MAXLINKPOINTS ? MAXLINKPOINTS : l.npoints;
        int src = l.srcobj >= 0 && l.srcobj < m->numobjects, dst = l.dstobj >= 0 && l.dstobj < m->numobjects;
        int which = below(4);
        if (which == 0 && src)
            return frommap((long long)m->obj[l.srcobj].x + l.srcxoff, (long long)m->obj[l.srcobj].y + l.srcyoff);
        if (which == 1 && dst)
            return frommap((long long)m->obj[l.dstobj].x + l.dstxoff, (long long)m->obj[l.dstobj].y + l.dstyoff);
        if (which == 2 && n > 0) {
            const xy_t &p = l.point[below(n)];
            return frommap(p.x, p.y);
        }
        if (src && dst) {
            // The middle of the straight part from the start to the first point.
            long long x1 = (long long)m->obj[l.srcobj].x + l.srcxoff, y1 = (long long)m->obj[l.srcobj].y + l.srcyoff;
            long long x2 = n > 0 ? l.point[0].x : (long long)m->obj[l.dstobj].x + l.dstxoff;
            long long y2 = n > 0 ? l.point[0].y : (long long)m->obj[l.dstobj].y + l.dstyoff;
            return frommap((x1 + x2) / 2, (y1 + y2) / 2);
        }
    }
    return randominmap();
}

static point_t randomtoolbox()
{
    int pitch = toolbox.gridsize + 3;
    int s = below(TOOLBUTTONS + 3);
    int x = toolbox.x + (s % 3) * pitch + between(0, toolbox.gridsize);
    int y = toolbox.y + (s / 3) * pitch + between(0, toolbox.gridsize);
    return {clampx(x), clampy(y)};
}

static point_t randompanel(const panel_t &p)
{
    return {clampx((long long)p.x + upto(p.width)), clampy((long long)p.y + upto(p.height))};
}

// The map list's rows, the cancel band above them and the rows beyond the maps.
static point_t randommaplistrow()
{
    int row = between(-2, nummaps + 2);
    return {clampx(below(mapareaw() > 0 ? mapareaw() : 1)), clampy(50 + 20 * (row + 1) + below(20))};
}

enum { P_ITEM, P_MAP, P_XSCROLL, P_YSCROLL, P_TOOLBOX, P_MAPBOX, P_OBOX, P_STATUS, P_ANY, P_EDGE, P_OUTSIDE, NUMPLACES };

static point_t randompoint()
{
    static const int w[NUMPLACES] = {34, 18, 6, 6, 12, 8, 7, 2, 5, 2, 1};
    switch (pick(w, NUMPLACES)) {
    case P_ITEM: return randomitempoint();
    case P_MAP: return randominmap();
    case P_XSCROLL: return {clampx(below(mapareaw() + 1)), clampy(winh() - 29 + below(15))};
    case P_YSCROLL: return {clampx(winw() - 115 + below(15)), clampy(below(winh()))};
    case P_TOOLBOX: return randomtoolbox();
    case P_MAPBOX: return randompanel(mapbox);
    case P_OBOX: return randompanel(obox);
    case P_STATUS: return {clampx(below(winw())), clampy(winh() - STATUSBARH + below(STATUSBARH))};
    case P_EDGE: return {percent(50) ? 0 : winw() - 1, percent(50) ? 0 : winh() - 1};
    // Events queued before the window shrank lie beyond it.
    case P_OUTSIDE: return {between(0, winw() + 300), between(0, winh() + 300)};
    default: return {below(winw()), below(winh())};
    }
}

// A point the current state asks for most.
static point_t statepoint()
{
    if (state == S_MAPLINK && percent(70))
        return randommaplistrow();
    if ((state == S_PICKFGCOL || state == S_PICKFILLCOL) && percent(70))
        return randominmap();
    return randompoint();
}

static SDL_Event buttonevent(Uint8 type, Uint8 button, point_t p)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = (Uint16)p.x;
    e.button.y = (Uint16)p.y;
    return e;
}

static SDL_Event motionevent(point_t p, point_t from, Uint8 buttons)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    e.motion.x = (Uint16)p.x;
    e.motion.y = (Uint16)p.y;
    e.motion.xrel = (Sint16)(p.x - from.x);
    e.motion.yrel = (Sint16)(p.y - from.y);
    return e;
}

static Uint8 randombutton()
{
    static const int w[] = {60, 20, 20};
    static const Uint8 b[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};
    return b[pick(w, 3)];
}

static point_t lastpoint = {0, 0};

static void planclick(Uint8 button, point_t p, SDLMod mods)
{
    push(buttonevent(SDL_MOUSEBUTTONDOWN, button, p), mods);
    push(buttonevent(SDL_MOUSEBUTTONUP, button, p), mods);
    lastpoint = p;
}

static void planresize();
static void planexpose();
static void planquit();

// Something else in the middle of a gesture: a key, a resize, the wheel, a
// quit request or another button.
static void planinterruption()
{
    switch (below(8)) {
    case 0: plancommandkey(); break;
    case 1: planundokey(); break;
    case 2: planspecialkey(); break;
    case 3: planresize(); break;
    case 4: planexpose(); break;
    case 5: planquit(); break;
    case 6: planctrlkey(); break;
    default:
        push(buttonevent(percent(50) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, (Uint8)between(1, 5), statepoint()),
             KMOD_NONE);
        break;
    }
}

static void plandrag()
{
    Uint8 b = randombutton();
    SDLMod mods = percent(80) ? KMOD_NONE : randommods();
    point_t from = statepoint(), to = percent(15) ? from : statepoint();
    if (percent(30) && to.x == from.x && to.y == from.y)
        to = {clampx(from.x + between(-3, 3)), clampy(from.y + between(-3, 3))};
    push(buttonevent(SDL_MOUSEBUTTONDOWN, b, from), mods);
    int steps = between(1, 6);
    point_t at = from;
    for (int i = 1; i <= steps; i++) {
        point_t p = {clampx(from.x + (long long)(to.x - from.x) * i / steps + between(-2, 2)),
                     clampy(from.y + (long long)(to.y - from.y) * i / steps + between(-2, 2))};
        if (i == steps)
            p = to;
        push(motionevent(p, at, SDL_BUTTON(b)), mods);
        at = p;
        if (percent(4))
            planinterruption();
    }
    // Now and then another button comes up than went down.
    Uint8 up = percent(5) ? randombutton() : b;
    push(buttonevent(SDL_MOUSEBUTTONUP, up, to), mods);
    lastpoint = to;
}

static void plandoubleclick()
{
    point_t p = statepoint();
    SDLMod mods = percent(85) ? KMOD_NONE : randommods();
    push(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p), mods);
    push(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, p), mods);
    push(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p), mods);
    push(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, p), mods, TRUE);
    lastpoint = p;
}

static void planwheel()
{
    point_t p = percent(60) ? randompoint() : randompanel(obox);
    Uint8 b = percent(50) ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
    SDLMod mods = percent(80) ? KMOD_NONE : randommods();
    int n = between(1, 3);
    for (int i = 0; i < n; i++)
        planclick(b, p, mods);
}

static void planmotion()
{
    point_t p = randompoint();
    Uint8 buttons = percent(80) ? 0 : (Uint8)SDL_BUTTON(randombutton());
    push(motionevent(p, lastpoint, buttons), KMOD_NONE);
    lastpoint = p;
}

static void planlonebutton(Uint8 type)
{
    Uint8 b = percent(85) ? randombutton() : (Uint8)between(SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN);
    push(buttonevent(type, b, statepoint()), percent(80) ? KMOD_NONE : randommods());
}

static void planresize()
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEORESIZE;
    static const int w[] = {30, 40, 25, 5};
    switch (pick(w, 4)) {
    case 0: e.resize.w = between(0, 160), e.resize.h = between(0, 160); break;
    case 1: e.resize.w = between(300, 1000), e.resize.h = between(200, 800); break;
    case 2: e.resize.w = between(1000, 1600), e.resize.h = between(700, 1200); break;
    default: e.resize.w = between(1, 3000), e.resize.h = between(1, 2200); break;
    }
    push(e, KMOD_NONE);
}

static void planexpose()
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEOEXPOSE;
    push(e, KMOD_NONE);
}

static void planquitanswer();

// A quit request, and the prompt's answer by a click on one half (when it opens).
static void planquit()
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    push(e, KMOD_NONE);
    if (percent(90))
        planquitanswer();
}

static void planquitanswer()
{
    int half = (winw() - PANELW) / 2;
    int yes = percent(35);
    int x = yes ? below(half > 0 ? half : 1) : between(half, winw() - 1);
    planclick(percent(80) ? SDL_BUTTON_LEFT : randombutton(), {clampx(x), clampy(below(winh()))}, KMOD_NONE);
}

// A point inside a random object of the current map, or none.
static int objectpoint(point_t *p)
{
    const map_t *m = &map[curmap];
    if (m->numobjects <= 0)
        return FALSE;
    const mapobject_t &o = m->obj[below(m->numobjects)];
    long long x = (long long)o.x + upto(o.w) - screenx, y = (long long)o.y + upto(o.h) - screeny;
    if (x < 0 || y < 0 || x >= mapareaw() || y >= mapareah())
        return FALSE;
    *p = {clampx(x), clampy(y)};
    return TRUE;
}

// A link of the current map selected by a click on its first stretch, then
// one of its handles (an end or a bend point) clicked or dragged.
static void planlinkhandle()
{
    const map_t *m = &map[curmap];
    if (m->numlinks <= 0)
        return;
    int id = below(m->numlinks);
    const link_t &l = m->olink[id];
    if (l.srcobj < 0 || l.srcobj >= m->numobjects || l.dstobj < 0 || l.dstobj >= m->numobjects)
        return;
    int n = l.npoints < 0 ? 0 : l.npoints > MAXLINKPOINTS ? MAXLINKPOINTS : l.npoints;
    long long sx = (long long)m->obj[l.srcobj].x + l.srcxoff, sy = (long long)m->obj[l.srcobj].y + l.srcyoff;
    long long dx = (long long)m->obj[l.dstobj].x + l.dstxoff, dy = (long long)m->obj[l.dstobj].y + l.dstyoff;
    long long fx = n > 0 ? l.point[0].x : dx, fy = n > 0 ? l.point[0].y : dy;
    planclick(SDL_BUTTON_LEFT, frommap((sx + fx) / 2, (sy + fy) / 2), KMOD_NONE);
    long long hx = sx, hy = sy;
    int which = below(3);
    if (which == 1)
        hx = dx, hy = dy;
    else if (which == 2 && n > 0)
        hx = l.point[below(n)].x, hy = l.point[below(n)].y;
    point_t from = frommap(hx + between(-1, 1), hy + between(-1, 1));
    point_t to = percent(30) ? from : percent(50) ? randomitempoint() : randominmap();
    push(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, from), KMOD_NONE);
    if (to.x != from.x || to.y != from.y)
        push(motionevent(to, from, SDL_BUTTON(SDL_BUTTON_LEFT)), KMOD_NONE);
    push(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, to), KMOD_NONE);
    lastpoint = to;
    if (percent(20))
        pushspecial(SDLK_DELETE, 127, KMOD_NONE);
}

// A point on toolbox button `b` (rows of three, 33 pixels apart).
static point_t toolpoint(int b)
{
    int pitch = toolbox.gridsize + 3;
    return {clampx((long long)toolbox.x + (b % 3) * pitch + between(1, toolbox.gridsize - 1)),
            clampy((long long)toolbox.y + (b / 3) * pitch + between(1, toolbox.gridsize - 1))};
}

// An item selected, then a toolbox button pressed with either button: copy
// and paste, the colours, the link style bands, matching, map links, and the
// map deletions that need Shift.
static void plantoolwork()
{
    static const int w[] = {15, 15, 10, 10, 8, 8, 6, 4, 2, 8};
    int which = pick(w, 10);
    if (which != 8 && percent(85))
        planclick(SDL_BUTTON_LEFT, randomitempoint(), KMOD_NONE);
    Uint8 b = percent(70) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    switch (which) {
    case 0:
        planclick(SDL_BUTTON_LEFT, toolpoint(3), KMOD_NONE);
        for (int i = between(1, 3); i > 0; i--)
            planclick(SDL_BUTTON_LEFT, toolpoint(4), KMOD_NONE);
        break;
    case 1:
        pushchar('c', KMOD_NONE);
        if (percent(50))
            planclick(SDL_BUTTON_LEFT, randommaplistrow(), KMOD_NONE);  // somewhere else first
        for (int i = between(1, 3); i > 0; i--)
            pushchar('p', KMOD_NONE);
        break;
    case 2:
        planclick(b, toolpoint(8), KMOD_NONE);
        break;
    case 3:
        planclick(b, toolpoint(between(6, 7)), KMOD_NONE);
        if (state == S_NONE && percent(60))
            planclick(SDL_BUTTON_LEFT, percent(70) ? randominmap() : toolpoint(between(6, 7)), KMOD_NONE);
        break;
    case 4:
        planclick(b, toolpoint(between(9, 10)), KMOD_NONE);
        planclick(SDL_BUTTON_LEFT, randomitempoint(), KMOD_NONE);
        break;
    case 5:
        planclick(SDL_BUTTON_LEFT, toolpoint(13), KMOD_NONE);
        planclick(SDL_BUTTON_LEFT, randommaplistrow(), KMOD_NONE);
        break;
    case 6:
    case 7:
        // Into a child map and out of existence, or refused for the top map.
        if (which == 6 && numchildren > 0)
            planclick(SDL_BUTTON_LEFT, randompanel(mapbox), KMOD_NONE);
        planclick(SDL_BUTTON_LEFT, toolpoint(14), percent(85) ? KMOD_LSHIFT : KMOD_NONE);
        break;
    case 8:
        planclick(SDL_BUTTON_LEFT, toolpoint(15), percent(85) ? KMOD_LSHIFT : KMOD_NONE);
        break;
    default:
        planclick(b, toolpoint(between(0, TOOLBUTTONS - 1)), percent(80) ? KMOD_NONE : randommods());
        break;
    }
}

// Gestures that build a document up: a new object, text item, link, bend
// point or child map, or a selection for the commands that follow.
static void planbuild()
{
    point_t a, b;
    static const int w[] = {30, 12, 25, 8, 3, 20, 6, 15};
    switch (pick(w, 8)) {
    case 0:
        pushchar('a', KMOD_NONE);
        if (percent(40))
            planclick(SDL_BUTTON_LEFT, randompanel(obox), KMOD_NONE);
        planclick(SDL_BUTTON_LEFT, percent(80) ? randominmap() : randompoint(), KMOD_NONE);
        break;
    case 1: {
        pushchar('t', KMOD_NONE);
        planclick(SDL_BUTTON_LEFT, percent(50) && objectpoint(&a) ? a : randominmap(), KMOD_NONE);
        int n = between(0, 16);
        for (int i = 0; i < n; i++)
            pushchar(percent(3) ? '/' : between(' ', '~'), KMOD_NONE);
        if (percent(85))
            pushreturn();
        break;
    }
    case 2:
        if (objectpoint(&a) && objectpoint(&b)) {
            SDLMod m = percent(70) ? KMOD_NONE : KMOD_LCTRL;
            Uint8 button = m == KMOD_NONE ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
            push(buttonevent(SDL_MOUSEBUTTONDOWN, button, a), m);
            push(motionevent(b, a, SDL_BUTTON(button)), m);
            push(buttonevent(SDL_MOUSEBUTTONUP, button, b), m);
            lastpoint = b;
        }
        break;
    case 3:
        if (map[curmap].numlinks > 0)
            planclick(SDL_BUTTON_MIDDLE, randomitempoint(), KMOD_NONE);
        break;
    case 4:
        if (objectpoint(&a)) {
            planclick(SDL_BUTTON_LEFT, a, KMOD_NONE);
            pushchar('d', KMOD_NONE);
        }
        break;
    case 5:
        planclick(SDL_BUTTON_LEFT, randomitempoint(), KMOD_NONE);
        break;
    case 7:
        planlinkhandle();
        break;
    default:
        pushspecial(SDLK_BACKSPACE, 8, KMOD_NONE);
        break;
    }
}

// Many of the same gesture at once, so that tables, link points, entries and
// the map list reach their limits.
static void planflood()
{
    point_t a;
    switch (below(5)) {
    case 0: {
        planclick(SDL_BUTTON_LEFT, randomitempoint(), KMOD_NONE);
        pushchar('c', KMOD_NONE);
        int n = between(10, 300);
        for (int i = 0; i < n; i++)
            pushchar(percent(50) ? 'p' : 'v', KMOD_NONE);
        break;
    }
    case 1: {
        if (map[curmap].numlinks <= 0)
            break;
        int n = between(5, 30);
        for (int i = 0; i < n; i++)
            planclick(SDL_BUTTON_MIDDLE, randomitempoint(), KMOD_NONE);
        break;
    }
    case 2: {
        if (!istextentrystate(state)) {
            pushchar(percent(50) ? 't' : 's', KMOD_NONE);
            planclick(SDL_BUTTON_LEFT, randominmap(), KMOD_NONE);
        }
        int n = between(TEXTLEN - 20, TEXTLEN + 40);
        for (int i = 0; i < n; i++)
            pushchar(between(' ', '~') == '/' ? 'x' : between('!', '~'), KMOD_NONE);
        if (percent(70))
            pushreturn();
        break;
    }
    case 3: {
        int n = between(10, 150);
        for (int i = 0; i < n; i++) {
            pushchar('a', KMOD_NONE);
            planclick(SDL_BUTTON_LEFT, randominmap(), KMOD_NONE);
        }
        break;
    }
    default: {
        int n = between(3, 30);
        for (int i = 0; i < n; i++)
            if (objectpoint(&a)) {
                planclick(SDL_BUTTON_LEFT, a, KMOD_NONE);
                pushchar('d', KMOD_NONE);
            }
        break;
    }
    }
}

// The next few events: what the state invites most, otherwise anything.
static void planmore()
{
    if (istextentrystate(state) && percent(75)) {
        static const int w[] = {70, 10, 6, 4, 3, 7};
        switch (pick(w, 6)) {
        case 0: plantextchar(); break;
        case 1: planspecialkey(); break;
        case 2: pushreturn(); break;
        case 3: pushescape(); break;
        case 4: plannonascii(); break;
        default: planctrlkey(); break;
        }
        return;
    }
    if (state == S_CONFIRMQUIT && percent(70)) {
        planquitanswer();
        return;
    }
    enum {
        A_COMMAND, A_SPECIAL, A_CTRL, A_UNDO, A_TEXT, A_NONASCII, A_CLICK, A_DRAG, A_DOUBLE, A_WHEEL,
        A_MOTION, A_PRESS, A_RELEASE, A_RESIZE, A_EXPOSE, A_QUIT, A_SAVE, A_LOAD, A_BUILD, A_FLOOD, A_TOOL, NUMACTIONS
    };
    static const int w[NUMACTIONS] = {220, 70, 30, 40, 30, 10, 140, 140, 40, 40, 80, 20, 20, 6, 3, 2, 10, 6, 150, 3, 60};
    switch (pick(w, NUMACTIONS)) {
    case A_COMMAND: plancommandkey(); break;
    case A_SPECIAL: planspecialkey(); break;
    case A_CTRL: planctrlkey(); break;
    case A_UNDO: planundokey(); break;
    case A_TEXT: plantextchar(); break;
    case A_NONASCII: plannonascii(); break;
    case A_CLICK: planclick(randombutton(), statepoint(), percent(80) ? KMOD_NONE : randommods()); break;
    case A_DRAG: plandrag(); break;
    case A_DOUBLE: plandoubleclick(); break;
    case A_WHEEL: planwheel(); break;
    case A_MOTION: planmotion(); break;
    case A_PRESS: planlonebutton(SDL_MOUSEBUTTONDOWN); break;
    case A_RELEASE: planlonebutton(SDL_MOUSEBUTTONUP); break;
    case A_RESIZE: planresize(); break;
    case A_EXPOSE: planexpose(); break;
    case A_QUIT: planquit(); break;
    case A_SAVE: planprompt('s'); break;
    case A_BUILD: planbuild(); break;
    case A_FLOOD: planflood(); break;
    case A_TOOL: plantoolwork(); break;
    default: planprompt(percent(70) ? 'l' : 'o'); break;
    }
}

// ---- Describing events for the report ----

static const char *modsname(SDLMod m)
{
    static char s[64];
    s[0] = '\0';
    if (m & KMOD_SHIFT)
        strcat(s, "+Shift");
    if (m & KMOD_CTRL)
        strcat(s, "+Ctrl");
    if (m & KMOD_ALT)
        strcat(s, "+Alt");
    if (m & KMOD_NUM)
        strcat(s, "+Num");
    if (m & KMOD_CAPS)
        strcat(s, "+Caps");
    return s[0] ? s + 1 : "none";
}

static const char *buttonname(int b)
{
    switch (b) {
    case SDL_BUTTON_LEFT: return "left";
    case SDL_BUTTON_MIDDLE: return "middle";
    case SDL_BUTTON_RIGHT: return "right";
    case SDL_BUTTON_WHEELUP: return "wheel-up";
    case SDL_BUTTON_WHEELDOWN: return "wheel-down";
    default: return "?";
    }
}

static const char *regionname(int x, int y)
{
    if (isonxscrollbar(x, y))
        return "horizontal scrollbar";
    if (isonyscrollbar(x, y))
        return "vertical scrollbar";
    if (isonmap(x, y))
        return "map area";
    if (isontoolbox(x, y))
        return "toolbox";
    if (isonmapbox(x, y))
        return "map box";
    if (isonobox(x, y))
        return "palette";
    return "status bar";
}

static void describe(const planned_t &p, char *s, size_t n)
{
    const SDL_Event &e = p.e;
    int len = snprintf(s, n, "[state %d, map %d/%d] ", state, curmap, nummaps);
    if (len < 0 || (size_t)len >= n)
        return;
    s += len;
    n -= (size_t)len;
    switch (e.type) {
    case SDL_KEYDOWN: {
        int u = e.key.keysym.unicode;
        char shown[8] = "";
        if (u >= ' ' && u <= '~')
            snprintf(shown, sizeof shown, " '%c'", u);
        snprintf(s, n, "key %s (sym %d, unicode U+%04X%s), modifiers %s", SDL_GetKeyName(e.key.keysym.sym),
                 (int)e.key.keysym.sym, u, shown, modsname(p.mods));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        snprintf(s, n, "%s %s at (%d,%d) on the %s, modifiers %s%s",
                 e.type == SDL_MOUSEBUTTONDOWN ? "press" : "release", buttonname(e.button.button), e.button.x,
                 e.button.y, regionname(e.button.x, e.button.y), modsname(p.mods),
                 p.dbl ? ", second release of a double click" : "");
        break;
    case SDL_MOUSEMOTION:
        snprintf(s, n, "motion to (%d,%d) on the %s, buttons held %d", e.motion.x, e.motion.y,
                 regionname(e.motion.x, e.motion.y), e.motion.state);
        break;
    case SDL_VIDEORESIZE: snprintf(s, n, "resize to %d x %d", e.resize.w, e.resize.h); break;
    case SDL_VIDEOEXPOSE: snprintf(s, n, "expose"); break;
    case SDL_QUIT: snprintf(s, n, "quit request (%s)", modified ? "modified" : "unmodified"); break;
    case SDL_KEYUP: snprintf(s, n, "key release %s", SDL_GetKeyName(e.key.keysym.sym)); break;
    default: snprintf(s, n, "event of type %d", e.type); break;
    }
}

static void remember(long num, const char *what)
{
    int slot = (int)(num % RING);
    shared->ringnum[slot] = num;
    snprintf(shared->ring[slot], DESCLEN, "%s", what);
}

static void printring(long last)
{
    fprintf(out, "again: kelvane-storm -s %llu -n %ld%s%s\n", (unsigned long long)seed, last, havefile ? " " : "",
            startfile);
    fprintf(out, "in %s\n", shared->run);
    fprintf(out, "last events:\n");
    for (long i = last - RING + 1; i <= last; i++) {
        if (i < 1)
            continue;
        int slot = (int)(i % RING);
        if (shared->ringnum[slot] == i)
            fprintf(out, "  %6ld  %s\n", i, shared->ring[slot]);
    }
}

static void violation(long num, const char *why)
{
    fprintf(out, "seed %llu, event %ld: %s\n", (unsigned long long)seed, num, why);
    printring(num);
    fflush(out);
    shared->violation = TRUE;
    _exit(1);
}

// ---- The invariants ----

static int checkmode(char *why, size_t n);
static int checkchildren(char *why, size_t n);

static void checkafter(long num)
{
    char why[WHYLEN];
    if (checkdocument(why, sizeof why) < 0)
        violation(num, why);
    if (state < 0 || state >= NUMSTATES) {
        snprintf(why, sizeof why, "interaction state %d", state);
        violation(num, why);
    }
    if (!memchr(text, '\0', TEXTLEN))
        violation(num, "the entry text has no end");
    if (undocount() > UNDOSTEPS || redocount() > UNDOSTEPS) {
        snprintf(why, sizeof why, "%d undo and %d redo steps", undocount(), redocount());
        violation(num, why);
    }
    if (!screen || screen->w < 1 || screen->h < 1)
        violation(num, "no window surface");
    if (checkmode(why, sizeof why) < 0 || checkchildren(why, sizeof why) < 0)
        violation(num, why);
}

static int validin(int id, int count) { return id >= 0 && id < count; }

// What a running drag or entry works on still exists; 0 or -1 with why.
static int checkmode(char *why, size_t n)
{
    const map_t *m = &map[curmap];
    switch (state) {
    case S_MOVEOBJ:
    case S_RESIZEOBJ:
        if (!validin(m->curobj, m->numobjects))
            return snprintf(why, n, "state %d works on missing object %d", state, m->curobj), -1;
        return 0;
    case S_DRAWLINK:
        if (!validin(startobj, m->numobjects))
            return snprintf(why, n, "a link is drawn from missing object %d", startobj), -1;
        return 0;
    case S_MOVELINK:
    case S_MOVELINKSRC:
    case S_MOVELINKDST:
    case S_MOVELINKPOINT:
        if (!validin(m->curlink, m->numlinks))
            return snprintf(why, n, "state %d works on missing link %d", state, m->curlink), -1;
        if (state == S_MOVELINKPOINT && !validin(m->curlinkpoint, m->olink[m->curlink].npoints))
            return snprintf(why, n, "point %d of link %d is dragged but missing", m->curlinkpoint, m->curlink), -1;
        return 0;
    case S_MOVETEXT:
    case S_RESIZETEXT:
        if (!validin(m->curtext, m->numtext))
            return snprintf(why, n, "state %d works on missing text %d", state, m->curtext), -1;
        return 0;
    case S_EDITTEXT:
        // The entry goes back into the selected text item.
        if (m->selecteditemtype != T_TEXT || !validin(m->selecteditem, m->numtext))
            return snprintf(why, n, "a text is edited while item %d of type %d is selected", m->selecteditem,
                            m->selecteditemtype),
                   -1;
        return 0;
    case S_TYPETEXT:
        if (textanchor != -1 && !validin(textanchor, m->numobjects))
            return snprintf(why, n, "the text being typed is attached to missing object %d", textanchor), -1;
        return 0;
    default: return 0;
    }
}

// The map box's rows name existing maps, scroll the list or (the row of a
// deleted map) lead nowhere. They are the rows on show, which a prompt over
// the map area keeps from the map before.
static int checkchildren(char *why, size_t n)
{
    if (numchildren < 0 || numchildren > MAXCHILDREN)
        return snprintf(why, n, "%d entries in the map box", numchildren), -1;
    for (int i = 0; i < numchildren; i++) {
        int c = children[i];
        if (c != CHILDUP && c != CHILDDOWN && c != -1 && (c < 0 || c >= nummaps))
            return snprintf(why, n, "the map box lists missing map %d", c), -1;
    }
    return 0;
}

// Large: never on the stack.
static map_t before[MAXMAPS];

static void copyused(map_t *dst, const map_t *src)
{
    memcpy(dst, src, offsetof(map_t, textob));
    memcpy(dst->textob, src->textob, sizeof(text_t) * (size_t)src->numtext);
    memcpy(dst->obj, src->obj, sizeof(mapobject_t) * (size_t)src->numobjects);
    memcpy(dst->thing, src->thing, sizeof(thing_t) * (size_t)src->numthings);
    memcpy(dst->olink, src->olink, sizeof(link_t) * (size_t)src->numlinks);
}

static void chop(char *s)
{
    size_t n = strlen(s);
    if (n && s[n - 1] == '\n')
        s[n - 1] = '\0';
}

// In a process of its own, so that the run goes on untouched: the document
// saved, read back and compared record by record, then loaded as the load
// prompt loads it. 0, or -1 with why.
static int roundtripcheck(char *why, size_t n)
{
    int count = nummaps;
    for (int i = 0; i < count; i++)
        copyused(&before[i], &map[i]);
    snprintf(text, TEXTLEN, "%s", ROUNDTRIPNAME);
    if (savemap(text) != 0) {
        chop(statustext);
        snprintf(why, n, "the save of the round trip failed: %.300s", statustext);
        return -1;
    }
    char version[VERSIONLEN], reason[REASONLEN], d[WHYLEN];
    int got = 0;
    FILE *f = fopen(ROUNDTRIPNAME, "rb");
    int ok = f ? readmapfile(f, &got, version, reason) : -1;
    if (f)
        fclose(f);
    if (ok < 0) {
        snprintf(why, n, "the saved document is refused: %s", f ? reason : "no file");
        return -1;
    }
    if (got != count) {
        snprintf(why, n, "saved %d maps, read back %d", count, got);
        return -1;
    }
    takemapfile(got);
    if (comparemaps(before, map, count, d, sizeof d) < 0) {
        snprintf(why, n, "saved and read back: %.400s", d);
        return -1;
    }
    if (loadmap(text) != 0) {
        chop(statustext);
        snprintf(why, n, "the saved document cannot be loaded: %.300s", statustext);
        return -1;
    }
    if (nummaps != count) {
        snprintf(why, n, "saved %d maps, loaded %d", count, nummaps);
        return -1;
    }
    // The map a load shows gets the extent of the window it is shown in.
    before[0].width = map[0].width;
    before[0].height = map[0].height;
    if (comparemaps(before, map, count, d, sizeof d) < 0) {
        snprintf(why, n, "saved and loaded: %.400s", d);
        return -1;
    }
    if (checkdocument(d, sizeof d) < 0) {
        snprintf(why, n, "the loaded document: %.400s", d);
        return -1;
    }
    return 0;
}

// Also in the round trip's process: every step undone, each leaving a
// consistent document, then all redone, giving the records back (a map
// shown again takes the window's extent). 0, or -1 with why.
static int undocheck(char *why, size_t n)
{
    int count = nummaps;
    for (int i = 0; i < count; i++)
        copyused(&before[i], &map[i]);
    char label[STEPLABELLEN], d[WHYLEN];
    int undone = 0, redone = 0, pending = redocount();
    while (undone <= UNDOSTEPS && undostep(label) == 0) {
        undone++;
        if (checkdocument(d, sizeof d) < 0) {
            snprintf(why, n, "after undoing %d steps (the last '%s'): %.400s", undone, label, d);
            return -1;
        }
    }
    while (redone < undone && redostep(label) == 0) {
        redone++;
        if (checkdocument(d, sizeof d) < 0) {
            snprintf(why, n, "after redoing %d of %d steps (the last '%s'): %.400s", redone, undone, label, d);
            return -1;
        }
    }
    if (redone != undone || redocount() != pending) {
        snprintf(why, n, "%d steps undone, %d redone, %d left to redo (%d before)", undone, redone, redocount(),
                 pending);
        return -1;
    }
    if (nummaps != count) {
        snprintf(why, n, "%d maps before undoing and redoing %d steps, %d after", count, undone, nummaps);
        return -1;
    }
    for (int i = 0; i < count; i++) {
        before[i].width = map[i].width;
        before[i].height = map[i].height;
    }
    if (comparemaps(before, map, count, d, sizeof d) < 0) {
        snprintf(why, n, "undoing and redoing %d steps: %.400s", undone, d);
        return -1;
    }
    return 0;
}

static void roundtrip(long num)
{
    fflush(out);
    pid_t pid = fork();
    if (pid < 0)
        violation(num, "cannot start the round trip's process");
    if (pid == 0) {
        int r = undocheck(shared->why, WHYLEN);
        if (r == 0)
            r = roundtripcheck(shared->why, WHYLEN);
        _exit(r == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        ;
    shared->saves++;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return;
    char why[WHYLEN + 64];
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && shared->why[0])
        snprintf(why, sizeof why, "%s", shared->why);
    else if (WIFSIGNALED(status))
        snprintf(why, sizeof why, "the save and load back died of signal %d", WTERMSIG(status));
    else
        snprintf(why, sizeof why, "the save and load back ended with status %d", WEXITSTATUS(status));
    violation(num, why);
}

// ---- The viewer leaves the document alone ----

static map_t viewed[MAXMAPS];  // the document the viewer run loaded
static int viewedcount = 0;
static char viewedfile[TEXTLEN];

static void rememberviewed()
{
    viewedcount = nummaps;
    for (int i = 0; i < nummaps; i++)
        copyused(&viewed[i], &map[i]);
    snprintf(viewedfile, sizeof viewedfile, "%s", currentfilename);
}

static void checkviewer(long num)
{
    if (!readonly)
        return;
    if (modified)
        violation(num, "the viewer marked the document modified");
    if (strcmp(currentfilename, viewedfile) != 0) {
        rememberviewed();  // another file was loaded
        return;
    }
    if (num % 25 != 0)
        return;
    char why[WHYLEN], d[WHYLEN];
    if (nummaps != viewedcount) {
        snprintf(why, sizeof why, "the viewer changed the number of maps from %d to %d", viewedcount, nummaps);
        violation(num, why);
    }
    // The extent of a map follows the window it is shown in.
    for (int i = 0; i < nummaps; i++) {
        viewed[i].width = map[i].width;
        viewed[i].height = map[i].height;
    }
    if (comparemaps(viewed, map, nummaps, d, sizeof d) < 0) {
        snprintf(why, sizeof why, "the viewer changed the document: %.400s", d);
        violation(num, why);
    }
}

// ---- What the quit prompt protects ----

// The document as of the moment the modified flag last went off (a save, a
// load, an undo back to the saved state, a new project): while the flag
// stays off the document must stay as it was, or a quit would lose changes.
static map_t unmodified[MAXMAPS];
static int unmodifiedcount = 0, wasmodified = TRUE;
static char unmodifiedfile[TEXTLEN];

static void rememberunmodified()
{
    unmodifiedcount = nummaps;
    for (int i = 0; i < nummaps; i++)
        copyused(&unmodified[i], &map[i]);
    snprintf(unmodifiedfile, sizeof unmodifiedfile, "%s", currentfilename);
}

// An empty new project: one empty map, made by a clear without a save.
static int isnewproject() { return nummaps == 1 && map[0].numthings == 0 && map[0].numobjects == 0; }

static void checkunmodified(long num)
{
    int was = wasmodified;
    wasmodified = modified;
    if (modified)
        return;
    if (was || strcmp(currentfilename, unmodifiedfile) != 0 || isnewproject()) {
        rememberunmodified();
        return;
    }
    char why[WHYLEN], d[WHYLEN];
    if (nummaps != unmodifiedcount) {
        snprintf(why, sizeof why, "%d maps where %d were saved, and the document is not marked modified", nummaps,
                 unmodifiedcount);
        violation(num, why);
    }
    for (int i = 0; i < nummaps; i++) {
        unmodified[i].width = map[i].width;
        unmodified[i].height = map[i].height;
    }
    if (comparemaps(unmodified, map, nummaps, d, sizeof d) < 0) {
        snprintf(why, sizeof why, "changed but not marked modified: %.400s", d);
        violation(num, why);
    }
}

// ---- One run of the editor ----

// The file prompts take only names inside the scratch directory.
static int leavesdirectory(const char *name) { return strchr(name, '/') != nullptr; }

static void handle(planned_t p, long num)
{
    int iskey = p.e.type == SDL_KEYDOWN;
    // Return, Enter and Ctrl+M all translate to a carriage return.
    int finishes = iskey && (p.e.key.keysym.unicode == '\r' || p.e.key.keysym.sym == SDLK_RETURN ||
                             p.e.key.keysym.sym == SDLK_KP_ENTER);
    if (finishes && (state == S_SAVE || state == S_LOAD) && leavesdirectory(text))
        p.e = keyevent(SDLK_ESCAPE, 27, KMOD_NONE), p.mods = KMOD_NONE;
    int prompted = iskey && state == S_SAVE && p.e.key.keysym.unicode == '\r';
    char desc[DESCLEN];
    describe(p, desc, sizeof desc);
    remember(num, desc);
    SDL_SetModState(p.mods);
    if (p.e.type == SDL_MOUSEMOTION || p.e.type == SDL_MOUSEBUTTONDOWN || p.e.type == SDL_MOUSEBUTTONUP) {
        int x = p.e.type == SDL_MOUSEMOTION ? p.e.motion.x : p.e.button.x;
        int y = p.e.type == SDL_MOUSEMOTION ? p.e.motion.y : p.e.button.y;
        // The pointer position the program reads back (the digit keys).
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        SDL_Event drop;
        while (SDL_PollEvent(&drop))
            ;
    }
    if (p.e.type == SDL_MOUSEBUTTONUP && p.e.button.button == SDL_BUTTON_LEFT) {
        // The clock of the release: long after the previous one unless the
        // release completes a double click.
        Uint32 t = SDL_GetTicks();
        oldticks = p.dbl ? t - (Uint32)below(DOUBLECLICKMS / 2) : t - DOUBLECLICKMS - 1 - (Uint32)below(5000);
    }
    stepnotices(SDL_GetTicks());
    event = p.e;
    dispatchevent();
    if (prompted)
        shared->saves++;
}

static void freshstart(int run)
{
    mod = 0;
    oldticks = 0;
    SDL_SetModState(KMOD_NONE);
    // Every sixth run is the viewer.
    readonly = run % 6 == 5 ? TRUE : FALSE;
    autoload = havefile;
    snprintf(text, TEXTLEN, "%s", havefile ? STARTNAME : "");
    startupload();
    rememberviewed();
    rememberunmodified();
    wasmodified = modified;
    writewelcome();
    updatewm();
    drawscreen();
    snprintf(shared->run, DESCLEN, "run %d, the %s from event %ld%s", run + 1, readonly ? "viewer" : "editor",
             shared->events + 1, havefile ? ", started with the file" : ", started empty");
}

static void runstorm(int run)
{
    rngstate = seed * 0x100000001b3ULL + (uint64_t)run * 0x9e3779b97f4a7c15ULL;
    freshstart(run);
    long untilcheck = between(ROUNDTRIPMIN, ROUNDTRIPMAX);
    while (shared->events < maxevents && !timeup()) {
        while (plancount == 0)
            planmore();
        long num = ++shared->events;
        alarm(EVENTSECONDS);
        handle(pop(), num);
        checkafter(num);
        checkviewer(num);
        checkunmodified(num);
        if (done)
            return;  // a Yes to the quit prompt, or a quit with nothing to save
        if (--untilcheck <= 0 && state == S_NONE) {
            roundtrip(num);
            untilcheck = between(ROUNDTRIPMIN, ROUNDTRIPMAX);
        }
    }
}

// ---- Set-up and the runs ----

static std::string scratch;

static void removescratch()
{
    if (scratch.empty())
        return;
    std::string cmd = "rm -rf '" + scratch + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "kelvane-storm: could not remove %s\n", scratch.c_str());
}

static int readwhole(const char *path, std::string *content)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return -1;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        content->append(buf, n);
    int bad = ferror(f);
    fclose(f);
    return bad ? -1 : 0;
}

static int writestart()
{
    if (!havefile)
        return 0;
    FILE *f = fopen(STARTNAME, "wb");
    if (!f)
        return -1;
    size_t n = fwrite(startbytes.data(), 1, startbytes.size(), f);
    return fclose(f) == 0 && n == startbytes.size() ? 0 : -1;
}

static int parseargs(int argc, char **argv, const char **file)
{
    int opt;
    double seconds = 0;
    int haven = FALSE;
    while ((opt = getopt(argc, argv, "s:n:t:v")) != -1) {
        char *end = nullptr;
        errno = 0;
        switch (opt) {
        case 's': seed = strtoull(optarg, &end, 10); break;
        case 'n': maxevents = strtol(optarg, &end, 10), haven = TRUE; break;
        case 't': seconds = strtod(optarg, &end); break;
        case 'v': verbose = TRUE; continue;
        default: return -1;
        }
        if (errno || !end || *end || end == optarg)
            return -1;
    }
    if (maxevents < 0 || seconds < 0 || argc - optind > 1)
        return -1;
    *file = optind < argc ? argv[optind] : nullptr;
    if (seconds > 0)
        deadline = now() + seconds;
    if (!haven)
        maxevents = seconds > 0 ? LONG_MAX : 10000;
    return 0;
}

static void reportcrash(int status)
{
    long num = shared->events;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        fprintf(out, "seed %llu, event %ld: the event took longer than %d s\n", (unsigned long long)seed, num,
                EVENTSECONDS);
    else if (WIFSIGNALED(status))
        fprintf(out, "seed %llu, event %ld: the program died of signal %d\n", (unsigned long long)seed, num,
                WTERMSIG(status));
    else
        fprintf(out, "seed %llu, event %ld: the program ended with status %d\n", (unsigned long long)seed, num,
                WEXITSTATUS(status));
    printring(num);
}

int main(int argc, char **argv)
{
    const char *file = nullptr;
    if (parseargs(argc, argv, &file) < 0) {
        fputs(usage, stderr);
        return EXIT_ARGS;
    }
    if (file) {
        if (readwhole(file, &startbytes) < 0) {
            fprintf(stderr, "kelvane-storm: cannot read %s\n", file);
            return 1;
        }
        havefile = TRUE;
        startfile = file;
    }
    char tmpl[] = "/tmp/kelvane-storm-XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) {
        fprintf(stderr, "kelvane-storm: no scratch directory\n");
        return 1;
    }
    scratch = tmpl;
    atexit(removescratch);
    shared = (shared_t *)mmap(nullptr, sizeof(shared_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        fprintf(stderr, "kelvane-storm: no shared memory\n");
        return 1;
    }
    memset(shared, 0, sizeof *shared);
    // The program's own messages (warnings of files it reads) are no findings.
    int keep = dup(STDOUT_FILENO);
    out = keep >= 0 ? fdopen(keep, "w") : nullptr;
    if (!out || !freopen("/dev/null", "w", stdout)) {
        fprintf(stderr, "kelvane-storm: cannot set up the output\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    usedatabesideprogram();
    if (startheadless() != 0) {
        fprintf(stderr, "kelvane-storm: graphics start-up failed\n");
        return 1;
    }
    double started = now();
    for (int run = 0; shared->events < maxevents && !timeup(); run++) {
        if (writestart() < 0) {
            fprintf(stderr, "kelvane-storm: cannot write %s in %s\n", STARTNAME, tmpl);
            return 1;
        }
        fflush(out);
        pid_t pid = fork();
        if (pid < 0) {
            fprintf(stderr, "kelvane-storm: cannot start a run\n");
            return 1;
        }
        if (pid == 0) {
            runstorm(run);
            fflush(out);
            _exit(0);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            ;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            continue;
        if (!shared->violation)
            reportcrash(status);
        fflush(out);
        return 1;
    }
    double took = now() - started;
    fprintf(out, "%ld events, %ld saves, 0 violations\n", shared->events, shared->saves);
    if (verbose)
        fprintf(stderr, "%.0f events/s over %.1f s\n", took > 0 ? (double)shared->events / took : 0.0, took);
    fflush(out);
    return 0;
}
