// What presses and releases in the map area do in each state, with real
// SDL events through the loop's dispatcher: the one-shot modes, the quit
// prompt, double clicks, the viewer, and drags cut short.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "app/mapmouse.h"
#include "doc/check.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/start.h"
#include "manip/drag.h"
#include "manip/linkdrag.h"
#include "manip/textdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "test_editdoc.h"
#include "view/map.h"
#include "view/text.h"

using namespace editdoc;

// Fixture for tests that send events to the editor and then read its globals. fresh() gives each
// test a new document, and TearDown puts back the globals that would otherwise carry over into the
// next test.
class MapMouse : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override
    {
        // A test that stops early at a failed ASSERT still passes through here, so the viewer
        // flag, a held Shift, an open mode or drag surfaces do not leak into the next test.
        readonly = FALSE;
        SDL_SetModState(KMOD_NONE);
        state = S_NONE;
        dropdragsurfaces();
    }
    // Sets the selection directly in the current map, without sending a click, so no status
    // message or drag state comes with it. An id of -1 means no item.
    void select(int id, int type)
    {
        m()->selecteditem = id;
        m()->selecteditemtype = type;
    }
    static SDL_Event quitevent()
    {
        SDL_Event e;
        // Zeroes the whole event union, so the members that a quit event does not use hold no
        // stray stack data.
        memset(&e, 0, sizeof e);
        e.type = SDL_QUIT;
        return e;
    }
    // Two left clicks at (x, y) whose releases are a double click.
    static void doubleclickat(int x, int y)
    {
        // The four events go out back to back at one point, so nearly no time passes between the
        // two releases and the pointer does not move.
        sendevent(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        sendevent(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
        sendevent(buttonevent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        sendevent(buttonevent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
        // Puts the stored time ten seconds back, so that a later click in the same test is not
        // paired with these two.
        oldticks = SDL_GetTicks() - 10000;
    }
    // Text width and line height as the font gives them.
    static int fontwidth(const char *s, int size)
    {
        int w = 0, h = 0;
        TTF_SizeText(fontat(size), s, &w, &h);
        return w;
    }
};

TEST_F(MapMouse, ShiftClickCentresTheViewWithinTheMap)
{
    // The map is larger than the 800 x 586 map area, which leaves room to scroll: up to 2200
    // across and 1414 down.
    m()->width = 3000;
    m()->height = 2000;
    struct {
        int sx, sy, x, y, wantx, wanty;
    } cases[] = {
        {1000, 0, 500, 300, 1100, 7},  // (1500, 300) minus (800 / 2, 586 / 2)
        {0, 0, 100, 100, 0, 0},        // held at the top-left
        {2100, 1300, 780, 560, 2200, 1414},  // held at the far corner: 3000 - 800, 2000 - 586
    };
    for (auto &c : cases) {
        // The last case traced: the click is at map point (2100 + 780, 1300 + 560) = (2880, 1860).
        // Less half the map area that gives (2480, 1567), which is beyond the limits and comes
        // back as (2200, 1414).
        screenx = c.sx, screeny = c.sy;
        SDL_SetModState(KMOD_LSHIFT);
        click(c.x, c.y);
        SDL_SetModState(KMOD_NONE);
        EXPECT_EQ(screenx, c.wantx);
        EXPECT_EQ(screeny, c.wanty);
        EXPECT_EQ(state, S_NONE);
    }
}

TEST_F(MapMouse, ThePressOnEmptyMapIsReadyAndItsReleaseDeselects)
{
    addobj(100, 100, 40, 40);
    select(0, T_OBJECT);
    // The point is well clear of the object, which covers 100 to 140 both ways. Press and release
    // are sent apart because each sets its own status text.
    press(500, 400);
    EXPECT_EQ(status(), "Ready.");
    release(500, 400);
    EXPECT_EQ(m()->selecteditem, -1);
    EXPECT_EQ(m()->selecteditemtype, 0);
    EXPECT_EQ(status(), "Objects/lines deselected.");
    // Type 0 without an item is no selection: the document stays consistent.
    char why[256];
    EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
}

TEST_F(MapMouse, TheWheelRestacksTheSelection)
{
    // Each new object goes on top of the stack, so at the start the index in thing equals the
    // object's id.
    for (int i = 0; i < 4; i++)
        addobj(10 + 50 * i, 10, 20, 20);
    select(1, T_OBJECT);
    click(400, 400, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(m()->thing[2].id, 1);
    EXPECT_EQ(status(), "Selected item position raised by 1 (now 3 of 4).");
    click(400, 400, SDL_BUTTON_WHEELDOWN);
    // Item 1 stands at index 2 after the step up, so two steps down bring it to the bottom, index
    // 0.
    click(400, 400, SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(m()->thing[0].id, 1);
    // Fewer than 10 items: Shift gives 0 steps.
    SDL_SetModState(KMOD_LSHIFT);
    click(400, 400, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(status(), "Selected item position raised by 0 (now 1 of 4).");
    SDL_SetModState(KMOD_NONE);
    // Without a selection nothing moves.
    select(-1, -1);
    // The restacking above may have marked the document, so the flag is cleared here and the check
    // below speaks for the last wheel step alone.
    modified = FALSE;
    click(400, 400, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(m()->thing[0].id, 1);
    EXPECT_EQ(modified, FALSE);
}

TEST_F(MapMouse, ObjectCreationModePlacesOneObject)
{
    m()->selectedtype = THIRD;
    changestate(S_ADDOBJ);
    click(300, 200);
    ASSERT_EQ(m()->numobjects, 1);
    EXPECT_EQ(m()->obj[0].type, THIRD);
    EXPECT_EQ(m()->obj[0].x, 300);
    EXPECT_EQ(state, S_NONE);
    // The mode ended with the first placement, so this click is an ordinary one on empty map and
    // the count stays at 1.
    click(400, 200);
    EXPECT_EQ(m()->numobjects, 1);
    // A type from a file beyond the library, and no library at all.
    m()->selectedtype = 30;
    changestate(S_ADDOBJ);
    click(500, 200);
    ASSERT_EQ(m()->numobjects, 2);
    // The object keeps the unknown type number 30, although the message has to name it by a type
    // the library does have.
    EXPECT_EQ(m()->obj[1].type, 30);
    EXPECT_EQ(status(), "Object #1 (third) created at (500,200).");
    // With an empty library there is no type to create. The click still has to end the mode, or
    // the editor would stay stuck in it.
    numobjtypes = 0;
    changestate(S_ADDOBJ);
    click(600, 200);
    EXPECT_EQ(m()->numobjects, 2);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(MapMouse, TextCreationModeStartsTheEntryAtTheClickOrUnderTheObject)
{
    addobj(40, 40, 30, 30);
    changestate(S_ADDTEXT);
    // Clear of the object, which covers 40 to 70 both ways, so the text starts at the click itself
    // and has no anchor (-1).
    click(200, 150);
    EXPECT_EQ(state, S_TYPETEXT);
    EXPECT_EQ(startx, 200);
    EXPECT_EQ(starty, 150);
    EXPECT_EQ(textanchor, -1);
    EXPECT_EQ(updateheight, 10);
    EXPECT_STREQ(text, "");
    // Leaves the first entry, so that the second click starts a new one instead of ending the one
    // that is open.
    changestate(S_NONE);
    changestate(S_ADDTEXT);
    click(50, 50);
    EXPECT_EQ(state, S_TYPETEXT);
    // The click at (50, 50) hits the object, so its position gives the start: x is its left edge,
    // 40, and y is 40 + 30 + 3 = 73, just below it. The anchor is the object's index, 0.
    EXPECT_EQ(startx, 40);
    EXPECT_EQ(starty, 73);
    EXPECT_EQ(textanchor, 0);
}

TEST_F(MapMouse, MatchingObjectsCopiesSizeOrCentre)
{
    struct {
        int st;
        int w, h, x, y;  // of the selected object afterwards
        const char *msg;
    } cases[] = {
        {S_MATCHSIZE, 60, 20, 100, 100, "Object #0 resized to match object #1."},
        {S_MATCHX, 40, 40, 310, 100, "Object #0 X relocated to match object #1."},   // 300 + 30 - 20
        {S_MATCHY, 40, 40, 100, 190, "Object #0 Y relocated to match object #1."},   // 200 + 10 - 20
    };
    for (auto &c : cases) {
        fresh();
        addobj(100, 100, 40, 40);
        addobj(300, 200, 60, 20);
        // One link leaves object 0 and one enters it, so that both the source and the destination
        // offsets are put to the test.
        addlink(0, 3, 4, 1, 5, 5);
        addlink(1, 5, 5, 0, 7, 8);
        select(0, T_OBJECT);
        // matchtype tells the mode which kind of item the click must hit. It is set by hand here
        // because the mode is entered directly through changestate.
        matchtype = T_OBJECT;
        changestate(c.st);
        click(330, 210);
        const mapobject_t &s = m()->obj[0];
        EXPECT_EQ(s.w, c.w);
        EXPECT_EQ(s.h, c.h);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(status(), c.msg);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(modified, TRUE);
        // Only a size match moves the link ends, to the new centre.
        int size = c.st == S_MATCHSIZE;
        // After a size match object 0 is 60 x 20, so its centre offset is (30, 10). The X and Y
        // matches leave the size alone, and the offsets keep their first values.
        EXPECT_EQ(m()->olink[0].srcxoff, size ? 30 : 3);
        EXPECT_EQ(m()->olink[0].srcyoff, size ? 10 : 4);
        EXPECT_EQ(m()->olink[1].dstxoff, size ? 30 : 7);
        EXPECT_EQ(m()->olink[1].dstyoff, size ? 10 : 8);
        // This end sits on object 1, the model, which a match does not touch.
        EXPECT_EQ(m()->olink[0].dstxoff, 5);
    }
}

TEST_F(MapMouse, MatchingTextsCopiesSizeOrCentreWithinTheMap)
{
    // Heights are asked of the font instead of being written as numbers, since they depend on the
    // font file; the expected y values are built from them.
    int h10 = fontheight(10), h20 = fontheight(20);
    struct {
        int st;
        int cx, cy, cw, ch;  // the clicked text
        int wantx, wanty, wanth;
    } cases[] = {
        {S_MATCHX, 300, 200, 40, 20, 312, 100, 10},                      // 300 + 20 - 8
        {S_MATCHX, 0, 200, 10, 20, 1, 100, 10},                          // -3 raised to 1
        {S_MATCHX, 780, 200, 40, 20, 784, 100, 10},                      // 792 + 16 > 800: 800 - 16
        {S_MATCHY, 300, 200, 40, 20, 100, 200 + h20 / 2 - h10 / 2, 10},
        {S_MATCHY, 300, 0, 40, 20, 100, h20 / 2 - h10 / 2 <= 0 ? 1 : h20 / 2 - h10 / 2, 10},
        // 560 + h40 / 2 - h10 / 2 + h10 passes the bottom, 586: held at 586 - h10 - 1.
        {S_MATCHY, 300, 560, 40, 40, 100, 586 - h10 - 1, 10},
        {S_MATCHSIZE, 300, 200, 40, 20, 100, 100, 20},
        {S_MATCHSIZE, 300, 200, 40, 150, 100, 100, 150},                 // a size from a file
    };
    // Guards the bottom-edge case in the table: with a font too low to pass 586, that row would
    // expect a clamp which does not happen.
    ASSERT_GT(560 + fontheight(40) / 2 - h10 / 2 + h10, 586);
    for (auto &c : cases) {
        fresh();
        addtext("ab", 100, 100, 10);  // 16 wide
        int t = addtext("wider", c.cx, c.cy, c.ch);
        // Overrides the measured width, so the centre the text is aligned to follows from the
        // table: x 300 and width 40 give 320.
        m()->textob[t].w = c.cw;
        select(0, T_TEXT);
        matchtype = T_TEXT;
        changestate(c.st);
        click(c.cx + 2 > 799 ? 799 : c.cx + 2, c.cy + 2);
        const text_t &s = m()->textob[0];
        EXPECT_EQ(s.x, c.wantx) << c.st << " " << c.cx;
        EXPECT_EQ(s.y, c.wanty) << c.st << " " << c.cy;
        EXPECT_EQ(s.h, c.wanth);
        // Measured at the nearest size the font has.
        if (c.st == S_MATCHSIZE) {
            // The height is copied as it is, even 150, but the width is measured at 99 at most.
            // For the last row h is therefore 150 while w belongs to size 99.
            EXPECT_EQ(s.w, fontwidth("ab", c.ch > 99 ? 99 : c.ch));
        }
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(modified, TRUE);
    }
}

TEST_F(MapMouse, AnAnchoredTextIsAlignedWhereItIsDrawn)
{
    addobj(50, 50, 30, 30);
    addtext("ab", 0, 33, 10, 0);  // drawn at (50, 83)
    addtext("wider", 300, 200, 20);
    m()->textob[1].w = 40;
    select(0, T_TEXT);
    matchtype = T_TEXT;
    changestate(S_MATCHX);
    // An anchored text stores an offset from its object, not a map position. Storing 312 itself
    // would draw it at 50 + 312 = 362.
    click(305, 205);
    // Drawn at 300 + 20 - 8 = 312: the offset from the object is 262.
    EXPECT_EQ(m()->textob[0].x, 262);
    // The match was for X, so the vertical offset must stay as it was.
    EXPECT_EQ(m()->textob[0].y, 33);
}

TEST_F(MapMouse, AMatchWithNothingToMatchAborts)
{
    struct {
        int st, seltype, sel, x, y;
        const char *msg;
    } cases[] = {
        {S_MATCHSIZE, T_OBJECT, 0, 600, 400, "Size match mode aborted."},   // empty map
        {S_MATCHX, T_OBJECT, 0, 600, 400, "X position match mode aborted."},
        {S_MATCHY, T_OBJECT, 5, 310, 210, "Y position match mode aborted."},  // selection gone
        {S_MATCHX, T_TEXT, 0, 310, 210, "X position match mode aborted."},    // an object, not a text
    };
    // Each row fails for one reason. The first two click on empty map; the third clicks on object
    // 1 but selects index 5, where just two objects exist; the fourth clicks on an object while a
    // text is called for.
    for (auto &c : cases) {
        fresh();
        addobj(100, 100, 40, 40);
        addobj(300, 200, 60, 20);
        addtext("ab", 500, 500, 10);
        select(c.sel, c.seltype);
        matchtype = c.seltype;
        changestate(c.st);
        click(c.x, c.y);
        EXPECT_EQ(status(), c.msg);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(m()->obj[0].x, 100);
        EXPECT_EQ(m()->obj[0].w, 40);
        EXPECT_EQ(m()->textob[0].x, 500);
        EXPECT_EQ(modified, FALSE);
    }
}

TEST_F(MapMouse, FlowMarkingTogglesTextsBeforeObjectsBeforeLinks)
{
    addobj(100, 100, 40, 40);
    addobj(300, 100, 40, 40);
    addlink(0, 20, 20, 1, 20, 20);  // y 120 from x 120 to 320
    addtext("on", 105, 105, 10);    // over the first object
    // The mode puts showflows back from oldshowflows when it ends, so the old value has to be
    // stored before the marks are switched on. The last check of the test relies on it.
    oldshowflows = showflows;
    showflows = TRUE;
    changestate(S_FLOWS);
    // This point lies in the text and in object 0 at once, and the text wins. The click at (130,
    // 135) is inside the object but clear of the text, and (220, 120) is on the link between the
    // two objects.
    click(110, 110);
    EXPECT_TRUE(isflow(0, T_TEXT));
    EXPECT_FALSE(isflow(0, T_OBJECT));
    EXPECT_EQ(status(), "Text #0 traffic flow status = TRUE.");
    EXPECT_EQ(modified, TRUE);
    click(130, 135);
    EXPECT_EQ(status(), "Object #0 traffic flow status = TRUE.");
    click(220, 120);
    EXPECT_EQ(status(), "Link #0 traffic flow status = TRUE.");
    click(130, 135);
    EXPECT_EQ(status(), "Object #0 traffic flow status = FALSE.");
    EXPECT_EQ(state, S_FLOWS);
    // A hit keeps the mode open for further marks; a click on empty map is what ends it.
    click(600, 400);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(status(), "Traffic flow definition complete.");
    EXPECT_EQ(showflows, FALSE);
}

TEST_F(MapMouse, EveryMouseEditLeadsToTheQuitPrompt)
{
    // Matching, flow marking and a colour pick each leave the document modified.
    for (int which = 0; which < 3; which++) {
        fresh();
        addobj(100, 100, 40, 40);
        addobj(300, 200, 60, 20);
        select(0, T_OBJECT);
        if (which == 0) {
            matchtype = T_OBJECT;
            changestate(S_MATCHX);
        } else if (which == 1) {
            oldshowflows = showflows;
            showflows = TRUE;
            changestate(S_FLOWS);
        } else {
            changestate(S_PICKFILLCOL);
        }
        // (310, 210) lies inside object 1, so one point serves all three modes: an object to
        // match, an object to mark and a pixel to pick.
        click(310, 210);
        // No setmod call is made in this test, so the prompt opens just because the click itself
        // marked the document as modified.
        sendevent(quitevent());
        EXPECT_EQ(done, FALSE) << which;
        EXPECT_EQ(state, S_CONFIRMQUIT) << which;
    }
}

TEST_F(MapMouse, ColourPicksReadTheWindowPixelAndKeepFlowMarks)
{
    const Uint8 r = 8, g = 60, b = 24;  // exact in 16 bits: 1 << 3, 15 << 2, 3 << 3
    struct {
        int st, seltype, sel;
        const char *msg;
    } cases[] = {
        {S_PICKFILLCOL, T_OBJECT, 0, "Fill colour of object #0 changed to R=8,G=60,B=24"},
        {S_PICKFILLCOL, -1, -1, "Fill colour selected: R=8,G=60,B=24"},
        {S_PICKFGCOL, T_LINK, 0, "Colour of link #0 changed to R=8,G=60,B=24"},
        {S_PICKFGCOL, T_TEXT, 0, "Colour of text item #0 changed to R=8,G=60,B=24"},
        {S_PICKFGCOL, T_OBJECT, 0, "Foreground colour selected: R=8,G=60,B=24"},
    };
    // The picks write to these two globals, which outlive the document; they are put back after
    // each case so that no case sees the colour of the one before.
    SDL_Color keepfg = fgcol, keepfill = objfillcol;
    for (auto &c : cases) {
        fresh();
        addobj(100, 100, 40, 40);
        addobj(300, 100, 40, 40);
        addlink(0, 20, 20, 1, 20, 20);
        addtext("t", 500, 500, 10);
        // Both items start as flow items, to show the difference: a fill pick replaces the flag
        // byte and drops COL_FLOW, while a link's colour pick keeps it.
        m()->obj[0].fillcol.unused = COL_FLOW;   // a flow object
        m()->olink[0].col.unused |= COL_FLOW;    // a flow link
        select(c.sel, c.seltype);
        changestate(c.st);
        screenx = 300;  // the chart is read where it is on the window
        // A 10 x 10 patch around the click point, painted straight onto the window. With the view
        // scrolled by 300, reading at map position (500, 200) instead would miss it.
        SDL_Rect cell = {195, 195, 10, 10};
        SDL_FillRect(screen, &cell, SDL_MapRGB(screen->format, r, g, b));
        click(200, 200);
        EXPECT_EQ(status(), c.msg);
        EXPECT_EQ(state, S_NONE);
        if (c.st == S_PICKFILLCOL) {
            EXPECT_EQ(objfillcol.g, g);
            EXPECT_TRUE(objfillcol.unused & COL_SET);
            if (c.sel == 0) {
                const SDL_Color &f = m()->obj[0].fillcol;
                EXPECT_EQ(f.r, r);
                EXPECT_EQ(f.b, b);
                EXPECT_EQ(f.unused, COL_SET);  // the fill copies its whole flag byte
            }
        } else {
            EXPECT_EQ(fgcol.r, r);
            EXPECT_EQ(fgcol.unused, COL_SET);
            if (c.seltype == T_LINK) {
                EXPECT_EQ(m()->olink[0].col.g, g);
                EXPECT_EQ(m()->olink[0].col.unused, COL_SET | COL_FLOW);
            }
            if (c.seltype == T_TEXT) {
                EXPECT_EQ(m()->textob[0].c.b, b);
                EXPECT_EQ(m()->textob[0].c.unused, COL_SET);
            }
        }
        // The document changes when the pick reaches an item: a fill on the selected object, or a
        // foreground colour on a link or text. A foreground pick with an object selected sets the
        // current colour alone.
        EXPECT_EQ(modified != 0, c.sel == 0 && (c.st == S_PICKFILLCOL || c.seltype != T_OBJECT));
        fgcol = keepfg, objfillcol = keepfill;
    }
}

TEST_F(MapMouse, TheMapListPicksByRowAtItsWindowPlace)
{
    struct {
        int listpos, objsel, y;
        int wantchild, wantstate;
        const char *msg;
    } cases[] = {
        {0, TRUE, 40, 5, S_NONE, "Map link creation cancelled."},
        {0, TRUE, 60, -1, S_NONE, "Map link removed."},
        {0, TRUE, 75, 5, S_MAPLINK, "ERROR: Cannot link to current map!"},
        {0, TRUE, 95, 1, S_NONE, "Map link created."},
        {1, TRUE, 75, 1, S_NONE, "Map link created."},
        {0, TRUE, 135, 5, S_NONE, "Map link creation cancelled."},  // map 3 of 3
        {0, FALSE, 95, 5, S_MAPLINK, "Select"},
        {0, FALSE, 60, 5, S_MAPLINK, "Select"},
    };
    // Rows are 20 pixels apart. In an unscrolled list y 75 is map 0, 95 is map 1 and 135 would be
    // map 3, which does not exist as the maps are 0 to 2. Scrolled by one, y 75 is map 1.
    for (auto &c : cases) {
        fresh();
        nummaps = 3;
        initmap(1);
        initmap(2);
        addobj(100, 100, 40, 40);
        // 5 is neither a map of this document nor the -1 of a removed link, so an untouched child
        // can be told from any result of a click.
        m()->obj[0].child = 5;
        select(c.objsel ? 0 : -1, c.objsel ? T_OBJECT : -1);
        maplistpos = c.listpos;
        screenx = 500;  // rows are found at their window place
        changestate(S_MAPLINK);
        setstatus("Select");
        // Cleared after the setup, so that what is found below comes from the click.
        modified = FALSE;
        click(300, c.y);
        EXPECT_EQ(m()->obj[0].child, c.wantchild) << c.y;
        EXPECT_EQ(state, c.wantstate) << c.y;
        EXPECT_EQ(status(), c.msg) << c.y;
        bool changed = c.wantchild != 5;
        EXPECT_EQ(modified, changed ? TRUE : FALSE);
        if (changed) {
            EXPECT_STREQ(oldstatustext, c.msg);
        }
        // Refused clicks leave the list open, so mode and scroll position are reset for the next
        // case.
        state = S_NONE;
        maplistpos = 0;
    }
}

TEST_F(MapMouse, AQuitPromptIsAnsweredOnlyByAPressMadeAfterItOpened)
{
    addobj(100, 100, 40, 40);
    // Marks the document as changed, so that quitting asks first.
    setmod(TRUE);
    press(120, 120);  // a drag begun before the quit request
    motion(300, 300);
    sendevent(quitevent());
    EXPECT_EQ(state, S_CONFIRMQUIT);
    // This release belongs to the press made before the prompt. Taken as an answer it would quit
    // and lose the changes, so it must neither answer the prompt nor drop the object.
    release(300, 300);  // left half: would be yes
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(state, S_CONFIRMQUIT);
    EXPECT_EQ(m()->obj[0].x, 100);
    // Press and release now both come after the prompt, so they count. x 600 is in the right half
    // of the 800 wide window, which means no.
    click(600, 300);  // no
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(bg, nullptr);
    EXPECT_EQ(shadow, nullptr);
    EXPECT_EQ(m()->obj[0].x, 100);
    // The prompt opens a second time, to show that the earlier answer does not let a lone release
    // through; it takes the full click below to quit.
    sendevent(quitevent());
    release(100, 300);  // no press since the prompt opened
    EXPECT_EQ(done, FALSE);
    click(100, 300);
    EXPECT_EQ(done, TRUE);
}

TEST_F(MapMouse, ADoubleClickDrillsIntoAChildMap)
{
    nummaps = 2;
    initmap(1);
    addobj(100, 100, 40, 40);
    m()->obj[0].child = 1;
    doubleclickat(120, 120);
    EXPECT_EQ(curmap, 1);
    EXPECT_EQ(state, S_NONE);
    // The second press has started a move of the object, so its surfaces must be released before
    // the view goes to the other map.
    EXPECT_EQ(bg, nullptr);
    EXPECT_EQ(shadow, nullptr);
}

TEST_F(MapMouse, ADoubleClickOnAnObjectWithoutChildIsRefused)
{
    addobj(100, 100, 40, 40);
    // Zeroed first, so that a value above 0 afterwards can come from this refusal alone.
    errorflash = 0;
    doubleclickat(120, 120);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(status(), "Cannot drill down - object has no children (use drill tool to create one).");
    EXPECT_GT(errorflash, 0);
    EXPECT_EQ(m()->selecteditem, -1);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(m()->obj[0].x, 100);
    // The selection's type stays behind without its item: still consistent.
    char why[256];
    EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
}

TEST_F(MapMouse, ADoubleClickOnATextEditsIt)
{
    addtext("hello", 200, 200, 10);
    doubleclickat(205, 205);
    EXPECT_EQ(state, S_EDITTEXT);
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_TEXT);
    // The entry works on the global text buffer, which has to start with a copy of the item's
    // string.
    EXPECT_STREQ(text, "hello");
    // Any left release ends the edit.
    release(600, 500);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(MapMouse, TheViewerSelectsButChangesNothing)
{
    nummaps = 2;
    initmap(1);
    addobj(100, 100, 40, 40);
    addobj(300, 200, 40, 40);
    addlink(0, 20, 20, 1, 20, 20);  // (120, 120) to (320, 220)
    m()->obj[1].child = 1;
    readonly = TRUE;
    // Copied before any input. Afterwards the object and stacking tables are compared, but not the
    // whole struct, since selecting is allowed and changes other members.
    map_t keep = *m();
    click(120, 110);
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_OBJECT);
    EXPECT_EQ(status(), "Object #0 (square) selected.");
    drag(120, 110, 400, 400);                       // no move
    drag(130, 130, 200, 200, SDL_BUTTON_RIGHT);     // no resize
    drag(120, 110, 310, 210, SDL_BUTTON_MIDDLE);    // no link
    // The midpoint of the link, from (120, 120) to (320, 220), where an editor would add a bend
    // point.
    click(220, 170, SDL_BUTTON_MIDDLE);             // no bend point
    // The clicks before may have changed the selection. Without a selected item the wheel does
    // nothing anyway, and the next step would prove nothing.
    select(0, T_OBJECT);
    click(120, 110, SDL_BUTTON_WHEELUP);            // no restacking
    EXPECT_EQ(memcmp(keep.obj, m()->obj, sizeof keep.obj), 0);
    EXPECT_EQ(memcmp(keep.thing, m()->thing, sizeof keep.thing), 0);
    EXPECT_EQ(m()->numlinks, 1);
    EXPECT_EQ(m()->olink[0].npoints, 0);
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(state, S_NONE);
    doubleclickat(320, 220);  // drilling into an existing map still works
    EXPECT_EQ(curmap, 1);
}

// Every drag state with its feedback, ended by abandondrag before its
// release: the window as before the press, the surfaces gone, state 0,
// and the late release changes nothing.
TEST_F(MapMouse, AnAbandonedDragLeavesNoTraceAndItsReleaseDoesNothing)
{
    struct {
        int button, px, py, selectlink, wantstate;
    } cases[] = {
        {SDL_BUTTON_LEFT, 120, 120, FALSE, S_MOVEOBJ},
        {SDL_BUTTON_RIGHT, 120, 120, FALSE, S_RESIZEOBJ},
        {SDL_BUTTON_MIDDLE, 120, 120, FALSE, S_DRAWLINK},
        {SDL_BUTTON_LEFT, 185, 210, FALSE, S_MOVELINK},
        {SDL_BUTTON_LEFT, 120, 120, TRUE, S_MOVELINKSRC},
        {SDL_BUTTON_LEFT, 320, 220, TRUE, S_MOVELINKDST},
        {SDL_BUTTON_LEFT, 250, 300, TRUE, S_MOVELINKPOINT},
        {SDL_BUTTON_LEFT, 505, 505, FALSE, S_MOVETEXT},
        {SDL_BUTTON_RIGHT, 505, 505, FALSE, S_RESIZETEXT},
    };
    for (auto &c : cases) {
        fresh();
        addobj(100, 100, 40, 40, EMPTYPIC);
        addobj(300, 200, 40, 40, EMPTYPIC);
        // The bend at (250, 300) gives the table its points: (185, 210) is the middle of the first
        // segment, from (120, 120) to (250, 300), clear of both objects.
        addlink(0, 20, 20, 1, 20, 20, {{250, 300}});
        addtext("words", 500, 500, 12);
        // The link at the bottom, under its objects.
        m()->thing[0] = {0, T_LINK};
        // With the objects above the link, a press at (120, 120) takes object 0. The same press
        // takes the link's source end once the link is selected, which is what selectlink is for.
        m()->thing[1] = {0, T_OBJECT};
        m()->thing[2] = {1, T_OBJECT};
        if (c.selectlink)
            select(0, T_LINK);
        // The window must show the finished map before it is grabbed, or the comparison after the
        // drag would count the first drawing as a change.
        drawframe(R_MAP);
        map_t keep = *m();
        std::vector<Uint32> before = grab();
        press(c.px, c.py, c.button);
        ASSERT_EQ(state, c.wantstate) << c.wantstate;
        motion(400, 380);
        // The second motion has to repair what the first one drew, so abandoning is tested with
        // feedback that has already moved once.
        motion(420, 400);
        abandondrag();
        EXPECT_EQ(state, S_NONE) << c.wantstate;
        EXPECT_EQ(bg, nullptr) << c.wantstate;
        EXPECT_EQ(shadow, nullptr) << c.wantstate;
        EXPECT_EQ(linebg, nullptr) << c.wantstate;
        EXPECT_EQ(changedinmap(before), 0) << c.wantstate;
        // The user still holds the button when a drag is cut short, so its release arrives later,
        // in state S_NONE.
        release(420, 400, c.button);
        EXPECT_EQ(memcmp(keep.obj, m()->obj, sizeof keep.obj), 0) << c.wantstate;
        EXPECT_EQ(memcmp(keep.olink, m()->olink, sizeof keep.olink), 0) << c.wantstate;
        EXPECT_EQ(memcmp(keep.textob, m()->textob, sizeof keep.textob), 0) << c.wantstate;
        EXPECT_EQ(m()->numlinks, 1);
        EXPECT_EQ(modified, FALSE) << c.wantstate;
    }
}

// A drag whose item index has come to lie outside the current map's tables
// (the item gone under it): the release changes nothing and ends the drag.
TEST_F(MapMouse, EveryDragsEndRefusesAnIndexOutsideTheTables)
{
    struct {
        int button, px, py, selectlink, wantstate;
        int *index;  // set to one past its table once the drag runs
        // Equal to the table's count, which is the first invalid index: 2 for two objects, 1 for
        // the one link and for its one bend point.
        int past;
    } cases[] = {
        {SDL_BUTTON_LEFT, 120, 120, FALSE, S_MOVEOBJ, &map[0].curobj, 2},
        {SDL_BUTTON_RIGHT, 120, 120, FALSE, S_RESIZEOBJ, &map[0].curobj, 2},
        {SDL_BUTTON_MIDDLE, 120, 120, FALSE, S_DRAWLINK, &startobj, 2},
        {SDL_BUTTON_LEFT, 185, 210, FALSE, S_MOVELINK, &map[0].curlink, 1},
        {SDL_BUTTON_LEFT, 120, 120, TRUE, S_MOVELINKSRC, &map[0].curlink, 1},
        {SDL_BUTTON_LEFT, 320, 220, TRUE, S_MOVELINKDST, &map[0].curlink, 1},
        {SDL_BUTTON_LEFT, 250, 300, TRUE, S_MOVELINKPOINT, &map[0].curlinkpoint, 1},
    };
    for (auto &c : cases) {
        fresh();
        // The index pointers in the table point into map[0], so they reach the running drag just
        // while map 0 is the current one.
        ASSERT_EQ(curmap, 0);
        addobj(100, 100, 40, 40, EMPTYPIC);
        addobj(300, 200, 40, 40, EMPTYPIC);
        addlink(0, 20, 20, 1, 20, 20, {{250, 300}});
        m()->thing[0] = {0, T_LINK};
        m()->thing[1] = {0, T_OBJECT};
        m()->thing[2] = {1, T_OBJECT};
        if (c.selectlink)
            select(0, T_LINK);
        drawframe(R_MAP);
        map_t keep = *m();
        press(c.px, c.py, c.button);
        ASSERT_EQ(state, c.wantstate) << c.wantstate;
        // The drag has to run with a valid index first; the press sets the index itself and would
        // overwrite one that was spoilt earlier.
        motion(330, 230);
        *c.index = c.past;
        keep.curobj = m()->curobj, keep.curlink = m()->curlink, keep.curlinkpoint = m()->curlinkpoint;
        // Over object 1, where a move, an end or a new link would land.
        motion(325, 225);
        release(325, 225, c.button);
        EXPECT_EQ(state, S_NONE) << c.wantstate;
        EXPECT_EQ(bg, nullptr) << c.wantstate;
        EXPECT_EQ(shadow, nullptr) << c.wantstate;
        EXPECT_EQ(linebg, nullptr) << c.wantstate;
        EXPECT_EQ(memcmp(keep.obj, m()->obj, sizeof keep.obj), 0) << c.wantstate;
        EXPECT_EQ(memcmp(keep.olink, m()->olink, sizeof keep.olink), 0) << c.wantstate;
        EXPECT_EQ(memcmp(keep.thing, m()->thing, sizeof keep.thing), 0) << c.wantstate;
        EXPECT_EQ(m()->numlinks, 1) << c.wantstate;
        // Two objects and one link: a link made by the release would bring a fourth entry.
        EXPECT_EQ(m()->numthings, 3) << c.wantstate;
        EXPECT_EQ(modified, FALSE) << c.wantstate;
    }
}

TEST_F(MapMouse, TheModesThatActOnTheSelectionEndWithADragsEnd)
{
    // These modes are entered here without a button press, yet they work on the selected item or a
    // held control, so abandondrag must end them like a real drag.
    int states[] = {S_MATCHSIZE, S_MATCHX, S_MATCHY, S_RENAMEMAP, S_XSCROLL, S_YSCROLL};
    for (int s : states) {
        changestate(s);
        ASSERT_EQ(state, s);
        abandondrag();
        EXPECT_EQ(state, S_NONE) << s;
    }
    // Other modes are not drags: they stay.
    changestate(S_ADDOBJ);
    abandondrag();
    EXPECT_EQ(state, S_ADDOBJ);
    EXPECT_EQ(isdragstate(S_ADDOBJ), FALSE);
    EXPECT_EQ(isdragstate(S_MOVELINKPOINT), TRUE);
}

TEST_F(MapMouse, DeleteDuringADragEndsTheDragFirst)
{
    addobj(100, 100, 40, 40);
    addobj(300, 200, 40, 40);
    addlink(0, 20, 20, 1, 20, 20);
    select(0, T_OBJECT);
    // The press does not change the selection, so Delete removes object 0 while object 1 is being
    // dragged. Object 1 then moves down to index 0, and the drag's stored index 1 would lie past
    // the table.
    press(335, 235);  // dragging object 1, which becomes object 0
    motion(400, 400);
    ASSERT_EQ(state, S_MOVEOBJ);
    key(SDLK_DELETE, 127);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(shadow, nullptr);
    ASSERT_EQ(m()->numobjects, 1);
    release(400, 400);
    // The survivor stands where it was before the drag. Had the release still moved it, it would
    // be at 300 + 400 - 335 = 365.
    EXPECT_EQ(m()->obj[0].x, 300);
    EXPECT_EQ(m()->obj[0].y, 200);
    EXPECT_TRUE(stackingsound());
}

TEST_F(MapMouse, GoingBackDuringADragEndsTheDragFirst)
{
    nummaps = 2;
    initmap(1);
    addobj(100, 100, 40, 40);
    // Goes down through drillto, so that Backspace has a map to return to.
    drillto(1);
    ASSERT_EQ(curmap, 1);
    addobj(300, 300, 40, 40);
    addobj(500, 300, 40, 40);
    // A middle press starts a link from an object of map 1, so the stored start index has a
    // meaning in that map alone.
    press(320, 320, SDL_BUTTON_MIDDLE);
    motion(400, 320);
    ASSERT_EQ(state, S_DRAWLINK);
    key(SDLK_BACKSPACE, 8);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(linebg, nullptr);
    // If the drag were still running, this release over an object would join it to an index taken
    // from map 1. Both maps are checked, as the link could land in either.
    release(120, 120, SDL_BUTTON_MIDDLE);  // over map 0's only object
    EXPECT_EQ(map[0].numlinks, 0);
    EXPECT_EQ(map[1].numlinks, 0);
}
