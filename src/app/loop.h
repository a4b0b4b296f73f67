// The event loop and the dispatch of window-system events.
#pragma once

#include <SDL.h>

extern int done;          // set when the program is to end
extern int isevent;       // an event was fetched and is to be handled
extern SDL_Event event;   // the event being handled; mouse handlers rewrite its coordinates
extern int mod;           // modifier state captured for the current event
extern Uint32 oldticks;   // tick count of the previous left-button release
extern int doubleclick;   // the current left release completes a double click

#define DOUBLECLICKMS 450  // longest gap between the releases of a double click

// TRUE when a left release at tick `now` follows the previous one at
// `previous` closely enough for a double click (unsigned tick arithmetic).
int isdoubleclick(Uint32 now, Uint32 previous);
// One pass of the loop: notice steps, then fetch and dispatch events.
void looppass();
// Runs passes until done.
void runloop();
// Handles one event (event must hold it), closes the undo step and draws
// what the event marked.
void dispatchevent();
// Ends what the document operations cut short (the I_ bits of invalid) and
// clears them; installed as invalidhook, so it runs as each operation asks.
void endinvalidated();
// The I_ bits left, the panel layout and the caption where marked, then
// drawframe of what is marked: the one redraw of an event.
void redrawmarked();
// The quit request of the window's close button.
void quitrequest();
// A resize to w x h (at least MINWINDOW each way).
void resizewindow(int w, int h);
