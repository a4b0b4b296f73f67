/*
 * Edits the links of the current map: it packs thickness, dash pattern and arrowheads into one
 * style word, and inserts, removes and shifts bend points. The defaults defthickness, defstyle and
 * defarrow are shared state. The change functions step a default and push it into the selected
 * link through restyleselected, while applylinkdefault copies a default as it stands. The point
 * functions work in place on the link's point array, keeping it gapless and npoints in step with
 * it, and report an edit through setmod.
 */
#include "doc/linkstyle.h"

#include "doc/change.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/items.h"

int withthickness(int style, int thickness)
{
    // Thickness sits in bits 0-7, the pattern in 8-15 and the arrowheads in 16-23. For example,
    // thickness 5 put into 0x020103 gives 0x020105.
    return (int)(((unsigned)style & 0x00ffff00u) | ((unsigned)thickness & 0xffu));
}

int withpattern(int style, int pattern)
{
    return (int)(((unsigned)style & 0x00ff00ffu) | (((unsigned)pattern & 0xffu) << 8));
}

int witharrow(int style, int arrow)
{
    return (int)(((unsigned)style & 0x0000ffffu) | (((unsigned)arrow & 0xffu) << 16));
}

// The selected link, or null when the selection is not a link of the map.
static link_t *selectedlink()
{
    map_t *m = &map[curmap];
    int sel = m->selecteditem;
    // The index is tested against the table size as well as numlinks, so the pointer stays inside
    // olink whatever the count says.
    if (m->selecteditemtype != T_LINK || sel < 0 || sel >= m->numlinks || sel >= MAXLINKS)
        return nullptr;
    return &m->olink[sel];
}

// `with` is one of the three field setters above, so the other two fields of the link keep their
// values. The toolbox is redrawn even without a selected link, because the default has changed by
// then.
static void restyleselected(int (*with)(int, int), int value)
{
    if (link_t *l = selectedlink()) {
        l->style = with(l->style, value);
        setmod(TRUE);
        markredraw(R_MAP);
    }
    markredraw(R_TOOLBOX);
}

void changelinethickness(int changeby)
{
    defthickness = (Uint8)(defthickness + changeby);
    // Zero is no thickness, so stepping down from 1 wraps to 5; stepping up from 5 gives 6, which
    // wraps to 1 below.
    if (defthickness == 0)
        defthickness = MAXTHICKNESS;
    if (defthickness > MAXTHICKNESS)
        defthickness = 1;
    restyleselected(withthickness, defthickness);
}

void changelinestyle(int changeby)
{
    defstyle = (Uint8)(defstyle + changeby);
    if (defstyle > MAXPATTERN)
        defstyle = 0;
    restyleselected(withpattern, defstyle);
}

void changelinearrow(int changeby)
{
    defarrow = (Uint8)(defarrow + changeby);
    if (defarrow > MAXARROW)
        defarrow = 0;
    restyleselected(witharrow, defarrow);
}

int findpointpos(const link_t *l, int px, int py)
{
    int n = linkpoints(l);
    xy_t prev, end;
    // Without both ends there is no first segment to start from, so the new point goes at the end
    // of the list.
    if (!linkends(l, &prev, &end))
        return n;
    // The last segment, to the end point, is never tested: a click there appends.
    for (int i = 0; i < n; i++) {
        // Segment i runs from the point before i (the link's start for i = 0) to point i. A click
        // between points 0 and 1 returns 1: the new point becomes number 1 and the old one moves
        // to 2.
        if (isonsegment(px, py, prev, l->point[i]))
            return i;
        prev = l->point[i];
    }
    return n;
}

static link_t *maplink(int linkid)
{
    map_t *m = &map[curmap];
    if (linkid < 0 || linkid >= m->numlinks || linkid >= MAXLINKS)
        return nullptr;
    return &m->olink[linkid];
}

void addlinkpoint(int linkid, int x, int y)
{
    link_t *l = maplink(linkid);
    if (!l)
        return;
    int n = linkpoints(l);
    // Must come before the shift, which writes to point[n].
    if (!hasroom(n, 1, MAXLINKPOINTS, "link point"))
        return;
    int pos = findpointpos(l, x, y);
    // Runs from the top down so that each point is copied before its slot is overwritten.
    for (int i = n; i > pos; i--)
        l->point[i] = l->point[i - 1];
    l->point[pos] = xy_t{x, y};
    l->npoints = n + 1;
    setmod(TRUE);
    setstatus("Point added to link #%d at position %d,%d.", linkid, x, y);
}

void deletelinkpoint(int linkid, int point)
{
    map_t *m = &map[curmap];
    link_t *l = maplink(linkid);
    if (!l)
        return;
    int n = linkpoints(l);
    if (point < 0 || point >= n)
        return;
    for (int i = point; i < n - 1; i++)
        l->point[i] = l->point[i + 1];
    l->npoints = --n;
    // n is already the new count here. Of three points, deleting number 2 leaves next = 1,
    // deleting number 0 leaves 0 (the former number 1), and deleting a link's only point gives -1.
    int next = n == 0 ? -1 : point >= n ? n - 1 : point;
    // A selection on another link, or on something other than a bend point, stays as it was.
    if (m->selecteditemtype == T_LINKPOINT && m->selecteditem == linkid) {
        m->selectedlinkpoint = next;
        if (next == -1)
            m->selecteditemtype = T_LINK;
    }
    setmod(TRUE);
    setstatus("Deleted link #%d point #%d.", linkid, next);
    markredraw(R_MAP);
}

void deleteselectedpoint()
{
    map_t *m = &map[curmap];
    int l = m->selecteditem;
    if (l < 0 || l >= m->numlinks)
        return;
    link_t *lk = &m->olink[l];
    int n = lk->npoints < 0 ? 0 : lk->npoints > MAXLINKPOINTS ? MAXLINKPOINTS : lk->npoints;
    int p = m->selectedlinkpoint;
    if (p < 0 || p >= n)
        return;
    deletelinkpoint(l, p);
    if (lk->npoints > 0) {
        // deletelinkpoint moves the index itself only for a T_LINKPOINT selection; this keeps it
        // below the new count in the other cases too.
        if (m->selectedlinkpoint >= lk->npoints)
            m->selectedlinkpoint = lk->npoints - 1;
    } else {
        m->selectedlinkpoint = -1;
        m->selecteditemtype = T_LINK;
    }
    setmod(TRUE);
    setstatus("Deleted link #%d point #%d.", l, m->selectedlinkpoint);
    markredraw(R_MAP);
}

void applylinkdefault(int part)
{
    if (readonly) {
        refuseview();
        return;
    }
    map_t *m = &map[curmap];
    if (!isselected(T_LINK)) {
        seterror(255);
        setstatus("%s", "No link selected!");
        markredraw(R_STATUS);
        return;
    }
    int *st = &m->olink[m->selecteditem].style;
    // The word is taken apart and rebuilt with one field exchanged, which leaves bits 24-31 zero.
    // A part other than thickness or pattern counts as arrowheads.
    int thick = *st & 0xff, pattern = (*st >> 8) & 0xff, arrow = (*st >> 16) & 0xff;
    if (part == PART_THICKNESS)
        thick = defthickness;
    else if (part == PART_PATTERN)
        pattern = defstyle;
    else
        arrow = defarrow;
    *st = arrow << 16 | pattern << 8 | thick;
    setmod(TRUE);
    markredraw(R_MAP | R_STATUS);
}

int movelinkpoints(int linkid, int dx, int dy)
{
    map_t *m = &map[curmap];
    if (linkid < 0 || linkid >= m->numlinks || linkid >= MAXLINKS || (dx == 0 && dy == 0))
        return 0;
    link_t *l = &m->olink[linkid];
    // The count is held to the array's size, so the loop cannot run past the points.
    int n = l->npoints < 0 ? 0 : l->npoints > MAXLINKPOINTS ? MAXLINKPOINTS : l->npoints;
    for (int i = 0; i < n; i++) {
        // Added as long long, since the int sum could overflow before clampint brings it back into
        // range.
        l->point[i].x = clampint((long long)l->point[i].x + dx);
        l->point[i].y = clampint((long long)l->point[i].y + dy);
    }
    if (n > 0)
        setmod(TRUE);
    return n;
}
