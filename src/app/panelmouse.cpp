#include "app/panelmouse.h"

#include <cstring>

#include "app/app.h"
#include "app/confirm.h"
#include "app/keys.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/copypaste.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/linkstyle.h"
#include "live/state.h"
#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/frame.h"
#include "panels/mapbox.h"
#include "panels/obox.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/hittest.h"
#include "view/liveview.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

int mousepos = 0;
int oldmousepos = -1;
int rollover = FALSE;

#define BOXTEXTSIZE 10  // the map box's point size

// Bands of the link style button, from its top: the parts of a style word.
#define BAND_THICKNESS PART_THICKNESS
#define BAND_STYLE PART_PATTERN
#define BAND_ARROW PART_ARROW

// Distance from one cell's start to the next: the cell plus 3 pixels, so a gridsize of 32 gives
// 35.
static int cellpitch(const panel_t *p) { return p->gridsize + 3; }

// Buttons are numbered row by row: with 3 to a row, button 7 lies in column 1 of row 2. Both
// functions divide by gridrowlen, so it must not be 0; toolboxbutton turns that case away before a
// number gets here.
static int cellx(int s) { return toolbox.x + (s % toolbox.gridrowlen) * cellpitch(&toolbox); }
static int celly(int s) { return toolbox.y + (s / toolbox.gridrowlen) * cellpitch(&toolbox); }

int toolboxbutton(int x, int y)
{
    if (!isontoolbox(x, y) || toolbox.gridrowlen <= 0)
        return -1;
    int col = (x - toolbox.x) / cellpitch(&toolbox), row = (y - toolbox.y) / cellpitch(&toolbox);
    // The pixels right of the last column belong to no button.
    if (col >= toolbox.gridrowlen)
        return -1;
    // The inverse of cellx and celly: 3 to a row, row 2 and column 1 give 7. Cells after the last
    // button give -1.
    int s = toolbox.gridrowlen * row + col;
    return s < TOOLBUTTONS ? s : -1;
}

// The band is measured from the top of whichever row y lies in, so a value comes back for other
// buttons too, whose actions ignore it. Offsets 0 to 9 are thickness, 10 to 19 style and the rest
// arrow.
int styleband(int y)
{
    int row = (y - toolbox.y) / cellpitch(&toolbox);
    int b = toolbox.y + cellpitch(&toolbox) * row;
    return y <= b + 9 ? BAND_THICKNESS : y <= b + 19 ? BAND_STYLE : BAND_ARROW;
}

int oboxtype(int x, int y)
{
    // An empty library or a row length of 0 gives no type, which also keeps the column test and
    // the last-type clamp below meaningful.
    if (obox.gridrowlen <= 0 || numobjtypes <= 0)
        return -1;
    int col = (x - obox.x) / cellpitch(&obox), row = (y - obox.y) / cellpitch(&obox);
    if (col >= obox.gridrowlen)
        return -1;
    // The scroll position counts in steps of three types: 3 to a row, pos 2, row 1 and column 1
    // give 3 + 6 + 1 = 10. A point past the last type yields the last type, so a result other than
    // -1 is a usable index into objtype.
    long long t = (long long)obox.gridrowlen * row + (long long)obox.pos * 3 + col;
    if (t >= numobjtypes)
        t = numobjtypes - 1;
    return t < 0 ? 0 : (int)t;
}

// ---- hints ----

static constexpr const char *toolhints[TOOLBUTTONS] = {
    "LMB = Enter object selection mode",
    "LMB = Add an object to the map, RMB = Change object type",
    "LMB (on map) = Add text to the map, LMB (on object) = Add text to an object",
    "LMB = Copy the current object/text/map",
    "LMB = Paste the current copy buffer",
    "LMB = Toggle grid on/off, RMB = Change grid size",
    "LMB = Apply default foreground colour to current selection, RMB = Change default foreground colour",
    "LMB = Apply default fill colour to current selection, RMB = Change default fill colour",
    nullptr,  // by band, below
    "LMB = Match size of current selection to next item clicked",
    "LMB = Match horizontal position of currently selected item to next item clicked, RMB = match vertical "
    "position",
    "LMB = Toggle display of traffic flows, RMB = Enter traffic flow definition mode",
    "LMB = Drill down to create new map under current object",
    "LMB = Set destination map for when current object is double-clicked",
    "LMB = Delete current map (hold down SHIFT to confirm)",
    "LMB = Delete ALL maps and start a fresh project (hold SHIFT to confirm)",
    "LMB = Load a new map",
    "LMB = Save the current map to disk (will automatically export based on extensions of BMP/PNG/SVG)",
};

static constexpr const char *bandhints[3] = {
    "LMB = Apply default thickness to current line, RMB = Change default line thickness",
    "LMB = Apply default style to current line, RMB = Change default line style",
    "LMB = Apply default arrowhead type to current line, RMB = Change default arrowhead type",
};

// Hints of the other panel regions, by getmousepos class.
static constexpr const char *regionhints[5] = {
    nullptr,
    nullptr,
    "LMB = Rename the current map.",
    "LMB = Drill down into a submap (blue text indicates maps already in the map history).",
    "LMB = Select a new object type.",
};
static int oldhinttype = -1;  // the palette type the hint names

// The flows button with a live source: the overlay beside the flows has its key.
static constexpr const char *flowslivehint =
    "LMB = Toggle display of traffic flows, RMB = Enter traffic flow definition mode, L = Show/hide live data";

const char *toolhint(int s, int band)
{
    if (s < 0 || s >= TOOLBUTTONS)
        return nullptr;
    if (s == B_FLOWS && liveon)
        return flowslivehint;
    if (s == B_LINESTYLE)
        return bandhints[band < 0 || band > 2 ? 0 : band];
    return toolhints[s];
}

// ---- the selection and what the buttons apply to it ----

static map_t *cur() { return &map[curmap]; }

static void refuse(const char *msg)
{
    // The bar is drawn here because the toolbox actions that refuse this way ask for no redraw in
    // toolactions.
    seterror(255);
    setstatus("%s", msg);
    drawstatusbar();
}

static void startmatch(int newstate)
{
    if (readonly) {
        refuseview();
        return;
    }
    if (!(isselected(T_OBJECT) || isselected(T_TEXT)))
        return;
    matchtype = cur()->selecteditemtype;
    changestate(newstate);
    markredraw(R_MAP);
}

// ---- left actions ----

static void lselect(int)
{
    setstatus("%s", "Selection mode entered.");
    drawstatusbar();
    changestate(S_NONE);
    cur()->curobj = -1;
}

static void laddobject(int)
{
    changestate(S_ADDOBJ);
    // The next release on the map hands selectedtype to createobject, so a negative one is
    // replaced by the first type.
    if (cur()->selectedtype < 0)
        cur()->selectedtype = 0;
}

static void laddtext(int) { changestate(S_ADDTEXT); }
static void lcopy(int) { copy(); }
static void lpaste(int) { paste(); }
static void lgrid(int) { togglegrid(); }
static void lfgcol(int) { applyfgcol(); }
static void lfillcol(int) { applyfillcol(); }
static void llinestyle(int band) { applylinkdefault(band); }
static void lmatchsize(int) { startmatch(S_MATCHSIZE); }
static void lmatchx(int) { startmatch(S_MATCHX); }

// Changes the display alone: the document is not marked as modified, and the button works in
// read-only mode too.
static void lflows(int)
{
    setinfo(255);
    if (showflows) {
        showflows = FALSE;
        setstatus("%s", "Traffic flows hidden.");
    } else {
        showflows = TRUE;
        setstatus("%s", "Traffic flows displayed.");
    }
    drawtoolbox();
}

static void ldrill(int)
{
    if (!isselected(T_OBJECT)) {
        refuse("Cannot drill down - no object selected!");
        return;
    }
    drillto(cur()->obj[cur()->selecteditem].child);
}

static void lmaplink(int)
{
    if (readonly) {
        refuseview();
        return;
    }
    if (!isselected(T_OBJECT)) {
        refuse("Cannot create map link - no object selected!");
        return;
    }
    setinfo(255);
    setstatus("%s", "Select destination map to link to...");
    changestate(S_MAPLINK);
    markredraw(R_MAP);
}

static void ldeletemap(int) { deletecurrentmap(mod & KMOD_SHIFT ? TRUE : FALSE); }
static void lclear(int) { requestclear(mod & KMOD_SHIFT ? TRUE : FALSE); }
static void lload(int) { openprompt(S_LOAD); }
static void lsave(int) { openprompt(S_SAVE); }

// ---- right actions ----

static void rchangetype(int)
{
    if (readonly) {
        refuseview();
        return;
    }
    if (!isselected(T_OBJECT)) {
        refuse("Must select an object to change the type of first!");
        return;
    }
    changestate(S_CHANGETYPE);
}

static void redittext(int)
{
    if (readonly) {
        refuseview();
        return;
    }
    if (state != S_NONE)
        return;
    if (!isselected(T_TEXT)) {
        refuse("Cannot edit text - no text item selected!");
        return;
    }
    startedittext(cur()->selecteditem);
}

static void rgridsize(int) { changegridsize(); }
static void rfgchart(int) { changestate(S_PICKFGCOL); }
static void rfillchart(int) { changestate(S_PICKFILLCOL); }

static void rlinedefault(int band)
{
    if (readonly) {
        refuseview();
        return;
    }
    if (band == BAND_THICKNESS)
        changelinethickness(1);
    else if (band == BAND_STYLE)
        changelinestyle(1);
    else
        changelinearrow(1);
}

static void rmatchy(int) { startmatch(S_MATCHY); }

static void rflows(int)
{
    if (readonly) {
        refuseview();
        return;
    }
    // Saved only on entering the mode, so that leaving it restores the display.
    if (state != S_FLOWS)
        oldshowflows = showflows;
    showflows = TRUE;
    drawtoolbox();
    changestate(S_FLOWS);
}

// What follows an action: the R_ bits it marks for the redraw.

struct toolaction_t {
    void (*left)(int band);
    int leftredraw;
    void (*right)(int band);
    int rightredraw;
};

static constexpr toolaction_t toolactions[TOOLBUTTONS] = {
    {lselect, 0, nullptr, 0},                  // 0 selection mode
    {laddobject, 0, rchangetype, 0},           // 1 add object / change type
    {laddtext, 0, redittext, 0},               // 2 add text / edit text
    {lcopy, 0, nullptr, 0},                    // 3 copy
    {lpaste, 0, nullptr, 0},                   // 4 paste
    {lgrid, R_MAP, rgridsize, R_MAP},          // 5 grid
    {lfgcol, R_MAP, rfgchart, R_MAP},          // 6 foreground colour
    {lfillcol, R_MAP, rfillchart, R_MAP},      // 7 fill colour
    {llinestyle, 0, rlinedefault, R_STATUS},      // 8 link style, by band
    {lmatchsize, 0, nullptr, 0},               // 9 match size
    {lmatchx, 0, rmatchy, 0},                  // 10 match position
    {lflows, R_MAP, rflows, R_MAP},            // 11 traffic flows
    {ldrill, 0, nullptr, 0},                   // 12 drill down
    {lmaplink, 0, nullptr, 0},                   // 13 map link
    {ldeletemap, R_MAP, nullptr, 0},           // 14 delete map
    {lclear, R_MAP, nullptr, 0},               // 15 new project
    {lload, R_MAP, nullptr, 0},                // 16 load
    {lsave, R_MAP, nullptr, 0},                // 17 save
};

// ---- the colour charts answered on the toolbox ----

static void pickblackfg()
{
    fgcol = black;
    setstatus("%s", "Foreground colour selected: R=0,G=0,B=0");
    changestate(S_NONE);
    markredraw(R_MAP);
}

static void removefillcol()
{
    removefill();
    changestate(S_NONE);
    markredraw(R_MAP);
}

// A button pressed while an entry is open acts on the document, not on the
// entry: the entry is abandoned first.
static void leaveentry()
{
    if (istextentrystate(state))
        abandonentry();
}

static void toolboxlrelease(int x, int y)
{
    leaveentry();
    if (state == S_PICKFGCOL) {
        pickblackfg();
    } else if (state == S_PICKFILLCOL) {
        removefillcol();
    } else {
        int s = toolboxbutton(x, y);
        if (s >= 0) {
            toolactions[s].left(styleband(y));
            markredraw(toolactions[s].leftredraw);
        }
    }
    drawtoolbox();
}

void toolboxrrelease(int x, int y)
{
    int s = toolboxbutton(x, y);
    if (s < 0 || !toolactions[s].right)
        return;
    if (isdragstate(state))
        abandondrag();
    leaveentry();
    toolactions[s].right(styleband(y));
    markredraw(toolactions[s].rightredraw);
}

// ---- the palette ----

void oboxpress(const SDL_MouseButtonEvent *b)
{
    // With Shift a notch of the wheel scrolls four steps instead of one.
    int amt = mod & KMOD_SHIFT ? 4 : 1;
    if (b->button == SDL_BUTTON_WHEELUP)
        scrollobox(-amt);
    else if (b->button == SDL_BUTTON_WHEELDOWN)
        scrollobox(amt);
}

// The mode ends without changestate: its message would replace the report.
static void picktype(int t)
{
    if (changetype(t) == 0)
        state = S_NONE;
}

static void oboxrelease(int x, int y)
{
    int t = oboxtype(x, y);
    if (t < 0)
        return;
    if (state == S_CHANGETYPE) {
        picktype(t);
    } else {
        cur()->selectedtype = t;
        setstatus("Object type '%s' selected.\n", objtype[t].name);
    }
    drawstatusbar();
    drawobox();
    updatewindowrect(obox.x, obox.y, obox.width, obox.height);
}

// ---- the map box ----

static void renameprompt()
{
    if (readonly) {
        refuseview();
        return;
    }
    startprompt(S_RENAMEMAP);
}

// Index into children of the listed row under window y, or -1 for a row
// that lists nothing (below the last entry or below the last row drawn).
static int childrow(int y)
{
    int fh = fontheight(BOXTEXTSIZE);
    if (fh <= 0)
        return -1;
    // The list begins two text lines below the top of the box. With a line height of 12 and the
    // box at y 100, a release at 150 gives (150 - 124 - 1) / 12 = row 2; a scroll offset of 3
    // makes that entry 5 of children.
    int row = (y - (mapbox.y + 2 * fh) - 1) / fh;
    if (row < 0 || (long long)row + mapbox.offset >= numchildren)
        return -1;
    // The drawing lists a row only while it starts 10 pixels above the
    // bottom; the scroll-up mark in the first row is drawn regardless.
    int r = mapbox.y + 2 + 2 * fh + row * fh;
    if (!(row == 0 && mapbox.offset > 0) && r + 10 >= mapbox.y + mapbox.height)
        return -1;
    return row + mapbox.offset;
}

static void childrelease(int y)
{
    int i = childrow(y);
    if (i < 0)
        return;
    // An entry is either a map number or one of the negative marks CHILDUP and CHILDDOWN, which
    // drillto receives as they are.
    int c = children[i];
    // A child that would have to be created is no map-box row.
    if (c < 0 && c != CHILDUP && c != CHILDDOWN)
        return;
    drillto(c);
}

void panellrelease(int x, int y)
{
    // A drag let go over the panels (or outside the window, whose edge the
    // pointer stays on) ends without being applied, and says so.
    if (isdragstate(state)) {
        const char *msg = abandonedmessage(state);
        abandondrag();
        setstatus("%s", msg);
        markredraw(R_STATUS);
    }
    if (isonobox(x, y))
        oboxrelease(x, y);
    else if (isongoback(x, y))
        goback();
    else if (isonmapname(x, y))
        renameprompt();
    else if (isonmapboxchildren(x, y))
        childrelease(y);
    else if (isontoolbox(x, y))
        toolboxlrelease(x, y);
}

// ---- the scrollbars ----

static int scrollable() { return mapareaw() > 0 && mapareah() > 0; }

void xscrollpress(const SDL_MouseButtonEvent *b)
{
    if (!scrollable())
        return;
    // The view jumps to the pressed point at once, and panelmotion carries on from there. The full
    // redraw of the map is asked for in endscrolldrag.
    xscrollto(b->x);
    drawxscrollbar();
    changestate(S_XSCROLL);
}

void yscrollpress(const SDL_MouseButtonEvent *b)
{
    if (!scrollable())
        return;
    yscrollto(b->y);
    drawyscrollbar();
    changestate(S_YSCROLL);
}

void endscrolldrag()
{
    changestate(S_NONE);
    markredraw(R_MAP);
}

// ---- pointer-over ----

static void savestatus()
{
    // Saved just once, on the way from normal text to the first hint. Moving straight from one
    // hinted region to another would otherwise store a hint as the text to restore.
    if (!rollover)
        snprintf(oldstatustext, sizeof oldstatustext, "%s", statustext);
    rollover = TRUE;
}

static void restorecell()
{
    if (toolbg) {
        // Puts back the pixels of the button highlighted last, so it must run before oldselection
        // is changed and before highlightcell fills toolbg anew. With dontpaste set the pixels are
        // not pasted, but the surface is freed all the same.
        if (oldselection >= 0 && oldselection < TOOLBUTTONS && !dontpaste) {
            SDL_Rect d = {(Sint16)cellx(oldselection), (Sint16)celly(oldselection), 0, 0};
            SDL_BlitSurface(toolbg, nullptr, screen, &d);
            updatewindowrect(cellx(oldselection), celly(oldselection), toolbg->w, toolbg->h);
        }
        SDL_FreeSurface(toolbg);
        toolbg = nullptr;
    }
    // With nothing kept there is nothing stale either.
    dontpaste = FALSE;
}

// Lightens cell s (for the link style button only the band under y),
// keeping the pixels it covers in toolbg first.
static void highlightcell(int s, int y)
{
    drawframe(0);
    const SDL_PixelFormat *f = screen->format;
    int side = cellpitch(&toolbox), x0 = cellx(s), y0 = celly(s), gs = toolbox.gridsize;
    toolbg = SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                  f->Amask);
    if (toolbg) {
        SDL_Rect src = {(Sint16)x0, (Sint16)y0, (Uint16)(gs + 1), (Uint16)(gs + 1)};
        SDL_BlitSurface(screen, &src, toolbg, nullptr);
    }
    if (!toolhilite)
        return;
    SDL_Rect from = {0, 0, (Uint16)toolhilite->w, (Uint16)toolhilite->h};
    SDL_Rect to = {(Sint16)x0, (Sint16)y0, 0, 0};
    if (s == B_LINESTYLE) {
        static constexpr int bandy[3] = {1, 12, 21}, bandh[3] = {11, 10, 8};
        int band = styleband(y);
        from.w = (Uint16)gs;
        from.h = (Uint16)bandh[band];
        to.y = (Sint16)(y0 + bandy[band]);
    }
    int uw = from.w, uh = from.h, ux = to.x, uy = to.y;
    SDL_BlitSurface(toolhilite, &from, screen, &to);
    updatewindowrect(ux, uy, uw, uh);
}

static void toolboxover(int x, int y)
{
    savestatus();
    int s = toolboxbutton(x, y);
    // Restoring and highlighting are done on every motion, also within one button, because the
    // band under the pointer may change on the link style button.
    restorecell();
    if (s >= 0)
        highlightcell(s, y);
    // The hint is written when the pointer reaches another button, not on each motion, which
    // spares redrawing the bar.
    if (s >= 0 && s != oldselection) {
        setstatus("%s", toolhint(s, styleband(y)));
        drawstatusbar();
    }
    // Changed last: restorecell needs the old value to find the cell, and the test above needs it
    // to notice a new button.
    oldselection = s;
}

static int livehinting = FALSE;  // the status bar shows the live text of an item

static void restorestatus()
{
    snprintf(statustext, sizeof statustext, "%s", oldstatustext);
    oldstatustext[0] = '\0';
    drawstatusbar();
    rollover = FALSE;
}

// The live text of the item under the pointer in the map area, shown while
// the pointer rests on it; TRUE while one shows.
static int liveover(int x, int y)
{
    char hint[TEXTLEN];
    if (!isonmap(x, y) || !livehint(mapx(x), mapy(y), hint, sizeof hint)) {
        if (livehinting)
            restorestatus();
        livehinting = FALSE;
        return FALSE;
    }
    savestatus();
    if (!livehinting || strcmp(statustext, hint) != 0) {
        setstatus("%s", hint);
        drawstatusbar();
    }
    livehinting = TRUE;
    return TRUE;
}

void panelmotion(int x, int y, Uint8 buttons)
{
    if (state == S_XSCROLL || state == S_YSCROLL) {
        if (!(buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) || !scrollable())
            return;
        if (state == S_XSCROLL) {
            xscrollto(x);
            drawxscrollbar();
        } else {
            yscrollto(y);
            drawyscrollbar();
        }
        return;
    }
    if (state != S_NONE)
        return;
    mousepos = getmousepos(x, y);
    int type = mousepos == 4 ? oboxtype(x, y) : -1;
    if (mousepos == 0 && liveover(x, y)) {
        oldmousepos = mousepos;
        return;
    }
    if (mousepos == oldmousepos && mousepos != 1 && type == oldhinttype)
        return;
    oldhinttype = type;
    if (mousepos == 1) {
        toolboxover(x, y);
    } else if (mousepos == 4 && type >= 0) {
        savestatus();
        setstatus("LMB = Select a new object type: %s", objtype[type].name);
        drawstatusbar();
    } else if (mousepos >= 2 && mousepos <= 4) {
        savestatus();
        setstatus("%s", regionhints[mousepos]);
        drawstatusbar();
    } else {
        restorestatus();
    }
    oldmousepos = mousepos;
}
