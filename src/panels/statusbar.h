// The status line under the map area, its red and green notices and the
// fading highlight of a found text item.
#pragma once

#include <SDL.h>

#include "doc/records.h"

extern char statustext[TEXTLEN];     // line on display; one trailing newline is dropped
extern char oldstatustext[TEXTLEN];  // message saved while a pointer-over hint shows
extern SDL_Color statusbarcolour;    // white at rest
extern int errorflash, infoflash, searchflash;  // notice strengths, 0..255
extern int olderrorticks, errorticks, oldinfoticks, infoticks;
extern int oldsearchticks, searchticks;
extern SDL_Surface *searchbg;        // window pixels under the highlight

// Formats a message into statustext, cut to fit. User text must go through
// a "%s" argument, never as the format.
void setstatus(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Draws the bar on the window surface and updates its rectangle.
void drawstatusbar();
// Starts a red notice of strength errnum; cancels a green one. Draws nothing.
void seterror(int errnum);
// Starts a green notice of strength infonum; cancels a red one.
void setinfo(int infonum);
// Starts (num 255) or stops (0) the search highlight of the selected text.
void setsearchflash(int num);
// One step of the search highlight on the window.
void drawsearchflash();
// The event loop's notice steps for one pass, at tick `now`.
void stepnotices(Uint32 now);
