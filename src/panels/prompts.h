// Prompts drawn over the map area: the one-line entry, the yes/no
// question, the map list and the colour chart.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "doc/propline.h"

extern int maplistpos;  // first map shown in the map list

// Where the entry text is drawn: window coordinates for the one-line
// prompt, the item's map position for a text item being typed.
extern int startx, starty;
extern int updateheight;  // point size of the text item being typed
// Window pixels under the text item being typed (or under another drag's
// feedback), and where they were taken; null when none are kept.
extern SDL_Surface *bg;
extern int bgx, bgy;

#define PROMPTSIZE 20      // point size of the one-line prompt
#define ENDCURSORW 6       // width of the cursor block after the last character
#define CHARTCELL 18       // pitch of the colour chart's cells
#define CHARTCOLOURS 1341  // colours of the chart: the ramp and ten greys

// Opens the one-line prompt of state `s` (S_SAVE, S_LOAD, S_RENAMEMAP or
// S_SEARCH): the entry at (1, (H - 14) / 2 - 2), no saved pixels, text the
// current file name (save, load), the map's name (rename) or empty (search)
// with the cursor at its end, then changestate(s); the prompt is drawn
// by the redraw (R_MAP).
void startprompt(int s);
// The same without marking the redraw, for callers that mark it themselves.
void openprompt(int s);
// The visible map area: the smaller of the current map's extent and the
// map area, in pixels (0 for a negative extent). The colour chart and the prompt titles lie inside it.
int visiblew();
int visibleh();
// Composes the one-line prompt in buffer and copies it to the window; 0.
int showfiledialog();
// Redraws the entry after a key: the one-line prompt in states 12, 13, 16
// and 26, otherwise the text item being typed in place on the window; 0.
int updatetextcursor();
// The yes/no question over the whole window.
void drawyn(const char *prompt);
#define YNBOXTOP 200     // rows of the Yes and No boxes, both edges drawn
#define YNBOXBOTTOM 500
// 1 when window point (x, y) lies in the drawn Yes box (the left half of
// the window), 0 in the No box, -1 outside both.
int getyn(int x, int y);
// The map list over the map area of `dest` (the window), then a flip.
void drawmaplist(SDL_Surface *dest);
// Moves the list by `amt` entries, held within 0 .. nummaps - 1, and redraws.
void scrollmaplist(int amt);
// The colour chart over `dest` (the window), laid out inside the visible
// map area (visiblew x visibleh), then a flip.
void drawcolorchart(SDL_Surface *dest);

// ---- the properties prompt (S_PROPS) ----

extern char propentry[PROPLINELEN];  // its entry: longer than text holds
extern int propkind, propitem;       // the object or link it edits

// The entry the line editing works on and its size: propentry in the
// properties prompt, text in every other entry.
char *entrybuffer();
size_t entrysize();
// "of object #3 ('core-1')": the item the properties prompt edits.
const char *propsubject();
// Key i: opens the properties prompt of the selected object or link (a
// selected link point stands for its link) holding its properties as a
// line. In the viewer the line is shown in the status bar instead. 0, or
// -1 with a red notice when no object or link is selected.
int startprops();
// Return in the properties prompt: the line read and stored as the item's
// properties (one change, when they differ). 0, or -1 with the red notice
// naming the bad part; the prompt then stays open.
int endprops();
