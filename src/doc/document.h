// The document: all maps of a project, the object library tables and the
// editing defaults. Operations that change the document live beside this file.
#pragma once

#include "doc/records.h"

#define MAPMARGIN 200   // least free space right of and below the content
#define MAPSLACK 100    // the margin may grow by this much before the map shrinks

extern map_t map[MAXMAPS];
extern int nummaps;
extern int curmap;

extern object_t objtype[MAXOBJTYPES];
extern int numobjtypes;
extern button_t button[MAXBUTTONS];
extern int numbuttons;

extern char currentfilename[TEXTLEN];  // file last loaded or saved; empty for none
extern char typedesc[NUMTYPEDESC][TEXTLEN];

extern int history[MAXHISTORY];  // maps visited on the way to the current map
extern int numhistory;
extern int children[MAXCHILDREN];  // child list of the map box; -2 / -3 mark scroll rows
extern int numchildren;

extern int copytype, copymap, copyfrom;  // copy source: T_MAP, T_OBJECT, T_TEXT or -1

extern Uint8 defthickness, defstyle, defarrow;  // defaults for new links
extern SDL_Color fgcol;       // colour of new links and text items
extern SDL_Color objfillcol;  // default object fill; present only with COL_SET
extern int showflows;         // TRUE while traffic-flow items are displayed
extern int readonly;          // viewer mode, fixed at start-up: nothing may change
// Map coordinates of the map area's top-left pixel: the view's scroll
// offsets, kept beside the document that loads and undo hold them inside.
extern int screenx, screeny;
// Percent the current map is shown at (view/zoom.h holds the levels and the
// conversions); screenx, screeny count pixels of the map drawn at it.
#define ZOOMNORMAL 100
extern int zoom;
// A map length at the level, rounded down.
long long zoomedextent(long long v);
// The level and scroll position each map was last shown at while the
// program runs (view/zoom.h keeps them in step with the map on show), and
// the map that zoom, screenx and screeny belong to (-1: none).
struct mapview_t {
    int seen;  // the map has been shown: the rest holds
    int zoom, x, y;
};
extern mapview_t mapviews[MAXMAPS];
extern int viewedmap;
// The views follow maps renumbered: below `at` they stay, the `removed`
// maps from `at` on lose theirs, the maps after them move by `inserted` -
// `removed`; the inserted maps have none.
void shiftmapviews(int at, int removed, int inserted);
// Grows whenever the whole document is replaced (a fresh one, a load), so
// that what is kept per map elsewhere can start over.
extern int docserial;

extern char searchtext[TEXTLEN];
extern int searchmap, searchtob, searchwrap;

#define SHORTCUTS 10  // one per digit key
extern int shortcut[SHORTCUTS];
extern int shortcutnum;

// Named colours. The palette colours carry flag byte 1, the grid colours 0.
extern const SDL_Color white, black, red, green, blue, blue2, yellow, cyan, grey;
extern const SDL_Color gridhigh, gridmiddle, gridlow;

// The window layout of the right-hand column, written by the view; the map
// box's offset scrolls the child list of the hierarchy.
extern panel_t toolbox, mapbox, obox;

// The map area's size in window pixels: the window SDL shows less the panel
// column and the status bar (the start size before there is a window).
void mapareasize(int *w, int *h);
// The current map's width and height from its content: a margin after the
// right-most and lowest item, and never smaller than the map area.
void fitmapextent();
// Clamps screenx, screeny into the current map.
void validatescreenpos();
// No selection, no item under a drag and no entry on map m: what a map
// holds of the interaction, as a fresh, loaded or restored map has it.
void resetselection(map_t *m);
// TRUE when item `oid` of type `otype` in the current map carries the flow bit.
int isflow(int oid, int otype);
// Inverts the flow bit of an object, link or text item; other types do nothing.
void toggleflow(int oid, int otype);
// The flag byte that carries an item's flow bit, or null for other types or
// an index outside the current map's table.
Uint8 *flowbyte(int oid, int otype);
// Keeps the copy source on its item when item `id` of item type `type`
// (T_OBJECT or T_TEXT; others do nothing) is deleted from the current map:
// the source itself is dropped, a later one in the same table moves down.
// Every deletion of an object or text item calls it.
void copysourcedeleted(int type, int id);
// Keeps the copy source on its map when map `d` is deleted: dropped when it
// lived there, renumbered when it lived in a later map.
void copysourcemapdeleted(int d);
