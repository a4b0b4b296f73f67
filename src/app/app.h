// Start-up and shutdown of the application, the window caption and the
// full redraw.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/records.h"
#include "io/mapfile.h"
#include "library/deffile.h"
#include "view/surface.h"

#define PROGNAME "kelvane"
#define PROGNAMEVIEW "kelvane viewer"
// Where an installation keeps its data, from its bin directory and as a
// whole path; set by the build from the installation prefix.
#ifndef KELVANE_BINTODATA
#define KELVANE_BINTODATA "../share/kelvane"
#endif
#ifndef KELVANE_PREFIXDATA
#define KELVANE_PREFIXDATA SHAREDIR
#endif
#define MINWINDOW 100  // smallest window side a resize gives
#define CAPTIONLEN (TEXTLEN + 64) // a file name plus the program name and version

extern char text[TEXTLEN];     // shared entry buffer of every prompt
extern char *textpos;          // entry cursor inside text

extern SDL_Surface *icon;
extern SDL_Cursor *normalmouse, *objmouse, *textmouse;
extern SDL_Surface *toolhilite;   // translucent square over the button under the pointer

// Joins argv[1..] with single spaces into `out` (cut at TEXTLEN - 1 bytes);
// returns TRUE when there was at least one argument.
int joinargs(int argc, char **argv, char *out);
// TRUE when the name the program was started under selects the viewer.
int isviewername(const char *argv0);
// Sets progdir from KELVANEDIR (cut at TEXTLEN - 1) or SHAREDIR, and
// prefixdatadir from where the running program is installed.
void setprogdir();
// Answers a command line that is exactly --help, -h or --version on
// standard output and returns TRUE; any other command line gives FALSE.
int commandinfo(int argc, char **argv);
// Window, fonts, icon, cursors, surfaces and the definition files. Returns 0,
// or -1 when the video mode cannot be set; other failures exit with status 1.
int initgraphics();
// Loads the file named on the command line (in text), then empties text.
// Later loads are the user's own and get their green notice again. In the
// editor a name that names no file starts a new document under it ("New
// file '%s'."). Then offers a newer recovery copy (offerrecovery).
void startupload();
// The welcome sentence of the editor or the viewer with the credit, into
// statustext and oldstatustext (the first pointer motion restores it);
// after a start-up message (a failed load, a new file, a recovery copy
// found) that message stays instead.
void writewelcome();
// Graphics start-up for the programs without a window of their own: SDL's
// dummy video driver unless one is chosen, the data directory, initgraphics.
// 0 on success, -1 when no video mode could be set.
int startheadless();
// For the build tree's own programs (benchmarks, fuzz targets, the storm):
// KELVANEDIR names the data directory beside the running program unless it
// is set already.
void usedatabesideprogram();
// Start-up of the command-line tools: always the dummy video driver (they
// never show a window), standard output joined to standard error so that
// only errors are ever printed, then initgraphics and the exit handler.
// 0 on success; -1 after printing why the graphics could not start.
int startcommandtool();
// Exit handler: cursors, fonts, SDL.
void cleanup();
// Recomposes the window caption "%s v%s - %s %s".
void updatewm();
// Writes the caption into `out` (CAPTIONLEN bytes) without setting it.
void composecaption(char *out);
// The whole window now: the map area with what surrounds it, the toolbox,
// the palette, one flip.
void drawscreen();
// The program: start-up, the event loop until a quit, then 0.
int SDL_main(int argc, char **argv);
