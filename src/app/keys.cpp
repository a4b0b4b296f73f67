/*
 * Turns one key press into an action by walking constant tables from the top and running the first
 * row that matches. handlekey makes the event ready, lets the recovery offer and an open confirm
 * prompt take it first, then passes it to line editing in a text-entry state or to the command
 * table in the others. Line editing works in place on the buffer entrybuffer returns, with textpos
 * as the shared cursor. Commands read and change the current map and the global state, and many
 * abandon a running drag before they act. Digit and zoom keys depend on the pointer position that
 * notepointer stored earlier.
 */
#include "app/keys.h"

#include <climits>
#include <cstring>

#include "app/app.h"
#include "app/confirm.h"
#include "app/keepcopy.h"
#include "app/livewatch.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/copypaste.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/linkstyle.h"
#include "doc/props.h"
#include "doc/search.h"
#include "doc/undo.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/obox.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/hittest.h"
#include "view/map.h"
#include "view/viewport.h"
#include "view/zoom.h"

// Shift held on a key whose translation came unshifted.
struct shiftpair_t {
    char plain, shifted;
};
static constexpr shiftpair_t shifttable[] = {
    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'},
    {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'}, {'=', '+'},
    {'\\', '|'}, {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'},
};

int shiftchar(int c, int shift)
{
    if (!shift)
        return c;
    // Capitals lie 32 below their small letters: 'a' (97) gives 'A' (65). A character that arrives
    // already shifted, such as 'A' or '!', matches neither this range nor the plain column of the
    // table, so Shift is never applied twice.
    if (c >= 'a' && c <= 'z')
        return c - 32;
    for (const shiftpair_t &p : shifttable)
        if (p.plain == c)
            return p.shifted;
    return c;
}

keypress_t preparekey(const SDL_keysym *ks)
{
    keypress_t p = {};
    p.k = ks->sym;
    p.shift = ks->mod & KMOD_SHIFT ? TRUE : FALSE;
    p.ctrl = ks->mod & KMOD_CTRL ? TRUE : FALSE;
    // Reduced to 7 bits a character above 127 would become another one
    // (e-acute an i, a-umlaut a d): it is no character at all.
    p.nochar = ks->unicode > 127 ? TRUE : FALSE;
    p.c = p.nochar ? 0 : shiftchar(ks->unicode & 0x7f, p.shift);
    return p;
}

// How a row names its key: by character (after the Shift step), by key
// symbol, or by key symbol with Ctrl held.
enum { K_CHAR, K_SYM, K_CTRLSYM };

struct keymatch_t {
    int how;
    int lo, hi;  // the characters or symbols lo .. hi; hi < lo for an unused slot
};
static constexpr keymatch_t ch(int c) { return {K_CHAR, c, c}; }
static constexpr keymatch_t chars(int lo, int hi) { return {K_CHAR, lo, hi}; }
static constexpr keymatch_t sym(int k) { return {K_SYM, k, k}; }
// Tests the symbol and not the character, because under Ctrl the translation can be a control code
// instead of the letter.
static constexpr keymatch_t ctrlsym(int k) { return {K_CTRLSYM, k, k}; }
// With lo above hi the range is empty, so an unused alt slot matches no key.
static constexpr keymatch_t nokey() { return {K_CHAR, 1, 0}; }

static int matches(const keymatch_t &m, const keypress_t &p)
{
    switch (m.how) {
    // 0 stands for no character and is refused whatever the range says.
    case K_CHAR: return p.c >= m.lo && p.c <= m.hi && p.c != 0;
    // The modifiers are not looked at, so a symbol row also matches while Ctrl or Shift is held.
    case K_SYM: return p.k >= m.lo && p.k <= m.hi;
    case K_CTRLSYM: return p.ctrl && p.k >= m.lo && p.k <= m.hi;
    default: return FALSE;
    }
}

// ---- Line editing of the text-entry states ----

int istextentrystate(int s)
{
    // Each state named here also has a row in finishers; a state added here without one would
    // ignore Return.
    return s == S_TYPETEXT || s == S_SAVE || s == S_LOAD || s == S_RENAMEMAP || s == S_EDITTEXT ||
           s == S_SEARCH || s == S_PROPS;
}

// The entry's length and the cursor's offset, both inside the buffer.
static size_t entrylen()
{
    char *e = entrybuffer();
    // Forces a terminator into the last byte, so that strlen cannot run past the buffer whatever
    // was left in it.
    e[entrysize() - 1] = '\0';
    return strlen(e);
}
static size_t cursorat(size_t len)
{
    char *e = entrybuffer();
    // A cursor outside the entry is moved to its end, and textpos itself is corrected, so the
    // editing functions can rely on an offset from 0 to len.
    if (textpos < e || textpos > e + len)
        textpos = e + len;
    return (size_t)(textpos - e);
}

static void insertchar(const keypress_t &p)
{
    char *e = entrybuffer();
    size_t len = entrylen(), pos = cursorat(len);
    // One byte stays reserved for the terminator: a buffer of 100 bytes takes 99 characters.
    if (len >= entrysize() - 1)
        return;  // the entry is full: further characters are dropped
    // The count includes the terminator: with "abc" and the cursor at 1, the three bytes of "bc"
    // and its end move up by one.
    memmove(e + pos + 1, e + pos, len - pos + 1);
    e[pos] = (char)p.c;
    textpos = e + pos + 1;
}
static void killbefore(const keypress_t &)
{
    char *e = entrybuffer();
    size_t len = entrylen(), pos = cursorat(len);
    // The rest of the line and its terminator slide to the front: "abcd" with the cursor at 2
    // becomes "cd". The regions can overlap, which memmove allows.
    memmove(e, e + pos, len - pos + 1);
    textpos = e;
}
static void killafter(const keypress_t &)
{
    size_t len = entrylen(), pos = cursorat(len);
    entrybuffer()[pos] = '\0';
}
static void cursorhome(const keypress_t &) { textpos = entrybuffer(); }
static void cursorend(const keypress_t &) { textpos = entrybuffer() + entrylen(); }
static void cursorleft(const keypress_t &)
{
    size_t pos = cursorat(entrylen());
    if (pos > 0)
        textpos = entrybuffer() + pos - 1;
}
static void cursorright(const keypress_t &)
{
    size_t len = entrylen(), pos = cursorat(len);
    if (pos < len)
        textpos = entrybuffer() + pos + 1;
}
static void backspace(const keypress_t &)
{
    char *e = entrybuffer();
    size_t len = entrylen(), pos = cursorat(len);
    if (pos == 0)
        return;
    memmove(e + pos - 1, e + pos, len - pos + 1);
    textpos = e + pos - 1;
}
void abandonentry()
{
    setstatus("%s", "Aborted.");
    freebg();  // the redraw below covers the echo
    changestate(S_NONE);
    markredraw(R_MAP);
}
static void abortentry(const keypress_t &) { abandonentry(); }

static void finishtypetext() { endtext(); }
static void finishedittext() { endtextedit(); }
static void finishsave()
{
    savemap(text);
    changestate(S_NONE);
    markredraw(R_MAP);
}
static void finishload()
{
    char file[TEXTLEN];
    // A copy of its own, because requestload may ask first, and askconfirm then writes its
    // question into text.
    snprintf(file, sizeof file, "%s", text);
    // Must come before requestload: a change to S_NONE afterwards would close the prompt that the
    // request may just have opened.
    changestate(S_NONE);
    requestload(file);
    // With the prompt open the state is S_CONFIRMQUIT, and askconfirm has already marked the map.
    if (state == S_NONE)
        markredraw(R_MAP);
}
static void finishsearch()
{
    changestate(S_NONE);
    if (dosearch(text) != 0) {
        seterror(255);
        setstatus("Not found: '%s'", searchtext);
        setsearchflash(0);
    } else {
        char where[TEXTLEN];
        describematch(where, sizeof where);
        setinfo(255);
        setstatus("Found '%s' in %s (map '%.*s')", searchtext, where, TEXTLEN - 1, map[curmap].name);
        setsearchflash(255);
    }
    markredraw(R_MAP);
}
static void finishrename()
{
    renamemap(text);
    changestate(S_NONE);
}

// Return in the properties prompt: a good line becomes the item's
// properties; a bad one is refused in red and the entry stays open.
static void finishprops()
{
    if (endprops() < 0)
        return;
    changestate(S_NONE);
    markredraw(R_MAP);
}

struct finisher_t {
    int state;
    void (*finish)();
};
static constexpr finisher_t finishers[] = {
    {S_TYPETEXT, finishtypetext}, {S_EDITTEXT, finishedittext}, {S_SAVE, finishsave},
    {S_LOAD, finishload},         {S_SEARCH, finishsearch},     {S_RENAMEMAP, finishrename},
    {S_PROPS, finishprops},
};

static void finishentry(const keypress_t &)
{
    for (const finisher_t &f : finishers)
        if (f.state == state) {
            f.finish();
            // Leaves at once, since the finishing function may have changed state and the later
            // rows must not be compared with the new one.
            return;
        }
}

struct editkey_t {
    keymatch_t key;
    void (*run)(const keypress_t &);
    int echo;  // the entry is redrawn afterwards
};
// Tested in this order; the first that matches handles the key.
static constexpr editkey_t editkeys[] = {
    {ctrlsym(SDLK_u), killbefore, TRUE},
    {ctrlsym(SDLK_k), killafter, TRUE},
    {ctrlsym(SDLK_a), cursorhome, TRUE},
    {ctrlsym(SDLK_e), cursorend, TRUE},
    {chars('!', '~'), insertchar, TRUE},
    {sym(SDLK_LEFT), cursorleft, TRUE},
    {sym(SDLK_RIGHT), cursorright, TRUE},
    {sym(SDLK_ESCAPE), abortentry, FALSE},
    {ctrlsym(SDLK_g), abortentry, FALSE},
    {ch(' '), insertchar, TRUE},
    {sym(SDLK_BACKSPACE), backspace, TRUE},
    {ch('\r'), finishentry, FALSE},
};

static void editentry(const keypress_t &p)
{
    // Ctrl with u, k, a or e is tested before the printable range, so a translation that keeps the
    // letter edits the line instead of typing it.
    for (const editkey_t &e : editkeys)
        if (matches(e.key, p)) {
            e.run(p);
            // The rows that can leave the entry have echo off, as there may be no entry left whose
            // cursor could be drawn.
            if (e.echo)
                updatetextcursor();
            return;
        }
}

// ---- Command keys ----

// A key that changes the mode ends a running drag first, so that its saved
// pixels and surfaces are not left behind.
static void enterstate(int s)
{
    if (isdragstate(state))
        abandondrag();
    changestate(s);
}

static map_t *cur() { return &map[curmap]; }

static void cmdhome(const keypress_t &)
{
    screenx = screeny = 0;
    markredraw(R_MAP);
}
static void cmdend(const keypress_t &)
{
    // The scroll that brings the far edges into view: the map gets the window less PANELW across
    // and less STATUSBARH down. With a zoomed width of 2000, a window of 800 and a panel of 100,
    // screenx is 2000 - 800 + 100 = 1300.
    screenx = clampint(zoomedwidth() - windoww() + PANELW);
    screeny = clampint(zoomedheight() - windowh() + STATUSBARH);
    markredraw(R_MAP);
}

static void pointerposition(int *x, int *y);

void zoomto(int z, int x, int y)
{
    followcurmap();
    setzoom(z, x, y);
    // Read back after setzoom, so the message shows the level in force and not the one asked for.
    setstatus("Zoom %d %%.", zoom);
    markredraw(R_MAP | R_CAPTION);
}

void zoomstep(int steps, int x, int y)
{
    followcurmap();
    int i = zoomindex(zoom) + steps;
    // The index is held inside zoomlevels: a step in from the last level stays at NUMZOOMS - 1,
    // and a step out from the first stays at 0.
    zoomto(zoomlevels[i < 0 ? 0 : i >= NUMZOOMS ? NUMZOOMS - 1 : i], x, y);
}

static void cmdzoomin(const keypress_t &)
{
    int x = 0, y = 0;
    pointerposition(&x, &y);
    zoomstep(1, x, y);
}
static void cmdzoomout(const keypress_t &)
{
    int x = 0, y = 0;
    pointerposition(&x, &y);
    zoomstep(-1, x, y);
}
static void cmdzoomnormal(const keypress_t &)
{
    int x = 0, y = 0;
    pointerposition(&x, &y);
    zoomto(ZOOMNORMAL, x, y);
}
// The whole map from its top-left corner.
static void cmdzoomfit(const keypress_t &)
{
    followcurmap();
    int z = fitzoom();
    screenx = screeny = 0;
    zoomto(z, 0, 0);
}
static void cmdaddobject(const keypress_t &) { enterstate(S_ADDOBJ); }
static void cmdsearchprompt(const keypress_t &)
{
    if (isdragstate(state))
        abandondrag();
    startprompt(S_SEARCH);
}
static void cmdsearchnext(const keypress_t &)
{
    // The row applies in any state, so a drag or a pending mode is ended before the search can
    // move to another match.
    enterstate(S_NONE);
    if (dosearchnext() != 0) {
        seterror(255);
        setstatus("Not foundnext: '%s'", searchtext);
        setsearchflash(0);
    } else {
        char where[TEXTLEN];
        describematch(where, sizeof where);
        setinfo(255);
        setstatus("Foundnext %s'%s' in %s (map '%.*s')", searchwrap ? "(wrapped) " : "", searchtext, where,
                  TEXTLEN - 1, cur()->name);
        setsearchflash(255);
    }
    markredraw(R_MAP);
}
static void cmdchangetype(const keypress_t &) { enterstate(S_CHANGETYPE); }
static void cmdaddtext(const keypress_t &) { enterstate(S_ADDTEXT); }
static void cmdedittext(const keypress_t &)
{
    if (cur()->selecteditem != -1 && cur()->selecteditemtype == T_TEXT) {
        startedittext(cur()->selecteditem);
    } else {
        seterror(255);
        setstatus("%s", "Cannot edit text - no text item selected!");
        drawstatusbar();
    }
}
static void cmdsaveprompt(const keypress_t &)
{
    if (isdragstate(state))
        abandondrag();
    startprompt(S_SAVE);
}
static void cmdloadprompt(const keypress_t &)
{
    if (isdragstate(state))
        abandondrag();
    startprompt(S_LOAD);
}
// Ctrl + S: at once under the current file name, through the prompt when
// the document has none yet.
static void cmdquicksave(const keypress_t &p)
{
    // The viewer takes the prompt as well, even when the document has a name.
    if (!currentfilename[0] || readonly) {
        cmdsaveprompt(p);
        return;
    }
    if (isdragstate(state))
        abandondrag();
    char file[TEXTLEN];
    // savemap gets a copy, so its argument does not point into the global name while it works.
    snprintf(file, sizeof file, "%s", currentfilename);
    savemap(file);
    markredraw(R_MAP);
}
static void scrolllists(int maplistamt, int oboxamt)
{
    // The same keys serve two lists: the fast step is 20 entries in the map list but 4 in the
    // palette, where a step is a whole row of cells.
    if (state == S_MAPLINK)
        scrollmaplist(maplistamt);
    else
        scrollobox(oboxamt);
}
static void cmdscrollup(const keypress_t &) { scrolllists(-1, -1); }
static void cmdscrolldown(const keypress_t &) { scrolllists(1, 1); }
static void cmdscrollupfast(const keypress_t &) { scrolllists(-20, -4); }
static void cmdscrolldownfast(const keypress_t &) { scrolllists(20, 4); }
static void startmatch(int s)
{
    // Noted before the mode starts, so the match state knows what kind of item it began from. The
    // OBJECTORTEXT condition on these rows guarantees that an object or a text is selected.
    matchtype = cur()->selecteditemtype;
    enterstate(s);
    markredraw(R_MAP);
}
static void cmdmatchx(const keypress_t &) { startmatch(S_MATCHX); }
static void cmdmatchy(const keypress_t &) { startmatch(S_MATCHY); }
static void cmdmatchsize(const keypress_t &) { startmatch(S_MATCHSIZE); }
static void cmdgrid(const keypress_t &)
{
    togglegrid();
    drawtoolbox();
}
static void cmdgridsize(const keypress_t &)
{
    changegridsize();
    markredraw(R_MAP);
}
static void cmdcopy(const keypress_t &) { copy(); }
static void cmddrill(const keypress_t &)
{
    // Read before abandondrag, which can change it. A press during a drag therefore ends the drag
    // and is still refused, with the message giving the state it was made in.
    int was = state;
    abandondrag();
    map_t *m = cur();
    if (was != S_NONE) {
        seterror(255);
        setstatus("Cannot drill down in state %d.", was);
        drawstatusbar();
    } else if (m->selecteditem != -1 && m->selecteditemtype == T_OBJECT && m->selecteditem < m->numobjects) {
        // -1 means that the object has no map below it, the one case the viewer turns down.
        int child = m->obj[m->selecteditem].child;
        // The viewer browses existing maps but makes no new ones.
        if (!readonly || child != -1)
            drillto(child);
        else
            refuseview();
    } else {
        seterror(255);
        setstatus("%s", "Cannot drill down - no object selected!");
        drawstatusbar();
    }
}
static void cmdflows(const keypress_t &)
{
    setinfo(255);
    if (showflows) {
        showflows = FALSE;
        setstatus("%s", "Traffic flows hidden.");
    } else {
        setstatus("%s", "Traffic flows displayed.");
        showflows = TRUE;
    }
    drawtoolbox();
    markredraw(R_MAP);
}
static void cmdlive(const keypress_t &) { togglelive(); }
static void cmdpaste(const keypress_t &)
{
    // Refused before abandondrag, so in the viewer the key leaves the current state alone.
    if (readonly) {
        refuseview();
        return;
    }
    abandondrag();
    paste();
}

// Palette cell under window point (x, y): the type it shows.
static int oboxcellat(int x, int y)
{
    // Cells repeat every gridsize + 3 pixels. With gridsize 29 the pitch is 32; with rows of 4 and
    // pos 2, a point 70 right and 40 below the corner is column 2, row 1, and gives 4 + 8 + 2 =
    // 14. The result is not limited to existing types, so callers check it.
    int pitch = obox.gridsize + 3;
    if (pitch <= 0)
        return 0;
    int col = (x - obox.x) / pitch, row = (y - obox.y) / pitch;
    return obox.gridrowlen * row + obox.pos * obox.gridrowlen + col;
}

// Scrolls the palette by whole rows until `type` is among its cells.
static void scrolloboxto(int type)
{
    if (obox.gridsize <= 0)
        return;
    int cols = obox.width / obox.gridsize;
    // With a width of 128, a height of 93 and cells of 32 there are 4 columns and 96 / 32 = 3
    // rows, so fit is 12. Type 14 at pos 0 then scrolls once: 14 >= 12 holds, 14 >= 16 does not.
    int fit = cols * ((obox.height + 3) / obox.gridsize);
    // Without columns the second loop would never end, since raising pos would not raise its
    // limit.
    if (cols <= 0 || fit <= 0)
        return;
    // Each loop stops as soon as the type is in view, so a visible type causes no scrolling and a
    // hidden one the least possible.
    while (obox.pos > 0 && type < cols * obox.pos)
        obox.pos--;
    while (type >= cols * obox.pos + fit)
        obox.pos++;
}

// Where the events handled so far left the pointer. SDL_GetMouseState
// already counts the motion still queued behind the key being handled: a
// digit typed just before the pointer leaves the palette would miss it.
static int pointerx = 0, pointery = 0, pointerseen = FALSE;

void notepointer(int x, int y)
{
    pointerx = x;
    pointery = y;
    pointerseen = TRUE;
}

static void pointerposition(int *x, int *y)
{
    if (!pointerseen) {
        // Until a motion or button event has been handled there is no stored position, and SDL is
        // asked instead.
        SDL_GetMouseState(x, y);
        return;
    }
    *x = pointerx;
    *y = pointery;
}

static void cmddigit(const keypress_t &p)
{
    // The table row admits only '0' to '9', so d runs from 0 to 9 and can index shortcut directly.
    int d = p.c - '0';
    int x = 0, y = 0;
    pointerposition(&x, &y);
    // Over the palette the digit is assigned to the cell under the pointer; anywhere else it
    // selects the type assigned earlier.
    if (isonobox(x, y)) {
        int type = oboxcellat(x, y);
        shortcut[d] = type;
        setinfo(255);
        setstatus("Shortcut key '%c' set to '%s'.\n", p.c,
                  type >= 0 && type < numobjtypes ? objtype[type].name : "(no object type)");
        drawstatusbar();
        drawobox();
        return;
    }
    // With no types the upper limit below would be -1, and objtype would be read before its start.
    if (numobjtypes <= 0)
        return;
    map_t *m = cur();
    // The stored number can lie outside the present types, as an empty palette cell can be
    // assigned too. With 10 types a stored 14 selects type 9; the shortcut itself keeps its 14.
    int type = shortcut[d];
    if (type < 0)
        type = 0;
    if (type > numobjtypes - 1)
        type = numobjtypes - 1;
    m->selectedtype = type;
    scrolloboxto(type);
    setstatus("Object type shortcut #%d ('%s') selected.\n", d, objtype[type].name);
    drawstatusbar();
    drawobox();
    updatewindowrect(obox.x, obox.y, obox.width, obox.height);
}
static void cmdgoback(const keypress_t &)
{
    abandondrag();
    goback();
}
static void cmdpageup(const keypress_t &) { scrollobox(-4); }
static void cmdpagedown(const keypress_t &) { scrollobox(4); }

static void cmddelete(const keypress_t &)
{
    if (readonly) {
        refuseview();
        return;
    }
    abandondrag();
    map_t *m = cur();
    if (m->selecteditem == -1)
        return;
    // A link point is removed through its own function; the other kinds go by number and type.
    if (m->selecteditemtype == T_LINKPOINT)
        deleteselectedpoint();
    else
        deletething(m->selecteditem, m->selecteditemtype);
}
// Rounded down: 57 things give 5, and fewer than ten give 0.
static int tenth() { return cur()->numthings / 10; }
// Restacks by `amt` places, up or down; the viewer refuses.
static void restack(int up, int amt)
{
    if (readonly)
        refuseview();
    else if (up)
        raiseselected(amt);
    else
        lowerselected(amt);
}
// shifttable has no brackets, so Shift with ] comes either as ] with shift set or, when the
// translation applied it, as } with a row of its own. Both move by a tenth.
static void cmdraise(const keypress_t &p) { restack(TRUE, p.shift ? tenth() : 1); }
static void cmdlower(const keypress_t &p) { restack(FALSE, p.shift ? tenth() : 1); }
static void cmdlowerfast(const keypress_t &) { restack(FALSE, tenth()); }
static void cmdraisefast(const keypress_t &) { restack(TRUE, tenth()); }
static void cmdprops(const keypress_t &)
{
    if (isdragstate(state))
        abandondrag();
    // The row applies to any selected item in any state, so a pending mode that is no drag is
    // ended here as well.
    if (state != S_NONE)
        changestate(S_NONE);
    startprops();
}
static void cmdundo(const keypress_t &) { undolast(); }
static void cmdredo(const keypress_t &) { redolast(); }

// When a command row applies.
enum { ANYSTATE, NORMALSTATE, OBJECTORTEXT, ANYITEM };

// Tested at the press, before the command runs. The two item conditions ignore the state, so their
// commands must cope with a running drag themselves.
static int conditionholds(int when)
{
    const map_t *m = cur();
    switch (when) {
    case ANYSTATE: return TRUE;
    case NORMALSTATE: return state == S_NONE;
    case OBJECTORTEXT:
        return m->selecteditem != -1 && (m->selecteditemtype == T_OBJECT || m->selecteditemtype == T_TEXT);
    case ANYITEM: return m->selecteditem != -1;
    default: return FALSE;
    }
}

// Letters are matched by case, so u and U are separate rows with separate commands. alt is a
// second key for the same command, under the same condition.
struct keycommand_t {
    keymatch_t key, alt;
    int when;
    void (*run)(const keypress_t &);
};
// Tested in this order; a key matches at most one row.
static constexpr keycommand_t keycommands[] = {
    {sym(SDLK_HOME), nokey(), ANYSTATE, cmdhome},
    {sym(SDLK_END), nokey(), ANYSTATE, cmdend},
    // Before the letter rows: a translation that keeps the letter under Ctrl
    // still saves, loads, copies, pastes, undoes or redoes.
    {ctrlsym(SDLK_s), nokey(), ANYSTATE, cmdquicksave},
    {ctrlsym(SDLK_o), nokey(), ANYSTATE, cmdloadprompt},
    {ctrlsym(SDLK_c), nokey(), ANYSTATE, cmdcopy},
    {ctrlsym(SDLK_v), nokey(), ANYSTATE, cmdpaste},
    {ch('u'), nokey(), ANYSTATE, cmdundo},
    {ctrlsym(SDLK_z), nokey(), ANYSTATE, cmdundo},
    {ch('U'), nokey(), ANYSTATE, cmdredo},
    {ctrlsym(SDLK_y), nokey(), ANYSTATE, cmdredo},
    {ch('a'), nokey(), NORMALSTATE, cmdaddobject},
    {ch('/'), nokey(), NORMALSTATE, cmdsearchprompt},
    {ch('n'), nokey(), ANYSTATE, cmdsearchnext},
    {ch('m'), nokey(), NORMALSTATE, cmdchangetype},
    {ch('t'), nokey(), NORMALSTATE, cmdaddtext},
    {ch('e'), sym(SDLK_F2), NORMALSTATE, cmdedittext},
    {ch('s'), nokey(), ANYSTATE, cmdsaveprompt},
    {ch('l'), ch('o'), ANYSTATE, cmdloadprompt},
    {ch(','), ch('q'), ANYSTATE, cmdscrollup},
    {ch('.'), ch('w'), ANYSTATE, cmdscrolldown},
    {ch('<'), ch('Q'), ANYSTATE, cmdscrollupfast},
    {ch('>'), ch('W'), ANYSTATE, cmdscrolldownfast},
    {ch('x'), nokey(), OBJECTORTEXT, cmdmatchx},
    {ch('y'), nokey(), OBJECTORTEXT, cmdmatchy},
    {ch('b'), nokey(), OBJECTORTEXT, cmdmatchsize},
    {ch('g'), nokey(), ANYSTATE, cmdgrid},
    {ch(';'), nokey(), ANYSTATE, cmdgridsize},
    {ch('c'), nokey(), ANYSTATE, cmdcopy},
    {ch('d'), nokey(), ANYSTATE, cmddrill},
    {ch('i'), nokey(), ANYITEM, cmdprops},
    {ch('f'), nokey(), ANYSTATE, cmdflows},
    {ch('L'), nokey(), NORMALSTATE, cmdlive},
    {ch('p'), ch('v'), ANYSTATE, cmdpaste},
    {chars('0', '9'), nokey(), ANYSTATE, cmddigit},
    {sym(SDLK_BACKSPACE), nokey(), ANYSTATE, cmdgoback},
    {sym(SDLK_PAGEUP), nokey(), ANYSTATE, cmdpageup},
    {sym(SDLK_PAGEDOWN), nokey(), ANYSTATE, cmdpagedown},
    {ch('+'), sym(SDLK_KP_PLUS), NORMALSTATE, cmdzoomin},
    {ch('-'), sym(SDLK_KP_MINUS), NORMALSTATE, cmdzoomout},
    {ch('='), nokey(), NORMALSTATE, cmdzoomnormal},
    {ch('F'), nokey(), NORMALSTATE, cmdzoomfit},
    {sym(SDLK_DELETE), nokey(), ANYITEM, cmddelete},
    {ch(']'), nokey(), ANYITEM, cmdraise},
    {ch('['), nokey(), ANYITEM, cmdlower},
    {ch('{'), nokey(), ANYITEM, cmdlowerfast},
    {ch('}'), nokey(), ANYITEM, cmdraisefast},
};

static void runcommand(const keypress_t &p)
{
    for (const keycommand_t &r : keycommands)
        if (matches(r.key, p) || matches(r.alt, p)) {
            if (conditionholds(r.when))
                r.run(p);
            // The first matching row uses up the key even when its condition fails; no later row
            // is tried in its place.
            return;
        }
}

void handlekey(const SDL_KeyboardEvent *k)
{
    if (!k)
        return;
    keypress_t p = preparekey(&k->keysym);
    // Returns before the offer is looked at, so such a key neither accepts nor ends it.
    if (p.nochar)
        return;
    if (recoveryoffer) {
        // Only a plain small r in the normal state restores. Another key closes the offer and then
        // goes on to do its usual work.
        if (p.c == 'r' && !p.ctrl && state == S_NONE && takerecoveryoffer())
            return;
        endrecoveryoffer();
    }
    // Asked before the tables, where y and n have rows of their own and would start a match or a
    // search instead of answering.
    if (state == S_CONFIRMQUIT && confirmkey(p.c, p.k, p.ctrl))
        return;
    if (istextentrystate(state))
        editentry(p);
    else
        runcommand(p);
}
