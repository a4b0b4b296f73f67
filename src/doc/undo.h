// Undo and redo. Every change of the document becomes one step, closed when
// the event that made it has been handled; a step keeps the old versions of
// only the table ranges and maps the change touched, found by comparing the
// document with a copy of it as of the last step.
#pragma once

#include <cstddef>

#define UNDOSTEPS 1024                   // steps kept in each direction at most
#define UNDOBYTES (64L * 1024L * 1024L)  // memory of all steps; the oldest go past it
#define STEPLABELLEN 40                  // "object moved", "map deleted", ...

// How map numbers move when maps are replaced: numbers below `at` stay, the
// `removed` maps from `at` on are gone, and the maps after them move by
// `inserted` - `removed`. A load replaces every map: at 0, removed MAXMAPS.
struct mapshift_t {
    int at, removed, inserted;
};

// The number map `mapnum` has after `s`, or -1 when it is gone (or was none).
int shiftedmap(const mapshift_t *s, int mapnum);
// Makes the maps now in `map` and `nummaps` the document on show, as a load
// and an undo do: history entries, the copy source and the search position
// follow `s` (dropped when their map is gone, the copy source also when its
// item no longer exists); every selection is cleared; `show` becomes the
// current map (map 0 when it names none); setmod(mod) recomputes its extent,
// the panels and the caption. A whole replacement also forgets every step.
void installdocument(const mapshift_t *s, int show, int mod);

// The change service's changehook (setmod(TRUE)): a change of the document
// is pending, made on curmap. Called before the extent is recomputed.
void undochanged();
// Its touchhook: a change may touch map `mapnum` although another map is
// current (the property store tells so): the next step compares that map too.
void undohint(int mapnum);
// Closes the pending change as one step (the loop calls it after each event).
void undocommit();
// Forgets every step; the document as it is now is the saved state. Installs
// the change service's hooks of the recording.
void undoreset();
// The document as it is now is the state of the last save.
void undosaved();
// initvars calls it: clearing the document is one step, and its empty map
// counts as unmodified. The first call, at start-up, only takes the base.
void undocleared();

// Document level: reverts the last step (or applies the next redo step),
// shows its map and writes its kind into `label` (STEPLABELLEN bytes).
// 0, or -1 when there is none. A change not yet closed is closed first.
int undostep(char *label);
int redostep(char *label);
// The commands of the keys: abandon a drag or mode, undo or redo one step,
// the green or red notice, redraw. Nothing in the viewer.
void undolast();
void redolast();

int undocount();     // steps that can be undone
int redocount();     // steps that can be redone
size_t undobytes();  // memory held by all steps of both directions
