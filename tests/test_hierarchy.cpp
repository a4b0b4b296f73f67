// The map hierarchy through the toolbox and the map box: drilling down
// several levels and back, the history, deleting a map in the middle of the
// table, clearing the document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "panels/mapbox.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

#define L SDL_BUTTON_LEFT

class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override { freshnavigation(); }
    void TearDown() override
    {
        holdshift(false);
        readonly = FALSE;
    }
    // Selects a new object of the current map and drills down from it with
    // toolbox button 12; the rename prompt that opens is left at once.
    static void drillnew()
    {
        selectitem(T_OBJECT, putobject(0, 100, 100, 20, 20));
        clickat(L, toolx(12), tooly(12));
        changestate(S_NONE);
    }
    static void deletemapbutton()
    {
        holdshift(true);
        clickat(L, toolx(14), tooly(14));
        holdshift(false);
    }
};

TEST_F(Hierarchy, DrillingDownCreatesANamedChildAndOpensTheRename)
{
    selectitem(T_OBJECT, putobject(0, 100, 100, 20, 20));
    setmod(FALSE);
    clickat(L, toolx(12), tooly(12));
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(curmap, 1);
    EXPECT_STREQ(map[1].name, "Map #1");
    EXPECT_EQ(map[0].obj[0].child, 1);
    EXPECT_EQ(numhistory, 1);
    EXPECT_EQ(history[0], 0);
    EXPECT_EQ(state, S_RENAMEMAP);
    EXPECT_STREQ(text, "Map #1");
    EXPECT_EQ(textpos, text + 6);
    EXPECT_EQ(modified, TRUE);
    EXPECT_EQ(map[1].selecteditem, -1);
}

TEST_F(Hierarchy, SeveralLevelsDownAndBackOut)
{
    drillnew();  // 0 -> 1
    drillnew();  // 1 -> 2
    drillnew();  // 2 -> 3
    ASSERT_EQ(curmap, 3);
    ASSERT_EQ(numhistory, 3);
    EXPECT_EQ(history[0], 0);
    EXPECT_EQ(history[1], 1);
    EXPECT_EQ(history[2], 2);
    snprintf(map[2].name, TEXTLEN, "Core");
    const char *expect[] = {
        "Drilled back to #2 (Core) - current depth is 2.",
        "Drilled back to #1 (Map #1) - current depth is 1.",
        "Drilled back to #0 (Toplevel) - current depth is 0.",
        "Already at top level!",
    };
    for (const char *e : expect) {
        clickat(L, 850, gobacky());
        EXPECT_STREQ(statustext, e);
    }
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(numhistory, 0);

    // Down again through the existing children, row 0 of each map box.
    for (int level = 1; level <= 3; level++) {
        drawscreen();
        clickat(L, 850, childrowy(0));
        EXPECT_EQ(curmap, level);
        EXPECT_EQ(numhistory, level);
    }
    EXPECT_STREQ(statustext, "Drilled down into map #3 (Map #3) - current depth is 3.");
    EXPECT_EQ(nummaps, 4);
}

TEST_F(Hierarchy, DrillingToAMapOnTheHistoryCutsItBack)
{
    drillnew();  // 0 -> 1
    drillnew();  // 1 -> 2
    putobject(0, 300, 300, 20, 20, 0);  // a hand-set way back to the top
    drawscreen();
    // Map 2's only child is Toplevel, on the history at index 0.
    clickat(L, 850, childrowy(0));
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(numhistory, 0);
    EXPECT_STREQ(statustext, "Drilled back to map #0 (Toplevel) - current depth is 0.");
}

TEST_F(Hierarchy, NoChildMapPastFiftyNine)
{
    addmaps(58);
    ASSERT_EQ(nummaps, 59);
    selectitem(T_OBJECT, putobject(0, 100, 100, 20, 20));
    clickat(L, toolx(12), tooly(12));
    EXPECT_EQ(nummaps, 59);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(statustext, "ERROR: Maximum number of maps reached.");
    EXPECT_EQ(map[0].obj[0].child, -1);
    // An existing map can still be entered.
    map[0].obj[0].child = 58;
    clickat(L, toolx(12), tooly(12));
    EXPECT_EQ(curmap, 58);
}

TEST_F(Hierarchy, FullHistoryDropsItsOldestEntry)
{
    // A chain 0 -> 1 -> ... -> 55 entered through the map box.
    addmaps(55);
    for (int m = 0; m < 55; m++) {
        curmap = m;
        putobject(0, 100, 100, 20, 20, m + 1);
    }
    curmap = 0;
    for (int m = 1; m <= 55; m++) {
        drawmapbox();
        clickat(L, 850, childrowy(0));
        ASSERT_EQ(curmap, m);
    }
    EXPECT_EQ(numhistory, MAXHISTORY);
    EXPECT_EQ(history[0], 5);
    EXPECT_EQ(history[MAXHISTORY - 1], 54);
    EXPECT_EQ(nummaps, 56);
    clickat(L, 850, gobacky());
    EXPECT_EQ(curmap, 54);
    EXPECT_EQ(numhistory, MAXHISTORY - 1);
}

TEST_F(Hierarchy, ChangemapTakesOnlyExistingMaps)
{
    addmaps(2);
    map[2].selecteditem = 0;
    map[2].selecteditemtype = T_OBJECT;
    changemap(2);
    EXPECT_EQ(curmap, 2);
    EXPECT_EQ(map[2].selecteditem, -1);
    EXPECT_EQ(map[2].selecteditemtype, -1);
    changemap(3);
    EXPECT_EQ(curmap, 2);
    changemap(-1);
    EXPECT_EQ(curmap, 2);
}

TEST_F(Hierarchy, ChildListOffsetNeverBelowZero)
{
    drillto(CHILDUP);
    EXPECT_EQ(mapbox.offset, 0);
}

// Maps 0..4 named m0..m4; map 0 leads to 1..4, map 3 to map 4.
static void fivemaps()
{
    addmaps(4);
    for (int i = 0; i < 5; i++)
        snprintf(map[i].name, TEXTLEN, "m%d", i);
    for (int i = 1; i <= 4; i++)
        putobject(0, 40 * i, 40, 20, 20, i);
    curmap = 3;
    putobject(0, 40, 40, 20, 20, 4);
    putobject(0, 80, 40, 20, 20, 2);  // a hand-set link to the map deleted below
    curmap = 0;
}

TEST_F(Hierarchy, DeletingAMapInTheMiddleRenumbersEveryReference)
{
    fivemaps();
    drawscreen();
    clickat(L, 850, childrowy(1));  // m2
    ASSERT_EQ(curmap, 2);
    copytype = T_OBJECT;
    copymap = 3;
    copyfrom = 0;
    searchmap = 4;
    setmod(FALSE);
    deletemapbutton();
    EXPECT_EQ(nummaps, 4);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(numhistory, 0);
    EXPECT_STREQ(statustext, "Deleted map #2.");
    EXPECT_GT(infoflash, 0);
    // Objects that led to 3 and 4 lead to 2 and 3; the one that led to 2 to none.
    EXPECT_EQ(map[0].obj[0].child, 1);
    EXPECT_EQ(map[0].obj[1].child, -1);
    EXPECT_EQ(map[0].obj[2].child, 2);
    EXPECT_EQ(map[0].obj[3].child, 3);
    EXPECT_STREQ(map[2].name, "m3");
    EXPECT_STREQ(map[3].name, "m4");
    EXPECT_EQ(map[2].obj[0].child, 3);
    EXPECT_EQ(map[2].obj[1].child, -1);
    // The copy source and the search position move with their maps.
    EXPECT_EQ(copymap, 2);
    EXPECT_EQ(searchmap, 3);
    // A deletion is a change that the quit prompt protects.
    EXPECT_EQ(modified, TRUE);
}

TEST_F(Hierarchy, UnderAPromptTheMapBoxRowsFollowADeletion)
{
    // The search prompt covers the map area and the map box is not drawn
    // again: its rows (m1 .. m4 of map 0) must still lead to the maps they show.
    fivemaps();
    drawscreen();
    startprompt(S_SEARCH);
    clickat(L, 850, childrowy(1));  // m2
    ASSERT_EQ(curmap, 2);
    ASSERT_EQ(state, S_SEARCH);
    // The button first abandons the prompt, so the map box is drawn again
    // after the deletion: m1, m3, m4, each row leading to the map it shows.
    deletemapbutton();
    ASSERT_EQ(nummaps, 4);
    ASSERT_EQ(curmap, 0);
    EXPECT_EQ(state, S_NONE);
    ASSERT_EQ(numchildren, 3);
    EXPECT_EQ(children[0], 1);
    EXPECT_EQ(children[1], 2);
    EXPECT_EQ(children[2], 3);
    clickat(L, 850, childrowy(1));
    EXPECT_EQ(curmap, 2);
    EXPECT_STREQ(map[curmap].name, "m3");
    sendkey(SDLK_BACKSPACE, 8);  // back to m0
    clickat(L, 850, childrowy(2));
    EXPECT_EQ(curmap, 3);
    EXPECT_STREQ(map[curmap].name, "m4");
}

TEST_F(Hierarchy, DeletedMapEnteredFromALaterMapShowsItRenumbered)
{
    addmaps(4);
    snprintf(map[3].name, TEXTLEN, "three");
    numhistory = 2;
    history[0] = 0;
    history[1] = 3;
    curmap = 1;
    deletemapbutton();
    EXPECT_EQ(curmap, 2);
    EXPECT_STREQ(map[2].name, "three");
    EXPECT_EQ(numhistory, 1);
    EXPECT_EQ(history[0], 0);
    EXPECT_STREQ(statustext, "Deleted map #1.");
}

TEST_F(Hierarchy, EveryHistoryEntryIsLoweredOnce)
{
    addmaps(5);
    snprintf(map[4].name, TEXTLEN, "four");
    numhistory = 3;
    history[0] = 0;
    history[1] = 3;
    history[2] = 4;
    curmap = 2;
    deletemapbutton();
    EXPECT_EQ(curmap, 3);
    EXPECT_STREQ(map[3].name, "four");
    ASSERT_EQ(numhistory, 2);
    EXPECT_EQ(history[0], 0);
    EXPECT_EQ(history[1], 2);
}

TEST_F(Hierarchy, DeletedMapOnItsOwnHistoryGoesToTheEntryBefore)
{
    // A search that found something in map 2 put map 2 on the history.
    addmaps(3);
    numhistory = 3;
    history[0] = 0;
    history[1] = 2;
    history[2] = 3;
    curmap = 2;
    snprintf(statustext, sizeof statustext, "%s", "before");
    deletemapbutton();
    EXPECT_EQ(curmap, 0);
    ASSERT_EQ(numhistory, 1);
    EXPECT_EQ(history[0], 0);
    EXPECT_STREQ(statustext, "before");  // no message in this case
}

TEST_F(Hierarchy, DeletingWithAnEmptyHistoryShowsTheTopMap)
{
    addmaps(2);
    curmap = 2;
    deletemapbutton();
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(statustext, "Deleted map #2.");
}

TEST_F(Hierarchy, DeletionRefusals)
{
    struct {
        int viewer, shift, mapnum, children;
        const char *msg;
    } cases[] = {
        {1, 1, 1, 0, "Cannot delete maps in read-only mode."},
        {0, 0, 1, 0, "Must hold down SHIFT to delete maps (avoids accidental loss of data)!"},
        {0, 1, 0, 0, "Cannot delete toplevel map!"},
        {0, 1, 1, 1, "Cannot delete a map with children."},
    };
    for (auto &c : cases) {
        freshnavigation();
        addmaps(2);
        curmap = c.mapnum;
        if (c.children)
            putobject(0, 10, 10, 20, 20, 2);
        readonly = c.viewer;
        holdshift(c.shift);
        clickat(L, toolx(14), tooly(14));
        holdshift(false);
        readonly = FALSE;
        EXPECT_EQ(nummaps, 3) << c.msg;
        EXPECT_EQ(curmap, c.mapnum) << c.msg;
        EXPECT_STREQ(statustext, c.msg);
        EXPECT_GT(errorflash, 0);
    }
}

TEST_F(Hierarchy, ClearingEmptiesTheWholeDocument)
{
    fivemaps();
    curmap = 3;
    numhistory = 2;
    history[0] = 0;
    history[1] = 1;
    copytype = T_OBJECT;
    copymap = 3;
    copyfrom = 0;
    searchmap = 4;
    searchtob = 7;
    snprintf(currentfilename, sizeof currentfilename, "%s", "net.map");
    setmod(TRUE);
    holdshift(true);
    clickat(L, toolx(15), tooly(15));
    holdshift(false);
    // The changes are not saved: the yes/no box asks first.
    ASSERT_EQ(state, S_CONFIRMQUIT);
    sendkey(SDLK_y, 'y');
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(map[0].numobjects, 0);
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_EQ(numhistory, 0);
    EXPECT_EQ(copytype, -1);
    EXPECT_EQ(copymap, -1);
    EXPECT_EQ(searchmap, 0);
    EXPECT_EQ(searchtob, 0);
    EXPECT_STREQ(currentfilename, "");
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(statustext, "All maps cleared.");
    EXPECT_STREQ(oldstatustext, "All maps cleared.");
    // Back is at the top now, and paste has nothing to paste.
    clickat(L, 850, gobacky());
    EXPECT_STREQ(statustext, "Already at top level!");
    clickat(L, toolx(4), tooly(4));
    EXPECT_STREQ(statustext, "Error:  No copy source selected!");
}

TEST_F(Hierarchy, ClearingRefusals)
{
    addmaps(1);
    clickat(L, toolx(15), tooly(15));
    EXPECT_EQ(nummaps, 2);
    EXPECT_STREQ(statustext, "Must hold down SHIFT to start new project (avoids accidental loss of data)!");
    readonly = TRUE;
    holdshift(true);
    clickat(L, toolx(15), tooly(15));
    EXPECT_EQ(nummaps, 2);
    EXPECT_STREQ(statustext, "Cannot delete maps in read-only mode.");
}

TEST_F(Hierarchy, RenamePromptEndsBeforeTheMapChanges)
{
    drillnew();
    clickat(L, 850, mapnamey());
    ASSERT_EQ(state, S_RENAMEMAP);
    clickat(L, 850, gobacky());
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(map[1].name, "Map #1");
}

TEST_F(Hierarchy, MatchModeEndsBeforeTheMapChanges)
{
    drillnew();
    selectitem(T_OBJECT, putobject(0, 10, 10, 20, 20));
    clickat(L, toolx(9), tooly(9));
    ASSERT_EQ(state, S_MATCHSIZE);
    clickat(L, 850, gobacky());
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(curmap, 0);
}

TEST_F(Hierarchy, DragIsAbandonedBeforeTheMapChanges)
{
    drillnew();
    int o = putobject(0, 100, 100, 40, 40);
    drawscreen();
    pressat(L, 120, 120);  // starts moving the object
    ASSERT_EQ(state, S_MOVEOBJ);
    releaseat(L, 850, gobacky());  // let go over the way back
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(map[1].obj[o].x, 100);
    EXPECT_EQ(map[1].obj[o].y, 100);
}

TEST_F(Hierarchy, ViewerDrillsIntoExistingMapsOnly)
{
    addmaps(1);
    int a = putobject(0, 10, 10, 20, 20, 1);
    int b = putobject(0, 50, 10, 20, 20);
    readonly = TRUE;
    selectitem(T_OBJECT, b);
    clickat(L, toolx(12), tooly(12));
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(curmap, 0);
    selectitem(T_OBJECT, a);
    clickat(L, toolx(12), tooly(12));
    EXPECT_EQ(curmap, 1);
    clickat(L, 850, gobacky());
    EXPECT_EQ(curmap, 0);
}
