// The change service: what the document operations leave for the
// application - the modified flag, the status line and its notices, what
// needs redrawing, and whether a running drag or entry must end. Setting
// them draws nothing; the event loop draws what is marked once per event.
#pragma once

#include <SDL.h>

#include "doc/records.h"

// What needs drawing after the current event. R_MAP is the whole map area
// with its map box, status bar and scrollbars (or the prompt of a prompt
// state); the others are the single parts.
#define R_MAP 1
#define R_TOOLBOX 2
#define R_MAPBOX 4
#define R_STATUS 8
#define R_CAPTION 16
#define R_LAYOUT 32    // panel geometry (and the map box back to its top)

// What a document operation cut short, or asks of the interaction, in the
// order the application acts on them: before the document changes when it
// installed invalidhook, else before it redraws.
#define I_DRAG 1       // a running drag, the rename prompt and the match modes end
#define I_PICK 2       // the picks that act on the current map (map link, type change) end
#define I_STATE 4      // any state ends, and whatever a drag left behind is dropped
#define I_RENAME 8     // a new map was made: the prompt for its name opens

extern int modified;                 // unsaved changes; written only through setmod
extern int changecount;              // setmod(TRUE) calls so far: tells one state of the document from the next
extern char statustext[TEXTLEN];     // line on display; one trailing newline is dropped
extern char oldstatustext[TEXTLEN];  // message saved while a pointer-over hint shows
extern SDL_Color statusbarcolour;    // white at rest
extern int errorflash, infoflash, searchflash;  // notice strengths, 0..255
extern int olderrorticks, errorticks, oldinfoticks, infoticks;
extern int oldsearchticks, searchticks;
extern int redrawmask;               // R_ bits not drawn yet
extern int invalid;                  // I_ bits not acted on yet

// modified = tf (a change is recorded for undo when tf), the current map's
// extent at once; the caption and the panel layout are marked.
void setmod(int tf);
// Formats a message into statustext, cut to fit; the caller marks R_STATUS
// when the bar is to show it after this event.
// User text must go through a "%s" argument, never as the format.
void setstatus(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Starts a red notice of strength errnum; cancels a green one.
void seterror(int errnum);
// Starts a green notice of strength infonum; cancels a red one.
void setinfo(int infonum);
// The red notice and "The viewer shows maps; it cannot change them." for
// an edit the viewer refuses; -1.
int refuseview();
// Adds R_ bits to what the loop draws.
void markredraw(int what);
// Adds I_ bits to invalid and calls invalidhook when one is installed.
void invalidate(int what);
// The application's handler of invalid: ends what the bits name and clears
// them. Null (tools): the bits are left.
extern void (*invalidhook)();

// The undo recording's listeners, installed when it starts: changehook is
// called by setmod(TRUE) before the extent is fitted, touchhook by
// notetouched. Null: nothing is recorded.
extern void (*changehook)();
extern void (*touchhook)(int mapnum);
// Map `mapnum` changed outside what setmod tells (its properties); calls
// touchhook when one is installed.
void notetouched(int mapnum);

// The application's painter of the status bar, for the moments of a long
// operation ("Saving map...") that show at once. Null (tools, tests): nothing
// is drawn.
extern void (*painthook)();
// Calls painthook when one is installed.
void paintstatus();
