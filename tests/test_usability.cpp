// What a new user trips over, through the real dispatcher: a toolbox click
// while an entry is open, long entries and long messages, the Ctrl keys of
// every desktop editor, drilling in the viewer, and a start without a
// graphical display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <SDL_ttf.h>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/copypaste.h"
#include "doc/document.h"
#include "doc/undo.h"
#include "io/mapfile.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

#define L SDL_BUTTON_LEFT

class Usability : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshnavigation();
        grid = FALSE;
    }
    void TearDown() override
    {
        readonly = FALSE;
        changestate(S_NONE);
    }
    // The row of the one-line prompt's field box on the 900 x 600 window.
    static int fieldy() { return (600 - 14) / 2 - 2; }
    static int bluein(int x0, int x1, int y)
    {
        int n = 0;
        for (int x = x0; x <= x1; x++)
            n += pixelis(screen, x, y, 0, 0, 255);
        return n;
    }
};

TEST_F(Usability, AToolboxClickDuringAnEntryAbandonsItThenActs)
{
    struct {
        int viewer;
        SDLKey k;
        Uint16 c;
        int prompt, button, after;
    } cases[] = {
        {FALSE, SDLK_l, 'l', S_LOAD, 0, S_NONE},        // select button
        {FALSE, SDLK_l, 'l', S_LOAD, 1, S_ADDOBJ},      // add object
        {FALSE, SDLK_s, 's', S_SAVE, 2, S_ADDTEXT},
        {FALSE, SDLK_SLASH, '/', S_SEARCH, 0, S_NONE},
        {TRUE, SDLK_l, 'l', S_LOAD, 0, S_NONE},         // the viewer's load prompt
        {TRUE, SDLK_l, 'l', S_LOAD, 3, S_NONE},         // copy, which changes no state
    };
    for (auto &c : cases) {
        freshnavigation();
        readonly = c.viewer;
        drawscreen();
        sendkey(c.k, c.c);
        ASSERT_EQ(state, c.prompt) << c.button;
        ASSERT_GT(bluein(100, 700, fieldy()), 500) << "the field box shows";
        typetext("x.map");
        clickat(L, toolx(c.button), tooly(c.button));
        EXPECT_EQ(state, c.after) << c.button;
        // The prompt is gone from the map area and nothing was loaded or saved.
        EXPECT_EQ(bluein(100, 700, fieldy()), 0) << c.button;
        EXPECT_STREQ(currentfilename, "") << c.button;
        // A later key is a command again, not part of a dead entry.
        sendkey(SDLK_l, 'l');
        EXPECT_EQ(state, S_LOAD) << c.button;
        readonly = FALSE;
    }
}

TEST_F(Usability, ALongEntryScrollsSoTheCursorShows)
{
    drawscreen();
    sendkey(SDLK_s, 's');
    ASSERT_EQ(state, S_SAVE);
    std::string longname(120, 'W');
    typetext(longname.c_str());
    // The cursor block after the last character (6 blue pixels on each row of
    // the text) lies inside the field, left of its right edge at x = 799.
    int row = starty + 8;
    EXPECT_EQ(bluein(2, 797, row), ENDCURSORW);
    EXPECT_TRUE(pixelis(screen, 799, fieldy(), 0, 0, 255));
    // Back at the start the entry is drawn from its place again: the block
    // lies under the first character.
    sendkey(SDLK_a, 1, KMOD_LCTRL);
    int under = bluein(2, 40, row);
    EXPECT_GT(under, 0);
    EXPECT_EQ(bluein(41, 797, row), 0);
}

TEST_F(Usability, AShortEntryIsNotMoved)
{
    drawscreen();
    sendkey(SDLK_s, 's');
    typetext("a.map");
    // The block right after "a.map", drawn from startx = 1.
    int w = 0, h = 0;
    TTF_SizeText(fontat(PROMPTSIZE), "a.map", &w, &h);
    EXPECT_EQ(bluein(1 + w + 1, 1 + w + ENDCURSORW, starty + 8), ENDCURSORW);
}

TEST_F(Usability, AStatusTextLongerThanTheBarStopsAtItsEnd)
{
    // The palette's bottom row is painted green; a long message must leave it so.
    SDL_Rect r = {800, 586, 100, 14};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, 0, 255, 0));
    std::string lng(400, 'W');
    setstatus("%s", lng.c_str());
    drawstatusbar();
    int changed = 0;
    // Row 586 is the bar's top line, which reaches x = 800.
    for (int y = 587; y < 600; y++)
        for (int x = 800; x < 900; x++)
            changed += !pixelis(screen, x, y, 0, 255, 0);
    EXPECT_EQ(changed, 0);
    // The text itself shows up to the bar's end.
    int dark = 0;
    for (int y = 588; y < 600; y++)
        for (int x = 700; x < 800; x++) {
            SDL_Color c = readpixel(screen, x, y);
            dark += c.r < 128 && c.g < 128 && c.b < 128;
        }
    EXPECT_GT(dark, 0);
}

TEST_F(Usability, CtrlKeysSaveOpenCopyAndPaste)
{
    std::string dir = makescratchdir();
    std::string file = dir + "/ctrl.map";
    int a = putobject(0, 100, 100, 20, 20);
    selectitem(T_OBJECT, a);
    setmod(TRUE);
    // No file name yet: Ctrl + S opens the save prompt.
    sendkey(SDLK_s, 19, KMOD_LCTRL);
    ASSERT_EQ(state, S_SAVE);
    // Inside an entry it types nothing and saves nothing.
    sendkey(SDLK_s, 19, KMOD_LCTRL);
    EXPECT_EQ(state, S_SAVE);
    EXPECT_STREQ(text, "");
    typetext(file.c_str());
    sendkey(SDLK_RETURN, 13);
    ASSERT_STREQ(currentfilename, file.c_str());
    // With a name Ctrl + S saves at once.
    sendkey(SDLK_c, 3, KMOD_LCTRL);
    EXPECT_EQ(copytype, T_OBJECT);
    sendkey(SDLK_v, 22, KMOD_RCTRL);
    EXPECT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(modified, TRUE);
    sendkey(SDLK_s, 19, KMOD_LCTRL);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(statustext, ("Successfully saved map to '" + file + "'.").c_str());
    freshnavigation();
    ASSERT_EQ(loadmap(file.c_str()), 0);
    EXPECT_EQ(map[0].numobjects, 2);
    // Ctrl + O opens the load prompt, as o does, also during a drag mode.
    changestate(S_ADDOBJ);
    sendkey(SDLK_o, 15, KMOD_LCTRL);
    EXPECT_EQ(state, S_LOAD);
}

TEST_F(Usability, DrillingInTheViewerSelectsNothing)
{
    addmaps(1);
    putobject(0, 200, 200, 40, 40, 1);
    curmap = 1;
    for (int i = 0; i < 4; i++)
        putobject(0, 100 + 100 * i, 200, 40, 40);  // numbers the pick from map 0 could name
    curmap = 0;
    readonly = TRUE;
    drawscreen();
    // A double click: the releases follow each other at once.
    pressat(L, 220, 220);
    releaseat(L, 220, 220);
    pressat(L, 220, 220);
    releaseat(L, 220, 220);
    ASSERT_EQ(curmap, 1) << statustext;
    EXPECT_EQ(map[1].selecteditem, -1);
}

TEST_F(Usability, WithoutADisplayNoTextModeDriverIsTaken)
{
    std::string dir = makescratchdir();
    // Bounded: a driver taken would run the editor until it is killed.
    runresult r = runprogram("/usr/bin/timeout", {"20", programpath("kelvane")}, dir,
                             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "KELVANEDIR=" + datapath("")});
    EXPECT_EQ(r.status, 1);
    // The last line is the failure; a terminal driver may have written its
    // set-up and reset sequences before it.
    size_t at = r.output.rfind("SDL_Init: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n', at), r.output.size() - 1) << r.output;
}

TEST_F(Usability, TheViewerSaysWhyItRefusesAnEdit)
{
    const std::string refusal = "The viewer shows maps; it cannot change them.";
    struct {
        const char *what;
        void (*act)();
    } refused[] = {
        {"a", [] { sendkey(SDLK_a, 'a'); }},
        {"t", [] { sendkey(SDLK_t, 't'); }},
        {"m", [] { sendkey(SDLK_m, 'm'); }},
        {"s", [] { sendkey(SDLK_s, 's'); }},
        {"ctrl+s", [] { sendkey(SDLK_s, 19, KMOD_LCTRL); }},
        {"p", [] { sendkey(SDLK_p, 'p'); }},
        {"u", [] { sendkey(SDLK_u, 'u'); }},
        {"delete", [] { selectitem(T_OBJECT, 0); sendkey(SDLK_DELETE, 127); }},
        {"]", [] { selectitem(T_OBJECT, 0); sendkey(SDLK_RIGHTBRACKET, ']'); }},
        {"d without a child", [] { selectitem(T_OBJECT, 1); sendkey(SDLK_d, 'd'); }},
        {"object button", [] { clickat(L, toolx(1), tooly(1)); }},
        {"paste button", [] { clickat(L, toolx(4), tooly(4)); }},
        {"colour button", [] { selectitem(T_LINK, 0); clickat(L, toolx(6), tooly(6)); }},
        {"match button", [] { selectitem(T_OBJECT, 0); clickat(L, toolx(9), tooly(9)); }},
        {"flow mode", [] { clickat(SDL_BUTTON_RIGHT, toolx(11), tooly(11)); }},
        {"type change", [] { selectitem(T_OBJECT, 0); clickat(SDL_BUTTON_RIGHT, toolx(1), tooly(1)); }},
        {"map name", [] { clickat(L, 850, mapnamey()); }},
        {"link drawing", [] { pressat(SDL_BUTTON_MIDDLE, 110, 110); releaseat(SDL_BUTTON_MIDDLE, 310, 110); }},
        {"resize", [] { pressat(SDL_BUTTON_RIGHT, 110, 110); releaseat(SDL_BUTTON_RIGHT, 150, 150); }},
        {"drag", [] { pressat(L, 110, 110); moveto(200, 200, SDL_BUTTON(L)); releaseat(L, 200, 200); }},
        {"bend point", [] { clickat(SDL_BUTTON_MIDDLE, 200, 100); }},  // on the link from corner to corner
    };
    for (auto &c : refused) {
        freshnavigation();
        putobject(0, 100, 100, 20, 20);
        putobject(0, 300, 100, 20, 20);
        putlink(0, 1);
        readonly = TRUE;
        drawscreen();
        std::string before = documentbytes();
        setstatus("%s", "-");
        errorflash = 0;
        c.act();
        EXPECT_EQ(std::string(statustext), refusal) << c.what;
        EXPECT_EQ(errorflash, 255) << c.what;
        EXPECT_EQ(state, S_NONE) << c.what;
        EXPECT_EQ(documentbytes(), before) << c.what;
        readonly = FALSE;
    }
    // Browsing is no edit: selecting, the load prompt, scrolling say nothing of it.
    freshnavigation();
    putobject(0, 100, 100, 20, 20);
    readonly = TRUE;
    clickat(L, 110, 110);
    EXPECT_EQ(std::string(statustext).rfind("Object #0 (", 0), 0u) << statustext;
    sendkey(SDLK_HOME, 0);
    sendkey(SDLK_l, 'l');
    EXPECT_EQ(state, S_LOAD);
    EXPECT_STREQ(statustext, "Load mode entered.");
}

TEST_F(Usability, ADragLetGoOutsideTheMapAreaIsAbandonedAndSaysSo)
{
    // The pointer leaves the window: SDL reports the release on the window's
    // edge, over the status bar or the panels, where it acts on nothing.
    struct {
        const char *what;
        int px, py;  // the press
        int rx, ry;  // the release
        int state;
    } cases[] = {
        {"object", 110, 110, 400, 599, S_MOVEOBJ},
        {"object to the right", 110, 110, 899, 400, S_MOVEOBJ},
        {"text", 305, 305, 10, 599, S_MOVETEXT},
        {"link", 200, 100, 700, 599, S_MOVELINK},
    };
    for (auto &c : cases) {
        freshnavigation();
        putobject(0, 100, 100, 20, 20);
        putobject(0, 300, 100, 20, 20);
        putlink(0, 1);
        puttext("label", 300, 300);
        drawscreen();
        std::string before = documentbytes();
        pressat(L, c.px, c.py);
        ASSERT_EQ(state, c.state) << c.what;
        moveto(c.rx, c.ry, SDL_BUTTON(L));
        releaseat(L, c.rx, c.ry);
        EXPECT_EQ(state, S_NONE) << c.what;
        EXPECT_STREQ(statustext, "Move abandoned.") << c.what;
        EXPECT_EQ(documentbytes(), before) << c.what;
        EXPECT_EQ(modified, FALSE) << c.what;
    }
}

TEST_F(Usability, ANewProjectOverUnsavedChangesAsksFirst)
{
    addmaps(2);
    putobject(0, 100, 100, 20, 20);
    setmod(TRUE);
    holdshift(true);
    clickat(L, toolx(15), tooly(15));
    holdshift(false);
    ASSERT_EQ(state, S_CONFIRMQUIT);
    EXPECT_STREQ(text, "Changes not saved - really delete all maps?");
    EXPECT_EQ(nummaps, 3);
    sendkey(SDLK_n, 'n');
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(nummaps, 3);
    EXPECT_EQ(map[0].numobjects, 1);
    EXPECT_EQ(done, FALSE);
    holdshift(true);
    clickat(L, toolx(15), tooly(15));
    holdshift(false);
    sendkey(SDLK_y, 'y');
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(map[0].numobjects, 0);
    EXPECT_STREQ(statustext, "All maps cleared.");
    // Nothing unsaved: no question.
    setmod(FALSE);
    addmaps(1);
    holdshift(true);
    clickat(L, toolx(15), tooly(15));
    holdshift(false);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(nummaps, 1);
}

TEST_F(Usability, AMoveTheGridPutsBackChangesNothingAndSaysSo)
{
    grid = TRUE;
    gridsize = 15;
    putobject(0, 90, 90, 20, 20);
    setmod(FALSE);
    int steps = undocount();
    pressat(L, 100, 100);
    ASSERT_EQ(state, S_MOVEOBJ);
    moveto(104, 103, SDL_BUTTON(L));
    releaseat(L, 104, 103);  // 94, 93 snap back to 90, 90
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(map[0].obj[0].x, 90);
    EXPECT_EQ(map[0].obj[0].y, 90);
    EXPECT_STREQ(statustext, "Nothing changed: object #0 snaps back to its place.");
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(undocount(), steps);
    grid = FALSE;
}
