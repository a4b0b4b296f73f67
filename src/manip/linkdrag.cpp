/*
 * Draws new links with a rubber band and reshapes existing ones by moving the whole link, one end
 * or one bend point. Each drag has a start function that records the press point and sets the
 * state, and an end function that changes the current map; the rubber band and the bend point also
 * have an update function for each pointer step. The link and point are looked up again from
 * curlink and curlinkpoint at each step, so an index that has gone out of range ends the call
 * early. The band's pixels live in linebg, the bend-point handle's in bg.
 */
#include "manip/linkdrag.h"

#include <climits>
#include <cstdlib>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/items.h"
#include "doc/linkstyle.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "raster/raster.h"
#include "view/hittest.h"
#include "view/viewport.h"
#include "view/zoom.h"

int startobj = -1, endobj = -1;
int *linebg = nullptr;

#define HANDLE 5  // side of the bend-point handle

static link_t *draggedlink()
{
    map_t *m = &map[curmap];
    int id = m->curlink;
    // The index is checked against the array size as well as the count, so a count above MAXLINKS
    // can't lead outside olink.
    if (id < 0 || id >= m->numlinks || id >= MAXLINKS)
        return nullptr;
    return &m->olink[id];
}

static mapobject_t *objectof(int id)
{
    map_t *m = &map[curmap];
    if (id < 0 || id >= m->numobjects || id >= MAXOBJECTS)
        return nullptr;
    return &m->obj[id];
}

// Saves the pixels under the line and draws it; nothing (and no buffer)
// when the buffer cannot be had.
static void drawlinkshadow(int x1, int y1, int x2, int y2)
{
    // Pending drawing is done first, so that the pixels copied below are the current ones and not
    // a picture about to be replaced.
    drawframe(0);
    int n = linelen(x1, y1, x2, y2);
    linebg = (int *)malloc(sizeof(int) * (size_t)LINEBUFINTS(n));
    // Without the saved pixels the line could not be taken off again, so it isn't drawn at all.
    if (!linebg)
        return;
    copyline(screen, x1, y1, x2, y2, linebg);
    drawline(screen, x1, y1, x2, y2, map[curmap].boxcol, MAKESTYLE(1, 0, 0));
}

void removelinkshadow()
{
    // The pixels go back before the buffer is freed. The null left behind makes a second call
    // harmless, which endlink() and updatelinkshadow() rely on when no band was drawn.
    if (linebg && screen)
        pasteline(screen, linebg);
    free(linebg);
    linebg = nullptr;
}

void startlink(int x, int y)
{
    if (!objectof(map[curmap].curobj) || !screen)
        return;
    // The start is kept in map coordinates and converted at each update, so the band's fixed end
    // follows the map if the view changes during the drag.
    startx = x;
    starty = y;
    startobj = map[curmap].curobj;
    changestate(S_DRAWLINK);
    // A leftover buffer is freed without being pasted, since its pixels belong to an earlier drag.
    free(linebg);
    linebg = nullptr;
    drawlinkshadow(viewx(x), viewy(y), viewx(x), viewy(y));
    setstatus("Creating link #%d...\n", map[curmap].numlinks);
    drawstatusbar();
}

void updatelinkshadow(int x, int y)
{
    if (!screen)
        return;
    // The old line has to go before the new one is drawn; otherwise its pixels would be saved as
    // background and come back at the next step.
    removelinkshadow();
    int sx = viewx(startx), sy = viewy(starty);
    drawlinkshadow(sx, sy, x, y);
    // The ends may lie either way round, and both are included: from sx = 10 to x = 4 the
    // rectangle starts at 4 and is 7 wide.
    if (linebg)
        updatewindowrect(sx < x ? sx : x, sy < y ? sy : y, abs(x - sx) + 1, abs(y - sy) + 1);
}

// Offset of a link end at the centre of o, lowered so that the end lands
// on the grid.
static int centreoffset(int pos, int side)
{
    // The end's map position is what lands on the grid, not the offset. With pos 103, side 50 and
    // gridsize 10 the centre is 128, 8 past the grid, so the offset becomes 25 - 8 = 17 and the
    // end lies at 120.
    long long end = (long long)pos + side / 2;
    long long v = side / 2 - (grid && gridsize != 0 ? end % gridsize : 0);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// Stacking position of a new link between objects a and b: the first entry
// from the bottom naming either, or 0 when neither has one.
static int linkslot(int a, int b)
{
    // A link put at this index pushes the object found there, and everything after it, one place
    // up. With the two objects at 2 and 5 the result is 2; the objects then move to 3 and 6, both
    // above the link.
    const map_t *m = &map[curmap];
    for (int k = 0; k < m->numthings && k < MAXTHINGS; k++)
        if (m->thing[k].type == T_OBJECT && (m->thing[k].id == a || m->thing[k].id == b))
            return k;
    return 0;
}

int endlink(int, int)
{
    // Done before any refusal, so that the band is gone from the window whether or not a link is
    // made.
    removelinkshadow();
    map_t *m = &map[curmap];
    const mapobject_t *a = objectof(startobj), *b = objectof(endobj);
    if (!a || !b)
        return -1;
    // Both tables are checked before either is written, so a link can't be added without its
    // stacking entry.
    if (!hasroom(m->numlinks, 1, MAXLINKS, "link") || !hasroom(m->numthings, 1, MAXTHINGS, "thing"))
        return -1;
    int n = m->numlinks;
    link_t *l = &m->olink[n];
    l->srcobj = startobj;
    l->srcxoff = centreoffset(a->x, a->w);
    l->srcyoff = centreoffset(a->y, a->h);
    l->dstobj = endobj;
    l->dstxoff = centreoffset(b->x, b->w);
    l->dstyoff = centreoffset(b->y, b->h);
    l->npoints = 0;
    l->col = fgcol;
    // The colour is copied whole from fgcol, and the COL_FLOW bit in its unused byte is then
    // cleared for the new link.
    l->col.unused &= (Uint8)~COL_FLOW;
    l->style = MAKESTYLE(defthickness, defstyle, defarrow);
    int slot = linkslot(startobj, endobj);
    // Moved from the top down, so that no entry is overwritten before it has been copied.
    for (int k = m->numthings; k > slot; k--)
        m->thing[k] = m->thing[k - 1];
    m->thing[slot] = thing_t{n, T_LINK};
    m->numlinks++;
    m->numthings++;
    setmod(TRUE);
    setstatus("Link #%d created (from object #%d to object #%d).\n", n, startobj, endobj);
    drawstatusbar();
    return 0;
}

// This drag paints nothing on the window, which is why abandondrag() has no pixels to put back for
// S_MOVELINK.
void startlinkmove(int x, int y)
{
    if (!draggedlink())
        return;
    // The press point as drawn on the window; the release is compared with
    // it the same way.
    startx = viewx(x);
    starty = viewy(y);
    changestate(S_MOVELINK);
    setstatus("Starting move of link #%d...\n", map[curmap].curlink);
    drawstatusbar();
}

int endlinkmove(int x, int y)
{
    if (!draggedlink())
        return 0;
    // The press was kept in window coordinates.
    long long dx = (long long)x - screenx - startx, dy = (long long)y - screeny - starty;
    return movelinkpoints(map[curmap].curlink, clampint(dx), clampint(dy));
}

// Shared by both ends; the end string only goes into the status message, while newstate tells
// which end is being dragged.
static void startendmove(int x, int y, int newstate, const char *end)
{
    if (!draggedlink())
        return;
    startx = x;
    starty = y;
    changestate(newstate);
    setstatus("Starting %s endpoint move for link #%d...\n", end, map[curmap].curlink);
    drawstatusbar();
}

void startlinksrcmove(int x, int y) { startendmove(x, y, S_MOVELINKSRC, "src"); }
void startlinkdstmove(int x, int y) { startendmove(x, y, S_MOVELINKDST, "dst"); }

// One end (its object and offsets) re-attached at map point (x, y).
static void endendmove(int x, int y, int *obj, int *xoffp, int *yoffp, const char *end)
{
    map_t *m = &map[curmap];
    int id = m->curlink;
    int o = objat(x, y);
    // objectof() turns an index that names no object into null, which is the release over empty
    // map.
    const mapobject_t *to = objectof(o);
    if (!to) {
        // Only this branch leaves the state and deselects the link; after a successful move both
        // are left as they are.
        changestate(S_NONE);
        m->curlink = -1;
        setstatus("Move of link #%d %s endpoint aborted.\n", id, end);
    } else {
        // Compared before *obj is overwritten, since the message depends on whether the object
        // changed.
        int same = *obj == o;
        *obj = o;
        *xoffp = (int)((long long)x - to->x);
        *yoffp = (int)((long long)y - to->y);
        // The offsets count from the object's corner and aren't snapped: a release at (215,130) on
        // an object at (200,120) stores (15,10).
        setmod(TRUE);
        if (same)
            setstatus("Link #%d %s endpoint moved to offset (+%d,+%d).\n", id, end, *xoffp, *yoffp);
        else
            setstatus("Link #%d %s endpoint moved to object %d(+%d,+%d).\n", id, end, o, *xoffp, *yoffp);
    }
    drawstatusbar();
}

void endlinksrcmove(int x, int y)
{
    if (link_t *l = draggedlink())
        endendmove(x, y, &l->srcobj, &l->srcxoff, &l->srcyoff, "src");
}

void endlinkdstmove(int x, int y)
{
    if (link_t *l = draggedlink())
        endendmove(x, y, &l->dstobj, &l->dstxoff, &l->dstyoff, "dst");
}

static const xy_t *draggedpoint()
{
    const link_t *l = draggedlink();
    int p = map[curmap].curlinkpoint;
    // The index must lie below the link's own point count, so a point removed in the meantime
    // gives null.
    return l && p >= 0 && p < linkpoints(l) ? &l->point[p] : nullptr;
}

void startlinkpointmove(int x, int y)
{
    const xy_t *p = draggedpoint();
    if (!p)
        return;
    startx = x;
    starty = y;
    changestate(S_MOVELINKPOINT);
    freeshadow();
    // The square is centred on the bend point itself, not on the press point: HANDLE / 2 is 2, so
    // a point at 40 covers 38 to 42.
    takebg((long long)viewx(p->x) - HANDLE / 2, (long long)viewy(p->y) - HANDLE / 2, HANDLE, HANDLE);
    setstatus("Moving link point #%d of link #%d... (%d,%d)\n", map[curmap].curlinkpoint, map[curmap].curlink,
              x, y);
    drawstatusbar();
}

void updatelinkpointshadow(int x, int y)
{
    if (!draggedpoint() || !screen)
        return;
    // The old square goes back before the new one is saved, so the handle drawn at the last step
    // never gets into bg.
    putbackbg();
    x = snapview(x);
    y = snapview(y);
    takebg((long long)x - HANDLE / 2, (long long)y - HANDLE / 2, HANDLE, HANDLE);
    drawbox(screen, x - HANDLE / 2, y - HANDLE / 2, x + HANDLE / 2, y + HANDLE / 2, black, &black);
    updatewindowrect(x - HANDLE / 2, y - HANDLE / 2, HANDLE, HANDLE);
    setstatus("Moving link point #%d of link #%d... (%d,%d)\n", map[curmap].curlinkpoint, map[curmap].curlink,
              x, y);
    drawstatusbar();
}

void endlinkpointmove(int x, int y)
{
    // Released before the checks, so that an early return doesn't leave the surface behind.
    freebg();
    link_t *l = draggedlink();
    // A non-null result also proves that l is not null and that the index is in range, so the
    // write below needs no check of its own.
    if (!draggedpoint())
        return;
    x = snap(x);
    y = snap(y);
    int p = map[curmap].curlinkpoint;
    l->point[p] = xy_t{x, y};
    setmod(TRUE);
    setstatus("Point #%d of link #%d moved to (%d,%d).\n", p, map[curmap].curlink, x, y);
    drawstatusbar();
}
