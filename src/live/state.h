// Live state of the network on the map: what a source last said about the
// devices (objects) and links, matched to the items by name. None of it is
// part of the document: it is never saved, never marks the document
// modified and is no undo step.
#pragma once

#include <SDL.h>

#include "doc/records.h"

#define MAXLIVEENTRIES 4096  // entries of one update: eight full maps of named items
#define LIVENAMELEN 128      // a name that can match: 127 bytes; longer names match nothing
#define LIVETEXTLEN 64       // a state's short text, cut to 63 bytes
#define MAXLIVELOAD 100.0    // a load above 100 times full is refused as nonsense

// Device and link states; LS_NONE is an entry or item that says none.
#define LS_NONE 0
#define LS_UP 1
#define LS_DOWN 2
#define LS_WARNING 3
#define LS_UNKNOWN 4
#define NUMLIVESTATES 5

#define LE_DEVICE 1  // an entry about an object
#define LE_LINK 2    // an entry about a link

#define LOAD_IN 1    // bits of liveentry_t.has: the load from the link's end to its start
#define LOAD_OUT 2   // from its start (source object) to its end

struct liveentry_t {
    int kind;                // LE_DEVICE or LE_LINK
    char name[LIVENAMELEN];  // the item's name, or for a link by its ends the start object's
    char to[LIVENAMELEN];    // a link by its ends: the end object's name; empty otherwise
    int mapnum, index;       // a direct target (queries of one item), or -1 to match by name
    int state;               // LS_
    int has;                 // LOAD_ bits
    double in, out;          // loads as fractions, 1.0 = full
    char text[LIVETEXTLEN];
};

struct liveupdate_t {
    int n;
    liveentry_t e[MAXLIVEENTRIES];
    long long time;   // seconds since 1970 the data is from; 0 when not said
    long long stale;  // seconds after `time` the data turns stale; 0 when not said
};

// What one item shows: its entry, with a link's loads turned to its own direction.
struct livelook_t {
    int state;
    int has;
    double in, out;
    const char *text;  // never null
};

extern int liveon;              // a source was given: live data is looked for
extern int liveshown;           // the overlay is drawn (key L)
extern int livestale;           // the data shown is stale (drawn grey)
extern int livehave;            // some data was applied since the start
extern long long liveupdated;   // seconds since 1970 of the data shown
extern int liveignored;         // entries of the last update that matched no item
extern liveupdate_t *livedata;  // the update shown; never null

// Empties the store: no data, nothing stale, nothing ignored.
void clearlive();
// Makes u the data shown (its contents are copied) and matches its entries
// to the items of every map by name; returns the number of entries that
// matched nothing (also in liveignored).
int applyliveupdate(const liveupdate_t *u);
// Matches the entries shown again, after the document changed under them.
void rematchlive();
// The live look of object / link `index` of map `mapnum`; FALSE when no
// entry names it (or nothing is shown).
int livedevice(int mapnum, int index, livelook_t *out);
int livelink(int mapnum, int index, livelook_t *out);
// Band 0..5 of a load: idle (under 1 %), under 25 %, 50 %, 75 %, up to 100 %, over 100 %.
int loadband(double load);
// State word from a status text: "up", "down", "warning", "unknown"
// (exactly); -1 for anything else.
int livestateof(const char *word);
// Its name ("up" ...), "none" for LS_NONE.
const char *livestatename(int state);
