// Moving and resizing objects with real mouse events through the loop's
// dispatcher: the document after the release, and the window while the
// button is held.
#include <gtest/gtest.h>

#include <climits>

#include "doc/items.h"
#include "manip/objdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "test_editdoc.h"
#include "view/map.h"

using namespace editdoc;

class ObjDrag : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { library(); }
};

static const SDL_Color boxgrey = {90, 90, 90, 0};

static bool isgrey(int x, int y) { return pixelis(screen, x, y, boxgrey.r, boxgrey.g, boxgrey.b); }

TEST_F(ObjDrag, APressAndReleaseAtOnePointSelects)
{
    addobj(100, 100, 40, 40);
    click(120, 120);
    EXPECT_EQ(m()->selecteditem, 0);
    EXPECT_EQ(m()->selecteditemtype, T_OBJECT);
    EXPECT_EQ(status(), "Object #0 (square) selected.");
    EXPECT_EQ(m()->obj[0].x, 100);
    EXPECT_EQ(m()->obj[0].y, 100);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(bg, nullptr);
    EXPECT_EQ(shadow, nullptr);
}

TEST_F(ObjDrag, TheDropMovesByThePointersWayThenSnaps)
{
    // Press at (120, 120) on the object at (100, 100): the new corner is
    // (100 + rx - 120, 100 + ry - 120).
    struct {
        int snapping, size, rx, ry;
        int moved, wantx, wanty;
    } cases[] = {
        {FALSE, 15, 57, 72, TRUE, 37, 52},
        {TRUE, 15, 57, 72, TRUE, 30, 45},    // 37 - 7, 52 - 7
        {TRUE, 0, 57, 72, TRUE, 37, 52},     // grid size 0 leaves them
        {TRUE, 10, 303, 254, TRUE, 280, 230},  // 283, 234 lowered
        {FALSE, 15, 20, 150, FALSE, 100, 100},  // corner at x = 0: refused
        {FALSE, 15, 150, 10, FALSE, 100, 100},  // y = -10: refused
    };
    for (auto &c : cases) {
        fresh(c.snapping);
        gridsize = c.size;
        addobj(100, 100, 40, 40);
        drag(120, 120, c.rx, c.ry);
        EXPECT_EQ(m()->obj[0].x, c.wantx) << c.rx;
        EXPECT_EQ(m()->obj[0].y, c.wanty) << c.ry;
        EXPECT_EQ(modified, c.moved);
        char msg[64];
        snprintf(msg, sizeof msg, "Object #0 moved to (%d,%d).", c.rx, c.ry);
        EXPECT_EQ(status() == msg, (bool)c.moved) << status();
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(bg, nullptr);
        EXPECT_EQ(shadow, nullptr);
        EXPECT_EQ(m()->selecteditem, -1);
    }
}

TEST_F(ObjDrag, TheShadowFollowsAndTheWindowIsRepairedBehindIt)
{
    addobj(100, 100, 40, 30, EMPTYPIC);  // its shadow is all transparent: only the outline shows
    drawframe(R_MAP);
    std::vector<Uint32> before = grab();
    press(110, 110);  // the corner is 10 up and left of the pointer
    EXPECT_EQ(state, S_MOVEOBJ);
    EXPECT_EQ(changedinmap(before), 0);
    motion(300, 200);
    // Outline from (290, 190) to (329, 219): 2 * 40 + 2 * 30 - 4 pixels.
    EXPECT_TRUE(isgrey(290, 190));
    EXPECT_TRUE(isgrey(329, 219));
    EXPECT_TRUE(isgrey(310, 190));
    EXPECT_TRUE(isgrey(290, 205));
    EXPECT_FALSE(isgrey(310, 205));
    EXPECT_EQ(changedinmap(before), 136);
    EXPECT_EQ(status(), "Moving object #0... (290,190)");
    motion(500, 300);
    EXPECT_FALSE(isgrey(290, 190));
    EXPECT_TRUE(isgrey(490, 290));
    EXPECT_EQ(changedinmap(before), 136);
    release(500, 300);
    EXPECT_EQ(m()->obj[0].x, 490);
    EXPECT_EQ(m()->obj[0].y, 290);
}

TEST_F(ObjDrag, TheShadowSnapsToTheGridAsDrawn)
{
    fresh(TRUE);
    addobj(100, 100, 40, 30, EMPTYPIC);
    drawframe(R_MAP);
    press(110, 110);
    motion(300, 200);  // corner (290, 190) lowered to (285, 180)
    EXPECT_TRUE(isgrey(285, 180));
    EXPECT_TRUE(isgrey(324, 209));
    EXPECT_FALSE(isgrey(290, 190));
    release(300, 200);
}

TEST_F(ObjDrag, TheShadowStopsAtTheLeftEdgeAndKeepsItsNewOffset)
{
    addobj(100, 100, 40, 30, EMPTYPIC);
    drawframe(R_MAP);
    std::vector<Uint32> before = grab();
    press(110, 110);
    motion(5, 200);  // 5 - 10 < 0: the offset becomes -5, the corner x 0, nothing drawn
    EXPECT_EQ(changedinmap(before), 0);
    motion(50, 200);  // corner (45, 190) with the new offset
    EXPECT_TRUE(isgrey(45, 190));
    EXPECT_FALSE(isgrey(40, 190));
    release(50, 200);
    // The drop itself goes by the pointer's way from the press: 100 - 60.
    EXPECT_EQ(m()->obj[0].x, 40);
    EXPECT_EQ(m()->obj[0].y, 190);
}

TEST_F(ObjDrag, TheReleaseGivesTheSizeClampedAndSnapped)
{
    struct {
        int snapping, size, ox, ow;
        int px, rx;  // right press and release, same y
        int wantw;
    } cases[] = {
        {FALSE, 15, 60, 40, 95, 695, 500},   // 640 held to 500
        {FALSE, 15, 60, 40, 95, 65, 20},     // 10 raised to 20
        {FALSE, 15, 60, 40, 95, 45, 40},     // -10: the old width stays
        {TRUE, 10, 13, 40, 50, 70, 57},      // 60, right edge 73 lowered to 70
        {TRUE, 0, 13, 40, 50, 70, 60},       // grid size 0 snaps nothing
        {FALSE, 15, 700, 40, 720, 920, 99},  // past the map's right edge: 800 - 700 - 1
        {FALSE, 15, 800, 40, 800, 830, 40},  // 800 - 800 - 1 is no size: the old one stays
    };
    for (auto &c : cases) {
        fresh(c.snapping);
        gridsize = c.size;
        addobj(c.ox, 100, c.ow, 40);
        press(c.px, 120, SDL_BUTTON_RIGHT);
        EXPECT_EQ(state, S_RESIZEOBJ) << c.rx;
        motion(c.rx, 120);
        release(c.rx, 120, SDL_BUTTON_RIGHT);
        EXPECT_EQ(m()->obj[0].w, c.wantw) << c.ox << " " << c.rx;
        EXPECT_EQ(m()->obj[0].h, 40);
        char msg[64];
        snprintf(msg, sizeof msg, "Object #0 resized to %dx40.", c.wantw);
        EXPECT_EQ(status(), msg);
        EXPECT_EQ(objtype[SQUARE].defw, c.wantw);
        EXPECT_EQ(objtype[SQUARE].defh, 40);
        EXPECT_EQ(modified, TRUE);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(bg, nullptr);
    }
}

TEST_F(ObjDrag, AResizeScalesLinkEndsAndAnchoredTexts)
{
    addobj(100, 100, 40, 40);
    addobj(300, 300, 40, 40);
    addlink(0, 7, 7, 1, 5, 5);
    addlink(1, 5, 5, 0, 20, 30);
    addlink(0, 10, 10, 0, 30, 20);  // both ends on the object
    addtext("label", 5, 43, 10, 0);
    addtext("free", 5, 43, 10);
    // 40 x 40 to 80 x 20: x offsets doubled, y offsets halved (truncated).
    press(130, 130, SDL_BUTTON_RIGHT);
    release(170, 110, SDL_BUTTON_RIGHT);
    ASSERT_EQ(m()->obj[0].w, 80);
    ASSERT_EQ(m()->obj[0].h, 20);
    const link_t *l = m()->olink;
    EXPECT_EQ(l[0].srcxoff, 14);
    EXPECT_EQ(l[0].srcyoff, 3);  // 7 * 0.5
    EXPECT_EQ(l[0].dstxoff, 5);
    EXPECT_EQ(l[0].dstyoff, 5);
    EXPECT_EQ(l[1].dstxoff, 40);
    EXPECT_EQ(l[1].dstyoff, 15);
    EXPECT_EQ(l[2].srcxoff, 20);
    EXPECT_EQ(l[2].srcyoff, 5);
    EXPECT_EQ(l[2].dstxoff, 60);
    EXPECT_EQ(l[2].dstyoff, 10);
    EXPECT_EQ(m()->textob[0].x, 10);
    EXPECT_EQ(m()->textob[0].y, 21);  // 43 * 0.5
    EXPECT_EQ(m()->textob[1].x, 5);
    EXPECT_EQ(m()->textob[1].y, 43);
}

TEST_F(ObjDrag, AnOldSizeOfZeroLeavesThatDirectionsOffsets)
{
    // A width of 0 from a file: its box is the one column x = 100.
    addobj(100, 100, 0, 40);
    addobj(300, 300, 40, 40);
    addlink(0, 5, 10, 1, 5, 5);
    press(100, 120, SDL_BUTTON_RIGHT);
    release(130, 140, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->obj[0].w, 30);
    EXPECT_EQ(m()->obj[0].h, 60);
    EXPECT_EQ(m()->olink[0].srcxoff, 5);
    EXPECT_EQ(m()->olink[0].srcyoff, 15);  // 10 * 60 / 40
}

TEST_F(ObjDrag, OnlyATypeOfTheLibraryLearnsTheNewSize)
{
    addobj(100, 100, 40, 40, 9);  // beyond the three types
    press(130, 130, SDL_BUTTON_RIGHT);
    release(150, 150, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->obj[0].w, 60);
    EXPECT_EQ(m()->obj[0].type, 9);
    for (int t = 0; t < NUMTESTTYPES; t++) {
        EXPECT_EQ(objtype[t].defw, 20) << t;
        EXPECT_EQ(objtype[t].defh, 20) << t;
    }
}

TEST_F(ObjDrag, TheNextObjectOfTheTypeTakesTheNewSize)
{
    addobj(100, 100, 40, 40);
    press(130, 130, SDL_BUTTON_RIGHT);
    release(150, 150, SDL_BUTTON_RIGHT);
    changestate(S_ADDOBJ);
    click(400, 300);
    ASSERT_EQ(m()->numobjects, 2);
    EXPECT_EQ(m()->obj[1].w, 60);
    EXPECT_EQ(m()->obj[1].h, 60);
    EXPECT_EQ(state, S_NONE);
}

TEST_F(ObjDrag, TheResizeOutlineFollowsAndTheWindowIsRepaired)
{
    addobj(100, 100, 40, 40, EMPTYPIC);
    drawframe(R_MAP);
    std::vector<Uint32> before = grab();
    press(130, 130, SDL_BUTTON_RIGHT);
    motion(150, 140);  // 60 x 50: outline (100, 100) to (160, 150)
    EXPECT_TRUE(isgrey(100, 100));
    EXPECT_TRUE(isgrey(160, 150));
    EXPECT_TRUE(isgrey(160, 100));
    EXPECT_FALSE(isgrey(161, 150));
    EXPECT_EQ(status(), "Resizing object #0... (60x50)");
    motion(120, 120);  // 30 x 30: outline to (130, 130), 31 pixels a side
    EXPECT_FALSE(isgrey(160, 150));
    EXPECT_TRUE(isgrey(130, 130));
    EXPECT_EQ(changedinmap(before), 4 * 31 - 4);
    motion(0, 0);  // held to 20 x 20
    EXPECT_TRUE(isgrey(120, 120));
    EXPECT_EQ(status(), "Resizing object #0... (20x20)");
    release(0, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->obj[0].w, 40);  // -90: no size, the old one stays
}

TEST_F(ObjDrag, AnObjectTooLargeForAShadowStillMovesAndResizes)
{
    addobj(100, 100, 100000, 40);
    press(150, 120);
    EXPECT_EQ(state, S_MOVEOBJ);
    EXPECT_EQ(shadow, nullptr);
    motion(200, 170);
    motion(250, 220);
    release(250, 220);
    EXPECT_EQ(m()->obj[0].x, 200);
    EXPECT_EQ(m()->obj[0].y, 200);
    EXPECT_EQ(bg, nullptr);
    press(250, 220, SDL_BUTTON_RIGHT);
    motion(260, 230);
    release(260, 230, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->obj[0].w, 500);
    EXPECT_EQ(m()->obj[0].h, 50);
}

TEST_F(ObjDrag, AnObjectAsWideAsAFileCanMakeItStillMoves)
{
    // Its shadow's window rectangle reaches past what an int holds.
    addobj(100, 100, INT_MAX - 5, 40);
    press(150, 120);
    EXPECT_EQ(state, S_MOVEOBJ);
    motion(200, 170);
    motion(250, 220);
    release(250, 220);
    EXPECT_EQ(m()->obj[0].x, 200);
    EXPECT_EQ(m()->obj[0].y, 200);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(bg, nullptr);
}
