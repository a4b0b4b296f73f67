/*
 * Keeps the current live update and a table from each map item to the entry that describes it, so
 * a lookup while drawing is a plain array read. applyliveupdate copies an update in and
 * rematchlive rebuilds the tables, either by item number for entries from queries or through a
 * hash index of names for the others. The tables hold item numbers, so rematchlive must run again
 * after items are added, removed, renamed or renumbered. Nothing here takes a lock; all calls
 * belong on one thread.
 */
#include "live/state.h"

#include <cstring>

#include "doc/document.h"
#include "doc/props.h"
#include "live/prometheus.h"

#define NAMEHASH 16384                               // chains of the name index, a power of two
#define MAXNAMED (MAXMAPS * (MAXOBJECTS + MAXLINKS))  // every object and link of the document

int liveon = FALSE;
int liveshown = TRUE;
int livestale = FALSE;
int livehave = FALSE;
long long liveupdated = 0;
int liveignored = 0;

static liveupdate_t shown;
liveupdate_t *livedata = &shown;

// The entry that names each item, or -1: for a link twice the entry, plus 1
// when the entry gives the link from its end to its start.
static short objentry[MAXMAPS][MAXOBJECTS];
static short linkentry[MAXMAPS][MAXLINKS];
// The largest value stored is 2 * (MAXLIVEENTRIES - 1) + 1, for the last entry given in reverse.
static_assert(MAXLIVEENTRIES * 2 < 32767, "entry numbers fit a short");

struct named_t {
    const char *name;  // valid while the index is built and used
    short mapnum, kind, index;
    // Index in named of the next node in the same chain, or -1 at its end.
    int next;
};
static int namehead[NAMEHASH];
static named_t named[MAXNAMED];
static int numnamed;

// FNV-1a, cut to a chain number by a mask, which works because NAMEHASH is a power of two.
static unsigned namehash(const char *s)
{
    unsigned h = 2166136261u;
    for (; *s; s++)
        h = (h ^ (unsigned char)*s) * 16777619u;
    return h & (NAMEHASH - 1);
}

static void addnamed(const char *name, int mapnum, int kind, int index)
{
    // Items without a name stay out of the index, so an entry cannot reach them by name.
    if (!name || !name[0] || numnamed >= MAXNAMED)
        return;
    named_t *n = &named[numnamed];
    unsigned h = namehash(name);
    *n = {name, (short)mapnum, (short)kind, (short)index, namehead[h]};
    // New nodes go in front, so a chain runs from the last item added to the first.
    namehead[h] = numnamed++;
}

static int mapsinuse() { return nummaps < 0 ? 0 : nummaps > MAXMAPS ? MAXMAPS : nummaps; }

static void buildindex()
{
    // Bytes of 0xff make every int -1, the end of a chain; the short tables below are cleared the
    // same way.
    memset(namehead, 0xff, sizeof namehead);
    numnamed = 0;
    for (int m = 0; m < mapsinuse(); m++) {
        const map_t &mp = map[m];
        for (int i = 0; i < mp.numobjects && i < MAXOBJECTS; i++)
            addnamed(itemname(m, T_OBJECT, i), m, T_OBJECT, i);
        for (int i = 0; i < mp.numlinks && i < MAXLINKS; i++)
            addnamed(itemname(m, T_LINK, i), m, T_LINK, i);
    }
}

// The first node of `name` and kind; follow with nextnamed. -1 when none.
static int nextnamed(int from, const char *name, int kind)
{
    // A chain mixes kinds and also names whose hashes collide, so both are compared at each node.
    for (int i = from; i >= 0; i = named[i].next)
        if (named[i].kind == kind && strcmp(named[i].name, name) == 0)
            return i;
    return -1;
}

static int firstnamed(const char *name, int kind) { return nextnamed(namehead[namehash(name)], name, kind); }

// The object name of one end of a link (the start when `start`), or null.
static const char *endname(int mapnum, const link_t *l, int start)
{
    int o = start ? l->srcobj : l->dstobj;
    if (o < 0 || o >= map[mapnum].numobjects || o >= MAXOBJECTS)
        return nullptr;
    return itemname(mapnum, T_OBJECT, o);
}

// Links of the map of node `from` that join that object and one named `to`.
static int matchends(int entry, int from, const char *to)
{
    int found = 0, m = named[from].mapnum, o = named[from].index;
    const map_t &mp = map[m];
    for (int i = 0; i < mp.numlinks && i < MAXLINKS; i++) {
        const link_t *l = &mp.olink[i];
        int reversed;
        if (l->srcobj == o)
            reversed = FALSE;
        else if (l->dstobj == o)
            reversed = TRUE;
        else
            continue;
        // Passing reversed as `start` picks the opposite end: when the known object is the link's
        // end, the name wanted is that of its start.
        const char *other = endname(m, l, reversed);
        if (!other || strcmp(other, to) != 0)
            continue;
        // Entry 7 is stored as 14 in the link's own direction and as 15 in reverse; livelink
        // undoes this with k / 2 and k % 2.
        linkentry[m][i] = (short)(entry * 2 + (reversed ? 1 : 0));
        found++;
    }
    return found;
}

static int matchdirect(int entry, const liveentry_t *e)
{
    int m = e->mapnum, i = e->index, link = e->kind == LE_LINK;
    // The numbers date from when the round was planned, and the document may have shrunk since, so
    // they are checked before use.
    if (m < 0 || m >= mapsinuse() || i < 0 || i >= (link ? map[m].numlinks : map[m].numobjects) ||
        i >= (link ? MAXLINKS : MAXOBJECTS))
        return 0;
    // The document may have changed while the round ran: the item must still ask the same.
    const char *q = itemquery(m, link ? T_LINK : T_OBJECT, i);
    // Compares no more than LIVENAMELEN - 1 characters, because the query may have been cut when
    // it was copied into the entry's name.
    if (!q || strncmp(q, e->name, LIVENAMELEN - 1) != 0)
        return 0;
    if (link)
        linkentry[m][i] = (short)(entry * 2);
    else
        objentry[m][i] = (short)entry;
    return 1;
}

// The items entry k names; their number.
static int matchentry(int k)
{
    const liveentry_t *e = &livedata->e[k];
    // A map number of 0 or more marks an entry aimed at one item; a negative one means it is
    // matched by name.
    if (e->mapnum >= 0)
        return matchdirect(k, e);
    int found = 0;
    if (e->kind == LE_DEVICE) {
        // Names need not be unique: every object of that name, on whichever map, gets the entry.
        for (int i = firstnamed(e->name, T_OBJECT); i >= 0; i = nextnamed(named[i].next, e->name, T_OBJECT), found++)
            objentry[named[i].mapnum][named[i].index] = (short)k;
    } else if (e->to[0]) {
        for (int i = firstnamed(e->name, T_OBJECT); i >= 0; i = nextnamed(named[i].next, e->name, T_OBJECT))
            found += matchends(k, i, e->to);
    } else {
        for (int i = firstnamed(e->name, T_LINK); i >= 0; i = nextnamed(named[i].next, e->name, T_LINK), found++)
            linkentry[named[i].mapnum][named[i].index] = (short)(k * 2);
    }
    return found;
}

void rematchlive()
{
    memset(objentry, 0xff, sizeof objentry);
    memset(linkentry, 0xff, sizeof linkentry);
    buildindex();
    liveignored = 0;
    int n = livedata->n < 0 ? 0 : livedata->n > MAXLIVEENTRIES ? MAXLIVEENTRIES : livedata->n;
    // Entries go in order, so when two name the same item the later one wins. liveignored counts
    // entries that found no item, not items without an entry.
    for (int k = 0; k < n; k++)
        if (matchentry(k) == 0)
            liveignored++;
}

void clearlive()
{
    livedata->n = 0;
    livedata->time = livedata->stale = 0;
    livehave = FALSE;
    livestale = FALSE;
    liveupdated = 0;
    memset(objentry, 0xff, sizeof objentry);
    memset(linkentry, 0xff, sizeof linkentry);
    liveignored = 0;
}

int applyliveupdate(const liveupdate_t *u)
{
    // Passing livedata itself just matches again; the test also avoids a memcpy onto the same
    // memory.
    if (u != livedata) {
        int n = u->n < 0 ? 0 : u->n > MAXLIVEENTRIES ? MAXLIVEENTRIES : u->n;
        livedata->n = n;
        livedata->time = u->time;
        livedata->stale = u->stale;
        memcpy(livedata->e, u->e, sizeof u->e[0] * (size_t)n);
    }
    livehave = TRUE;
    rematchlive();
    return liveignored;
}

static int validitem(int mapnum, int index, int limit)
{
    return mapnum >= 0 && mapnum < MAXMAPS && index >= 0 && index < limit;
}

int livedevice(int mapnum, int index, livelook_t *out)
{
    if (!livehave || !validitem(mapnum, index, MAXOBJECTS) || objentry[mapnum][index] < 0)
        return FALSE;
    const liveentry_t *e = &livedata->e[objentry[mapnum][index]];
    *out = {e->state, 0, 0.0, 0.0, e->text};
    return TRUE;
}

int livelink(int mapnum, int index, livelook_t *out)
{
    if (!livehave || !validitem(mapnum, index, MAXLINKS) || linkentry[mapnum][index] < 0)
        return FALSE;
    int k = linkentry[mapnum][index];
    // The odd bit falls away in the division, so 14 and 15 both lead to entry 7.
    const liveentry_t *e = &livedata->e[k / 2];
    if (k % 2 == 0) {
        *out = {e->state, e->has, e->in, e->out, e->text};
        return TRUE;
    }
    // Named from its end: that end's out is the link's in.
    int has = (e->has & LOAD_IN ? LOAD_OUT : 0) | (e->has & LOAD_OUT ? LOAD_IN : 0);
    *out = {e->state, has, e->out, e->in, e->text};
    return TRUE;
}

int loadband(double load)
{
    static constexpr double upto[5] = {0.01, 0.25, 0.50, 0.75, 1.0};  // band b holds loads below upto[b]
    for (int b = 0; b < 4; b++)
        if (load < upto[b])
            return b;
    // Band 4 includes 1.0 itself, unlike the bands below it: 0.25 gives 2, 1.0 gives 4 and 1.2
    // gives 5. A NaN fails each comparison and lands in 5.
    return load <= upto[4] ? 4 : 5;
}

// Indexed by the LS_ values, so the order must follow theirs.
static constexpr const char *statenames[NUMLIVESTATES] = {"none", "up", "down", "warning", "unknown"};

int livestateof(const char *word)
{
    // Starts at LS_UP, so the word "none" is not accepted as a state and gives -1.
    for (int s = LS_UP; s < NUMLIVESTATES; s++)
        if (strcmp(word, statenames[s]) == 0)
            return s;
    return -1;
}

const char *livestatename(int state)
{
    return state >= 0 && state < NUMLIVESTATES ? statenames[state] : statenames[LS_NONE];
}
