/*
 * Copying records only which map, object or text is the source; the content is read when it is
 * pasted. Pasting checks that the source still exists, then overwrites the current map or adds new
 * items to it. A pasted map or text clears the source, while a pasted object leaves it set for
 * further pastes.
 */
#include "doc/copypaste.h"

#include <climits>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/items.h"
#include "doc/grid.h"
#include "doc/props.h"

// With copytype -1 a later paste matches no case and ends in the error message.
static void nocopysource()
{
    copytype = -1;
    copymap = copyfrom = -1;
}

static void pasteerror(const char *msg)
{
    seterror(255);
    setstatus("%s", msg);
    markredraw(R_STATUS);
}

void copy()
{
    const map_t *m = &map[curmap];
    switch (m->selecteditemtype) {
    // With nothing selected the whole current map becomes the source.
    case -1:
    case T_NONE:
        copytype = T_MAP;
        copyfrom = -1;
        copymap = curmap;
        setstatus("Map %d ('%s') set as copy source.", curmap, m->name);
        break;
    case T_OBJECT:
        if (m->selecteditem < 0 || m->selecteditem >= m->numobjects)
            return;
        copytype = T_OBJECT;
        copyfrom = m->selecteditem;
        copymap = curmap;
        setstatus("Object %d set as copy source.", copyfrom);
        break;
    case T_TEXT:
        if (m->selecteditem < 0 || m->selecteditem >= m->numtext)
            return;
        copytype = T_TEXT;
        copyfrom = m->selecteditem;
        copymap = curmap;
        setstatus("Text %d ('%s') set as copy source.", copyfrom, m->textob[copyfrom].text);
        break;
    // Other selections, such as a link, cannot be copied; the previous source stays in place.
    default:
        return;
    }
    markredraw(R_STATUS);
}

// TRUE when the table of `count` entries has room for `more`; otherwise the
// red notice with the table's limit.
static int room(int count, int more, int limit, const char *what)
{
    if (count >= 0 && count + more <= limit)
        return TRUE;
    seterror(255);
    setstatus("ERROR: Maximum %s count (%d) exceeded.", what, limit);
    markredraw(R_STATUS);
    return FALSE;
}

static void pastemap()
{
    if (copymap == curmap) {
        pasteerror("ERROR:  copy source and destination maps are the same!");
        return;
    }
    if (copymap < 0) {
        pasteerror("ERROR:  No copy source selected!");
        return;
    }
    // Kept in a local because the messages below still need the number, and nocopysource resets
    // copymap.
    int src = copymap;
    // Replaces everything in the current map, its selection included. Properties are not part of
    // map_t and are copied separately.
    memcpy(&map[curmap], &map[src], sizeof(map_t));
    copymapprops(src, curmap);
    snprintf(map[curmap].name, sizeof map[curmap].name, "Copy of map%d", src);
    setmod(TRUE);
    setstatus("Map %d ('%s') copied to map %d.", src, map[src].name, curmap);
    nocopysource();
    markredraw(R_MAP);
}

// Makes a text item as typing makes one, ending the interaction as typing
// ends, and gives it the size, width and colour of `t`; TRUE when it was made.
static int maketext(const text_t *t, int x, int y, int anchor)
{
    map_t *m = &map[curmap];
    if (m->numtext < 0 || m->numtext >= MAXTEXT || m->numthings < 0 || m->numthings >= MAXTHINGS)
        return FALSE;
    // The position is in map coordinates even for an anchored text; callers add the anchor
    // object's position first.
    int n = createtext(t->text, x, y, anchor, t->w);
    setstatus("Added text object #%d: '%s'.", n, m->textob[n].text);
    invalidate(I_STATE);
    text_t *made = &m->textob[n];
    made->w = t->w;
    made->h = t->h;
    made->c = t->c;
    return TRUE;
}

static void pastetext()
{
    map_t *m = &map[curmap];
    const map_t *sm = &map[copymap];
    // Taken by value, so the terminator and the new item do not touch the original.
    text_t t = sm->textob[copyfrom];
    t.text[TEXTLEN - 1] = '\0';
    if (t.text[0] == '\0') {
        pasteerror("ERROR: The copied text is empty.");
        return;
    }
    if (!room(m->numtext, 1, MAXTEXT, "text") || !room(m->numthings, 1, MAXTHINGS, "thing"))
        return;
    // Steps 10 right, or 10 left when that would reach the map's edge: in a map 800 wide, x 100
    // becomes 110 and x 795 becomes 785. The sums are long long so that a huge coordinate cannot
    // overflow before clampint.
    int nx = clampint((long long)t.x + 10 >= m->width ? (long long)t.x - 10 : (long long)t.x + 10);
    int ny = clampint((long long)t.y + 10 >= m->height ? (long long)t.y - 10 : (long long)t.y + 10);
    // An anchor is an object number within one map, so it is kept only when pasting into the map
    // the text came from.
    int anchor = copymap == curmap && t.anchor >= 0 && t.anchor < m->numobjects ? t.anchor : -1;
    int x = anchor >= 0 ? clampint((long long)m->obj[anchor].x + nx) : nx;
    int y = anchor >= 0 ? clampint((long long)m->obj[anchor].y + ny) : ny;
    if (!maketext(&t, x, y, anchor))
        return;
    setstatus("Text object pasted at %d,%d.", x, y);
    // The new text was appended, so it is the last one in the table.
    m->selecteditem = m->numtext - 1;
    m->selecteditemtype = T_TEXT;
    nocopysource();
    markredraw(R_MAP);
}

static void pasteobject()
{
    map_t *m = &map[curmap];
    const map_t *sm = &map[copymap];
    mapobject_t o = sm->obj[copyfrom];
    int from = copyfrom, srcmap = copymap;
    int ntext = sm->numtext > MAXTEXT ? MAXTEXT : sm->numtext;
    int attached = 0;
    // Counts the non-empty texts anchored to the object, since they are pasted along with it.
    for (int i = 0; i < ntext; i++)
        if (sm->textob[i].anchor == from && sm->textob[i].text[0] != '\0')
            attached++;
    // Room for the object and all its texts is checked up front, so the paste is not cut off
    // halfway. An object with 3 texts needs 1 object slot, 3 text slots and 4 stacking entries.
    if (!room(m->numobjects, 1, MAXOBJECTS, "object") || !room(m->numtext, attached, MAXTEXT, "text") ||
        !room(m->numthings, 1 + attached, MAXTHINGS, "thing"))
        return;
    int before = m->numobjects;
    // Snapping would pull a shorter step back onto the original.
    int step = grid && gridsize > 0 ? gridsize : PASTEOFFSET;
    int wantx = clampint((long long)o.x + step), wanty = clampint((long long)o.y + step);
    // The copy is taken to be at index `before`, which holds only if exactly one object was added.
    if (createobject(o.type, wantx, wanty) != 0 || m->numobjects != before + 1)
        return;
    int n = before;
    mapobject_t *no = &m->obj[n];
    no->w = o.w;
    no->h = o.h;
    no->fillcol = o.fillcol;
    // The copy leads to no map, whatever the original's child was.
    no->child = -1;
    copyitemprops(srcmap, T_OBJECT, from, curmap, n);
    // The source map's own count, taken before the copies were appended to it.
    for (int i = 0; i < ntext; i++) {
        text_t t = map[srcmap].textob[i];
        t.text[TEXTLEN - 1] = '\0';
        if (t.anchor != from || t.text[0] == '\0')
            continue;
        // Uses the position the new object actually got, so its texts keep their offsets: an
        // object placed at 110 with a text offset of 5 puts the text at 115.
        maketext(&t, clampint((long long)m->obj[n].x + t.x), clampint((long long)m->obj[n].y + t.y), n);
    }
    m->selecteditem = n;
    m->selecteditemtype = T_OBJECT;
    setstatus("Object pasted at %d,%d.", wantx, wanty);
    markredraw(R_MAP);
}

void paste()
{
    if (readonly) {
        refuseview();
        return;
    }
    // Ends a running drag before the document changes under it.
    invalidate(I_DRAG);
    int valid = copymap >= 0 && copymap < nummaps && copymap < MAXMAPS;
    switch (copytype) {
    case T_MAP:
        // A copymap of -1 passes this test; pastemap reports it.
        if (copymap >= nummaps) {
            nocopysource();
            break;
        }
        pastemap();
        return;
    case T_TEXT:
        if (valid && copyfrom >= 0 && copyfrom < map[copymap].numtext && copyfrom < MAXTEXT) {
            pastetext();
            return;
        }
        nocopysource();
        break;
    case T_OBJECT:
        if (valid && copyfrom >= 0 && copyfrom < map[copymap].numobjects && copyfrom < MAXOBJECTS) {
            pasteobject();
            return;
        }
        nocopysource();
        break;
    default:
        break;
    }
    // Reached when there is no source or it no longer exists.
    pasteerror("Error:  No copy source selected!");
}
