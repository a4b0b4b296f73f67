#include "doc/hierarchy.h"

#include <cstdio>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"

static int validchild(int c) { return c >= 0 && c < nummaps && c < MAXMAPS; }

static int namecmp(int a, int b)
{
    return strncmp(map[a].name, map[b].name, TEXTLEN);
}

int collectchildren()
{
    // Every map but the current one can be a child: more than the list holds.
    int all[MAXMAPS];
    int n = 0;
    const map_t *m = &map[curmap];
    int nobj = m->numobjects > MAXOBJECTS ? MAXOBJECTS : m->numobjects;
    for (int i = 0; i < nobj; i++) {
        int c = m->obj[i].child;
        if (!validchild(c))
            continue;
        int j = 0;
        while (j < n && all[j] != c)
            j++;
        if (j == n && n < MAXMAPS)
            all[n++] = c;
    }
    for (int swapped = TRUE; swapped;) {
        swapped = FALSE;
        for (int i = 0; i + 1 < n; i++)
            if (namecmp(all[i], all[i + 1]) > 0) {
                int t = all[i];
                all[i] = all[i + 1];
                all[i + 1] = t;
                swapped = TRUE;
            }
    }
    numchildren = n > MAXCHILDREN ? MAXCHILDREN : n;
    memcpy(children, all, sizeof(int) * (size_t)numchildren);
    return n;
}

int isinhistory(int mapid)
{
    // A history longer than its table can only come from a fault elsewhere.
    int n = numhistory > MAXHISTORY ? MAXHISTORY : numhistory;
    for (int i = n - 1; i >= 0; i--)
        if (history[i] == mapid)
            return i;
    return -1;
}

static int validmap(int m) { return m >= 0 && m < nummaps && m < MAXMAPS; }

void changemap(int newmap)
{
    if (!validmap(newmap))
        return;
    curmap = newmap;
    map[curmap].selecteditem = -1;
    map[curmap].selecteditemtype = -1;
}

void pushhistory(int mapnum)
{
    if (numhistory < 0)
        numhistory = 0;
    if (numhistory >= MAXHISTORY) {
        memmove(history, history + 1, sizeof(int) * (MAXHISTORY - 1));
        numhistory = MAXHISTORY - 1;
    }
    history[numhistory++] = mapnum;
}

// Before the current map changes: a running drag, the rename prompt and
// the match modes end; so do the picks that act on this map's selection.
static void leavemodes()
{
    invalidate(I_DRAG | I_PICK);
}

static void refuse(const char *msg)
{
    seterror(255);
    setstatus("%s", msg);
    markredraw(R_STATUS);
}

static void scrollchildren(int amt)
{
    int total = collectchildren();
    int offset = mapbox.offset + amt;
    if (offset > total - 1)
        offset = total - 1;
    mapbox.offset = offset < 0 ? 0 : offset;
    markredraw(R_MAPBOX);
}

static void createchild()
{
    map_t *m = &map[curmap];
    if (readonly) {
        refuseview();
        return;
    }
    if (m->selecteditemtype != T_OBJECT || m->selecteditem < 0 || m->selecteditem >= m->numobjects) {
        refuse("Cannot drill down - no object selected!");
        return;
    }
    if (nummaps > MAXMAPS - 2) {
        refuse("ERROR: Maximum number of maps reached.");
        return;
    }
    leavemodes();
    pushhistory(curmap);
    int n = nummaps;
    m->obj[m->selecteditem].child = n;
    initmap(n);
    nummaps = n + 1;
    changemap(n);
    setmod(TRUE);
    setinfo(255);
    setstatus("%s", "Drilled down (new map created).");
    invalidate(I_RENAME);
}

void drillto(int mapnum)
{
    if (mapnum == CHILDUP || mapnum == CHILDDOWN) {
        scrollchildren(mapnum == CHILDUP ? -1 : 1);
        return;
    }
    if (mapnum == -1) {
        createchild();
        return;
    }
    if (!validmap(mapnum))
        return;
    leavemodes();
    int h = isinhistory(mapnum);
    if (h >= 0)
        numhistory = h;
    else
        pushhistory(curmap);
    changemap(mapnum);
    setstatus(h >= 0 ? "Drilled back to map #%d (%s) - current depth is %d."
                     : "Drilled down into map #%d (%s) - current depth is %d.",
              curmap, map[curmap].name, numhistory);
    markredraw(R_MAP);
}

void goback()
{
    // Entries naming no map (none should remain) are passed over.
    while (numhistory > 0 && !validmap(history[numhistory - 1]))
        numhistory--;
    if (numhistory < 1) {
        refuse("Already at top level!");
        return;
    }
    leavemodes();
    int back = history[numhistory - 1];
    numhistory--;
    changemap(back);
    setstatus("Drilled back to #%d (%s) - current depth is %d.", curmap, map[curmap].name, numhistory);
    markredraw(R_MAP);
}

static int haschildren(const map_t *m)
{
    for (int i = 0; i < m->numobjects && i < MAXOBJECTS; i++)
        if (m->obj[i].child != -1)
            return TRUE;
    return FALSE;
}

// Child references follow the maps that move down into the gap of `d`.
static void renumberchildren(int d)
{
    for (int k = 0; k < nummaps; k++)
        for (int i = 0; i < map[k].numobjects && i < MAXOBJECTS; i++) {
            int *c = &map[k].obj[i].child;
            if (*c == d)
                *c = -1;
            else if (*c > d)
                (*c)--;
        }
}

// Entries naming `d` go, later maps are lowered once each.
// The map box's rows stay on the maps they show (a prompt over the map
// area keeps the box from being drawn again): the deleted map's row leads
// nowhere, the later maps' rows move down with their maps.
static void renumberrows(int d)
{
    for (int i = 0; i < numchildren && i < MAXCHILDREN; i++) {
        if (children[i] == d)
            children[i] = -1;
        else if (children[i] > d)
            children[i]--;
    }
}

static void renumberhistory(int d)
{
    int n = 0;
    for (int i = 0; i < numhistory && i < MAXHISTORY; i++) {
        if (history[i] == d)
            continue;
        history[n++] = history[i] > d ? history[i] - 1 : history[i];
    }
    numhistory = n;
}

void deletecurrentmap(int shift)
{
    if (readonly) {
        refuse("Cannot delete maps in read-only mode.");
        return;
    }
    if (!shift) {
        refuse("Must hold down SHIFT to delete maps (avoids accidental loss of data)!");
        return;
    }
    if (curmap == 0) {
        refuse("Cannot delete toplevel map!");
        return;
    }
    if (haschildren(&map[curmap])) {
        refuse("Cannot delete a map with children.");
        return;
    }
    leavemodes();
    int d = curmap;
    renumberchildren(d);
    renumberrows(d);
    memmove(&map[d], &map[d + 1], sizeof(map_t) * (size_t)(nummaps - 1 - d));
    shiftmapprops(d, 1, 0);
    shiftmapviews(d, 1, 0);
    nummaps--;
    copysourcemapdeleted(d);
    if (searchmap > d)
        searchmap--;

    // The map to show, found in the history as it was before the deletion.
    int j = -1;
    for (int i = 1; i < numhistory && i < MAXHISTORY; i++)
        if (history[i] == d) {
            j = i;
            break;
        }
    int show = 0, quiet = FALSE;
    if (j >= 0) {
        show = history[j - 1];
        numhistory = j;
        quiet = TRUE;
    } else if (numhistory >= 1) {
        show = history[numhistory - 1];
        numhistory--;
    }
    renumberhistory(d);
    if (show == d)
        show = 0;
    else if (show > d)
        show--;
    curmap = validmap(show) ? show : 0;
    changemap(curmap);
    // A deleted map is a change that a quit must not lose.
    setmod(TRUE);
    if (!quiet) {
        setinfo(255);
        setstatus("Deleted map #%d.\n", d);
    }
    markredraw(R_MAP);
    markredraw(R_TOOLBOX);
}

void clearallmaps(int shift)
{
    if (readonly) {
        refuse("Cannot delete maps in read-only mode.");
        return;
    }
    if (!shift) {
        refuse("Must hold down SHIFT to start new project (avoids accidental loss of data)!");
        return;
    }
    invalidate(I_DRAG);
    initvars();
    numhistory = 0;
    copytype = -1;
    copymap = copyfrom = -1;
    searchmap = searchtob = 0;
    searchwrap = FALSE;
    invalidate(I_STATE);
    setinfo(255);
    setstatus("%s", "All maps cleared.");
    snprintf(oldstatustext, sizeof oldstatustext, "%s", statustext);
    markredraw(R_MAP);
    markredraw(R_TOOLBOX);
}

void setchild(int child, const char *msg)
{
    map_t *m = &map[curmap];
    m->obj[m->selecteditem].child = child;
    setstatus("%s", msg);
    snprintf(oldstatustext, sizeof oldstatustext, "%s", statustext);
    setmod(TRUE);
    markredraw(R_MAP);
}

void renamemap(const char *name)
{
    map_t *m = &map[curmap];
    snprintf(m->name, sizeof m->name, "%s", name);
    setmod(TRUE);
    setinfo(255);
    setstatus("Map #%d renamed to '%s'.", curmap, m->name);
    markredraw(R_MAP);
}
