// The panels under the mouse, through the real dispatcher: every toolbox
// button with both buttons, the palette, the map box, the scrollbars and the
// pointer-over hints with the toolbox highlight. Window 900 x 600: toolbox
// at x 800 with a 33-pixel pitch, map box from y 210, palette from y 440.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/loop.h"
#include "app/panelmouse.h"
#include "app/states.h"
#include "doc/document.h"
#include "library/deffile.h"
#include "panels/obox.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

// These are SDL button numbers, as a click event carries them. Motion events carry a mask of held
// buttons instead, which is why the drags below pass SDL_BUTTON(L) and not L.
#define L SDL_BUTTON_LEFT
#define R SDL_BUTTON_RIGHT

// Selection codes for the case tables, separate from the T_ item kinds. SELNONE matches no branch
// in populate(), so the items exist but the selection stays as the reset left it.
enum { SELNONE, SELOBJ, SELLINK, SELTEXT };

// Every test starts from a fresh navigation state. Shift and readonly are globals that outlive a
// test, so TearDown clears them even when an assertion ended the test early; otherwise a held
// Shift or a viewer mode would change the results of later tests.
class PanelMouse : public ::testing::Test {
protected:
    void SetUp() override { freshnavigation(); }
    void TearDown() override
    {
        holdshift(false);
        readonly = FALSE;
    }
    // Object 0 and 1, a link between them and a free text item; then the
    // selection of the case.
    static void populate(int sel)
    {
        // Needs an empty map 0: only then do the new objects get the numbers 0 and 1 that
        // putlink() refers to, and the link and the text number 0 in their own lists. Call it
        // after freshnavigation(), as the loops below do.
        putobject(0, 100, 100, 20, 20);
        putobject(1, 300, 100, 20, 20);
        putlink(0, 1);
        puttext("hello", 50, 50);
        if (sel == SELOBJ) selectitem(T_OBJECT, 0);
        if (sel == SELLINK) selectitem(T_LINK, 0);
        if (sel == SELTEXT) selectitem(T_TEXT, 0);
    }
};

// Written into the status before a click. No expected message equals it, so finding it afterwards
// proves that the click left the status alone.
static const char *MARK = "marker";

// A message as the status bar shows it: one trailing newline dropped.
static std::string shown(const char *s)
{
    // Both the actual and the expected text go through here, so a table row may be written with or
    // without the final newline. The comparison therefore does not tell whether a message ends in
    // one.
    std::string t = s;
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    return t;
}

TEST_F(PanelMouse, EveryToolboxButtonWithBothButtons)
{
    // Buttons are numbered along the rows, three to a row, so button 8 is row 2, column 2. A row
    // with equal before and after states and MARK says that the click is ignored; equal states
    // with a message say that it is answered without a change of mode.
    struct {
        int button;
        Uint8 mb;
        int sel;
        int shift;
        int before;          // state entered first
        int after;           // state expected
        const char *status;  // expected status; MARK when untouched
    } cases[] = {
        {0, L, SELNONE, 0, S_ADDOBJ, S_NONE, "Selection mode entered."},
        {0, R, SELNONE, 0, S_ADDOBJ, S_ADDOBJ, MARK},
        {1, L, SELNONE, 0, S_NONE, S_ADDOBJ, "Object creation mode enabled.\n"},
        {1, R, SELNONE, 0, S_NONE, S_NONE, "Must select an object to change the type of first!"},
        {1, R, SELOBJ, 0, S_NONE, S_CHANGETYPE,
         "Object type modification mode enabled - select new object type...\n"},
        {2, L, SELNONE, 0, S_NONE, S_ADDTEXT, "Text creation mode entered.\n"},
        {2, R, SELNONE, 0, S_NONE, S_NONE, "Cannot edit text - no text item selected!"},
        {2, R, SELTEXT, 0, S_NONE, S_EDITTEXT, "Text edit mode entered.\n"},
        {2, R, SELTEXT, 0, S_ADDOBJ, S_ADDOBJ, MARK},  // only in the normal state
        {3, L, SELNONE, 0, S_NONE, S_NONE, "Map 0 ('Toplevel') set as copy source."},
        {3, L, SELOBJ, 0, S_NONE, S_NONE, "Object 0 set as copy source."},
        {3, R, SELNONE, 0, S_NONE, S_NONE, MARK},
        {4, L, SELNONE, 0, S_NONE, S_NONE, "ERROR:  No copy source selected!"},
        {4, R, SELNONE, 0, S_NONE, S_NONE, MARK},
        {5, L, SELNONE, 0, S_NONE, S_NONE, "Snap-To-Grid mode disabled."},
        {5, R, SELNONE, 0, S_NONE, S_NONE, "Grid size set to 15."},
        {6, L, SELNONE, 0, S_NONE, S_NONE, "No object selected! (use RMB to select new foreground colour)"},
        {6, L, SELOBJ, 0, S_NONE, S_NONE, "No object selected! (use RMB to select new foreground colour)"},
        {6, L, SELLINK, 0, S_NONE, S_NONE, "Colour of link #0 changed to R=0,G=0,B=0"},
        {6, L, SELTEXT, 0, S_NONE, S_NONE, "Colour of text item #0 changed to R=0,G=0,B=0"},
        {6, R, SELNONE, 0, S_NONE, S_PICKFGCOL, MARK},
        {7, L, SELNONE, 0, S_NONE, S_NONE, "No object selected! (use RMB to select new fill colour)"},
        {7, L, SELOBJ, 0, S_NONE, S_NONE, "Fill colour of object #0 removed."},
        {7, R, SELNONE, 0, S_NONE, S_PICKFILLCOL, MARK},
        {8, L, SELNONE, 0, S_NONE, S_NONE, "No link selected!"},
        {8, L, SELLINK, 0, S_NONE, S_NONE, MARK},
        {9, L, SELNONE, 0, S_NONE, S_NONE, MARK},
        {9, L, SELOBJ, 0, S_NONE, S_MATCHSIZE, "Size-matching mode entered - select object to copy size from...\n"},
        {9, L, SELTEXT, 0, S_NONE, S_MATCHSIZE, "Size-matching mode entered - select object to copy size from...\n"},
        {9, L, SELLINK, 0, S_NONE, S_NONE, MARK},
        {9, R, SELOBJ, 0, S_NONE, S_NONE, MARK},
        {10, L, SELOBJ, 0, S_NONE, S_MATCHX, "X-matching mode entered - select item to align with...\n"},
        {10, R, SELTEXT, 0, S_NONE, S_MATCHY, "Y-matching mode entered - select item to align with...\n"},
        {10, R, SELNONE, 0, S_NONE, S_NONE, MARK},
        {11, L, SELNONE, 0, S_NONE, S_NONE, "Traffic flows displayed."},
        {11, R, SELNONE, 0, S_NONE, S_FLOWS, "Traffic flow definition mode entered - select items...\n"},
        {12, L, SELNONE, 0, S_NONE, S_NONE, "Cannot drill down - no object selected!"},
        {12, L, SELOBJ, 0, S_NONE, S_RENAMEMAP, "Map rename mode entered.\n"},
        {12, R, SELOBJ, 0, S_NONE, S_NONE, MARK},
        {13, L, SELNONE, 0, S_NONE, S_NONE, "Cannot create map link - no object selected!"},
        {13, L, SELOBJ, 0, S_NONE, S_MAPLINK, "Select destination map to link to..."},
        {13, R, SELOBJ, 0, S_NONE, S_NONE, MARK},
        {14, L, SELNONE, 0, S_NONE, S_NONE, "Must hold down SHIFT to delete maps (avoids accidental loss of data)!"},
        {14, L, SELNONE, 1, S_NONE, S_NONE, "Cannot delete toplevel map!"},
        {14, R, SELNONE, 1, S_NONE, S_NONE, MARK},
        {15, L, SELNONE, 0, S_NONE, S_NONE,
         "Must hold down SHIFT to start new project (avoids accidental loss of data)!"},
        {15, L, SELNONE, 1, S_ADDOBJ, S_NONE, "All maps cleared."},
        {15, R, SELNONE, 1, S_NONE, S_NONE, MARK},
        {16, L, SELNONE, 0, S_NONE, S_LOAD, "Load mode entered.\n"},
        {16, R, SELNONE, 0, S_NONE, S_NONE, MARK},
        {17, L, SELNONE, 0, S_NONE, S_SAVE, "Save mode entered.\n"},
        {17, R, SELNONE, 0, S_NONE, S_NONE, MARK},
    };
    // The order matters. The reset drops the mode and items of the previous row, the selection is
    // made before the state is entered, and MARK is written last so that a message from entering
    // the state cannot pass for one from the click.
    for (auto &c : cases) {
        freshnavigation();
        populate(c.sel);
        changestate(c.before);
        snprintf(statustext, sizeof statustext, "%s", MARK);
        holdshift(c.shift);
        clickat(c.mb, toolx(c.button), tooly(c.button));
        // Shift is let go before the checks, so no row inherits it from the one before.
        holdshift(false);
        std::string what = "button " + std::to_string(c.button) + (c.mb == L ? " left" : " right");
        EXPECT_EQ(state, c.after) << what;
        EXPECT_EQ(shown(statustext), shown(c.status)) << what;
    }
}

TEST_F(PanelMouse, LoadAndSavePromptsOpenWithTheFileName)
{
    snprintf(currentfilename, sizeof currentfilename, "%s", "net.map");
    for (int b : {16, 17}) {
        freshnavigation();
        // Set again after the reset, so that each round has the name whatever the reset does to
        // it.
        snprintf(currentfilename, sizeof currentfilename, "%s", "net.map");
        clickat(L, toolx(b), tooly(b));
        EXPECT_STREQ(text, "net.map");
        // textpos points into text. "net.map" has 7 characters, so text + 7 is the terminating
        // zero: the cursor stands behind the last character, ready for appending.
        EXPECT_EQ(textpos, text + 7);
    }
}

TEST_F(PanelMouse, ForegroundColourKeepsTheFlowMark)
{
    populate(SELLINK);
    map[0].olink[0].col = red;
    map[0].olink[0].col.unused |= COL_FLOW;
    fgcol = blue;
    // Only the colour channels may come from the foreground colour. The fourth byte of a link's
    // colour holds flags, and its COL_FLOW bit has to survive the recolouring, or the link would
    // lose its flow mark.
    clickat(L, toolx(6), tooly(6));
    const SDL_Color &c = map[0].olink[0].col;
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.unused, 1 | COL_FLOW);
    EXPECT_STREQ(statustext, "Colour of link #0 changed to R=0,G=0,B=255");
    EXPECT_EQ(modified, TRUE);
}

TEST_F(PanelMouse, FillColourReplacesTheWholeFlagByte)
{
    populate(SELOBJ);
    // The opposite of the link colour: the fill's old flags are not merged. The byte starts as
    // COL_FLOW alone and must end as exactly COL_SET.
    map[0].obj[0].fillcol.unused = COL_FLOW;
    objfillcol = green;
    clickat(L, toolx(7), tooly(7));
    const SDL_Color &c = map[0].obj[0].fillcol;
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.unused, COL_SET);
    EXPECT_STREQ(statustext, "Fill colour of object #0 changed to R=0,G=255,B=0");
}

TEST_F(PanelMouse, LinkStyleButtonAppliesOneDefaultPerBand)
{
    // Button 8 is row 2: its top edge is y 66; bands end at 75 and 85.
    struct {
        int y;
        int style;
    } cases[] = {
        {67, 1 << 16 | 2 << 8 | 3},  // thickness 3 replaces 4
        {75, 1 << 16 | 2 << 8 | 3},
        {76, 1 << 16 | 1 << 8 | 4},  // dash pattern 1 replaces 2
        {85, 1 << 16 | 1 << 8 | 4},
        {86, 3 << 16 | 2 << 8 | 4},  // arrowheads 3 replace 1
    };
    for (auto &c : cases) {
        freshnavigation();
        populate(SELLINK);
        // A style packs the thickness in the lowest byte, the dash pattern in the second and the
        // arrowheads in the third. The stray 0x7f in the top byte must be gone after any change:
        // 0x7f010204 with thickness 3 applied gives 0x010203.
        map[0].olink[0].style = 0x7f000000 | 1 << 16 | 2 << 8 | 4;
        defthickness = 3;
        defstyle = 1;
        defarrow = 3;
        // The height of the click within the button chooses the field. The cases sit on both sides
        // of each limit: y 75 still sets the thickness and 76 the dash pattern, 85 still the
        // pattern and 86 the arrowheads.
        clickat(L, toolx(8), c.y);
        EXPECT_EQ(map[0].olink[0].style, c.style) << c.y;
    }
    // The defaults are globals, so they are put back for the tests that follow.
    defthickness = 1;
    defstyle = defarrow = 0;
}

TEST_F(PanelMouse, ColourChartsAreAnsweredAnywhereOnTheToolbox)
{
    populate(SELOBJ);
    fgcol = red;
    changestate(S_PICKFGCOL);
    // While a colour chart is open it takes the click before any button is looked up. Column (899
    // - 800) / 33 = 3 does not exist, yet the click still picks a colour and ends the mode.
    clickat(L, 899, 199);  // the corner: no button there
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(fgcol.r, 0);
    EXPECT_STREQ(statustext, "Foreground colour selected: R=0,G=0,B=0");

    map[0].obj[0].fillcol = red;
    map[0].obj[0].fillcol.unused = COL_SET | COL_FLOW;
    objfillcol = green;
    // Clears the mark left by earlier steps, so that modified can only become TRUE through the
    // pick below.
    setmod(FALSE);
    changestate(S_PICKFILLCOL);
    // This spot is button 0 in the normal state; here it belongs to the chart and means no fill.
    // Both the default and the selected object lose COL_SET, and the object's whole flag byte
    // becomes 0, COL_FLOW included.
    clickat(L, toolx(0), tooly(0));
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(objfillcol.unused & COL_SET, 0);
    EXPECT_EQ(map[0].obj[0].fillcol.unused, 0);
    EXPECT_STREQ(statustext, "Fill colour of object #0 removed.");
    EXPECT_EQ(modified, TRUE);

    // The pair -1, -1 clears the selection. The pick then changes the default alone, and the
    // message names no object.
    selectitem(-1, -1);
    changestate(S_PICKFILLCOL);
    clickat(L, toolx(4), tooly(4));
    EXPECT_STREQ(statustext, "Fill colour removed.");
}

TEST_F(PanelMouse, FlowModeAlwaysRestoresTheDisplay)
{
    // A second right click inside the mode must not save the display it forced on.
    showflows = FALSE;
    clickat(R, toolx(11), tooly(11));
    EXPECT_EQ(state, S_FLOWS);
    EXPECT_EQ(showflows, TRUE);
    clickat(R, toolx(11), tooly(11));
    clickat(L, toolx(0), tooly(0));
    EXPECT_EQ(state, S_NONE);
    // The test starts with the flows hidden because the mode forces them on. Had the second right
    // click saved that forced TRUE, leaving through button 0 would bring back TRUE here.
    EXPECT_EQ(showflows, FALSE);
}

TEST_F(PanelMouse, FlowToggleFlipsTheDisplay)
{
    clickat(L, toolx(11), tooly(11));
    EXPECT_EQ(showflows, TRUE);
    clickat(L, toolx(11), tooly(11));
    EXPECT_EQ(showflows, FALSE);
    EXPECT_STREQ(statustext, "Traffic flows hidden.");
}

TEST_F(PanelMouse, AddObjectButtonGivesAType)
{
    // -1 stands for no type chosen. Entering creation mode must replace it with type 0, so that
    // the next object placed has a type from the library.
    map[0].selectedtype = -1;
    clickat(L, toolx(1), tooly(1));
    EXPECT_EQ(map[0].selectedtype, 0);
}

TEST_F(PanelMouse, ViewerChangesNothing)
{
    populate(SELLINK);
    addmaps(1);
    copytype = T_MAP;
    copymap = 1;
    readonly = TRUE;
    // Taken after the map is filled and before the first click. Each click below has something it
    // could change: a selected link, a colour and a style to apply, and map 1 as a copy source.
    SDL_Color before = map[0].olink[0].col;
    int stylebefore = map[0].olink[0].style;
    fgcol = red;
    clickat(L, toolx(6), tooly(6));  // apply the foreground colour
    clickat(L, toolx(8), 70);        // apply the default thickness
    clickat(L, toolx(4), tooly(4));  // paste map 1 over map 0
    selectitem(T_OBJECT, 0);
    objfillcol = green;
    objfillcol.unused = COL_SET;
    clickat(L, toolx(7), tooly(7));  // apply the fill colour
    EXPECT_EQ(map[0].obj[0].fillcol.unused & COL_SET, 0);
    selectitem(T_LINK, 0);
    EXPECT_EQ(map[0].olink[0].col.r, before.r);
    EXPECT_EQ(map[0].olink[0].style, stylebefore);
    // Pasting map 1 over map 0 would have replaced the two objects and the name, so these two
    // checks cover the paste click.
    EXPECT_EQ(map[0].numobjects, 2);
    EXPECT_STREQ(map[0].name, "Toplevel");
    selectitem(T_OBJECT, 0);
    clickat(L, toolx(12), tooly(12));  // drill into an object without a child
    clickat(L, 850, mapnamey());       // rename
    // Map 0 and the one added above. Drilling into a childless object normally creates a map and
    // opens the rename prompt, so the count, the state and the child of -1 together show that
    // nothing was started.
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(map[0].obj[0].child, -1);
}

TEST_F(PanelMouse, PastTheLastColumnIsEmptySpace)
{
    // x 899 computes column 3: the toolbox's copy button and the palette's
    // type 3 lie beyond the grid's edge.
    snprintf(statustext, sizeof statustext, "%s", MARK);
    clickat(L, 899, 5);
    EXPECT_EQ(copymap, -1);
    EXPECT_STREQ(statustext, MARK);
    // y 445 lies in the palette's first row, so without a limit on the column the index would be 0
    // * 3 + 3 = 3, the first cell of the next row. The selection has to stay at its starting type
    // 0.
    clickat(L, 899, 445);
    EXPECT_EQ(map[0].selectedtype, 0);
    EXPECT_STREQ(statustext, MARK);
}

TEST_F(PanelMouse, PaletteWheelStopsAtBothEnds)
{
    // 15 cells. 24 types: the last row of types 21..23 shows from pos 3 on.
    // 22 types: the last row holds type 21 alone and still needs pos 3;
    // 21 types end with row 6 (18..20), in view from pos 2. 12 types fit.
    ASSERT_EQ(numobjtypes, 24);
    // The last position is the number of rows, rounded up, less the five visible ones, and not
    // below 0: 22 types make 8 rows and give 3, 21 make 7 and give 2, 12 make 4 and give 0. With
    // Shift one notch covers at least three rows, cut off at either end.
    struct {
        int types;
        int pos;
        Uint8 mb;
        int shift;
        int expect;
    } cases[] = {
        {24, 0, SDL_BUTTON_WHEELDOWN, 0, 1}, {24, 0, SDL_BUTTON_WHEELDOWN, 1, 3},
        {24, 2, SDL_BUTTON_WHEELDOWN, 0, 3}, {24, 3, SDL_BUTTON_WHEELDOWN, 0, 3},
        {24, 3, SDL_BUTTON_WHEELDOWN, 1, 3}, {24, 3, SDL_BUTTON_WHEELUP, 0, 2},
        {24, 2, SDL_BUTTON_WHEELUP, 1, 0},   {24, 0, SDL_BUTTON_WHEELUP, 0, 0},
        {24, 1, SDL_BUTTON_WHEELUP, 1, 0},   {22, 0, SDL_BUTTON_WHEELDOWN, 1, 3},
        {22, 2, SDL_BUTTON_WHEELDOWN, 0, 3}, {22, 3, SDL_BUTTON_WHEELDOWN, 0, 3},
        {22, 3, SDL_BUTTON_WHEELUP, 1, 0},   {21, 0, SDL_BUTTON_WHEELDOWN, 1, 2},
        {21, 2, SDL_BUTTON_WHEELDOWN, 0, 2}, {12, 0, SDL_BUTTON_WHEELDOWN, 0, 0},
        {12, 0, SDL_BUTTON_WHEELDOWN, 1, 0},
    };
    int types = numobjtypes;
    for (auto &c : cases) {
        numobjtypes = c.types;
        obox.pos = c.pos;
        holdshift(c.shift);
        pressat(c.mb, 830, 500);
        holdshift(false);
        EXPECT_EQ(obox.pos, c.expect) << c.types << " types, " << c.pos << " " << (int)c.mb << " " << c.shift;
    }
    // The library size is global and is put back, as later tests count on all 24 types.
    numobjtypes = types;
}

TEST_F(PanelMouse, PaletteClickPicksTheCellsType)
{
    // The type is (pos + row) * 3 + col: position 2, column 1, row 1 gives 3 * 3 + 1 = 10. With 10
    // types, column 2 of row 4 computes 14 and is held to 9, the last one.
    struct {
        int pos, col, row;
        int types;  // size of the library for the case
        int expect;
    } cases[] = {
        {0, 1, 1, 24, 4}, {0, 0, 0, 24, 0}, {2, 1, 1, 24, 10}, {3, 2, 4, 24, 23},
        {0, 2, 4, 10, 9},  // an empty cell below the last type gives the last type
    };
    int types = numobjtypes;
    for (auto &c : cases) {
        freshnavigation();
        numobjtypes = c.types;
        obox.pos = c.pos;
        clickat(L, 800 + 33 * c.col + 15, 440 + 33 * c.row + 15);
        EXPECT_EQ(map[0].selectedtype, c.expect) << c.pos << " " << c.col << " " << c.row;
        EXPECT_EQ(state, S_NONE);
        numobjtypes = types;
    }
    // Offset 48 both ways is column 1, row 1. The last case left the palette at position 0, so
    // this is type 4.
    clickat(L, 848, 488);
    EXPECT_STREQ(statustext, "Object type 'firewall' selected.");
}

TEST_F(PanelMouse, TypeChangeModeTakesThePalettePick)
{
    populate(SELOBJ);
    setmod(FALSE);
    changestate(S_CHANGETYPE);
    clickat(L, 800 + 66 + 15, 440 + 33 + 15);  // type 5
    EXPECT_EQ(map[0].obj[0].type, 5);
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(statustext, "Object #0 type changed from 'router' to 'cloud'.");
    EXPECT_EQ(modified, TRUE);

    // A type from a file beyond the library reads the library's last name.
    map[0].obj[0].type = 40;
    // The object now has type 40 in a library of 24. The message must not read past the table, so
    // the old name is that of type 23, while the new type 0 comes from the cell clicked.
    changestate(S_CHANGETYPE);
    clickat(L, 815, 455);
    EXPECT_STREQ(statustext, "Object #0 type changed from 'tower' to 'router'.");

    selectitem(-1, -1);
    changestate(S_CHANGETYPE);
    clickat(L, 815, 455);
    // With nothing selected the pick is refused, but the mode stays on, so an object can still be
    // chosen and the pick repeated.
    EXPECT_EQ(state, S_CHANGETYPE);
    EXPECT_STREQ(statustext, "ERROR: Must select an object to change the type of!");
    EXPECT_GT(errorflash, 0);
}

// Maps 1..n as children of map 0, named c00, c01, ... (so sorted by number).
static void childmaps(int n)
{
    addmaps(n);
    for (int i = 1; i <= n; i++) {
        // The two digits keep the order of the names equal to that of the numbers; unpadded, c10
        // would sort before c2. Names count from 0 and maps from 1, so c12 is map 13.
        snprintf(map[i].name, sizeof map[i].name, "c%02d", i - 1);
        putobject(0, 40 * i, 40, 20, 20, i);
    }
}

TEST_F(PanelMouse, ShortChildListDrillsIntoTheRow)
{
    addmaps(3);
    snprintf(map[1].name, TEXTLEN, "Core");
    snprintf(map[2].name, TEXTLEN, "access");
    snprintf(map[3].name, TEXTLEN, "Branch");
    putobject(0, 10, 10, 20, 20, 1);
    putobject(0, 50, 10, 20, 20, 2);
    putobject(0, 90, 10, 20, 20, 3);
    // The list holds distinct maps, not objects: were Core listed twice, row 2 below would open
    // map 1 again instead of map 2. The names sort by character code, capitals first, which puts
    // "access" last.
    putobject(0, 130, 10, 20, 20, 1);  // a second way to Core: one row
    drawscreen();
    // Listed: Branch (3), Core (1), access (2).
    clickat(L, 850, childrowy(1));
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(numhistory, 1);
    EXPECT_STREQ(statustext, "Drilled down into map #1 (Core) - current depth is 1.");
    clickat(L, 850, gobacky());
    EXPECT_EQ(curmap, 0);
    clickat(L, 850, childrowy(2));
    EXPECT_EQ(curmap, 2);
    clickat(L, 850, gobacky());

    // A row below the list does nothing at all.
    snprintf(statustext, sizeof statustext, "%s", MARK);
    // Three maps fill rows 0 to 2, so row 3 is the first empty one. It must neither drill nor
    // flash an error.
    clickat(L, 850, childrowy(3));
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(errorflash, 0);
    EXPECT_STREQ(statustext, MARK);
}

TEST_F(PanelMouse, LongChildListScrollsByItsMarkRows)
{
    // 20 children; rows start at y 238 and are drawn while r + 10 < 420,
    // so 14 rows: rows 0..12 list c00..c12, row 13 scrolls down.
    childmaps(20);
    drawscreen();
    clickat(L, 850, childrowy(12));  // c12, map 13
    EXPECT_EQ(curmap, 13);
    clickat(L, 850, gobacky());
    clickat(L, 850, childrowy(13));
    EXPECT_EQ(mapbox.offset, 1);
    EXPECT_EQ(curmap, 0);
    // Offset 1: row 0 scrolls up, rows 1..12 list c02..c13, row 13 down.
    clickat(L, 850, childrowy(13));
    EXPECT_EQ(mapbox.offset, 2);
    clickat(L, 850, childrowy(0));
    EXPECT_EQ(mapbox.offset, 1);
    // A scrolled list shows child offset + row, with the first and last rows given up to the
    // marks. At offset 1, row 1 is child 2, named c02, which is map 3; row 12 is child 13, map 14.
    clickat(L, 850, childrowy(1));  // c02, map 3
    EXPECT_EQ(curmap, 3);
    clickat(L, 850, gobacky());
    EXPECT_EQ(curmap, 0);
    // Drilling down and coming back keeps the place in the list.
    EXPECT_EQ(mapbox.offset, 1);
    clickat(L, 850, childrowy(12));  // c13, map 14
    EXPECT_EQ(curmap, 14);
    clickat(L, 850, gobacky());
    clickat(L, 850, childrowy(0));
    EXPECT_EQ(mapbox.offset, 0);
    // At offset 0 the first row is a child, never a scroll-up mark.
    clickat(L, 850, childrowy(0));
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(mapbox.offset, 0);
}

TEST_F(PanelMouse, FourteenChildrenAllFit)
{
    // The limit case for the scroll marks: 14 children fill the 14 rows exactly, so the last row
    // must be a child and not a mark.
    childmaps(14);
    drawscreen();
    clickat(L, 850, childrowy(13));  // c13, map 14
    EXPECT_EQ(curmap, 14);
    EXPECT_EQ(mapbox.offset, 0);
}

TEST_F(PanelMouse, MapNameOpensTheRenamePrompt)
{
    snprintf(map[0].name, TEXTLEN, "Backbone");
    clickat(L, 850, mapnamey());
    EXPECT_EQ(state, S_RENAMEMAP);
    EXPECT_STREQ(text, "Backbone");
    EXPECT_EQ(textpos, text + 8);
}

TEST_F(PanelMouse, GoBackAtTheTopSaysSo)
{
    clickat(L, 850, gobacky());
    EXPECT_STREQ(statustext, "Already at top level!");
    EXPECT_GT(errorflash, 0);
}

TEST_F(PanelMouse, HorizontalScrollbarJumpsAndDrags)
{
    map[0].width = 1600;
    // x 400 of 800: 400 / 800 * 1600 - 400 = 400.
    pressat(L, 400, 578);
    EXPECT_EQ(screenx, 400);
    EXPECT_EQ(state, S_XSCROLL);
    // The third argument is the mask of held buttons. A drag goes on only while the left one is in
    // it, as the next move with mask 0 shows.
    moveto(700, 578, SDL_BUTTON(L));  // 1400 - 400 = 1000, held to 1600 - 800
    EXPECT_EQ(screenx, 800);
    moveto(100, 300, 0);  // the button is no longer held: no change
    EXPECT_EQ(screenx, 800);
    // Once the drag has begun the state decides, not the place: y 10 is far from the bar, yet x
    // still moves the view.
    moveto(200, 10, SDL_BUTTON(L));  // 400 - 400 = 0
    EXPECT_EQ(screenx, 0);
    releaseat(L, 850, 300);  // ends wherever it lands
    EXPECT_EQ(state, S_NONE);
}

TEST_F(PanelMouse, VerticalScrollbarJumpsAndDrags)
{
    map[0].height = 1200;
    // track 571: 300 / 571 * 1200 - 285 = 345.47.
    pressat(R, 790, 300);
    // The result is cut to a whole pixel, 345.47 to 345. The right button starts the scroll just
    // as the left one does on the horizontal bar.
    EXPECT_EQ(screeny, 345);
    EXPECT_EQ(state, S_YSCROLL);
    moveto(790, 500, SDL_BUTTON(L));  // 1050.79 - 285, held to 1200 - 586
    EXPECT_EQ(screeny, 614);
    releaseat(L, 10, 10);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(PanelMouse, ScrollbarsWithoutLengthAreIgnored)
{
    // Resizes stop at 100 pixels a side, so only the width can leave none.
    map[0].width = 1600;
    struct {
        int w, h;
        int x, y;  // on one of the bars
    } cases[] = {
        {100, 300, 0, 280},  // the horizontal bar's rows 271..285, ending at the toolbox's x 0
        {101, 300, 0, 280},  // one column of map area: the bar answers
    };
    for (auto &c : cases) {
        sendresize(c.w, c.h);
        // Cleared for each case, so that a position other than 0 could only come from this press.
        screenx = screeny = 0;
        pressat(L, c.x, c.y);
        // The toolbox takes 100 pixels of the width. At width 100 the bar has length 0, and a jump
        // would divide by it; at 101 one pixel is left and the press must start a scroll. Both
        // outcomes are checked by one comparison.
        bool refused = c.w - 100 <= 0 || c.h - 14 <= 0;
        EXPECT_EQ(state == S_NONE, refused) << c.w << "x" << c.h;
        if (refused) {
            EXPECT_EQ(screenx, 0) << c.w << "x" << c.h;
            EXPECT_EQ(screeny, 0) << c.w << "x" << c.h;
        }
        releaseat(L, c.x, c.y);
        changestate(S_NONE);
    }
    // The other tests use coordinates of the 900 x 600 window, so the size has to be put back.
    sendresize(900, 600);
}

TEST_F(PanelMouse, ViewerScrollbarJumpsWithoutADrag)
{
    map[0].width = 1600;
    readonly = TRUE;
    pressat(L, 400, 578);
    EXPECT_EQ(screenx, 400);
    // The jump only moves the view, which a viewer may do, but the drag state is not entered.
    EXPECT_EQ(state, S_NONE);
}

TEST_F(PanelMouse, HintsReplaceAndRestoreTheMessage)
{
    writewelcome();
    // A copy is needed because the hints overwrite the statustext buffer itself.
    std::string welcome = statustext;
    moveto(toolx(3), tooly(3));
    EXPECT_STREQ(statustext, "LMB = Copy the current object/text/map");
    moveto(toolx(17), tooly(17));
    EXPECT_STREQ(statustext,
                 "LMB = Save the current map to disk (will automatically export based on extensions of BMP/PNG/SVG)");
    EXPECT_EQ(oldstatustext, welcome);
    moveto(400, 300);
    EXPECT_EQ(statustext, welcome);
    // Leaving the panels hands the message back and empties the store, so that the next entry
    // saves whatever message is current by then.
    EXPECT_STREQ(oldstatustext, "");
    EXPECT_EQ(rollover, FALSE);

    moveto(850, mapnamey());
    EXPECT_STREQ(statustext, "LMB = Rename the current map.");
    moveto(850, 300);
    EXPECT_STREQ(statustext,
                 "LMB = Drill down into a submap (blue text indicates maps already in the map history).");
    EXPECT_EQ(oldstatustext, welcome);  // saved once, on entering
    // Over the palette the hint names the type under the pointer, cell by cell.
    int pitch = obox.gridsize + 3;
    // Moving inside one panel has to refresh the hint here, unlike on a toolbox button: one cell
    // to the right is the next type, one cell down is gridrowlen types further.
    moveto(obox.x + 2, obox.y + 2);
    EXPECT_EQ(std::string(statustext), std::string("LMB = Select a new object type: ") + objtype[0].name);
    moveto(obox.x + pitch + 2, obox.y + 2);
    EXPECT_EQ(std::string(statustext), std::string("LMB = Select a new object type: ") + objtype[1].name);
    moveto(obox.x + 2, obox.y + pitch + 2);
    EXPECT_EQ(std::string(statustext),
              std::string("LMB = Select a new object type: ") + objtype[obox.gridrowlen].name);
    EXPECT_EQ(oldstatustext, welcome);
    moveto(10, 10);
    EXPECT_EQ(statustext, welcome);
}

TEST_F(PanelMouse, EveryButtonHasItsHint)
{
    static const char *hints[TOOLBUTTONS] = {
        "LMB = Enter object selection mode",
        "LMB = Add an object to the map, RMB = Change object type",
        "LMB (on map) = Add text to the map, LMB (on object) = Add text to an object",
        "LMB = Copy the current object/text/map",
        "LMB = Paste the current copy buffer",
        "LMB = Toggle grid on/off, RMB = Change grid size",
        "LMB = Apply default foreground colour to current selection, RMB = Change default foreground colour",
        "LMB = Apply default fill colour to current selection, RMB = Change default fill colour",
        "LMB = Apply default thickness to current line, RMB = Change default line thickness",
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
    for (int s = 0; s < TOOLBUTTONS; s++) {
        // The pointer goes straight from button to button without leaving the toolbox, so each
        // move must replace the previous hint. For button 8 the formula gives y 69, inside the
        // thickness band.
        moveto(toolx(s), 33 * (s / 3) + 3);  // button 8 entered through its top band
        EXPECT_STREQ(statustext, hints[s]) << s;
    }
}

TEST_F(PanelMouse, LinkStyleHintFollowsTheBandOfEntry)
{
    moveto(toolx(8), 80);  // enters through the style band
    EXPECT_STREQ(statustext, "LMB = Apply default style to current line, RMB = Change default line style");
    moveto(toolx(8), 90);  // within the button: the hint stays
    EXPECT_STREQ(statustext, "LMB = Apply default style to current line, RMB = Change default line style");
    // The band is read only on entering the button. Going over to button 7 and back makes y 90 a
    // new entry, now through the arrowhead band.
    moveto(toolx(7), 90);
    moveto(toolx(8), 90);
    EXPECT_STREQ(statustext,
                 "LMB = Apply default arrowhead type to current line, RMB = Change default arrowhead type");
}

// The highlight lightens by half towards (250, 250, 250); 16-bit pixels
// keep 5 or 6 bits of each channel.
static bool lightened(SDL_Color before, SDL_Color after)
{
    // A channel of 50 should become (50 + 250) / 2 = 150, and 140 to 160 is accepted. The test a >
    // b is needed for light pixels: 240 left unchanged is within 10 of its target 245 and would
    // otherwise pass.
    auto near = [](int b, int a) { return a > b && abs(a - (b + 250) / 2) <= 10; };
    return near(before.r, after.r) && near(before.g, after.g) && near(before.b, after.b);
}

TEST_F(PanelMouse, HighlightLightensTheButtonAndIsPutBack)
{
    drawscreen();
    int px = 800 + 15, py = 33 + 30;  // bottom bevel of button 3, (50, 50, 50)
    // The raw value serves for the exact check that the pixel is put back; the colour in the next
    // line serves for the approximate check that it was lightened.
    Uint32 raw = pixelvalue(screen, px, py);
    SDL_Color before = readpixel(screen, px, py);
    moveto(toolx(3), tooly(3));
    EXPECT_TRUE(lightened(before, readpixel(screen, px, py)));
    moveto(toolx(4), tooly(4));
    EXPECT_EQ(pixelvalue(screen, px, py), raw);
    EXPECT_EQ(oldselection, 4);
    // Leaving the toolbox keeps the highlight until the pointer comes back.
    Uint32 on4 = pixelvalue(screen, 833 + 15, 63);
    // Button 4's bottom bevel has the same plain colour as button 3's, so a difference from raw
    // means that button 4 is lit.
    EXPECT_NE(on4, raw);
    moveto(400, 300);
    EXPECT_EQ(pixelvalue(screen, 833 + 15, 63), on4);
}

TEST_F(PanelMouse, LinkStyleHighlightCoversOnlyItsBand)
{
    drawscreen();
    int x = 866 + 29;  // button 8's right bevel, clear of the picture and the samples
    // y 71 lies in the thickness band and y 92 in the arrowhead band. The highlight follows the
    // pointer from band to band within the button, although the hint text stays as it was on
    // entry.
    Uint32 top = pixelvalue(screen, x, 66 + 5), bottom = pixelvalue(screen, x, 66 + 26);
    moveto(x, 66 + 5);
    EXPECT_NE(pixelvalue(screen, x, 66 + 5), top);
    EXPECT_EQ(pixelvalue(screen, x, 66 + 26), bottom);
    moveto(x, 66 + 26);  // the arrowhead band: rows 87..94
    EXPECT_EQ(pixelvalue(screen, x, 66 + 5), top);
    EXPECT_NE(pixelvalue(screen, x, 66 + 26), bottom);
}

TEST_F(PanelMouse, RedrawnToolboxIsNotPaintedOver)
{
    drawscreen();
    // Lighting a button saves the pixels beneath it. The redraw then paints button 6 red, which
    // makes the saved black picture out of date; putting it back on the move to button 7 would
    // hide the new colour, so drawtoolbox() has to drop it.
    moveto(toolx(6), tooly(6));  // saves button 6 filled with black
    fgcol = red;
    drawtoolbox();
    moveto(toolx(7), tooly(7));
    EXPECT_TRUE(pixelis(screen, 807, 73, 255, 0, 0));
    // The foreground colour is global too and goes back to black for later tests.
    fgcol = black;
}
