// Drawing links with the rubber band and reshaping them, with real mouse
// events through the loop's dispatcher.
#include <gtest/gtest.h>

#include <cstring>

#include "app/loop.h"
#include "doc/items.h"
#include "doc/undo.h"
#include "manip/linkdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "test_editdoc.h"
#include "view/map.h"

using namespace editdoc;

// Checks link creation, reattachment of ends and moves of bend points by their lasting results:
// the link table, the stacking list, the status text and the pixels on screen. A test places
// objects, presses, moves and releases, then compares document and picture with worked-out values.
// Document, editing state, new-link defaults and SDL's modifier keys are globals shared by the
// tests, so the fixture resets them around each test, and table-driven tests call fresh() again
// for every case.
class LinkDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        // A new link packs these three into its style, so the plain style 1 expected below holds
        // only with these values.
        defthickness = 1, defstyle = 0, defarrow = 0;
    }
    void TearDown() override
    {
        // SDL keeps the modifier state beyond the test. With Ctrl left on, a left press in a later
        // test would draw a link instead of selecting or dragging.
        SDL_SetModState(KMOD_NONE);
        defthickness = 1, defstyle = 0, defarrow = 0;
    }
    // A at (100, 100) 40 x 30, B at (300, 200) 50 x 50.
    void twoobjects()
    {
        addobj(100, 100, 40, 30);
        addobj(300, 200, 50, 50);
    }
    // Sets the selection directly, without a click, so that the next press can grab an end or bend
    // point of link l.
    void selectlink(int l)
    {
        m()->selecteditem = l;
        m()->selecteditemtype = T_LINK;
    }
};

// 90, 90, 90 is the colour the rubber band is looked for in.
static bool isgrey(int x, int y) { return pixelis(screen, x, y, 90, 90, 90); }

TEST_F(LinkDrag, ANewLinkJoinsTheCentresOnTheGrid)
{
    struct {
        int snapping, size, ctrl;
        // Expected offsets of the two ends within their objects. The centres are (120, 115) and
        // (325, 225); a grid of 15 lowers 115 to 105 and 325 to 315, which gives offsets (20, 5)
        // and (15, 25). The press and release points play no part in them.
        int sx, sy, dx, dy;
    } cases[] = {
        {FALSE, 15, FALSE, 20, 15, 25, 25},
        {TRUE, 15, FALSE, 20, 5, 15, 25},  // ends at (120, 105) and (315, 225)
        {TRUE, 0, FALSE, 20, 15, 25, 25},  // grid size 0 lowers nothing
        {FALSE, 15, TRUE, 20, 15, 25, 25}, // Ctrl + left draws as the middle button
    };
    for (auto &c : cases) {
        fresh(c.snapping);
        gridsize = c.size;
        twoobjects();
        int button = c.ctrl ? SDL_BUTTON_LEFT : SDL_BUTTON_MIDDLE;
        SDL_SetModState(c.ctrl ? KMOD_LCTRL : KMOD_NONE);
        press(110, 110, button);
        EXPECT_EQ(state, S_DRAWLINK);
        EXPECT_EQ(status(), "Creating link #0...");
        motion(200, 150);
        motion(320, 220);
        release(320, 220, button);
        SDL_SetModState(KMOD_NONE);
        ASSERT_EQ(m()->numlinks, 1) << c.snapping << c.size << c.ctrl;
        const link_t &l = m()->olink[0];
        EXPECT_EQ(l.srcobj, 0);
        EXPECT_EQ(l.dstobj, 1);
        EXPECT_EQ(l.srcxoff, c.sx);
        EXPECT_EQ(l.srcyoff, c.sy);
        EXPECT_EQ(l.dstxoff, c.dx);
        EXPECT_EQ(l.dstyoff, c.dy);
        EXPECT_EQ(l.npoints, 0);
        EXPECT_EQ(l.style, 1);
        EXPECT_EQ(status(), "Link #0 created (from object #0 to object #1).");
        // Two objects and the link's own stacking entry.
        EXPECT_EQ(m()->numthings, 3);
        EXPECT_EQ(modified, TRUE);
        EXPECT_EQ(state, S_NONE);
        // Has to be null after a drag however it ends; the aborted and refused links below are
        // held to the same.
        EXPECT_EQ(linebg, nullptr);
        EXPECT_TRUE(stackingsound());
    }
}

TEST_F(LinkDrag, ANewLinkTakesTheDefaultsWithoutAFlowMark)
{
    twoobjects();
    defthickness = 3, defstyle = 2, defarrow = 1;
    SDL_Color keep = fgcol;
    // The flow bit is set on purpose: the new link has to take over the colour and COL_SET but
    // drop COL_FLOW.
    fgcol = {10, 20, 30, COL_SET | COL_FLOW};
    press(110, 110, SDL_BUTTON_MIDDLE);
    release(320, 220, SDL_BUTTON_MIDDLE);
    // Put back before the ASSERT, which leaves the test on failure and would carry this colour
    // into later tests.
    fgcol = keep;
    ASSERT_EQ(m()->numlinks, 1);
    // Thickness in the low byte, line style in the next, arrow above them: 3 + 512 + 65536 =
    // 66051.
    EXPECT_EQ(m()->olink[0].style, 3 + 2 * 256 + 1 * 65536);
    EXPECT_EQ(m()->olink[0].col.r, 10);
    EXPECT_EQ(m()->olink[0].col.b, 30);
    EXPECT_EQ(m()->olink[0].col.unused, COL_SET);
}

TEST_F(LinkDrag, AReleaseOnNoOtherObjectAbortsAndLeavesNoTrace)
{
    struct {
        int x, y;
    } cases[] = {
        {130, 120},  // the start object
        {500, 400},  // empty map
        {850, 50},   // the toolbox, over map point (850, 50) of object C
    };
    for (auto &c : cases) {
        fresh();
        twoobjects();
        // Object C covers map columns 840 to 860, so a release at (850, 50) would find a valid
        // target if the toolbox did not take precedence over the map.
        addobj(840, 40, 20, 20);
        drawframe(R_MAP);
        // Taken after a full redraw and before the press, so any pixel that differs later was left
        // by the drag.
        std::vector<Uint32> before = grab();
        press(110, 110, SDL_BUTTON_MIDDLE);
        motion(400, 300);
        motion(c.x, c.y);
        release(c.x, c.y, SDL_BUTTON_MIDDLE);
        EXPECT_EQ(m()->numlinks, 0) << c.x;
        EXPECT_EQ(status(), "Aborting link #0.");
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(linebg, nullptr);
        EXPECT_EQ(changedinmap(before), 0) << c.x;
        EXPECT_EQ(modified, FALSE);
    }
}

TEST_F(LinkDrag, TheRubberBandIsRepairedBehindEveryMotion)
{
    twoobjects();
    drawframe(R_MAP);
    std::vector<Uint32> before = grab();
    press(110, 110, SDL_BUTTON_MIDDLE);  // the band starts at the press point
    motion(400, 112);
    // The band from (110, 110) to (400, 112) has risen by 190 * 2 / 290, about 1, at column 300,
    // hence row 111. The next motion mirrors it, hence (111, 300).
    EXPECT_TRUE(isgrey(300, 111));
    motion(112, 400);
    EXPECT_FALSE(isgrey(300, 111));
    EXPECT_TRUE(isgrey(111, 300));
    for (int x = 150; x <= 500; x += 50)
        motion(x, 500);
    EXPECT_FALSE(isgrey(111, 300));
    // Empty map, so the link is aborted and the picture must match the one from before the press.
    release(600, 500, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(changedinmap(before), 0);
}

TEST_F(LinkDrag, AFullLinkTableOrStackingListCreatesNothing)
{
    struct {
        int links, things;
        const char *msg;
    } cases[] = {
        {511, 2, nullptr},
        {512, 2, "ERROR: Maximum link count (512) exceeded."},
        {0, 1024, "ERROR: Maximum thing count (1024) exceeded."},
    };
    for (auto &c : cases) {
        fresh();
        twoobjects();
        m()->numlinks = c.links;
        // Fills the stacking list up to the wanted count with repeated entries for object 0;
        // entries 0 and 1 stay those of the two objects. With 2 things the loop does nothing.
        for (int k = 2; k < c.things; k++)
            m()->thing[k] = {0, T_OBJECT};
        m()->numthings = c.things;
        // Serves as a marker: a link written beyond slot 511 would spill into the next map and
        // change the value checked at the end.
        map[curmap + 1].width = 4321;  // what lies after the link table
        // Cleared for each case, so a positive value later comes from this case's error and not
        // from the one before.
        errorflash = 0;
        press(110, 110, SDL_BUTTON_MIDDLE);
        release(320, 220, SDL_BUTTON_MIDDLE);
        if (c.msg) {
            // Both counts must stay as they were, even when just one table is full: a link without
            // a stacking entry, or an entry without a link, would leave the two out of step.
            EXPECT_EQ(m()->numlinks, c.links);
            EXPECT_EQ(m()->numthings, c.things);
            EXPECT_EQ(status(), c.msg);
            EXPECT_GT(errorflash, 0);
        } else {
            EXPECT_EQ(m()->numlinks, 512);
            EXPECT_EQ(m()->olink[511].dstobj, 1);
            EXPECT_EQ(status(), "Link #511 created (from object #0 to object #1).");
        }
        EXPECT_EQ(map[curmap + 1].width, 4321);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(linebg, nullptr);
    }
}

TEST_F(LinkDrag, ANewLinkGoesJustUnderTheLowerOfItsObjects)
{
    int a = addobj(100, 100, 40, 30);
    addtext("t", 400, 400, 10);
    int b = addobj(300, 200, 50, 50);
    int c = addobj(500, 100, 40, 40);
    press(110, 110, SDL_BUTTON_MIDDLE);
    release(320, 220, SDL_BUTTON_MIDDLE);  // A-B: under A, at the bottom
    press(320, 220, SDL_BUTTON_MIDDLE);
    release(510, 110, SDL_BUTTON_MIDDLE);  // B-C: just under B
    // Bottom first. The list starts as A, text, B, C. Link 0 goes in at A's index 0, which moves B
    // to index 3; link 1 then goes in at 3, above the text and directly below B.
    thing_t want[] = {{0, T_LINK}, {a, T_OBJECT}, {0, T_TEXT}, {1, T_LINK}, {b, T_OBJECT}, {c, T_OBJECT}};
    ASSERT_EQ(m()->numthings, 6);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(m()->thing[k].id, want[k].id) << k;
        EXPECT_EQ(m()->thing[k].type, want[k].type) << k;
    }
}

TEST_F(LinkDrag, ALinkBetweenObjectsWithoutEntriesGoesToTheBottom)
{
    twoobjects();
    addtext("t", 400, 400, 10);
    m()->thing[0] = {0, T_TEXT};
    m()->numthings = 1;  // the objects' entries lost
    // endlink takes the two objects from these globals, so it can be called here without a drag.
    startobj = 0;
    endobj = 1;
    ASSERT_EQ(endlink(0, 0), 0);
    EXPECT_EQ(m()->thing[0].type, T_LINK);
    EXPECT_EQ(m()->thing[1].type, T_TEXT);
    EXPECT_EQ(m()->numthings, 2);
}

TEST_F(LinkDrag, AnEndDroppedOnAnObjectReattachesThere)
{
    struct {
        int px, py;  // press on an end handle
        int rx, ry;
        // Offsets are the release point minus the object's corner: (310, 215) on B at (300, 200)
        // gives (10, 15). The fourth case puts both ends on object 1, which is allowed.
        int wantsrc, wantsx, wantsy, wantdst, wantdx, wantdy;
        const char *msg;
    } cases[] = {
        {325, 225, 310, 215, 0, 20, 15, 1, 10, 15, "Link #0 dst endpoint moved to offset (+10,+15)."},
        {325, 225, 510, 120, 0, 20, 15, 2, 10, 20, "Link #0 dst endpoint moved to object 2(+10,+20)."},
        {325, 225, 600, 400, 0, 20, 15, 1, 25, 25, "Move of link #0 dst endpoint aborted."},
        {120, 115, 320, 210, 1, 20, 10, 1, 25, 25, "Link #0 src endpoint moved to object 1(+20,+10)."},
        {121, 116, 105, 102, 0, 5, 2, 1, 25, 25, "Link #0 src endpoint moved to offset (+5,+2)."},
    };
    for (auto &c : cases) {
        fresh(TRUE);  // the new offsets are not snapped
        twoobjects();
        addobj(500, 100, 40, 40);
        addlink(0, 20, 15, 1, 25, 25);
        selectlink(0);
        press(c.px, c.py);
        // The dst handle is at (325, 225) and the src handle at (120, 115), so the x of the press
        // tells which end was grabbed.
        EXPECT_EQ(state, c.px == 325 ? S_MOVELINKDST : S_MOVELINKSRC);
        release(c.rx, c.ry);
        const link_t &l = m()->olink[0];
        EXPECT_EQ(l.srcobj, c.wantsrc) << c.msg;
        EXPECT_EQ(l.srcxoff, c.wantsx) << c.msg;
        EXPECT_EQ(l.srcyoff, c.wantsy) << c.msg;
        EXPECT_EQ(l.dstobj, c.wantdst) << c.msg;
        EXPECT_EQ(l.dstxoff, c.wantdx) << c.msg;
        EXPECT_EQ(l.dstyoff, c.wantdy) << c.msg;
        EXPECT_EQ(status(), c.msg);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(modified, strstr(c.msg, "aborted") ? FALSE : TRUE);
    }
}

TEST_F(LinkDrag, ABendPointIsDroppedOnTheGrid)
{
    struct {
        // Snapping rounds down, not to the nearest line: on a grid of 10, 47 becomes 40. A grid
        // size of 0 must act as no grid at all.
        int snapping, size, wantx, wanty;
    } cases[] = {{TRUE, 10, 120, 40}, {FALSE, 10, 123, 47}, {TRUE, 0, 123, 47}};
    for (auto &c : cases) {
        fresh(c.snapping);
        gridsize = c.size;
        twoobjects();
        addlink(0, 20, 15, 1, 25, 25, {{200, 300}});
        selectlink(0);
        // One pixel off the point at (200, 300). The point still lands exactly on the release
        // position, so this grab distance is not carried along.
        press(201, 299);
        EXPECT_EQ(state, S_MOVELINKPOINT);
        motion(123, 47);
        release(123, 47);
        EXPECT_EQ(m()->olink[0].point[0].x, c.wantx);
        EXPECT_EQ(m()->olink[0].point[0].y, c.wanty);
        char msg[64];
        snprintf(msg, sizeof msg, "Point #0 of link #0 moved to (%d,%d).", c.wantx, c.wanty);
        EXPECT_EQ(status(), msg);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(bg, nullptr);
    }
}

TEST_F(LinkDrag, AClickOnABendPointSelectsIt)
{
    twoobjects();
    addlink(0, 20, 15, 1, 25, 25, {{200, 300}, {250, 320}});
    selectlink(0);
    click(251, 321);
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_LINKPOINT);
    EXPECT_EQ(m()->selectedlinkpoint, 1);
    EXPECT_EQ(status(), "Link #0 point #1 selected.");
    // Still 250 although the click was at 251: a click without a drag selects the point and does
    // not move it.
    EXPECT_EQ(m()->olink[0].point[1].x, 250);
    EXPECT_EQ(bg, nullptr);
    // A selected point's link keeps its handles: the other point drags.
    press(200, 300);
    EXPECT_EQ(state, S_MOVELINKPOINT);
    // The point being dragged, kept apart from selectedlinkpoint, which the click set to 1.
    EXPECT_EQ(m()->curlinkpoint, 0);
    release(210, 310);
    EXPECT_EQ(m()->olink[0].point[0].x, 210);
}

TEST_F(LinkDrag, TheHandleFollowsThePointerAndIsRepaired)
{
    twoobjects();
    addlink(0, 20, 15, 1, 25, 25, {{200, 300}});
    selectlink(0);
    drawframe(R_MAP);
    std::vector<Uint32> before = grab();
    press(200, 300);
    motion(303, 404);  // snapping off: the handle centred on the pointer
    for (int y = 402; y <= 406; y++)
        for (int x = 301; x <= 305; x++)
            EXPECT_TRUE(pixelis(screen, x, y, 0, 0, 0)) << x << "," << y;
    // Just the 5 x 5 handle differs, so the link itself is not redrawn while the point is being
    // dragged.
    EXPECT_EQ(changedinmap(before), 25);
    EXPECT_EQ(status(), "Moving link point #0 of link #0... (303,404)");
    motion(350, 450);
    EXPECT_FALSE(pixelis(screen, 303, 404, 0, 0, 0));
    // 25 again and not 50: the pixels under the previous handle position have been restored.
    EXPECT_EQ(changedinmap(before), 25);
    release(350, 450);
}

TEST_F(LinkDrag, AMiddleClickOnALinkAddsAnUnsnappedPointAndSelectsIt)
{
    fresh(TRUE);
    twoobjects();
    addlink(0, 20, 15, 1, 25, 25);  // (120, 115) to (325, 225)
    // On the link: at x 222 the line is at about y 169.7. Snapping is on, yet the point must keep
    // these exact coordinates.
    click(222, 170, SDL_BUTTON_MIDDLE);
    ASSERT_EQ(m()->olink[0].npoints, 1);
    EXPECT_EQ(m()->olink[0].point[0].x, 222);
    EXPECT_EQ(m()->olink[0].point[0].y, 170);
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_LINK);
    EXPECT_EQ(status(), "Point added to link #0 at position 222,170.");
    EXPECT_EQ(modified, TRUE);
}

TEST_F(LinkDrag, AMiddleReleaseOverThePanelsAddsNoPoint)
{
    addobj(840, 40, 20, 20);
    addobj(840, 300, 20, 20);
    addlink(0, 10, 0, 1, 10, 0);  // map x 850 from y 40 to 300
    // By map coordinates this hits the link, but the panel lies over it, so neither a point nor a
    // selection may result.
    click(850, 100, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(m()->olink[0].npoints, 0);
    EXPECT_EQ(m()->selecteditem, -1);
}

TEST_F(LinkDrag, DraggingALinksBodyMovesItsBendPoints)
{
    twoobjects();
    addlink(0, 20, 15, 1, 25, 25, {{200, 300}});
    link_t keep = m()->olink[0];
    press(160, 207);  // on the segment from (120, 115) to (200, 300)
    EXPECT_EQ(state, S_MOVELINK);
    EXPECT_EQ(status(), "Starting move of link #0...");
    motion(300, 300);
    release(400, 350);
    // The point moved by the drag, (240, 143); the ends stay on their objects.
    keep.point[0] = {440, 443};
    // Compares the whole struct, so a change to the ends, style, colour or point count would show
    // as well.
    EXPECT_EQ(memcmp(&keep, &m()->olink[0], sizeof keep), 0);
    // The message names the pointer's release position, not the new place of the bend point.
    EXPECT_EQ(status(), "Link #0 moved to (400,350).");
    EXPECT_EQ(modified, TRUE);
    click(280, 279);  // on the segment now running from (120, 115) to (440, 443)
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_LINK);
    EXPECT_EQ(status(), "Link #0 selected.");
}

TEST_F(LinkDrag, DraggingALinkWithoutBendPointsChangesNothingAndSaysSo)
{
    twoobjects();
    addlink(0, 20, 15, 1, 25, 25);
    link_t keep = m()->olink[0];
    setmod(FALSE);
    // Counted before the press, so that a step recorded at the start of the drag and left behind
    // would show.
    int steps = undocount();
    // The line is at about y 169 here, so the press is some 3 pixels off and relies on the hit
    // test's tolerance.
    press(220, 172);  // on the straight link from (120, 115) to (325, 225)
    ASSERT_EQ(state, S_MOVELINK);
    motion(300, 300);
    release(300, 380);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(memcmp(&keep, &m()->olink[0], sizeof keep), 0);
    EXPECT_EQ(status(), "Nothing changed: link #0 has no bend points to move.");
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(undocount(), steps);
    // So the window closes without the question.
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    sendevent(quit);
    EXPECT_EQ(done, TRUE);
    // done is a global and would otherwise stay set for the tests that follow.
    done = FALSE;
}
