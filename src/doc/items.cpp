/*
 * Creates, deletes, restacks, matches and recolours the items of the current map. An item lives in
 * the table of its type, where its index is its id, and in the shared thing[] list, which runs
 * from the bottom of the stack to the top. Creation appends to both; deletion closes the gap in
 * both and lowers the later ids, so an id kept across a deletion may name another item.
 * deletething also takes an object's links and texts and clears the selection, while deleteobject
 * alone leaves them.
 */
#include "doc/items.h"

#include <cassert>
#include <climits>
#include <cstdio>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/grid.h"
#include "doc/props.h"

int hasroom(int count, int more, int limit, const char *what)
{
    // Checking count against 0..limit first keeps limit - count from going negative or
    // overflowing, and more is never added to count. With limit 100 and count 98, more 2 passes
    // and 3 is refused.
    if (count >= 0 && count <= limit && more <= limit - count)
        return TRUE;
    seterror(255);
    setstatus("ERROR: Maximum %s count (%d) exceeded.", what, limit);
    markredraw(R_STATUS);
    return FALSE;
}

const object_t *objtypefor(int type)
{
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    if (types <= 0)
        return nullptr;
    // Numbers outside the library are clamped to it: with 5 types, -1 gives entry 0 and 9 gives
    // entry 4. Only an empty library gives null.
    return &objtype[type < 0 ? 0 : type >= types ? types - 1 : type];
}

int createobject(int type, int x, int y)
{
    map_t *m = &map[curmap];
    const object_t *t = objtypefor(type);
    if (!t)
        return -1;
    // Both tables are checked before anything is written, so a refusal leaves the map unchanged
    // and no object is added without its stacking entry.
    if (!hasroom(m->numobjects, 1, MAXOBJECTS, "object") || !hasroom(m->numthings, 1, MAXTHINGS, "thing"))
        return -1;
    int n = m->numobjects;
    mapobject_t *o = &m->obj[n];
    o->type = type;
    o->w = t->defw;
    o->h = t->defh;
    // On a map 800 wide, an object 50 wide asked for at 780 would reach 830 and is moved to 749.
    // The sum is made in long long because an x near the int limit would overflow.
    if ((long long)x + o->w >= m->width)
        x = clampint((long long)m->width - o->w - 1);
    if ((long long)y + o->h >= m->height)
        y = clampint((long long)m->height - o->h - 1);
    // An object wider than the map would otherwise start left of it.
    x = snap(x < 0 ? 0 : x);
    y = snap(y < 0 ? 0 : y);
    o->x = x;
    o->y = y;
    o->child = -1;
    o->fillcol = SDL_Color{0, 0, 0, 0};
    m->thing[m->numthings] = thing_t{n, T_OBJECT};
    m->numobjects++;
    m->numthings++;
    setmod(TRUE);
    setstatus("Object #%d (%s) created at (%d,%d).\n", n, t->name, x, y);
    markredraw(R_STATUS);
    return 0;
}

static int bounded(int count, int limit)
{
    return count < 0 ? 0 : count > limit ? limit : count;
}

// Drops every stacking entry of item i of `type` and shifts the later ids
// of that type down; the number of entries dropped.
static int unstack(int i, int type)
{
    map_t *m = &map[curmap];
    int n = bounded(m->numthings, MAXTHINGS), kept = 0;
    // Kept entries are copied down in place; kept never passes k, so no unread entry is
    // overwritten. Deleting object 1 from the object entries 0, 2, 1 leaves 0, 1.
    for (int k = 0; k < n; k++) {
        thing_t t = m->thing[k];
        if (t.type == type && t.id == i)
            continue;
        if (t.type == type && t.id > i)
            t.id--;
        m->thing[kept++] = t;
    }
    m->numthings = kept;
    return n - kept;
}

// The table part of a deletion: entries after i move down, the count
// shrinks, then the stacking entries go; messages as the item's kind says.
template <typename T>
static void deleteentry(T *table, int *count, int limit, int i, int type, const char *what)
{
    int n = bounded(*count, limit);
    if (i < 0 || i >= n)
        return;
    for (int k = i; k < n - 1; k++)
        table[k] = table[k + 1];
    *count = n - 1;
    dropitemprops(curmap, type, i);
    // thing[] still uses the old numbering here, so i finds the deleted item's entry. Zero dropped
    // means that the item had no entry; it is gone from its table all the same.
    int dropped = unstack(i, type);
    setmod(TRUE);
    if (dropped) {
        setstatus("Deleted %s #%d.\n", what, i);
    } else {
        seterror(255);
        setstatus("Can't find matching thing for %s #%d!\n", what, i);
    }
    markredraw(R_STATUS);
}

void deletelink(int linkid)
{
    map_t *m = &map[curmap];
    deleteentry(m->olink, &m->numlinks, MAXLINKS, linkid, T_LINK, "link");
}

void deleteobject(int oid)
{
    map_t *m = &map[curmap];
    // The range is tested here as well as in deleteentry, so that copysourcedeleted is not told of
    // a deletion that will not happen.
    if (oid < 0 || oid >= bounded(m->numobjects, MAXOBJECTS))
        return;
    copysourcedeleted(T_OBJECT, oid);
    deleteentry(m->obj, &m->numobjects, MAXOBJECTS, oid, T_OBJECT, "object");
}

void deletetext(int textid)
{
    map_t *m = &map[curmap];
    if (textid < 0 || textid >= bounded(m->numtext, MAXTEXT))
        return;
    copysourcedeleted(T_TEXT, textid);
    deleteentry(m->textob, &m->numtext, MAXTEXT, textid, T_TEXT, "text item");
}

// Lowest-numbered link with an end at object id, or -1.
static int linkofobject(int id)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < bounded(m->numlinks, MAXLINKS); i++)
        if (m->olink[i].srcobj == id || m->olink[i].dstobj == id)
            return i;
    return -1;
}

static int textofobject(int id)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < bounded(m->numtext, MAXTEXT); i++)
        if (m->textob[i].anchor == id)
            return i;
    return -1;
}

static void deleteobjectwhole(int id)
{
    map_t *m = &map[curmap];
    if (id < 0 || id >= bounded(m->numobjects, MAXOBJECTS))
        return;
    // Links and texts go while the object still has its number, as they are found by it. Each
    // deletion moves later links down, so the search starts again from 0; it ends because every
    // pass removes one.
    for (int l; (l = linkofobject(id)) != -1;)
        deletelink(l);
    for (int t; (t = textofobject(id)) != -1;)
        deletetext(t);
    deleteobject(id);
    // Nothing refers to id any more, so only higher numbers change: after object 3 goes, a link
    // from 5 to 1 runs from 4 to 1.
    for (int i = 0; i < bounded(m->numlinks, MAXLINKS); i++) {
        link_t *l = &m->olink[i];
        if (l->srcobj > id)
            l->srcobj--;
        if (l->dstobj > id)
            l->dstobj--;
    }
    for (int i = 0; i < bounded(m->numtext, MAXTEXT); i++)
        if (m->textob[i].anchor > id)
            m->textob[i].anchor--;
}

int createtext(const char *s, int x, int y, int anchor, int w)
{
    map_t *m = &map[curmap];
    // The caller must have made sure of room in both tables; the assert is the only check here and
    // is absent from a build with NDEBUG.
    assert(m->numtext >= 0 && m->numtext < MAXTEXT && m->numthings >= 0 && m->numthings < MAXTHINGS);
    int n = m->numtext;
    text_t *t = &m->textob[n];
    memset(t, 0, sizeof *t);
    snprintf(t->text, sizeof t->text, "%s", s);
    // The object may have gone while the text was typed: the text is then free.
    t->anchor = anchor >= 0 && anchor < m->numobjects ? anchor : -1;
    if (t->anchor == -1) {
        t->x = x;
        t->y = y;
    } else {
        // An anchored text stores its offset from the object's corner: x 130 on an object at 100
        // gives 30. The snap below then applies to that offset, not to the map position.
        t->x = clampint((long long)x - m->obj[t->anchor].x);
        t->y = clampint((long long)y - m->obj[t->anchor].y);
    }
    t->x = snap(t->x);
    t->y = snap(t->y);
    t->w = w;
    t->h = NEWTEXTSIZE;
    t->c = fgcol;
    t->c.unused &= (Uint8)~COL_FLOW;
    m->thing[m->numthings].id = n;
    m->thing[m->numthings].type = T_TEXT;
    m->numtext++;
    m->numthings++;
    setmod(TRUE);
    return n;
}

void deletething(int id, int type)
{
    map_t *m = &map[curmap];
    switch (type) {
    case T_LINK: deletelink(id); break;
    case T_TEXT: deletetext(id); break;
    case T_OBJECT: deleteobjectwhole(id); break;
    default: break;
    }
    setmod(TRUE);
    // The deletion may have renumbered items, so the selection is dropped even when it was on
    // another one.
    m->selecteditem = -1;
    m->selecteditemtype = -1;
    markredraw(R_MAP);
}

// Index of the selected item's first stacking entry, or -1.
static int selectedentry()
{
    const map_t *m = &map[curmap];
    for (int k = 0; k < bounded(m->numthings, MAXTHINGS); k++)
        if (m->thing[k].id == m->selecteditem && m->thing[k].type == m->selecteditemtype)
            return k;
    return -1;
}

// Moves the selected entry up to `amt` places by `dir` (+1 up, -1 down);
// the places moved, and its position from 1 at the bottom (0 for none).
static int restack(int amt, int dir, int *pos)
{
    map_t *m = &map[curmap];
    int n = bounded(m->numthings, MAXTHINGS), k = selectedentry(), moved = 0;
    // Swapping with one neighbour at a time keeps the order of the entries passed over. The second
    // of 5 entries raised by 10 moves 3 places and ends at position 5.
    for (; k != -1 && moved < amt; moved++) {
        int to = k + dir;
        if (to < 0 || to >= n)
            break;
        thing_t t = m->thing[k];
        m->thing[k] = m->thing[to];
        m->thing[to] = t;
        k = to;
    }
    *pos = k + 1;
    return k == -1 ? 0 : moved;
}

void raiseselected(int amt)
{
    int pos, moved = restack(amt, +1, &pos);
    setmod(TRUE);
    setstatus("Selected item position raised by %d (now %d of %d).", moved, pos, map[curmap].numthings);
    markredraw(R_MAP);
}

void lowerselected(int amt)
{
    int pos, moved = restack(amt, -1, &pos);
    setmod(TRUE);
    setstatus("Selected item position lowered by %d (now %d of %d).", moved, pos, map[curmap].numthings);
    markredraw(R_MAP);
}

int isselected(int type)
{
    const map_t *m = &map[curmap];
    if (m->selecteditemtype != type || m->selecteditem < 0)
        return FALSE;
    switch (type) {
    case T_OBJECT: return m->selecteditem < m->numobjects;
    case T_LINK: return m->selecteditem < m->numlinks;
    case T_TEXT: return m->selecteditem < m->numtext;
    default: return FALSE;
    }
}

// A link end on object s aims at its centre again.
static void centreends(map_t *m, int s, const mapobject_t *co)
{
    for (int i = 0; i < m->numlinks && i < MAXLINKS; i++) {
        link_t *l = &m->olink[i];
        if (l->srcobj == s) {
            l->srcxoff = co->w / 2;
            l->srcyoff = co->h / 2;
        }
        if (l->dstobj == s) {
            l->dstxoff = co->w / 2;
            l->dstyoff = co->h / 2;
        }
    }
}

void matchobject(int s, int c, int how)
{
    map_t *m = &map[curmap];
    mapobject_t *so = &m->obj[s];
    const mapobject_t *co = &m->obj[c];
    switch (how) {
    case MATCH_SIZE:
        so->w = co->w;
        so->h = co->h;
        // Link offsets count from the object's corner, so a new size shifts the centre they should
        // meet; the two relocations need no such step.
        centreends(m, s, co);
        setstatus("Object #%d resized to match object #%d.", s, c);
        break;
    case MATCH_X:
        // Centres are lined up, not corners: co at 100 with width 60 and so with width 20 give 100
        // + 30 - 10 = 120.
        so->x = clampint((long long)co->x + co->w / 2 - so->w / 2);
        setstatus("Object #%d X relocated to match object #%d.", s, c);
        break;
    case MATCH_Y:
        so->y = clampint((long long)co->y + co->h / 2 - so->h / 2);
        setstatus("Object #%d Y relocated to match object #%d.", s, c);
        break;
    }
    setmod(TRUE);
    markredraw(R_MAP);
}

// fit must hold the width for MATCH_SIZE and the two heights for MATCH_Y; MATCH_X does not read
// it.
void matchtext(int s, int c, int how, const textfit_t *fit)
{
    map_t *m = &map[curmap];
    text_t *st = &m->textob[s];
    const text_t *ct = &m->textob[c];
    // Positions are compared on the map: an anchored item's x, y are offsets.
    long long sx, sy, cx, cy;
    textcorner(st, &sx, &sy);
    textcorner(ct, &cx, &cy);
    // ax and ay are the anchor object's corner, 0 for a free text. The new place is worked out on
    // the map, and they are taken off again when it is stored.
    long long ax = sx - st->x, ay = sy - st->y;
    switch (how) {
    case MATCH_SIZE:
        st->h = ct->h;
        st->w = fit->w;
        setstatus("Text #%d resized to match text #%d.", s, c);
        break;
    case MATCH_X: {
        // With cx 200, ct->w 80 and st->w 30 the result is 200 + 40 - 15 = 225; on a map 240 wide
        // the text would end at 255, so it becomes 210.
        long long x = cx + ct->w / 2 - st->w / 2;
        if (x <= 0)
            x = 1;
        if (x + st->w > m->width)
            x = (long long)m->width - st->w;
        st->x = clampint(x - ax);
        setstatus("Text #%d X relocated to match text #%d.", s, c);
        break;
    }
    case MATCH_Y: {
        long long y = cy + fit->ch / 2 - fit->sh / 2;
        if (y <= 0)
            y = 1;
        if (y + fit->sh > m->height)
            y = (long long)m->height - fit->sh - 1;
        st->y = clampint(y - ay);
        setstatus("Text #%d Y relocated to match text #%d.", s, c);
        break;
    }
    }
    setmod(TRUE);
    markredraw(R_MAP);
}

void flipflow(int id, int type)
{
    // The flip comes first, so the isflow call in the message reads the new state. type also
    // indexes typedesc and must lie within it.
    toggleflow(id, type);
    setmod(TRUE);
    setinfo(255);
    setstatus("%s #%d traffic flow status = %s.", typedesc[type], id, isflow(id, type) ? "TRUE" : "FALSE");
    markredraw(R_MAP);
}

// An item colour replaced by fgcol, keeping the item's flow mark.
static void recolour(SDL_Color *c, int flow)
{
    *c = fgcol;
    // The byte that held the mark has just been overwritten, so the caller must read flow before
    // the call.
    c->unused = (Uint8)(flow ? c->unused | COL_FLOW : c->unused & ~COL_FLOW);
}

void takefillcol(SDL_Color col)
{
    map_t *m = &map[curmap];
    // Only the three channels are copied, so the flag bits already in objfillcol stay, and COL_SET
    // makes it count as a fill.
    objfillcol.r = col.r, objfillcol.g = col.g, objfillcol.b = col.b;
    objfillcol.unused |= COL_SET;
    if (isselected(T_OBJECT) && m->selecteditem < MAXOBJECTS) {
        int sel = m->selecteditem;
        m->obj[sel].fillcol = objfillcol;
        m->obj[sel].fillcol.unused |= COL_SET;
        setmod(TRUE);
        setstatus("Fill colour of object #%d changed to R=%d,G=%d,B=%d", sel, col.r, col.g, col.b);
    } else {
        setstatus("Fill colour selected: R=%d,G=%d,B=%d", col.r, col.g, col.b);
    }
}

void takefgcol(SDL_Color col)
{
    map_t *m = &map[curmap];
    int sel = m->selecteditem;
    fgcol.r = col.r, fgcol.g = col.g, fgcol.b = col.b;
    if (isselected(T_LINK) && sel < MAXLINKS) {
        recolour(&m->olink[sel].col, isflow(sel, T_LINK));
        setmod(TRUE);
        setstatus("Colour of link #%d changed to R=%d,G=%d,B=%d", sel, col.r, col.g, col.b);
    } else if (isselected(T_TEXT) && sel < MAXTEXT) {
        recolour(&m->textob[sel].c, isflow(sel, T_TEXT));
        setmod(TRUE);
        setstatus("Colour of text item #%d changed to R=%d,G=%d,B=%d", sel, col.r, col.g, col.b);
    } else {
        setstatus("Foreground colour selected: R=%d,G=%d,B=%d", col.r, col.g, col.b);
    }
}

void applyfgcol()
{
    if (readonly) {
        refuseview();
        return;
    }
    map_t *m = &map[curmap];
    int sel = m->selecteditem;
    SDL_Color *c;
    if (isselected(T_LINK)) {
        c = &m->olink[sel].col;
    } else if (isselected(T_TEXT)) {
        c = &m->textob[sel].c;
    } else {
        seterror(255);
        setstatus("%s", "No object selected! (use RMB to select new foreground colour)");
        return;
    }
    // The flow bit sits in the colour about to be replaced, so it is read first and put back
    // afterwards.
    int flow = isflow(sel, m->selecteditemtype);
    *c = fgcol;
    if (flow)
        c->unused |= COL_FLOW;
    setmod(TRUE);
    if (m->selecteditemtype == T_LINK)
        setstatus("Colour of link #%d changed to R=%d,G=%d,B=%d", sel, fgcol.r, fgcol.g, fgcol.b);
    else
        setstatus("Colour of text item #%d changed to R=%d,G=%d,B=%d", sel, fgcol.r, fgcol.g, fgcol.b);
}

void applyfillcol()
{
    if (readonly) {
        refuseview();
        return;
    }
    map_t *m = &map[curmap];
    if (!isselected(T_OBJECT)) {
        seterror(255);
        setstatus("%s", "No object selected! (use RMB to select new fill colour)");
        return;
    }
    int sel = m->selecteditem;
    // The flag byte goes along: a default without COL_SET takes the object's fill away, and the
    // message below tells the two cases apart.
    m->obj[sel].fillcol = objfillcol;
    setmod(TRUE);
    if (objfillcol.unused & COL_SET)
        setstatus("Fill colour of object #%d changed to R=%d,G=%d,B=%d", sel, objfillcol.r, objfillcol.g,
                  objfillcol.b);
    else
        setstatus("Fill colour of object #%d removed.", sel);
}

void removefill()
{
    objfillcol = black;
    objfillcol.unused &= ~COL_SET;
    map_t *m = &map[curmap];
    if (isselected(T_OBJECT) && !readonly) {
        m->obj[m->selecteditem].fillcol = objfillcol;
        m->obj[m->selecteditem].fillcol.unused = 0;
        setmod(TRUE);
        setstatus("Fill colour of object #%d removed.", m->selecteditem);
    } else {
        setstatus("%s", "Fill colour removed.");
    }
}

// Library names for a type number from a file: beyond the library, its last type.
static const char *typenameof(int t)
{
    if (numobjtypes <= 0)
        return "";
    if (t < 0)
        t = 0;
    if (t >= numobjtypes)
        t = numobjtypes - 1;
    return objtype[t].name;
}

int changetype(int t)
{
    map_t *m = &map[curmap];
    if (!isselected(T_OBJECT)) {
        seterror(255);
        setstatus("%s", "ERROR: Must select an object to change the type of!");
        markredraw(R_STATUS);
        return -1;
    }
    mapobject_t *o = &m->obj[m->selecteditem];
    // The message is built before the type is replaced, since it names the old one. w and h stay,
    // so the object does not take the new type's default size.
    setstatus("Object #%d type changed from '%s' to '%s'.", m->selecteditem, typenameof(o->type),
              typenameof(t));
    o->type = t;
    setmod(TRUE);
    markredraw(R_TOOLBOX | R_MAP);
    return 0;
}
