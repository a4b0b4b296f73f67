/*
 * Holds the modified flag, the status line, the notices and the pending redraw and invalidation
 * bits that document code leaves for the application. The bits are only added to here, and each
 * hook is tested before its call, so the same code runs with no application installed.
 */
#include "doc/change.h"

#include <cstdarg>
#include <cstdio>

#include "doc/document.h"

int modified = FALSE;
int changecount = 0;
char statustext[TEXTLEN];
char oldstatustext[TEXTLEN];
SDL_Color statusbarcolour = {255, 255, 255, 0};
int errorflash = 0, infoflash = 0, searchflash = 0;
int olderrorticks = 0, errorticks = 0, oldinfoticks = 0, infoticks = 0;
int oldsearchticks = 0, searchticks = 0;
int redrawmask = 0;
int invalid = 0;
void (*painthook)() = nullptr;
void (*invalidhook)() = nullptr;
void (*changehook)() = nullptr;
void (*touchhook)(int mapnum) = nullptr;

void setmod(int tf)
{
    modified = tf;
    if (tf) {
        changecount++;
        // Runs before fitmapextent, so the listener still finds the extent the map had before
        // refitting.
        if (changehook)
            changehook();
    }
    fitmapextent();
    markredraw(R_LAYOUT | R_CAPTION);
}

int refuseview()
{
    seterror(255);
    setstatus("%s", "The viewer shows maps; it cannot change them.");
    markredraw(R_STATUS);
    return -1;
}

void setstatus(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(statustext, sizeof statustext, fmt, ap);
    va_end(ap);
}

void seterror(int errnum)
{
    // The two setters zero each other's strength, so the later notice wins; searchflash is not
    // affected.
    infoflash = 0;
    errorflash = errnum;
    olderrorticks = (int)SDL_GetTicks();
}

void setinfo(int infonum)
{
    errorflash = 0;
    infoflash = infonum;
    oldinfoticks = (int)SDL_GetTicks();
}

void markredraw(int what) { redrawmask |= what; }
void invalidate(int what)
{
    invalid |= what;
    if (invalidhook)
        invalidhook();
}

void notetouched(int mapnum)
{
    if (touchhook)
        touchhook(mapnum);
}

void paintstatus()
{
    if (painthook)
        painthook();
}
