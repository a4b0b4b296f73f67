// Every key through the real dispatcher: the key preparation, the line
// editing of the entry states and each row of the command table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include <SDL_ttf.h>

#include "app/app.h"
#include "app/keys.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/start.h"
#include "io/mapfile.h"
#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"

namespace {
void press(int sym, int unicode, int mods = KMOD_NONE)
{
    sendevent(keyevent((SDLKey)sym, (Uint16)unicode, (SDLMod)mods));
}
// A character key: its symbol is the lower-case character where there is one.
void typechar(char c)
{
    int sym = c >= 'A' && c <= 'Z' ? c + 32 : (unsigned char)c;
    press(sym, (unsigned char)c);
}
void typetext(const char *s)
{
    for (; *s; s++)
        typechar(*s);
}
void ret() { press(SDLK_RETURN, '\r'); }
// The pointer moved to window point (x, y), as the loop handles it.
void pointto(int x, int y) { sendevent(motionevent(x, y)); }

// The message as the bar shows it, without the trailing newline.
std::string shown()
{
    std::string s = statustext;
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

int addobject(int type, int x, int y, int w = 30, int h = 30)
{
    map_t *m = &map[curmap];
    int n = m->numobjects++;
    m->obj[n] = {};
    m->obj[n].type = type;
    m->obj[n].x = x;
    m->obj[n].y = y;
    m->obj[n].w = w;
    m->obj[n].h = h;
    m->obj[n].child = -1;
    m->thing[m->numthings].id = n;
    m->thing[m->numthings].type = T_OBJECT;
    m->numthings++;
    return n;
}

int addtext(const char *s, int x, int y, int size = 10, int anchor = -1)
{
    return buildtext(&map[curmap], s, x, y, size, SDL_Color{0, 0, 0, 0}, anchor);
}

void select(int id, int type)
{
    map[curmap].selecteditem = id;
    map[curmap].selecteditemtype = type;
}

// The position of a stacking entry naming item `id` of `type`, or -1.
int stackpos(int id, int type)
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numthings; i++)
        if (m->thing[i].id == id && m->thing[i].type == type)
            return i;
    return -1;
}
}  // namespace

class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        pointto(400, 300);
    }
    void TearDown() override
    {
        readonly = FALSE;
        state = S_NONE;
        freebg();
        freeshadow();
    }
};

TEST_F(Keys, ShiftStepFollowsItsTable)
{
    struct {
        int c, shift, want;
    } cases[] = {
        {'a', TRUE, 'A'}, {'z', TRUE, 'Z'}, {'q', TRUE, 'Q'}, {'a', FALSE, 'a'},
        {'1', TRUE, '!'}, {'2', TRUE, '@'}, {'3', TRUE, '#'}, {'4', TRUE, '$'}, {'5', TRUE, '%'},
        {'6', TRUE, '^'}, {'7', TRUE, '&'}, {'8', TRUE, '*'}, {'9', TRUE, '('}, {'0', TRUE, ')'},
        {'-', TRUE, '_'}, {'=', TRUE, '+'}, {'\\', TRUE, '|'}, {';', TRUE, ':'}, {'\'', TRUE, '"'},
        {',', TRUE, '<'}, {'.', TRUE, '>'}, {'/', TRUE, '?'},
        // Not in the table, or shifted already by the translation.
        {'`', TRUE, '`'}, {'[', TRUE, '['}, {']', TRUE, ']'}, {'A', TRUE, 'A'}, {'!', TRUE, '!'},
        {'1', FALSE, '1'}, {' ', TRUE, ' '},
    };
    for (auto &c : cases)
        EXPECT_EQ(shiftchar(c.c, c.shift), c.want) << (char)c.c;
}

TEST_F(Keys, PreparationTakesTheLowSevenBitsAndTheEventsModifiers)
{
    SDL_keysym ks = {};
    ks.sym = SDLK_1;
    ks.unicode = '1';
    ks.mod = KMOD_RSHIFT;
    keypress_t p = preparekey(&ks);
    EXPECT_EQ(p.c, '!');
    EXPECT_TRUE(p.shift);
    EXPECT_FALSE(p.ctrl);
    ks.sym = SDLK_u;
    ks.unicode = 0x15;
    ks.mod = KMOD_RCTRL;
    p = preparekey(&ks);
    EXPECT_EQ(p.c, 0x15);
    EXPECT_EQ(p.k, SDLK_u);
    EXPECT_TRUE(p.ctrl);
    ks.unicode = 0x7f;  // Delete's own translation stays a character
    ks.mod = KMOD_NONE;
    EXPECT_FALSE(preparekey(&ks).nochar);
    ks.unicode = 0xe4;  // a-umlaut
    p = preparekey(&ks);
    EXPECT_TRUE(p.nochar);
    EXPECT_EQ(p.c, 0);
}

TEST_F(Keys, LineEditingTable)
{
    const int CTRL = KMOD_LCTRL, SHIFT = KMOD_LSHIFT;
    struct {
        const char *before;
        int cursor;
        int sym, unicode, mods;
        const char *after;
        int cursorafter;
    } cases[] = {
        {"abc", 3, SDLK_a, 'a', 0, "abca", 4},
        {"abc", 0, SDLK_x, 'x', 0, "xabc", 1},
        {"abc", 1, SDLK_a, 1, CTRL, "abc", 0},            // Ctrl + A: to the start
        {"abc", 1, SDLK_e, 5, CTRL, "abc", 3},            // Ctrl + E: to the end
        {"abcdef", 2, SDLK_u, 0x15, CTRL, "cdef", 0},     // Ctrl + U: all before the cursor
        {"abcdef", 0, SDLK_u, 0x15, CTRL, "abcdef", 0},
        {"abcdef", 6, SDLK_u, 'u', CTRL, "", 0},          // a translation of u is no insertion with Ctrl
        {"abcdef", 2, SDLK_k, 0x0b, CTRL, "ab", 2},       // Ctrl + K: all from the cursor
        {"abcdef", 6, SDLK_k, 0x0b, CTRL, "abcdef", 6},
        {"abc", 2, SDLK_LEFT, 0, 0, "abc", 1},
        {"abc", 0, SDLK_LEFT, 0, 0, "abc", 0},
        {"abc", 1, SDLK_RIGHT, 0, 0, "abc", 2},
        {"abc", 2, SDLK_RIGHT, 0, 0, "abc", 3},           // from the last character onto the end
        {"abc", 3, SDLK_RIGHT, 0, 0, "abc", 3},
        {"abc", 1, SDLK_BACKSPACE, 8, 0, "bc", 0},
        {"abc", 3, SDLK_BACKSPACE, 8, 0, "ab", 2},
        {"abc", 0, SDLK_BACKSPACE, 8, 0, "abc", 0},
        {"", 0, SDLK_BACKSPACE, 8, 0, "", 0},
        {"ab", 1, SDLK_SPACE, ' ', 0, "a b", 2},
        {"ab", 1, SDLK_1, '1', SHIFT, "a!b", 2},          // the Shift table, before insertion
        {"ab", 2, SDLK_a, 'a', SHIFT, "abA", 3},
        {"ab", 2, SDLK_u, 'u', 0, "abu", 3},              // without Ctrl an ordinary letter
        {"ab", 2, SDLK_g, 'g', 0, "abg", 3},
        {"ab", 2, SDLK_BACKSLASH, '\\', SHIFT, "ab|", 3},
        {"ab", 2, SDLK_BACKQUOTE, '~', SHIFT, "ab~", 3},
        {"ab", 2, SDLK_LEFTBRACKET, '{', SHIFT, "ab{", 3},
        {"ab", 2, SDLK_TAB, 9, 0, "ab", 2},               // no character of the range
        {"ab", 2, SDLK_HOME, 0, 0, "ab", 2},
        {"ab", 2, SDLK_DELETE, 127, 0, "ab", 2},
        {"ab", 2, SDLK_WORLD_73, 0xe9, 0, "ab", 2},       // e-acute: no character
        {"ab", 2, SDLK_WORLD_68, 0xe4, 0, "ab", 2},       // a-umlaut
    };
    for (int s : {S_SEARCH, S_TYPETEXT}) {
        for (auto &c : cases) {
            state = s;
            snprintf(text, TEXTLEN, "%s", c.before);
            textpos = text + c.cursor;
            press(c.sym, c.unicode, c.mods);
            EXPECT_STREQ(text, c.after) << c.before << " key " << c.sym << " state " << s;
            EXPECT_EQ(textpos - text, c.cursorafter) << c.before << " key " << c.sym << " state " << s;
            EXPECT_EQ(state, s);
        }
    }
}

TEST_F(Keys, EveryEntryStateEditsAndEscapeOrCtrlGAbandonsIt)
{
    for (int s : {S_TYPETEXT, S_SAVE, S_LOAD, S_RENAMEMAP, S_EDITTEXT, S_SEARCH}) {
        for (int ctrlg : {FALSE, TRUE}) {
            freshdocument();
            state = s;
            text[0] = '\0';
            textpos = text;
            typetext("q/");  // command keys elsewhere; here only characters
            EXPECT_STREQ(text, "q/") << s;
            EXPECT_EQ(obox.pos, 0);
            if (ctrlg)
                press(SDLK_g, 7, KMOD_RCTRL);
            else
                press(SDLK_ESCAPE, 27);
            EXPECT_EQ(state, S_NONE) << s;
            EXPECT_EQ(shown(), "Aborted.") << s;
            EXPECT_EQ(map[curmap].numtext, 0);
            EXPECT_STREQ(map[curmap].name, "Toplevel");
            EXPECT_EQ(modified, FALSE);
        }
    }
}

TEST_F(Keys, EntryHoldsAtMost511Characters)
{
    state = S_SEARCH;
    memset(text, 'x', TEXTLEN - 1);
    text[TEXTLEN - 1] = '\0';
    textpos = text + 100;
    typechar('y');
    press(SDLK_SPACE, ' ');
    EXPECT_EQ(strlen(text), (size_t)TEXTLEN - 1);
    EXPECT_EQ(strchr(text, 'y'), nullptr);
    EXPECT_EQ(textpos - text, 100);
    // One place free again: the character goes in at the cursor.
    press(SDLK_BACKSPACE, 8);
    typechar('y');
    EXPECT_EQ(strlen(text), (size_t)TEXTLEN - 1);
    EXPECT_EQ(text[99], 'y');
}

TEST_F(Keys, PromptOpenedWithALongFileNameStaysInsideTheBuffer)
{
    memset(currentfilename, 'f', TEXTLEN - 1);
    currentfilename[TEXTLEN - 1] = '\0';
    typechar('s');
    EXPECT_EQ(state, S_SAVE);
    EXPECT_EQ(strlen(text), (size_t)TEXTLEN - 1);
    EXPECT_EQ(textpos - text, TEXTLEN - 1);
    typechar('z');
    EXPECT_EQ(strlen(text), (size_t)TEXTLEN - 1);
    EXPECT_EQ(text[TEXTLEN - 2], 'f');
    press(SDLK_ESCAPE, 27);
    currentfilename[0] = '\0';
}

TEST_F(Keys, ReturnInTheTextEntryCreatesTheItem)
{
    typechar('t');
    ASSERT_EQ(state, S_ADDTEXT);
    // What a click at map point (100, 50) prepares.
    state = S_TYPETEXT;
    startx = 100;
    starty = 50;
    textanchor = -1;
    updateheight = 10;
    text[0] = '\0';
    textpos = text;
    typetext("Router");
    ret();
    EXPECT_EQ(state, S_NONE);
    ASSERT_EQ(map[curmap].numtext, 1);
    EXPECT_STREQ(map[curmap].textob[0].text, "Router");
    EXPECT_EQ(shown(), "Added text object #0: 'Router'.");
}

TEST_F(Keys, ReturnInTheEditStoresTheText)
{
    int t = addtext("old", 200, 200);
    select(t, T_TEXT);
    press(SDLK_F2, 0);
    ASSERT_EQ(state, S_EDITTEXT);
    EXPECT_STREQ(text, "old");
    EXPECT_EQ(textpos - text, 3);
    press(SDLK_u, 0x15, KMOD_LCTRL);
    typetext("new");
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(map[curmap].textob[t].text, "new");
    EXPECT_EQ(shown(), "Updated text object #0 to 'new'");
}

TEST_F(Keys, SaveAndLoadPromptsFinishWithTheirOperation)
{
    std::string dir = makescratchdir();
    std::string file = dir + "/keys.map";
    addobject(0, 40, 40);
    typechar('s');
    ASSERT_EQ(state, S_SAVE);
    EXPECT_STREQ(text, "");  // no file yet
    typetext(file.c_str());
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(currentfilename, file.c_str());
    EXPECT_EQ(modified, FALSE);
    // Changed, then loaded back through the load prompt, which opens with
    // the current name and its cursor at the end.
    addobject(0, 100, 100);
    setmod(TRUE);
    typechar('o');
    ASSERT_EQ(state, S_LOAD);
    EXPECT_STREQ(text, file.c_str());
    EXPECT_EQ(textpos - text, (long)file.size());
    ret();
    // Unsaved changes: the yes/no box asks first; y loads.
    ASSERT_EQ(state, S_CONFIRMQUIT);
    EXPECT_STREQ(text, "Changes not saved - really load?");
    EXPECT_EQ(map[curmap].numobjects, 2);
    typechar('y');
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(map[curmap].numobjects, 1);
    EXPECT_EQ(modified, FALSE);
    // l opens the same prompt.
    typechar('l');
    EXPECT_EQ(state, S_LOAD);
    press(SDLK_ESCAPE, 27);
}

TEST_F(Keys, SearchPromptAndSearchNext)
{
    addtext("core switch", 50, 50);
    addtext("edge", 50, 100);
    addtext("core router", 50, 150);
    typechar('/');
    ASSERT_EQ(state, S_SEARCH);
    EXPECT_EQ(startx, 1);
    EXPECT_EQ(starty, (600 - 14) / 2 - 2);
    EXPECT_STREQ(text, "");
    typetext("core");
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(shown(), "Found 'core' in text object #0 (map 'Toplevel')");
    EXPECT_EQ(searchflash, 255);
    EXPECT_EQ(map[curmap].selecteditem, 0);
    typechar('n');
    EXPECT_EQ(shown(), "Foundnext 'core' in text object #2 (map 'Toplevel')");
    EXPECT_EQ(map[curmap].selecteditem, 2);
    typechar('n');
    EXPECT_EQ(shown(), "Foundnext (wrapped) 'core' in text object #0 (map 'Toplevel')");
    // Not found: red, no highlight.
    typechar('/');
    typetext("nothing");
    ret();
    EXPECT_EQ(shown(), "Not found: 'nothing'");
    EXPECT_GT(errorflash, 0);
    EXPECT_EQ(searchflash, 0);
    typechar('n');
    EXPECT_EQ(shown(), "Not foundnext: 'nothing'");
    searchflash = 0;
}

TEST_F(Keys, RenameStoresTheNameAndMarksTheDocument)
{
    state = S_RENAMEMAP;
    snprintf(text, TEXTLEN, "%s", "Core 100%s%n");
    textpos = text + strlen(text);
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(map[0].name, "Core 100%s%n");
    // The name is an argument of the message, never its format.
    EXPECT_EQ(shown(), "Map #0 renamed to 'Core 100%s%n'.");
    EXPECT_GT(infoflash, 0);
    // Closing now asks first.
    EXPECT_EQ(modified, TRUE);
}

TEST_F(Keys, SearchMessagesShowTheStringAndTheMapNameLiterally)
{
    snprintf(map[curmap].name, TEXTLEN, "%s", "Core %d");
    addtext("cpu 5%s load", 50, 50);
    typechar('/');
    typetext("5%s");
    ret();
    EXPECT_EQ(shown(), "Found '5%s' in text object #0 (map 'Core %d')");
    typechar('/');
    typetext("%n%s");
    ret();
    EXPECT_EQ(shown(), "Not found: '%n%s'");
    typechar('n');
    EXPECT_EQ(shown(), "Not foundnext: '%n%s'");
    searchflash = 0;
}

TEST_F(Keys, ModeKeysWaitForTheNormalState)
{
    struct {
        char key;
        int state;
    } cases[] = {{'a', S_ADDOBJ}, {'m', S_CHANGETYPE}, {'t', S_ADDTEXT}, {'/', S_SEARCH}};
    for (auto &c : cases) {
        freshdocument();
        typechar(c.key);
        EXPECT_EQ(state, c.state) << c.key;
        // In another mode the key does nothing.
        freshdocument();
        changestate(S_FLOWS);
        typechar(c.key);
        EXPECT_EQ(state, S_FLOWS) << c.key;
        changestate(S_NONE);
    }
    // Shift + a gives A, which is no command.
    freshdocument();
    press(SDLK_a, 'a', KMOD_LSHIFT);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(Keys, HomeAndEnd)
{
    map[curmap].width = 2000;
    map[curmap].height = 1500;
    screenx = 50;
    screeny = 60;
    press(SDLK_HOME, 0);
    EXPECT_EQ(screenx, 0);
    EXPECT_EQ(screeny, 0);
    press(SDLK_END, 0);
    EXPECT_EQ(screenx, 2000 - 900 + 100);
    EXPECT_EQ(screeny, 1500 - 600 + 14);
    // Not clamped: a map smaller than the view gives negative offsets.
    map[curmap].width = 300;
    map[curmap].height = 200;
    press(SDLK_END, 0);
    EXPECT_EQ(screenx, -500);
    EXPECT_EQ(screeny, -386);
    screenx = screeny = 0;
}

TEST_F(Keys, EndHoldsItsOffsetsInsideTheIntRange)
{
    // INT_MIN - 900 + 100 leaves the int range: held at its end, not wrapped.
    map[curmap].width = INT_MIN;
    map[curmap].height = INT_MIN + 10;
    press(SDLK_END, 0);
    EXPECT_EQ(screenx, INT_MIN);
    EXPECT_EQ(screeny, INT_MIN);
    map[curmap].width = INT_MAX;
    map[curmap].height = INT_MAX;
    press(SDLK_END, 0);
    EXPECT_EQ(screenx, INT_MAX - 800);
    EXPECT_EQ(screeny, INT_MAX - 586);
    screenx = screeny = 0;
    map[curmap].width = 800;
    map[curmap].height = 586;
}

TEST_F(Keys, EditKeyNeedsASelectedTextItem)
{
    typechar('e');
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(shown(), "Cannot edit text - no text item selected!");
    EXPECT_GT(errorflash, 0);
    int o = addobject(0, 50, 50);
    select(o, T_OBJECT);
    press(SDLK_F2, 0);
    EXPECT_EQ(state, S_NONE);
    int t = addtext("label", 300, 300, 14);
    select(t, T_TEXT);
    typechar('e');
    EXPECT_EQ(state, S_EDITTEXT);
    EXPECT_STREQ(text, "label");
    EXPECT_EQ(updateheight, 14);
}

TEST_F(Keys, PaletteAndMapListScrollKeys)
{
    // The palette: one row for , and q, four for < and Q, never above row 0.
    struct {
        int sym, unicode, mods, from, to;
    } up[] = {{SDLK_COMMA, ',', 0, 3, 2}, {SDLK_q, 'q', 0, 3, 2}, {SDLK_COMMA, '<', KMOD_LSHIFT, 5, 1},
              {SDLK_q, 'q', KMOD_LSHIFT, 5, 1}, {SDLK_q, 'Q', 0, 2, 0}, {SDLK_PAGEUP, 0, 0, 6, 2},
              {SDLK_q, 'q', 0, 0, 0}};
    for (auto &c : up) {
        obox.pos = c.from;
        press(c.sym, c.unicode, c.mods);
        EXPECT_EQ(obox.pos, c.to) << c.unicode;
    }
    obox.pos = 0;
    typechar('.');
    EXPECT_EQ(obox.pos, 1);
    typechar('w');
    EXPECT_EQ(obox.pos, 2);
    obox.pos = 0;
    press(SDLK_PAGEDOWN, 0);
    int four = obox.pos;
    obox.pos = 0;
    press(SDLK_w, 'W');
    EXPECT_EQ(obox.pos, four);
    obox.pos = 0;
    press(SDLK_PERIOD, '>');
    EXPECT_EQ(obox.pos, four);
    // In the map list (state 20) the same keys move the list.
    obox.pos = 0;
    nummaps = 5;
    for (int i = 1; i < 5; i++)
        initmap(i);
    state = S_MAPLINK;
    maplistpos = 4;
    press(SDLK_PERIOD, '>');
    EXPECT_EQ(maplistpos, 4);
    typechar(',');
    EXPECT_EQ(maplistpos, 3);
    typechar('w');
    EXPECT_EQ(maplistpos, 4);
    typechar('q');
    EXPECT_EQ(maplistpos, 3);
    press(SDLK_q, 'Q');
    EXPECT_EQ(maplistpos, 0);
    typechar('.');
    EXPECT_EQ(maplistpos, 1);
    press(SDLK_COMMA, '<');
    EXPECT_EQ(maplistpos, 0);
    EXPECT_EQ(obox.pos, 0);
    state = S_NONE;
}

TEST_F(Keys, MatchKeysNeedAnObjectOrATextItem)
{
    struct {
        char key;
        int state;
    } cases[] = {{'x', S_MATCHX}, {'y', S_MATCHY}, {'b', S_MATCHSIZE}};
    for (auto &c : cases) {
        freshdocument();
        typechar(c.key);
        EXPECT_EQ(state, S_NONE);
        int o = addobject(0, 50, 50);
        int t = addtext("t", 200, 200);
        select(o, T_OBJECT);
        typechar(c.key);
        EXPECT_EQ(state, c.state) << c.key;
        EXPECT_EQ(matchtype, T_OBJECT);
        changestate(S_NONE);
        select(t, T_TEXT);
        typechar(c.key);
        EXPECT_EQ(state, c.state) << c.key;
        EXPECT_EQ(matchtype, T_TEXT);
        changestate(S_NONE);
        select(0, T_LINK);
        typechar(c.key);
        EXPECT_EQ(state, S_NONE) << c.key;
    }
}

TEST_F(Keys, GridKeys)
{
    int was = grid;
    typechar('g');
    EXPECT_EQ(grid, was ? 0 : TRUE);
    typechar('g');
    EXPECT_EQ(grid, was);
    // The sizes in turn: 0, 10, 15, 20, then 0 again.
    gridsizeindex = 1;
    int sizes[] = {15, 20, 0, 10};
    for (int want : sizes) {
        typechar(';');
        EXPECT_EQ(gridsize, want);
        EXPECT_EQ(shown(), "Grid size set to " + std::to_string(want) + ".");
    }
}

TEST_F(Keys, FlowsKeyTogglesTheOverlay)
{
    typechar('f');
    EXPECT_EQ(showflows, TRUE);
    EXPECT_EQ(shown(), "Traffic flows displayed.");
    typechar('f');
    EXPECT_EQ(showflows, FALSE);
    EXPECT_EQ(shown(), "Traffic flows hidden.");
    EXPECT_GT(infoflash, 0);
}

TEST_F(Keys, CopyAndPaste)
{
    int o = addobject(2, 60, 60);
    select(o, T_OBJECT);
    typechar('c');
    typechar('p');
    EXPECT_EQ(map[curmap].numobjects, 2);
    typechar('v');
    EXPECT_EQ(map[curmap].numobjects, 3);
    EXPECT_EQ(map[curmap].obj[2].type, 2);
}

TEST_F(Keys, DrillKeyAndBackspaceGoingBack)
{
    typechar('d');
    EXPECT_EQ(shown(), "Cannot drill down - no object selected!");
    EXPECT_GT(errorflash, 0);
    int o = addobject(0, 50, 50);
    select(o, T_OBJECT);
    changestate(S_ADDOBJ);
    typechar('d');
    EXPECT_EQ(shown(), "Cannot drill down in state 4.");
    EXPECT_EQ(curmap, 0);
    // An object without a child: a new child map, named at once.
    changestate(S_NONE);
    typechar('d');
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(map[0].obj[o].child, 1);
    EXPECT_EQ(state, S_RENAMEMAP);
    press(SDLK_ESCAPE, 27);
    press(SDLK_BACKSPACE, 8);
    EXPECT_EQ(curmap, 0);
    // With its child now: d drills into it.
    select(o, T_OBJECT);
    typechar('d');
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(nummaps, 2);
}

TEST_F(Keys, DigitsSelectTypesAndScrollThePalette)
{
    ASSERT_GE(numobjtypes, 15);
    // Default shortcuts: 1 -> 0, 7 -> 6, 8 -> 12, 0 -> 14.
    struct {
        char digit;
        int type;
    } cases[] = {{'1', 0}, {'7', 6}, {'8', 12}, {'9', 13}, {'0', 14}, {'2', 1}};
    for (auto &c : cases) {
        typechar(c.digit);
        EXPECT_EQ(map[curmap].selectedtype, c.type) << c.digit;
        EXPECT_EQ(shown(), std::string("Object type shortcut #") + c.digit + " ('" + objtype[c.type].name +
                               "') selected.");
        EXPECT_EQ(state, S_NONE);
    }
    // The palette scrolls so that the type shows: its columns are
    // width / gridsize = 3, its rows (height + 3) / gridsize.
    int cols = obox.width / obox.gridsize, fit = cols * ((obox.height + 3) / obox.gridsize);
    ASSERT_GT(numobjtypes, fit);
    struct {
        int type, pos;  // the shortcut's type, the palette's first row before
    } scrolls[] = {
        {fit, 0},              // the first cell past the visible ones
        {fit - 1, 0},          // the last visible cell: no scrolling
        {0, 2},                // above the visible cells
        {numobjtypes - 1, 0},  // the last type, far below
    };
    for (auto &c : scrolls) {
        shortcut[5] = c.type;
        obox.pos = c.pos;
        typechar('5');
        EXPECT_EQ(map[curmap].selectedtype, c.type);
        EXPECT_LE(cols * obox.pos, c.type) << c.type;
        EXPECT_GT(cols * obox.pos + fit, c.type) << c.type;
    }
    // Scrolled back up to row 0 for type 0.
    typechar('1');
    EXPECT_EQ(obox.pos, 0);
    // Shift + 1 is "!": no shortcut.
    press(SDLK_1, '1', KMOD_LSHIFT);
    EXPECT_EQ(map[curmap].selectedtype, 0);
    // Out of the library's range: held to its ends.
    shortcut[3] = 1000;
    typechar('3');
    EXPECT_EQ(map[curmap].selectedtype, numobjtypes - 1);
    shortcut[3] = -5;
    typechar('3');
    EXPECT_EQ(map[curmap].selectedtype, 0);
}

TEST_F(Keys, DigitOverThePaletteAssignsTheCellsType)
{
    ASSERT_GE(numobjtypes, 8);
    // Second row, third column: type 3 * 1 + 2 = 5 with the palette at row 0;
    // scrolled by two rows it is type 11.
    int x = obox.x + 2 * (obox.gridsize + 3) + 5, y = obox.y + (obox.gridsize + 3) + 5;
    pointto(x, y);
    // SDL's own pointer state may already hold a motion still queued behind
    // the key: the key is taken where the handled events left the pointer.
    SDL_WarpMouse(400, 300);
    typechar('8');
    EXPECT_EQ(shortcut[8], 5);
    EXPECT_EQ(shown(), std::string("Shortcut key '8' set to '") + objtype[5].name + "'.");
    EXPECT_EQ(map[curmap].selectedtype, 0);  // assigning selects nothing
    obox.pos = 2;
    typechar('4');
    EXPECT_EQ(shortcut[4], 11);
    obox.pos = 0;
    pointto(400, 300);
    SDL_WarpMouse((Uint16)x, (Uint16)y);
    typechar('8');
    EXPECT_EQ(map[curmap].selectedtype, 5);
    EXPECT_EQ(shortcut[8], 5);
}

TEST_F(Keys, DeleteKeyDeletesTheSelectedItem)
{
    int a = addobject(0, 50, 50);
    addobject(0, 150, 50);
    press(SDLK_DELETE, 127);
    EXPECT_EQ(map[curmap].numobjects, 2);  // nothing selected
    select(a, T_OBJECT);
    press(SDLK_DELETE, 127);
    EXPECT_EQ(map[curmap].numobjects, 1);
    EXPECT_EQ(map[curmap].obj[0].x, 150);
}

TEST_F(Keys, DeleteKeyRemovesASelectedLinkPoint)
{
    int a = addobject(0, 50, 50), b = addobject(0, 300, 50);
    map_t *m = &map[curmap];
    link_t &l = m->olink[0];
    l = {};
    l.srcobj = a;
    l.dstobj = b;
    l.npoints = 3;
    l.point[0] = {100, 100};
    l.point[1] = {150, 120};
    l.point[2] = {200, 140};
    l.style = 1;
    m->numlinks = 1;
    m->thing[m->numthings++] = {0, T_LINK};
    select(0, T_LINKPOINT);
    m->selectedlinkpoint = 2;
    press(SDLK_DELETE, 127);
    // The last point went: the selection moves to the new last one.
    EXPECT_EQ(l.npoints, 2);
    EXPECT_EQ(m->selectedlinkpoint, 1);
    EXPECT_EQ(shown(), "Deleted link #0 point #1.");
    EXPECT_EQ(modified, TRUE);
    m->selectedlinkpoint = 0;
    press(SDLK_DELETE, 127);
    EXPECT_EQ(l.npoints, 1);
    EXPECT_EQ(l.point[0].x, 150);
    EXPECT_EQ(l.point[0].y, 120);
    EXPECT_EQ(m->selectedlinkpoint, 0);
    // The only point: the link itself stays selected.
    setmod(FALSE);
    press(SDLK_DELETE, 127);
    EXPECT_EQ(l.npoints, 0);
    EXPECT_EQ(m->selectedlinkpoint, -1);
    EXPECT_EQ(m->selecteditemtype, T_LINK);
    EXPECT_EQ(m->selecteditem, 0);
    EXPECT_EQ(shown(), "Deleted link #0 point #-1.");
    EXPECT_EQ(modified, TRUE);
}

TEST_F(Keys, BracketsRestackTheSelection)
{
    for (int i = 0; i < 25; i++)
        addobject(0, 20 * i, 20);
    select(0, T_OBJECT);
    typechar(']');
    EXPECT_EQ(stackpos(0, T_OBJECT), 1);
    typechar('[');
    EXPECT_EQ(stackpos(0, T_OBJECT), 0);
    // 25 items: a tenth is 2 places.
    typechar('}');
    EXPECT_EQ(stackpos(0, T_OBJECT), 2);
    press(SDLK_RIGHTBRACKET, ']', KMOD_LSHIFT);
    EXPECT_EQ(stackpos(0, T_OBJECT), 4);
    press(SDLK_LEFTBRACKET, '[', KMOD_RSHIFT);
    EXPECT_EQ(stackpos(0, T_OBJECT), 2);
    typechar('{');
    EXPECT_EQ(stackpos(0, T_OBJECT), 0);
    // Nothing selected: nothing moves.
    select(-1, T_NONE);
    typechar(']');
    EXPECT_EQ(stackpos(0, T_OBJECT), 0);
}

TEST_F(Keys, KeyReleasesAndOtherKeysDoNothing)
{
    SDL_Event e = keyevent(SDLK_a, 'a');
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    sendevent(e);
    EXPECT_EQ(state, S_NONE);
    press(SDLK_ESCAPE, 27);
    press(SDLK_z, 'z');
    press(SDLK_z, 0x1a, KMOD_LCTRL);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(modified, FALSE);
}

// ---- Decisions ----

TEST_F(Keys, ModifiersComeFromTheKeyEventNotTheCurrentState)
{
    // Ctrl was held when u went down but is up by the time the key is
    // handled: still Ctrl + U.
    state = S_SEARCH;
    snprintf(text, TEXTLEN, "%s", "abc");
    textpos = text + 3;
    SDL_SetModState(KMOD_NONE);
    press(SDLK_u, 0x15, KMOD_LCTRL);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(mod & KMOD_CTRL, KMOD_LCTRL);
    // And the other way round: a u typed while Ctrl is down by now.
    SDL_SetModState(KMOD_LCTRL);
    press(SDLK_u, 'u', KMOD_NONE);
    SDL_SetModState(KMOD_NONE);
    EXPECT_STREQ(text, "u");
    EXPECT_EQ(mod, 0);
    // Shift likewise: Q (four rows) only when the event says Shift.
    state = S_NONE;
    obox.pos = 5;
    SDL_SetModState(KMOD_LSHIFT);
    press(SDLK_q, 'q', KMOD_NONE);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(obox.pos, 4);
}

TEST_F(Keys, CharactersAbove127AreNoCommand)
{
    // a-umlaut reduced to 7 bits would be d and drill; e-acute would be i.
    int o = addobject(0, 50, 50);
    select(o, T_OBJECT);
    press(SDLK_WORLD_68, 0xe4);
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    // 0xe1 would be a: object creation mode; 0xf3 would be s.
    press(SDLK_WORLD_65, 0xe1);
    press(SDLK_WORLD_83, 0xf3);
    EXPECT_EQ(state, S_NONE);
    // A translation of 0x100 and above (Cyrillic) alike: 0x461 & 0x7f is a.
    press(SDLK_UNKNOWN, 0x461);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(Keys, KeysDuringADragAbandonItFirst)
{
    struct {
        int sym, unicode;
    } cases[] = {{SDLK_DELETE, 127}, {SDLK_BACKSPACE, 8}, {SDLK_p, 'p'}, {SDLK_v, 'v'}, {SDLK_d, 'd'}};
    for (auto &c : cases) {
        freshdocument();
        gridsize = 0;  // no snapping, no grid lines under the shadow
        drawframe(R_MAP);
        int t = addtext("dragged", 200, 200);
        addtext("kept", 400, 200);
        map[curmap].curtext = t;
        starttextmove(210, 205);
        ASSERT_EQ(state, S_MOVETEXT);
        // The shadow's corner: (200 - 210 + 300, 200 - 205 + 300), its
        // outline in the map's box colour; its bottom edge lies below the text.
        updatetextshadow(300, 300);
        ASSERT_NE(shadow, nullptr);
        int bottom = 295 + fontheight(10) + 2;
        ASSERT_TRUE(pixelis(screen, 300, bottom, 90, 90, 90));
        select(t, T_TEXT);
        press(c.sym, c.unicode);
        EXPECT_EQ(state, S_NONE) << c.unicode;
        EXPECT_EQ(shadow, nullptr) << c.unicode;
        EXPECT_EQ(bg, nullptr) << c.unicode;
        // The window shows the map again where the shadow was.
        EXPECT_TRUE(pixelis(screen, 300, bottom, 255, 255, 255)) << c.unicode;
        if (c.sym == SDLK_DELETE) {
            EXPECT_EQ(map[curmap].numtext, 1);
            EXPECT_STREQ(map[curmap].textob[0].text, "kept");
        } else {
            EXPECT_EQ(map[curmap].numtext, 2);
        }
        if (c.sym == SDLK_d) {
            EXPECT_EQ(shown(), "Cannot drill down in state 10.");
        }
    }
}

TEST_F(Keys, ViewerChangesNothingButMovesAroundAndSearches)
{
    int o = addobject(0, 50, 50);
    int other = addobject(0, 150, 50);
    addtext("first", 300, 250);
    addtext("find me", 300, 300);
    readonly = TRUE;
    select(o, T_OBJECT);
    press(SDLK_DELETE, 127);
    EXPECT_EQ(map[curmap].numobjects, 2);
    typechar('c');
    typechar('p');
    typechar('v');
    EXPECT_EQ(map[curmap].numobjects, 2);
    typechar(']');
    EXPECT_EQ(stackpos(o, T_OBJECT), 0);
    typechar('}');
    EXPECT_EQ(stackpos(o, T_OBJECT), 0);
    typechar('m');
    EXPECT_EQ(state, S_NONE);
    typechar('a');
    typechar('t');
    typechar('x');
    EXPECT_EQ(state, S_NONE);
    // No child: no new map.
    typechar('d');
    EXPECT_EQ(nummaps, 1);
    // Moving around and searching still work.
    map[curmap].width = 2000;
    press(SDLK_END, 0);
    EXPECT_EQ(screenx, 1200);
    press(SDLK_HOME, 0);
    EXPECT_EQ(screenx, 0);
    snprintf(searchtext, TEXTLEN, "%s", "find");
    searchmap = 0;
    searchtob = 0;
    typechar('n');
    EXPECT_EQ(map[curmap].selecteditem, 1);
    EXPECT_EQ(map[curmap].selecteditemtype, T_TEXT);
    // Drilling into an existing child map works.
    readonly = FALSE;
    nummaps = 2;
    initmap(1);
    map[0].obj[other].child = 1;
    readonly = TRUE;
    select(other, T_OBJECT);
    typechar('d');
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(modified, FALSE);
    searchflash = 0;
}
