/*
 * Asks changestate() for one mode after another inside the test process and reads back what it
 * left in the globals: the state, the status text and its flash values, the cursor and the screen
 * pixels. As these globals outlive a test, the fixture makes a fresh document before each one, and
 * most loops make another for each case. Setting readonly turns the same code into the viewer,
 * which refuses most modes. Redrawing is detected by painting a marker colour first and looking
 * whether it survived the change.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "support/fixture.h"

class States : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
    // Runs even when a test fails or leaves early, so the viewer setting cannot reach the next
    // test.
    void TearDown() override { readonly = FALSE; }
};

TEST_F(States, EachModeAnnouncesItselfWithItsMessage)
{
    struct {
        int state;
        const char *message;  // as shown, the trailing newline dropped by the bar
        // The expected infoflash: 255 for the modes that ask the user to select something next, 0
        // for the rest.
        int green;
    } cases[] = {
        {S_ADDOBJ, "Object creation mode enabled.", 0},
        {S_ADDTEXT, "Text creation mode entered.", 0},
        {S_TYPETEXT, "Text entry mode entered.", 0},
        {S_SAVE, "Save mode entered.", 0},
        {S_LOAD, "Load mode entered.", 0},
        {S_RENAMEMAP, "Map rename mode entered.", 0},
        {S_MATCHSIZE, "Size-matching mode entered - select object to copy size from...", 255},
        {S_MATCHX, "X-matching mode entered - select item to align with...", 255},
        {S_MATCHY, "Y-matching mode entered - select item to align with...", 255},
        {S_EDITTEXT, "Text edit mode entered.", 0},
        {S_CHANGETYPE, "Object type modification mode enabled - select new object type...", 255},
        {S_FLOWS, "Traffic flow definition mode entered - select items...", 255},
        {S_SEARCH, "Search mode entered.", 0},
        {S_XSCROLL, "Scrolling horizontally...", 0},
        {S_YSCROLL, "Scrolling vertically...", 0},
    };
    for (auto &c : cases) {
        freshdocument();
        // A different text beforehand, so that a mode which writes nothing is noticed.
        setstatus("%s", "before");
        changestate(c.state);
        EXPECT_EQ(state, c.state);
        EXPECT_STREQ(statustext, c.message) << c.state;
        EXPECT_EQ(infoflash, c.green) << c.state;
    }
}

TEST_F(States, SilentStatesKeepTheMessage)
{
    for (int s : {S_MOVEOBJ, S_RESIZEOBJ, S_DRAWLINK, S_MOVELINK, S_MOVELINKSRC, S_MOVELINKDST, S_MOVETEXT,
                  S_RESIZETEXT, S_MOVELINKPOINT, S_PICKFGCOL, S_MAPLINK, S_CONFIRMQUIT, S_PICKFILLCOL}) {
        freshdocument();
        // The % would not survive if the kept text were used as a format string on the way.
        setstatus("%s", "kept 100%");
        changestate(s);
        EXPECT_EQ(state, s);
        EXPECT_STREQ(statustext, "kept 100%") << s;
    }
}

TEST_F(States, EnteringTheCurrentStateAgainDoesNothing)
{
    changestate(S_ADDOBJ);
    // If the second request were carried out, the creation message would overwrite this text.
    setstatus("%s", "typed since");
    changestate(S_ADDOBJ);
    EXPECT_STREQ(statustext, "typed since");
    EXPECT_EQ(state, S_ADDOBJ);
}

TEST_F(States, ViewerAllowsOnlyNormalLoadAndQuitPrompt)
{
    readonly = TRUE;
    for (int s = 0; s < NUMSTATES; s++) {
        // Set directly, since going through changestate() would bring in the very rules being
        // tested. Every request thus starts from normal mode.
        state = S_NONE;
        changestate(s);
        int allowed = s == S_NONE || s == S_LOAD || s == S_CONFIRMQUIT;
        // A refused request must end in S_NONE, not in the requested mode.
        EXPECT_EQ(state, allowed ? s : S_NONE) << s;
    }
    // A refused request still ends the load prompt, and says why in red.
    state = S_NONE;
    changestate(S_LOAD);
    setstatus("%s", "Load mode entered.");
    changestate(S_ADDOBJ);
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(statustext, "The viewer shows maps; it cannot change them.");
    EXPECT_EQ(errorflash, 255);
    // The requests it allows say nothing of the kind.
    changestate(S_LOAD);
    changestate(S_NONE);
    EXPECT_STREQ(statustext, "Load mode entered.");
}

TEST_F(States, CursorFollowsTheCreationModes)
{
    changestate(S_ADDOBJ);
    EXPECT_EQ(SDL_GetCursor(), objmouse);
    changestate(S_ADDTEXT);
    EXPECT_EQ(SDL_GetCursor(), textmouse);
    // A mode without a cursor of its own has to bring the arrow back, as does the return to normal
    // below.
    changestate(S_SAVE);
    EXPECT_EQ(SDL_GetCursor(), normalmouse);
    changestate(S_ADDOBJ);
    changestate(S_NONE);
    EXPECT_EQ(SDL_GetCursor(), normalmouse);
}

TEST_F(States, LeavingFlowModeRestoresTheFlowDisplay)
{
    struct {
        int before;
        int next;
        // Leaving for normal mode reports completion, a mode with its own message shows that
        // instead, and the silent S_MOVEOBJ leaves the text from entering flow mode.
        const char *message;
    } cases[] = {
        {FALSE, S_NONE, "Traffic flow definition complete."},
        {TRUE, S_NONE, "Traffic flow definition complete."},
        {FALSE, S_ADDOBJ, "Object creation mode enabled."},
        {FALSE, S_MOVEOBJ, "Traffic flow definition mode entered - select items..."},
    };
    for (auto &c : cases) {
        freshdocument();
        // The user's setting is saved in oldshowflows, then the display is switched on for the
        // mode. Leaving must restore the saved value, whichever it was.
        oldshowflows = showflows = c.before;
        showflows = TRUE;
        changestate(S_FLOWS);
        changestate(c.next);
        EXPECT_EQ(showflows, c.before);
        EXPECT_STREQ(statustext, c.message);
    }
}

TEST_F(States, OutOfRangeRequestReturnsToNormal)
{
    // Starts from a creation mode, as from normal mode an ignored request would look the same as a
    // return to normal.
    changestate(S_ADDOBJ);
    changestate(NUMSTATES);  // the first number past the last state
    EXPECT_EQ(state, S_NONE);
    changestate(S_ADDOBJ);
    changestate(-5);
    EXPECT_EQ(state, S_NONE);
}

namespace {
// Covers an area with a marker colour; where it is still found later, nothing was drawn. The casts
// are needed because braces do not allow narrowing from int.
void paint(int x, int y, int w, int h)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, 1, 250, 3));
}
bool painted(int x, int y) { return pixelis(screen, x, y, 1, 250, 3); }
}  // namespace

TEST_F(States, OnlyLeavingFlowModeRedrawsTheMap)
{
    struct {
        int from, to;
        int redrawn;
    } cases[] = {{S_FLOWS, S_NONE, TRUE}, {S_FLOWS, S_ADDOBJ, TRUE}, {S_ADDOBJ, S_NONE, FALSE},
                 {S_NONE, S_FLOWS, FALSE}, {S_SAVE, S_NONE, FALSE}};
    for (auto &c : cases) {
        freshdocument();
        changestate(c.from);
        // Painted after the first change, so only the second can remove the marker. The fresh map
        // is empty, so a redraw leaves plain white at (400,300).
        paint(0, 0, 800, 586);
        changestate(c.to);
        // The map area shows the map's white background again only after a redraw.
        EXPECT_EQ(pixelis(screen, 400, 300, 255, 255, 255), (bool)c.redrawn) << c.from << "->" << c.to;
        EXPECT_EQ(painted(400, 300), !c.redrawn);
    }
}

TEST_F(States, EachChangeRedrawsToolboxAndBarButTheSameStateDoesNot)
{
    changestate(S_ADDOBJ);
    // The toolbox at the right and, next, the bar below the map: the two parts each real change
    // has to draw again.
    paint(800, 0, 100, 200);
    paint(0, 586, 800, 14);
    changestate(S_ADDOBJ);
    EXPECT_TRUE(painted(850, 100));
    EXPECT_TRUE(painted(700, 598));
    changestate(S_SAVE);
    EXPECT_FALSE(painted(850, 100));
    EXPECT_FALSE(painted(700, 598));
    // A silent state still redraws the bar.
    paint(0, 586, 800, 14);
    changestate(S_MOVEOBJ);
    EXPECT_FALSE(painted(700, 598));
}

TEST_F(States, RefusedViewerRequestLeavesTheCursorNormal)
{
    readonly = TRUE;
    changestate(S_ADDOBJ);
    // State and cursor must agree: a creation cursor after a refusal would promise a mode that is
    // not active.
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(SDL_GetCursor(), normalmouse);
    changestate(S_ADDTEXT);
    EXPECT_EQ(SDL_GetCursor(), normalmouse);
}
