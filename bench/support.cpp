/*
 * Gives the benchmarks one-time graphics start-up, a scratch directory and made-up SDL input.
 * Building an event and delivering it are separate steps: dispatch copies a finished event into
 * the global `event`, which dispatchevent then handles, so one event can be built before a timed
 * loop and sent many times.
 */
#include "support.h"

#include <ftw.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/loop.h"

static std::string scratch;

// Returning 0 keeps nftw walking, so one entry that cannot be removed does not stop the rest.
static int removeentry(const char *path, const struct stat *, int, struct FTW *)
{
    remove(path);
    return 0;
}

// FTW_DEPTH visits a directory after its contents, so remove finds it empty; FTW_PHYS does not
// follow symbolic links, so what they point to stays.
static void removescratch() { nftw(scratch.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS); }

std::string benchdir()
{
    if (scratch.empty()) {
        char tmpl[] = "/tmp/kelvane-bench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            fprintf(stderr, "no scratch directory\n");
            exit(1);
        }
        scratch = tmpl;
        atexit(removescratch);
    }
    return scratch;
}

void startbenchgraphics()
{
    static bool started = false;
    if (started)
        return;
    usedatabesideprogram();
    if (startheadless() != 0) {
        fprintf(stderr, "graphics start-up failed\n");
        exit(1);
    }
    started = true;
}

SDL_Event keyevent(SDLKey sym, Uint16 unicode)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

SDL_Event mouseevent(Uint8 type, int button, int x, int y)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        // A motion carries a mask of held buttons, not a number: button 3 becomes 1 << 2 = 4.
        e.motion.state = SDL_BUTTON((Uint8)button);
        e.motion.x = (Uint16)x;
        e.motion.y = (Uint16)y;
    } else {
        e.button.type = type;
        e.button.button = (Uint8)button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = (Uint16)x;
        e.button.y = (Uint16)y;
    }
    return e;
}

void dispatch(const SDL_Event &e)
{
    event = e;
    dispatchevent();
}

void sendmouse(Uint8 type, int button, int x, int y)
{
    oldticks = SDL_GetTicks() - 10000;
    dispatch(mouseevent(type, button, x, y));
}
