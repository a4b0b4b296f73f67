/*
 * Turns presses, motions and releases in the map area into selections, drags, new links and text
 * entry, with `state` deciding what each event means. A press that starts a drag hands over to the
 * drag code, motion redraws its shadow, and the release applies the drag or, where the pointer has
 * not moved, selects the item instead. In the viewer a press records its hit in viewpick and the
 * release selects from that, while editing gestures are refused. Presses test the modifiers in
 * `mod`, which the event code must set beforehand. Most releases finish by returning to S_NONE and
 * marking the map for the one redraw that follows each event.
 */
#include "app/mapmouse.h"

#include <climits>

#include "app/app.h"
#include "app/confirm.h"
#include "app/keys.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/linkstyle.h"
#include "manip/drag.h"
#include "manip/linkdrag.h"
#include "manip/objdrag.h"
#include "manip/textdrag.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "raster/raster.h"
#include "view/hittest.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

int quitpressed = FALSE;

// In the viewer a press starts no drag: it only notes what it hit, so that
// a release at the same point can select it.
struct viewpick_t {
    int type, id;  // T_NONE when the press hit nothing
    // Map coordinates of the press; releasenone compares them with the release to tell a click
    // from a drag.
    int mx, my;
    int onmap;     // the map shown at the press
};
static viewpick_t viewpick = {T_NONE, -1, 0, 0, -1};

// Looked up afresh on each call, so a pointer kept from it still names the old map once curmap
// changes.
static map_t *cur() { return &map[curmap]; }

// An item number must lie below both the map's count and the array size; -1, meaning no item,
// fails as well. The three checks guard numbers remembered from an earlier event, which may no
// longer name an item.
static int validobj(int id) { return id >= 0 && id < cur()->numobjects && id < MAXOBJECTS; }
static int validlink(int id) { return id >= 0 && id < cur()->numlinks && id < MAXLINKS; }
static int validtext(int id) { return id >= 0 && id < cur()->numtext && id < MAXTEXT; }

static int shift() { return mod & KMOD_SHIFT; }
static int ctrl() { return mod & KMOD_CTRL; }

static const char *typename_(int objid)
{
    // A type without a definition yields an empty name, so the status text never formats a null
    // string.
    const object_t *t = objtypefor(cur()->obj[objid].type);
    return t ? t->name : "";
}

// Shift + left press: the view centred on the point, then held in the map.
static void centreview(int mx, int my)
{
    // Half the visible area is taken off the zoomed point: with zoomed(mx) at 1000 and an area 600
    // wide, screenx becomes 700 and the point sits in the middle. Near the map's edge
    // validatescreenpos may then shift the result.
    screenx = clampint(zoomed(mx) - mapareaw() / 2);
    screeny = clampint(zoomed(my) - mapareah() / 2);
    validatescreenpos();
    markredraw(R_MAP);
}

// Left press on a handle of the selected link; FALSE when none was hit.
static int presslinkhandle(int mx, int my)
{
    map_t *m = cur();
    int sel = m->selecteditem;
    // This checks only the number, since selecteditem may equally count an object or a text; the
    // kind is tested in each branch below.
    if (sel == -1 || !validlink(sel))
        return FALSE;
    // The destination end is tried first, then the source, then the bend points, so the earlier
    // one wins where handles overlap. The current link is set before the move starts.
    if (m->selecteditemtype == T_LINK && isonlinkdst(sel, mx, my)) {
        m->curlink = sel;
        startlinkdstmove(mx, my);
        return TRUE;
    }
    if (m->selecteditemtype == T_LINK && isonlinksrc(sel, mx, my)) {
        m->curlink = sel;
        startlinksrcmove(mx, my);
        return TRUE;
    }
    // With a single bend point selected, the end handles are not offered, only the bend points of
    // that link.
    if (m->selecteditemtype == T_LINK || m->selecteditemtype == T_LINKPOINT) {
        int p = isonlinkpoint(sel, mx, my);
        if (p != -1) {
            m->curlink = sel;
            m->curlinkpoint = p;
            startlinkpointmove(mx, my);
            return TRUE;
        }
    }
    return FALSE;
}

static void pressleft(int mx, int my)
{
    map_t *m = cur();
    // Handles of the selected link go before whatever lies on top at that point, otherwise an
    // object under a link end would be grabbed instead.
    if (!readonly && presslinkhandle(mx, my))
        return;
    int t = thingat(mx, my);
    // The pick starts out empty with the place and map noted; only the viewer fills in an item
    // below. With T_NONE left in it, releasenone ignores it.
    viewpick = {T_NONE, -1, mx, my, curmap};
    if (t == -1) {
        setstatus("Ready.");
        drawstatusbar();
        return;
    }
    // thingat gives a position in the map's thing list, not an item number; the entry there holds
    // the kind and the number within that kind.
    int id = m->thing[t].id, type = m->thing[t].type;
    if (readonly) {
        viewpick = {type, id, mx, my, curmap};
        return;
    }
    switch (type) {
    case T_OBJECT: m->curobj = id; startobjmove(mx, my); break;
    case T_LINK: m->curlink = id; startlinkmove(mx, my); break;
    case T_TEXT: m->curtext = id; starttextmove(mx, my); break;
    }
}

static void pressright(int mx, int my)
{
    map_t *m = cur();
    // Text is tried before objects, so a label lying on an object can be resized without touching
    // the object.
    int t = textat(mx, my);
    if (t != -1) {
        m->curtext = t;
        startresizetext(mx, my);
        return;
    }
    int o = objat(mx, my);
    if (o != -1) {
        m->curobj = o;
        startresize(mx, my);
    }
}

static void presswheel(int up)
{
    map_t *m = cur();
    // With Shift the step is a tenth of the things on the map, rounded down: 57 things give a step
    // of 5.
    int amt = shift() ? m->numthings / 10 : 1;
    if (m->selecteditem == -1)
        return;
    if (up)
        raiseselected(amt);
    else
        lowerselected(amt);
}

void mappress(const SDL_MouseButtonEvent *b, int mx, int my)
{
    if (state != S_NONE)
        return;
    // Forgets the pick of an earlier press, so that a middle, right or wheel press cannot leave
    // one for a later release to select.
    viewpick.type = T_NONE;
    int left = b->button == SDL_BUTTON_LEFT;
    // The order of the tests matters: Shift wins over Ctrl for the left button, and centring and
    // zooming come before the viewer's refusals, so both work there too.
    if (left && shift()) {
        centreview(mx, my);
    } else if ((left && ctrl()) || b->button == SDL_BUTTON_MIDDLE) {
        int o = objat(mx, my);
        if (o != -1 && readonly) {
            refuseview();
        } else if (o != -1) {
            // The object under the press becomes the link's source. A press on no object starts
            // nothing, and the release in mapmrelease may then add a bend point to a link instead.
            cur()->curobj = o;
            startlink(mx, my);
        }
    } else if (left) {
        pressleft(mx, my);
    } else if (ctrl() && (b->button == SDL_BUTTON_WHEELUP || b->button == SDL_BUTTON_WHEELDOWN)) {
        // The zoom gets the pointer in window coordinates, unlike the map coordinates used by the
        // other branches.
        zoomstep(b->button == SDL_BUTTON_WHEELUP ? 1 : -1, b->x, b->y);
    } else if (readonly) {
        // What a resize or a restacking would have started.
        int wheel = b->button == SDL_BUTTON_WHEELUP || b->button == SDL_BUTTON_WHEELDOWN;
        // The wheel is refused only with something selected and the right button only over an
        // item; elsewhere neither would have changed anything, so no message appears.
        if (wheel ? cur()->selecteditem != -1 : b->button == SDL_BUTTON_RIGHT && thingat(mx, my) != -1)
            refuseview();
    } else if (b->button == SDL_BUTTON_RIGHT) {
        pressright(mx, my);
    } else if (b->button == SDL_BUTTON_WHEELUP || b->button == SDL_BUTTON_WHEELDOWN) {
        presswheel(b->button == SDL_BUTTON_WHEELUP);
    }
}

void mapmotion(int x, int y)
{
    // Positions stay in window coordinates here. Moves of a whole link or of a link end have no
    // shadow to update and fall through to the default.
    switch (state) {
    case S_MOVEOBJ: updatemoveshadow(x, y); break;
    case S_RESIZEOBJ: updateresizeshadow(x, y); break;
    case S_DRAWLINK: updatelinkshadow(x, y); break;
    case S_MOVETEXT: updatetextshadow(x, y); break;
    case S_RESIZETEXT: updateresizetextshadow(x, y); break;
    case S_MOVELINKPOINT: updatelinkpointshadow(x, y); break;
    default: break;
    }
}

// Ends whatever runs (a drag abandoned with its pixels put back) before the
// map or the selection changes under it.
static void endmode()
{
    abandondrag();
    changestate(S_NONE);
}

static void doubleclickat(int mx, int my)
{
    map_t *m = cur();
    // Objects are tried before text, the reverse of a right press: a double click on a label lying
    // over an object acts on the object.
    int o = objat(mx, my);
    if (o != -1 && m->obj[o].child != -1) {
        endmode();
        drillto(m->obj[o].child);
    } else if (o != -1) {
        seterror(255);
        setstatus("%s", "Cannot drill down - object has no children (use drill tool to create one).");
        // With nothing selected, the releasenone that maplrelease goes on to run in the editor
        // finds nothing to deselect and adds no message of its own.
        m->selecteditem = -1;
        endmode();
        markredraw(R_MAP);
    } else if (textat(mx, my) != -1 && readonly) {
        refuseview();
    } else if (textat(mx, my) != -1) {
        endmode();
        startedittext(textat(mx, my));
    }
}

// A click that did not move: the item becomes the selection.
static void selectitem(int id, int type)
{
    map_t *m = cur();
    // The press had already begun a drag, so what it kept for drawing the shadow is dropped before
    // the mode ends.
    dropdragsurfaces();
    m->selecteditem = id;
    m->selecteditemtype = type;
    // The mode ends before the status is written, because changestate may put up a message of its
    // own that would replace the report.
    changestate(S_NONE);
    switch (type) {
    case T_OBJECT: setstatus("Object #%d (%s) selected.\n", id, typename_(id)); break;
    case T_LINK: setstatus("Link #%d selected.\n", id); break;
    case T_LINKPOINT: setstatus("Link #%d point #%d selected.\n", id, m->selectedlinkpoint); break;
    case T_TEXT: setstatus("Text item #%d selected.\n", id); break;
    }
    markredraw(R_MAP);
}

static void releasenone(int mx, int my)
{
    map_t *m = cur();
    // The pick is copied and cleared at once, so one press can select at most once.
    viewpick_t p = viewpick;
    viewpick.type = T_NONE;
    // A double click that drilled into another map leaves the pick behind:
    // its item number means nothing there.
    // A press on an item let go elsewhere: a drag, which the viewer refuses.
    if (readonly && p.type != T_NONE && (p.mx != mx || p.my != my) && p.onmap == curmap)
        refuseview();
    if (readonly && p.type != T_NONE && p.mx == mx && p.my == my && p.onmap == curmap) {
        // The number is checked against the map as it is now; a pick that no longer names an item
        // falls through to the deselection below.
        int valid = p.type == T_OBJECT ? validobj(p.id) : p.type == T_LINK ? validlink(p.id) : validtext(p.id);
        if (valid) {
            selectitem(p.id, p.type);
            return;
        }
    }
    if (m->selecteditem != -1) {
        m->selecteditem = -1;
        m->selecteditemtype = 0;
        setstatus("Objects/lines deselected.\n");
        markredraw(R_MAP);
    }
}

static void releasemoveobj(int mx, int my)
{
    map_t *m = cur();
    // A release on the very point of the press is a click: it selects the object and never reaches
    // endobjmove.
    if (mx == startx && my == starty && validobj(m->curobj)) {
        selectitem(m->curobj, T_OBJECT);
        return;
    }
    // 0 reports a real move and 1 an object that ended where it began; for other results no
    // message is set here.
    int moved = endobjmove(mx, my);
    if (moved == 0)
        setstatus("Object #%d moved to (%d,%d).\n", m->curobj, mx, my);
    else if (moved == 1)
        setstatus("Nothing changed: object #%d snaps back to its place.\n", m->curobj);
    changestate(S_NONE);
    markredraw(R_MAP);
}

static void releasemovelink(int mx, int my)
{
    map_t *m = cur();
    // A link move keeps its start in view coordinates, so the release is converted before
    // comparing; the other moves compare map coordinates directly.
    if (viewx(mx) == startx && viewy(my) == starty && validlink(m->curlink)) {
        selectitem(m->curlink, T_LINK);
        return;
    }
    int moved = endlinkmove(mx, my);
    changestate(S_NONE);
    // endlinkmove returns zero for a link without bend points: both ends hang on objects, so there
    // is nothing to shift.
    if (moved)
        setstatus("Link #%d moved to (%d,%d).\n", m->curlink, mx, my);
    else
        setstatus("Nothing changed: link #%d has no bend points to move.\n", m->curlink);
    markredraw(R_MAP);
}

static void releasemovepoint(int mx, int my)
{
    map_t *m = cur();
    if (mx == startx && my == starty && validlink(m->curlink)) {
        // Set before the call, since selectitem takes only the link number and reads the point
        // from the map for its message.
        m->selectedlinkpoint = m->curlinkpoint;
        selectitem(m->curlink, T_LINKPOINT);
        return;
    }
    endlinkpointmove(mx, my);
    changestate(S_NONE);
    markredraw(R_MAP);
}

static void releasemovetext(int mx, int my)
{
    map_t *m = cur();
    if (mx == startx && my == starty && validtext(m->curtext)) {
        selectitem(m->curtext, T_TEXT);
        return;
    }
    if (endtextmove(mx, my) == 0)
        setstatus("Text item #%d moved to (%d,%d).\n", m->curtext, mx, my);
    changestate(S_NONE);
    markredraw(R_MAP);
}

// State 8: the entry of a new text item begins at the click, or under the
// object clicked, attached to it.
static void starttextentry(int mx, int my)
{
    map_t *m = cur();
    startx = mx;
    starty = my;
    // -1 when the click hit no object; the text then stands free at the click.
    textanchor = objat(mx, my);
    if (validobj(textanchor)) {
        const mapobject_t *o = &m->obj[textanchor];
        startx = o->x;
        // The text starts 3 units below the object's lower edge: y 100 and height 40 give 143. The
        // sum is formed in long long and held to INT_MAX, so an object placed at the far end of
        // the range cannot overflow it.
        starty = (int)((long long)o->y + o->h + 3 > INT_MAX ? INT_MAX : (long long)o->y + o->h + 3);
    }
    updateheight = 10;
    // The entry buffer is emptied and the write position set to its start before the cursor is
    // drawn and typing begins.
    text[0] = '\0';
    textpos = text;
    freebg();
    updatetextcursor();
    changestate(S_TYPETEXT);
}

// Any state other than the first two counts as the Y match, here and in matchkind, so both may be
// called only in one of the three match states.
static const char *matchabort(int s)
{
    return s == S_MATCHSIZE ? "Size match mode aborted." : s == S_MATCHX ? "X position match mode aborted."
                                                                        : "Y position match mode aborted.";
}

// The match the state asks for.
static int matchkind(int s) { return s == S_MATCHSIZE ? MATCH_SIZE : s == S_MATCHX ? MATCH_X : MATCH_Y; }

// Width of a text item's text at point size `size` (held to 1..99).
static int textwidth(const char *s, int size)
{
    // Stays 0 when no font can be had at that size.
    int w = 0, h = 0;
    if (TTF_Font *f = fontat(size))
        TTF_SizeText(f, s, &w, &h);
    return w;
}

static void matchtexts(int s, int c, int how)
{
    const text_t *st = &cur()->textob[s], *ct = &cur()->textob[c];
    // The selected text is measured at the size of the clicked one, the width it would have after
    // a size match; the two heights belong to the sizes as they stand now.
    textfit_t fit = {textwidth(st->text, ct->h), fontheight(st->h), fontheight(ct->h)};
    matchtext(s, c, how, &fit);
}

static void releasematch(int mx, int my)
{
    map_t *m = cur();
    int s = m->selecteditem;
    int c = -1, selok = FALSE;
    // matchtype was fixed when the mode began. The click must hit an item of that kind, and the
    // selection must still be a valid one of it, otherwise the match is aborted.
    if (matchtype == T_OBJECT) {
        c = objat(mx, my);
        selok = m->selecteditemtype == T_OBJECT && validobj(s);
    } else if (matchtype == T_TEXT) {
        c = textat(mx, my);
        selok = m->selecteditemtype == T_TEXT && validtext(s);
    }
    if (c == -1 || !selok) {
        // The message is chosen before changestate, which overwrites the state it depends on; the
        // kind of match is read early below for the same reason.
        const char *msg = matchabort(state);
        changestate(S_NONE);
        setstatus("%s", msg);
        drawstatusbar();
        return;
    }
    int how = matchkind(state);
    changestate(S_NONE);
    if (matchtype == T_OBJECT)
        matchobject(s, c, how);
    else
        matchtexts(s, c, how);
}

static void releaseflows(int mx, int my)
{
    // Text is looked for first, then objects, then links. A hit flips the item without ending the
    // mode here, so several can be marked in a row; a click on nothing leaves it.
    int type = T_TEXT, id = textat(mx, my);
    if (id == -1)
        type = T_OBJECT, id = objat(mx, my);
    if (id == -1)
        type = T_LINK, id = getlinkat(mx, my);
    if (id == -1) {
        changestate(S_NONE);
        markredraw(R_MAP);
        return;
    }
    flipflow(id, type);
}

static void releasecolour(int x, int y)
{
    // Window coordinates are used because the colour is read from the screen itself. Outside the
    // surface no pixel is read and black is taken.
    SDL_Color col = {0, 0, 0, 0};
    if (screen && x >= 0 && y >= 0 && x < screen->w && y < screen->h)
        getcolor(screen, x, y, &col);
    if (state == S_PICKFILLCOL)
        takefillcol(col);
    else
        takefgcol(col);
    changestate(S_NONE);
    markredraw(R_MAP);
}

static void linkchild(int child, const char *msg)
{
    setchild(child, msg);
    changestate(S_NONE);
}

static void releasemaplist(int y)
{
    map_t *m = cur();
    int objsel = m->selecteditemtype == T_OBJECT && validobj(m->selecteditem);
    // Above the list a click cancels, which also keeps y - 50 from going negative in the division
    // below.
    if (y <= 49) {
        setstatus("%s", "Map link creation cancelled.");
        changestate(S_NONE);
        markredraw(R_MAP);
        return;
    }
    // Rows are 20 pixels high. The first, y 50 to 69, gives -1 and removes the link; y 115 gives
    // 65 / 20 - 1 = 2, which with maplistpos at 10 means map 12.
    int r = (y - 50) / 20 - 1;
    if (r == -1) {
        if (objsel)
            linkchild(-1, "Map link removed.");
        return;
    }
    long long mnum = (long long)r + maplistpos;
    // Rows below the last map cancel. Without a selected object, or on the current map, the list
    // stays open for another click.
    if (mnum > nummaps - 1) {
        setstatus("%s", "Map link creation cancelled.");
        changestate(S_NONE);
        markredraw(R_MAP);
    } else if (!objsel) {
        return;
    } else if (mnum == curmap) {
        seterror(255);
        setstatus("%s", "ERROR: Cannot link to current map!");
        drawstatusbar();
    } else {
        linkchild((int)mnum, "Map link created.");
    }
}

static void releasequit(int x, int y)
{
    // The release of a press made before the prompt opened is no answer.
    if (!quitpressed)
        return;
    // Cleared before the answer is looked at, so each release needs a new press of its own, even
    // when this one missed both boxes.
    quitpressed = FALSE;
    int yes = getyn(x, y);
    // Outside both boxes the question stays open.
    if (yes != -1)
        answerconfirm(yes);
}

void maplrelease(int x, int y, int mx, int my)
{
    // Any left release ends a text entry, wherever it lands, and does nothing else; a double click
    // is not considered then.
    if (state == S_TYPETEXT) {
        endtext();
        return;
    }
    if (state == S_EDITTEXT) {
        endtextedit();
        return;
    }
    // This runs before the switch, which then reads the state the double click left behind. After
    // a drill-down that is normally S_NONE, so releasenone still runs, now on the new map.
    if (doubleclick && state != S_CONFIRMQUIT)
        doubleclickat(mx, my);
    switch (state) {
    case S_NONE: releasenone(mx, my); break;
    case S_MOVEOBJ: releasemoveobj(mx, my); break;
    case S_MOVELINK: releasemovelink(mx, my); break;
    case S_MOVELINKPOINT: releasemovepoint(mx, my); break;
    case S_MOVETEXT: releasemovetext(mx, my); break;
    // Link ends have no click case: even a release without movement goes to the end of the move.
    case S_MOVELINKSRC:
        endlinksrcmove(mx, my);
        changestate(S_NONE);
        markredraw(R_MAP);
        break;
    case S_MOVELINKDST:
        endlinkdstmove(mx, my);
        changestate(S_NONE);
        markredraw(R_MAP);
        break;
    case S_ADDOBJ:
        createobject(cur()->selectedtype, mx, my);
        markredraw(R_MAP);
        changestate(S_NONE);
        break;
    case S_ADDTEXT: starttextentry(mx, my); break;
    case S_MATCHSIZE: case S_MATCHX: case S_MATCHY: releasematch(mx, my); break;
    case S_FLOWS: releaseflows(mx, my); break;
    case S_PICKFGCOL: case S_PICKFILLCOL: releasecolour(x, y); break;
    case S_MAPLINK: releasemaplist(y); break;
    case S_CONFIRMQUIT: releasequit(x, y); break;
    default: break;
    }
}

void mapmrelease(int x, int y, int mx, int my)
{
    map_t *m = cur();
    // Over the panels or outside the map area the pointer is on no item.
    int onmap = isonmap(x, y);
    // An end on empty ground, over a panel or on the source object itself aborts the link. endobj
    // must be set before endlink, which is not passed the object.
    if (state == S_DRAWLINK) {
        int o = onmap ? objat(mx, my) : -1;
        if (o != -1 && o != startobj) {
            endobj = o;
            endlink(x, y);
            changestate(S_NONE);
            markredraw(R_MAP);
        } else {
            removelinkshadow();
            // Links are numbered from 0, so the count is the number the new link would have had.
            setstatus("Aborting link #%d.\n", m->numlinks);
            drawstatusbar();
            changestate(S_NONE);
        }
    } else if (state == S_NONE && onmap && readonly) {
        if (getlinkat(mx, my) != -1)
            refuseview();
    } else if (state == S_NONE && onmap) {
        int l = getlinkat(mx, my);
        if (l != -1) {
            // A middle or Ctrl + left click on a link adds a bend point there. Selecting the link
            // as well lets the next left press grab the point through presslinkhandle.
            addlinkpoint(l, mx, my);
            m->selecteditemtype = T_LINK;
            m->selecteditem = l;
            markredraw(R_MAP);
        }
    }
}

void maprrelease(int x, int y, int mx, int my)
{
    // The state alone decides, wherever the button is let go; a right release with no resize
    // running does nothing here.
    if (state == S_RESIZEOBJ) {
        endresize(x, y);
        changestate(S_NONE);
        markredraw(R_MAP);
    } else if (state == S_RESIZETEXT) {
        // Map coordinates, as the press was taken: the size follows the
        // pointer also when the view is scrolled.
        endtextresize(mx, my);
        changestate(S_NONE);
    }
}
