#include "doc/undo.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/props.h"

enum { TAB_THINGS, TAB_OBJECTS, TAB_LINKS, TAB_TEXTS, NUMTABLES };

static constexpr size_t recsize[NUMTABLES] = {sizeof(thing_t), sizeof(mapobject_t), sizeof(link_t),
                                              sizeof(text_t)};
static constexpr int reclimit[NUMTABLES] = {MAXTHINGS, MAXOBJECTS, MAXLINKS, MAXTEXT};

// Turns one table into another: the first `lo` records and the last `keep`
// stay, the records between them are replaced by the n records of recs.
struct tablepatch_t {
    int lo, keep, n;
    unsigned char *recs;
};

// Turns map `mapnum` into another version: its header and four tables.
struct mappatch_t {
    int mapnum;
    int width, height, bpp;
    SDL_Color bgcol, boxcol;
    char name[TEXTLEN];
    tablepatch_t tab[NUMTABLES];
    propset_t *props;  // the map's properties, whole: a shared set costs nothing
};

// Applied to the document in state A it gives state `state`: first the
// patches (numbered as in A), then maps at .. at + remove - 1 go and the
// ninsert whole maps of `insert` come in at `at`.
struct step_t {
    char label[STEPLABELLEN];
    long state;
    int show;       // map shown once applied
    int othershow;  // map shown once the step that undoes this one is applied
    int at, remove, ninsert;
    mappatch_t *insert;
    int npatch;
    mappatch_t *patch;
    size_t bytes;
};

static step_t undos[UNDOSTEPS], redos[UNDOSTEPS];  // the next to apply is the last
static int numundo = 0, numredo = 0;
static size_t heldbytes = 0;

// The document as of the last step. Large: never on the stack.
static map_t base[MAXMAPS];
static propset_t *baseprops[MAXMAPS];
static int basenum = 0;
static int based = FALSE;

static int pending = FALSE;  // a change has been made since the last step
static int pendingmap = 0;   // the map it was made on
static int hinted[MAXMAPS];  // maps a pending change may have touched
static int boundarymap = 0;  // the map current when the event being handled began
static int applying = FALSE;
static long curstate = 0, savedstate = 0, laststate = 0;

static int bounded(int n, int limit) { return n < 0 ? 0 : n > limit ? limit : n; }

static void hint(int m)
{
    if (m >= 0 && m < MAXMAPS)
        hinted[m] = TRUE;
}

static unsigned char *records(map_t *m, int t)
{
    switch (t) {
    case TAB_THINGS: return (unsigned char *)m->thing;
    case TAB_OBJECTS: return (unsigned char *)m->obj;
    case TAB_LINKS: return (unsigned char *)m->olink;
    default: return (unsigned char *)m->textob;
    }
}

static const unsigned char *records(const map_t *m, int t) { return records(const_cast<map_t *>(m), t); }

static int *countof(map_t *m, int t)
{
    switch (t) {
    case TAB_THINGS: return &m->numthings;
    case TAB_OBJECTS: return &m->numobjects;
    case TAB_LINKS: return &m->numlinks;
    default: return &m->numtext;
    }
}

static int used(const map_t *m, int t) { return bounded(*countof(const_cast<map_t *>(m), t), reclimit[t]); }

static unsigned char *duprecords(const unsigned char *src, size_t n, int *failed)
{
    if (n == 0)
        return nullptr;
    unsigned char *p = (unsigned char *)malloc(n);
    if (!p)
        *failed = TRUE;
    else
        memcpy(p, src, n);
    return p;
}

// The extent is left out: it follows the content, the window size and the
// map shown, and changes with them without being an edit.
static int samecontent(const map_t *a, const map_t *b)
{
    if (a->bpp != b->bpp || memcmp(&a->bgcol, &b->bgcol, sizeof a->bgcol) != 0 ||
        memcmp(&a->boxcol, &b->boxcol, sizeof a->boxcol) != 0 || strncmp(a->name, b->name, TEXTLEN) != 0)
        return FALSE;
    for (int t = 0; t < NUMTABLES; t++)
        if (used(a, t) != used(b, t))
            return FALSE;
    for (int t = 0; t < NUMTABLES; t++)
        if (memcmp(records(a, t), records(b, t), (size_t)used(a, t) * recsize[t]) != 0)
            return FALSE;
    return TRUE;
}

// Copies what samecontent compares, and the extent.
static void copycontent(map_t *dst, const map_t *src)
{
    dst->width = src->width;
    dst->height = src->height;
    dst->bpp = src->bpp;
    dst->bgcol = src->bgcol;
    dst->boxcol = src->boxcol;
    snprintf(dst->name, sizeof dst->name, "%s", src->name);
    for (int t = 0; t < NUMTABLES; t++) {
        int n = used(src, t);
        *countof(dst, t) = n;
        memcpy(records(dst, t), records(src, t), (size_t)n * recsize[t]);
    }
}

static void resetfields(map_t *m)
{
    resetselection(m);
    for (int t = 0; t < NUMTABLES; t++)
        *countof(m, t) = 0;
}

// ---- patches ----

static void takeheader(mappatch_t *p, const map_t *m)
{
    p->width = m->width;
    p->height = m->height;
    p->bpp = m->bpp;
    p->bgcol = m->bgcol;
    p->boxcol = m->boxcol;
    snprintf(p->name, sizeof p->name, "%s", m->name);
}

static size_t patchbytes(const mappatch_t *p)
{
    size_t n = sizeof *p + propsetbytes(p->props);
    for (int t = 0; t < NUMTABLES; t++)
        n += (size_t)p->tab[t].n * recsize[t];
    return n;
}

static void freepatches(mappatch_t *p, int n)
{
    for (int i = 0; p && i < n; i++) {
        for (int t = 0; t < NUMTABLES; t++)
            free(p[i].tab[t].recs);
        dropprops(p[i].props);
    }
    free(p);
}

// The patch that turns n's table t into o's: the records between the
// common head and the common tail, so that it is as small as the change.
static void difftable(const map_t *o, const map_t *n, int t, tablepatch_t *p, int *failed)
{
    size_t sz = recsize[t];
    const unsigned char *a = records(o, t), *b = records(n, t);
    int na = used(o, t), nb = used(n, t), common = na < nb ? na : nb;
    int lo = 0, keep = 0;
    while (lo < common && memcmp(a + lo * sz, b + lo * sz, sz) == 0)
        lo++;
    while (keep < common - lo && memcmp(a + (na - 1 - keep) * sz, b + (nb - 1 - keep) * sz, sz) == 0)
        keep++;
    p->lo = lo;
    p->keep = keep;
    p->n = na - lo - keep;
    p->recs = duprecords(a + lo * sz, (size_t)p->n * sz, failed);
}

static void diffmap(const map_t *o, propset_t *oprops, const map_t *n, int mapnum, mappatch_t *p, int *failed)
{
    p->mapnum = mapnum;
    p->props = holdprops(oprops);
    takeheader(p, o);
    for (int t = 0; t < NUMTABLES; t++)
        difftable(o, n, t, &p->tab[t], failed);
}

// A whole map, as a patch of an empty one.
static void wholemap(const map_t *m, propset_t *props, mappatch_t *p, int *failed)
{
    p->mapnum = -1;
    p->props = holdprops(props);
    takeheader(p, m);
    for (int t = 0; t < NUMTABLES; t++) {
        p->tab[t].lo = p->tab[t].keep = 0;
        p->tab[t].n = used(m, t);
        p->tab[t].recs = duprecords(records(m, t), (size_t)p->tab[t].n * recsize[t], failed);
    }
}

// The patch that undoes p on m, taken before p is put.
static void capturemap(const map_t *m, const mappatch_t *p, mappatch_t *inv, int invnum, int *failed)
{
    inv->mapnum = invnum;
    inv->props = holdmapprops(p->mapnum);
    takeheader(inv, m);
    for (int t = 0; t < NUMTABLES; t++) {
        const tablepatch_t *tp = &p->tab[t];
        int cur = used(m, t) - tp->lo - tp->keep;
        // Steps are taken against a document that equals the base.
        assert(cur >= 0 && tp->lo + tp->n + tp->keep <= reclimit[t]);
        if (cur < 0 || tp->lo + tp->n + tp->keep > reclimit[t]) {
            *failed = TRUE;
            cur = 0;
        }
        inv->tab[t].lo = tp->lo;
        inv->tab[t].keep = tp->keep;
        inv->tab[t].n = cur;
        inv->tab[t].recs = duprecords(records(m, t) + tp->lo * recsize[t], (size_t)cur * recsize[t], failed);
    }
}

static void putmap(map_t *m, const mappatch_t *p)
{
    m->width = p->width;
    m->height = p->height;
    m->bpp = p->bpp;
    m->bgcol = p->bgcol;
    m->boxcol = p->boxcol;
    snprintf(m->name, sizeof m->name, "%s", p->name);
    for (int t = 0; t < NUMTABLES; t++) {
        const tablepatch_t *tp = &p->tab[t];
        size_t sz = recsize[t];
        unsigned char *r = records(m, t);
        int n = used(m, t);
        memmove(r + (tp->lo + tp->n) * sz, r + (n - tp->keep) * sz, (size_t)tp->keep * sz);
        if (tp->n)
            memcpy(r + tp->lo * sz, tp->recs, (size_t)tp->n * sz);
        *countof(m, t) = tp->lo + tp->n + tp->keep;
    }
}

// ---- the two stacks ----

static void freestep(step_t *s)
{
    freepatches(s->patch, s->npatch);
    freepatches(s->insert, s->ninsert);
    heldbytes -= s->bytes;
    memset(s, 0, sizeof *s);
}

static size_t stepbytes(const step_t *s)
{
    size_t n = 0;
    for (int i = 0; i < s->npatch; i++)
        n += patchbytes(&s->patch[i]);
    for (int i = 0; i < s->ninsert; i++)
        n += patchbytes(&s->insert[i]);
    return n;
}

static void dropredo()
{
    while (numredo > 0)
        freestep(&redos[--numredo]);
}

// Drops the bottom step of a stack: the oldest undo, the farthest redo.
static void dropbottom(step_t *stack, int *num)
{
    freestep(&stack[0]);
    memmove(&stack[0], &stack[1], sizeof stack[0] * (size_t)(*num - 1));
    memset(&stack[*num - 1], 0, sizeof stack[0]);
    (*num)--;
}

// Past the memory bound the oldest undo steps go first, then the farthest
// redo steps; the step just made always stays.
static void push(step_t *stack, int *num, step_t *s)
{
    while (*num >= UNDOSTEPS)
        dropbottom(stack, num);
    s->bytes = stepbytes(s);
    heldbytes += s->bytes;
    stack[(*num)++] = *s;
    while (heldbytes > (size_t)UNDOBYTES && numundo > (stack == undos ? 1 : 0))
        dropbottom(undos, &numundo);
    while (heldbytes > (size_t)UNDOBYTES && numredo > (stack == redos ? 1 : 0))
        dropbottom(redos, &numredo);
}

static void forgetsteps()
{
    dropredo();
    while (numundo > 0)
        freestep(&undos[--numundo]);
    heldbytes = 0;
}

// ---- kinds of steps ----

static int sameflagless(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Only the flow bit of the flag byte differs.
static int flowonly(SDL_Color a, SDL_Color b)
{
    return sameflagless(a, b) && (a.unused ^ b.unused) == COL_FLOW;
}

static const char *describeobject(const mapobject_t *a, const mapobject_t *b)
{
    if (a->type != b->type) return "object type changed";
    if (a->w != b->w || a->h != b->h) return "object resized";
    if (a->x != b->x || a->y != b->y) return "object moved";
    if (a->child != b->child) return "child map set";
    if (flowonly(a->fillcol, b->fillcol)) return "flow mark changed";
    return "fill colour changed";
}

static const char *describelink(const link_t *a, const link_t *b)
{
    if (b->npoints > a->npoints) return "bend point added";
    if (b->npoints < a->npoints) return "bend point deleted";
    if (a->srcobj != b->srcobj || a->dstobj != b->dstobj || a->srcxoff != b->srcxoff ||
        a->srcyoff != b->srcyoff || a->dstxoff != b->dstxoff || a->dstyoff != b->dstyoff)
        return "link end moved";
    if (memcmp(a->point, b->point, sizeof a->point) != 0) return "bend point moved";
    if (a->style != b->style) return "link style changed";
    if (flowonly(a->col, b->col)) return "flow mark changed";
    return "link colour changed";
}

static const char *describetext(const text_t *a, const text_t *b)
{
    if (strncmp(a->text, b->text, TEXTLEN) != 0) return "text edited";
    if (a->h != b->h || a->w != b->w) return "text resized";
    if (a->x != b->x || a->y != b->y) return "text moved";
    if (a->anchor != b->anchor) return "text attached";
    if (memcmp(&a->c, &b->c, sizeof a->c) == 0) return "text edited";
    if (flowonly(a->c, b->c)) return "flow mark changed";
    return "text colour changed";
}

// What turned map o into map n, from the counts and fields that differ.
static const char *describemap(const map_t *o, const map_t *n)
{
    int dobj = used(n, TAB_OBJECTS) - used(o, TAB_OBJECTS);
    int dlink = used(n, TAB_LINKS) - used(o, TAB_LINKS);
    int dtext = used(n, TAB_TEXTS) - used(o, TAB_TEXTS);
    if (dobj > 1 || dlink > 1 || dtext > 1 || (dobj > 0) + (dlink > 0) + (dtext > 0) > 1)
        return "items pasted";
    if (dobj < 0) return "object deleted";
    if (dlink < 0) return "link deleted";
    if (dtext < 0) return "text deleted";
    if (dobj > 0) return "object placed";
    if (dlink > 0) return "link created";
    if (dtext > 0) return "text created";
    if (strncmp(o->name, n->name, TEXTLEN) != 0)
        return "map renamed";
    for (int i = 0; i < used(n, TAB_OBJECTS); i++)
        if (memcmp(&o->obj[i], &n->obj[i], sizeof o->obj[i]) != 0)
            return describeobject(&o->obj[i], &n->obj[i]);
    for (int i = 0; i < used(n, TAB_LINKS); i++)
        if (memcmp(&o->olink[i], &n->olink[i], sizeof o->olink[i]) != 0)
            return describelink(&o->olink[i], &n->olink[i]);
    for (int i = 0; i < used(n, TAB_TEXTS); i++)
        if (memcmp(&o->textob[i], &n->textob[i], sizeof o->textob[i]) != 0)
            return describetext(&o->textob[i], &n->textob[i]);
    if (memcmp(o->thing, n->thing, (size_t)used(n, TAB_THINGS) * sizeof o->thing[0]) != 0)
        return "item restacked";
    return "map changed";
}

// ---- recording ----

// Maps of the base and of the document are paired up: the same number below
// `at`, and after the kr maps only the base has and the ki maps only the
// document has. The first map whose name or counts differ marks `at`.
static void alignmaps(int *at, int *kr, int *ki)
{
    int n = basenum, m = nummaps, common = n < m ? n : m, d = 0;
    *kr = n > m ? n - m : 0;
    *ki = m > n ? m - n : 0;
    if (!*kr && !*ki) {
        *at = m;
        return;
    }
    while (d < common && strncmp(base[d].name, map[d].name, TEXTLEN) == 0 &&
           used(&base[d], TAB_THINGS) == used(&map[d], TAB_THINGS) &&
           used(&base[d], TAB_OBJECTS) == used(&map[d], TAB_OBJECTS))
        d++;
    *at = d;
}

// Base map of document map j under the pairing, or -1 for a new map.
static int basemapof(int j, int at, int kr, int ki)
{
    return j < at ? j : j < at + ki ? -1 : j - ki + kr;
}

// The base takes what changed in document map j: the header and, in each
// table, the records from the first difference on.
static void syncmap(map_t *b, const map_t *m, const mappatch_t *p)
{
    b->width = m->width;
    b->height = m->height;
    b->bpp = m->bpp;
    b->bgcol = m->bgcol;
    b->boxcol = m->boxcol;
    snprintf(b->name, sizeof b->name, "%s", m->name);
    for (int t = 0; t < NUMTABLES; t++) {
        const tablepatch_t *tp = &p->tab[t];
        int na = used(b, t), nb = used(m, t);
        // With equal counts the common tail is in place already.
        int end = na == nb ? nb - tp->keep : nb;
        if (end > tp->lo)
            memcpy(records(b, t) + tp->lo * recsize[t], records(m, t) + tp->lo * recsize[t],
                   (size_t)(end - tp->lo) * recsize[t]);
        *countof(b, t) = nb;
    }
}

// The base's properties become the document's: shared, so this copies nothing.
static void syncbaseprops()
{
    for (int j = 0; j < MAXMAPS; j++) {
        propset_t *p = j < nummaps ? holdmapprops(j) : nullptr;
        dropprops(baseprops[j]);
        baseprops[j] = p;
    }
}

// The properties of the patches and of the splice of s on the document.
static void mutateprops(const step_t *s)
{
    for (int i = 0; i < s->npatch; i++)
        putmapprops(s->patch[i].mapnum, s->patch[i].props);
    shiftmapprops(s->at, s->remove, s->ninsert);
    for (int k = 0; k < s->ninsert; k++)
        putmapprops(s->at + k, s->insert[k].props);
}

static void clearhints()
{
    memset(hinted, 0, sizeof hinted);
}

// Closes the difference between the document and the base as one step.
// Only the hinted maps are compared unless `full` is set or the number of
// maps changed: an edit changes only the maps current while it runs, and
// the operations that reach further (deleting a map, clearing) change the
// number of maps.
static void recordstep(const char *label, int full)
{
    if (!based) {
        undoreset();
        return;
    }
    int where = pending ? pendingmap : curmap;
    pending = FALSE;
    int at, kr, ki, touched[MAXMAPS] = {0}, npatch = 0;
    int all = full || nummaps != basenum;
    alignmaps(&at, &kr, &ki);
    for (int j = 0; j < nummaps; j++) {
        int o = basemapof(j, at, kr, ki);
        if (o >= 0 && (all || hinted[j]) && (!samecontent(&base[o], &map[j]) || !samemapprops(j, baseprops[o]))) {
            touched[j] = TRUE;
            npatch++;
        }
    }
    clearhints();
    if (!npatch && !kr && !ki)
        return;

    step_t s;
    memset(&s, 0, sizeof s);
    int failed = FALSE;
    s.patch = npatch ? (mappatch_t *)calloc((size_t)npatch, sizeof *s.patch) : nullptr;
    s.insert = kr ? (mappatch_t *)calloc((size_t)kr, sizeof *s.insert) : nullptr;
    if ((npatch && !s.patch) || (kr && !s.insert))
        failed = TRUE;
    int first = -1;
    for (int j = 0; j < nummaps && !failed; j++)
        if (touched[j]) {
            int o = basemapof(j, at, kr, ki);
            diffmap(&base[o], baseprops[o], &map[j], j, &s.patch[s.npatch++], &failed);
            if (first < 0)
                first = j;
        }
    for (int k = 0; k < kr && !failed; k++)
        wholemap(&base[at + k], baseprops[at + k], &s.insert[s.ninsert++], &failed);
    if (failed) {
        // Without memory for the step no step can be trusted any more.
        freepatches(s.patch, s.npatch);
        freepatches(s.insert, s.ninsert);
        undoreset();
        return;
    }
    s.at = at;
    s.remove = ki;
    if (label)
        snprintf(s.label, sizeof s.label, "%s", label);
    else if (kr || ki)
        snprintf(s.label, sizeof s.label, "%s",
                 kr && ki ? "maps replaced" : kr ? (kr > 1 ? "maps deleted" : "map deleted")
                                                 : (ki > 1 ? "maps created" : "map created"));
    else if (npatch > 1)
        snprintf(s.label, sizeof s.label, "%s", "maps changed");
    else if (samecontent(&base[basemapof(first, at, kr, ki)], &map[first]))
        snprintf(s.label, sizeof s.label, "%s", "properties changed");
    else
        snprintf(s.label, sizeof s.label, "%s", describemap(&base[basemapof(first, at, kr, ki)], &map[first]));
    // Undoing shows the map the change was made on, or what stands for it
    // when undoing removes it: a restored map, else the first map touched.
    int back = where >= 0 && where < nummaps ? basemapof(where, at, kr, ki) : -1;
    if (kr)
        back = at;
    else if (back < 0)
        back = first >= 0 ? basemapof(first, at, kr, ki) : 0;
    s.show = back;
    s.othershow = where;
    s.state = curstate;
    curstate = ++laststate;

    // The base becomes the document: maps from `at` on moved, so they are
    // taken whole; the others take their changed ranges.
    if (kr || ki)
        for (int j = at; j < nummaps; j++)
            copycontent(&base[j], &map[j]);
    for (int i = 0; i < s.npatch; i++)
        if (s.patch[i].mapnum < at)
            syncmap(&base[s.patch[i].mapnum], &map[s.patch[i].mapnum], &s.patch[i]);
    basenum = nummaps;
    syncbaseprops();
    dropredo();
    push(undos, &numundo, &s);
}

// ---- applying ----

// The patches and the splice of s on a table of maps (the document, and the
// base, which equals it on every map s touches).
static void mutate(map_t *maps, int *num, const step_t *s)
{
    for (int i = 0; i < s->npatch; i++)
        putmap(&maps[s->patch[i].mapnum], &s->patch[i]);
    int after = *num - s->at - s->remove;
    if (s->remove != s->ninsert && after > 0)
        memmove(&maps[s->at + s->ninsert], &maps[s->at + s->remove], sizeof(map_t) * (size_t)after);
    for (int k = 0; k < s->ninsert; k++) {
        resetfields(&maps[s->at + k]);
        putmap(&maps[s->at + k], &s->insert[k]);
    }
    *num += s->ninsert - s->remove;
}

// Builds the step that undoes s, taken from the document before s is
// applied. -1 without memory for it.
static int inversestep(const step_t *s, step_t *inv)
{
    memset(inv, 0, sizeof *inv);
    snprintf(inv->label, sizeof inv->label, "%s", s->label);
    inv->state = curstate;
    inv->show = s->othershow;
    inv->othershow = s->show;
    inv->at = s->at;
    inv->remove = s->ninsert;
    mapshift_t shift = {s->at, s->remove, s->ninsert};
    int failed = FALSE;
    inv->patch = s->npatch ? (mappatch_t *)calloc((size_t)s->npatch, sizeof *inv->patch) : nullptr;
    inv->insert = s->remove ? (mappatch_t *)calloc((size_t)s->remove, sizeof *inv->insert) : nullptr;
    if ((s->npatch && !inv->patch) || (s->remove && !inv->insert))
        failed = TRUE;
    for (int i = 0; i < s->npatch && !failed; i++)
        capturemap(&map[s->patch[i].mapnum], &s->patch[i], &inv->patch[inv->npatch++],
                   shiftedmap(&shift, s->patch[i].mapnum), &failed);
    for (int k = 0; k < s->remove && !failed; k++) {
        propset_t *props = holdmapprops(s->at + k);
        wholemap(&map[s->at + k], props, &inv->insert[inv->ninsert++], &failed);
        dropprops(props);
    }
    if (failed) {
        freepatches(inv->patch, inv->npatch);
        freepatches(inv->insert, inv->ninsert);
        memset(inv, 0, sizeof *inv);
        return -1;
    }
    return 0;
}

// Moves the last step of `from` over to `to` by applying it.
static int move(step_t *from, int *numfrom, step_t *to, int *numto, char *label)
{
    if (readonly || !based)
        return -1;
    // A change not closed yet, or one made without setmod on a map the step
    // touches, becomes a step of its own first.
    if (*numfrom > 0) {
        const step_t *s = &from[*numfrom - 1];
        for (int i = 0; i < s->npatch; i++)
            hint(s->patch[i].mapnum);
        for (int k = 0; k < s->remove; k++)
            hint(s->at + k);
    }
    recordstep(nullptr, FALSE);
    if (*numfrom == 0)
        return -1;
    step_t *s = &from[*numfrom - 1], inv;
    if (inversestep(s, &inv) < 0)
        return -1;
    mutate(map, &nummaps, s);
    mutate(base, &basenum, s);
    mutateprops(s);
    syncbaseprops();
    curstate = s->state;
    if (label)
        snprintf(label, STEPLABELLEN, "%s", s->label);
    mapshift_t shift = {s->at, s->remove, s->ninsert};
    int show = s->show;
    freestep(s);
    (*numfrom)--;
    push(to, numto, &inv);
    applying = TRUE;
    installdocument(&shift, show, curstate == savedstate ? FALSE : TRUE);
    applying = FALSE;
    boundarymap = curmap;
    return 0;
}

// ---- the public side ----

int shiftedmap(const mapshift_t *s, int mapnum)
{
    if (mapnum < 0)
        return -1;
    if (mapnum < s->at)
        return mapnum;
    if (mapnum - s->at < s->removed)
        return -1;
    return mapnum - s->removed + s->inserted;
}

static void nocopysource()
{
    copytype = -1;
    copymap = copyfrom = -1;
}

static int copysourceexists()
{
    const map_t *m = &map[copymap];
    switch (copytype) {
    case T_OBJECT: return copyfrom >= 0 && copyfrom < used(m, TAB_OBJECTS);
    case T_TEXT: return copyfrom >= 0 && copyfrom < used(m, TAB_TEXTS);
    default: return TRUE;
    }
}

void installdocument(const mapshift_t *s, int show, int mod)
{
    int whole = s->at <= 0 && s->removed >= MAXMAPS;
    int n = 0;
    for (int i = 0; i < numhistory && i < MAXHISTORY; i++) {
        int h = shiftedmap(s, history[i]);
        if (h >= 0 && h < nummaps)
            history[n++] = h;
    }
    numhistory = n;
    // A whole new document starts its views afresh (docserial).
    if (!whole)
        shiftmapviews(s->at, s->removed, s->inserted);
    if (whole) {
        nocopysource();
    } else if (copymap >= 0) {
        copymap = shiftedmap(s, copymap);
        if (copymap < 0 || copymap >= nummaps || !copysourceexists())
            nocopysource();
    }
    // A load leaves the search where it was, as long as that is a map.
    int sm = whole ? searchmap : shiftedmap(s, searchmap);
    if (sm < 0 || sm >= nummaps)
        searchmap = searchtob = 0;
    else
        searchmap = sm;
    for (int j = 0; j < nummaps && j < MAXMAPS; j++)
        map[j].selecteditem = map[j].selecteditemtype = map[j].selectedlinkpoint = -1;
    curmap = show >= 0 && show < nummaps ? show : 0;
    setmod(mod);
    if (whole)
        undoreset();
}

void undochanged()
{
    if (applying || readonly)
        return;
    // The extents as they were before this change (a resize of the window
    // moves them without a step).
    if (!pending && based && basenum == nummaps)
        for (int j = 0; j < nummaps; j++) {
            base[j].width = map[j].width;
            base[j].height = map[j].height;
        }
    pending = TRUE;
    pendingmap = curmap;
    hint(boundarymap);
    hint(curmap);
}

void undohint(int mapnum)
{
    if (!applying)
        hint(mapnum);
}

void undocommit()
{
    if (pending && !applying)
        recordstep(nullptr, FALSE);
    boundarymap = curmap;
}

void undoreset()
{
    // From here on the change service tells of every change.
    changehook = undochanged;
    touchhook = undohint;
    forgetsteps();
    for (int j = 0; j < nummaps && j < MAXMAPS; j++)
        copycontent(&base[j], &map[j]);
    basenum = nummaps;
    syncbaseprops();
    based = TRUE;
    pending = FALSE;
    clearhints();
    boundarymap = curmap;
    curstate = savedstate = ++laststate;
}

void undosaved()
{
    if (!based)
        return;
    // The save point must be exact: every map is compared.
    recordstep(nullptr, TRUE);
    savedstate = curstate;
}

void undocleared()
{
    if (!based) {
        undoreset();
        return;
    }
    recordstep("document cleared", TRUE);
    savedstate = curstate;
}

int undostep(char *label) { return move(undos, &numundo, redos, &numredo, label); }
int redostep(char *label) { return move(redos, &numredo, undos, &numundo, label); }

static void undoorredo(int redo)
{
    if (readonly) {
        refuseview();
        return;
    }
    // Modes that act on the selection or show a chart or the quit prompt end
    // with it, and nothing a drag left behind outlives them.
    invalidate(I_DRAG | I_STATE);
    char label[STEPLABELLEN];
    if ((redo ? redostep(label) : undostep(label)) < 0) {
        seterror(255);
        setstatus("%s", redo ? "Nothing to redo." : "Nothing to undo.");
        markredraw(R_STATUS);
        return;
    }
    validatescreenpos();
    setinfo(255);
    setstatus(redo ? "Redone: %s (%d more)." : "Undone: %s (%d more).", label, redo ? numredo : numundo);
    markredraw(R_MAP);
    markredraw(R_TOOLBOX);
}

void undolast() { undoorredo(FALSE); }
void redolast() { undoorredo(TRUE); }

int undocount() { return numundo; }
int redocount() { return numredo; }
size_t undobytes() { return heldbytes; }
