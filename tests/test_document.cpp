/*
 * Checks the start values that freshdocument, initmap and initvars give the document, and the flow
 * mark kept in an item's colour flag byte. The document is a set of globals shared by all tests,
 * so a test first spoils the values it is about to check, makes the call and compares. Just as
 * important is what a call leaves alone: initmap keeps the colour flags, and initvars keeps the
 * history, the copy source, the search and the line defaults. Tests that change such values, or
 * the window size, put them back by hand.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "doc/start.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "view/viewport.h"

TEST(Document, StartsAsOneEmptyToplevelMap)
{
    freshdocument();
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_EQ(map[0].width, 800);
    EXPECT_EQ(map[0].height, 586);
    EXPECT_EQ(map[0].bgcol.r, 255);
    EXPECT_EQ(map[0].numthings, 0);
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(currentfilename, "");
}

TEST(Document, NewMapHasItsStartValuesAndKeepsItsColourFlags)
{
    freshdocument();
    for (int n : {0, 7, 59}) {
        map_t *m = &map[n];
        // Fills everything before textob with a value that is no default, so a field initmap
        // forgets cannot pass by being zero already. The two flag bytes are set after this, or
        // they would be overwritten.
        memset(m, 0x5a, offsetof(map_t, textob));
        m->bgcol.unused = 3;
        m->boxcol.unused = 2;
        initmap(n);
        EXPECT_EQ(m->width, 800) << n;
        EXPECT_EQ(m->height, 586) << n;
        EXPECT_EQ(m->bpp, 16);
        // The components are bytes, so the sum 765 is reached only when all three are 255: white.
        EXPECT_EQ(m->bgcol.r + m->bgcol.g + m->bgcol.b, 3 * 255);
        EXPECT_EQ(m->boxcol.r, 90);
        EXPECT_EQ(m->boxcol.g, 90);
        EXPECT_EQ(m->boxcol.b, 90);
        EXPECT_EQ(m->bgcol.unused, 3);
        EXPECT_EQ(m->boxcol.unused, 2);
        EXPECT_EQ(m->numthings + m->numobjects + m->numlinks + m->numtext, 0);
        EXPECT_EQ(m->selecteditem, -1);
        EXPECT_EQ(m->selecteditemtype, -1);
        EXPECT_EQ(m->selectedlinkpoint, -1);
        EXPECT_EQ(m->selectedtype, 0);
        for (int v : {m->curobj, m->curlink, m->curlinkpoint, m->curtext, m->startx, m->starty, m->textanchor})
            EXPECT_EQ(v, -1);
        EXPECT_STREQ(m->text, "");
    }
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_STREQ(map[7].name, "Map #7");
    EXPECT_STREQ(map[59].name, "Map #59");
}

// initmap clears the flag for any map number, so code that adds a map as an edit must call setmod
// after initmap, not before it.
TEST(Document, NewMapClearsTheModifiedFlag)
{
    freshdocument();
    setmod(TRUE);
    initmap(3);
    EXPECT_EQ(modified, FALSE);
}

TEST(Document, ClearingTheDocumentSetsItsStartValues)
{
    freshdocument();
    nummaps = 5;
    curmap = 2;
    snprintf(currentfilename, sizeof currentfilename, "%s", "old.map");
    snprintf(typedesc[2], TEXTLEN, "%s", "xx");
    grid = FALSE;
    gridsize = 20;
    statusbarcolour.g = 7;
    // 40 is none of the defaults checked below, so an entry that initvars skips is noticed.
    for (int &s : shortcut)
        s = 40;
    fgcol = red;
    objfillcol = {10, 20, 30, 3};
    setmod(TRUE);
    initvars();
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(currentfilename, "");
    const char *names[] = {"None", "Object", "Link", "Text", "Linkpoint", "Map"};
    for (int i = 0; i < NUMTYPEDESC; i++)
        EXPECT_STREQ(typedesc[i], names[i]);
    EXPECT_EQ(grid, TRUE);
    EXPECT_EQ(gridsize, 15);
    EXPECT_EQ(statusbarcolour.g, 255);
    const int keys[SHORTCUTS] = {14, 0, 1, 2, 3, 4, 5, 6, 12, 13};
    for (int k = 0; k < SHORTCUTS; k++)
        EXPECT_EQ(shortcut[k], keys[k]) << k;
    EXPECT_EQ(fgcol.r + fgcol.g + fgcol.b, 0);
    EXPECT_EQ(fgcol.unused, 1);
    EXPECT_EQ(objfillcol.r + objfillcol.g + objfillcol.b, 0);
    // Only the COL_SET bit is checked; it was on in the flag value 3 given above.
    EXPECT_EQ(objfillcol.unused & COL_SET, 0);
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_EQ(toolbox.height, 200);
    EXPECT_EQ(obox.y, 440);
}

// initvars lowers nummaps to 1 but does not wipe the other maps, and the history and copy source
// may still name map 2. Callers that need these cleared must do it themselves.
TEST(Document, ClearingLeavesHistoryCopySearchAndLineDefaults)
{
    freshdocument();
    nummaps = 3;
    snprintf(map[2].name, TEXTLEN, "%s", "Basement");
    map[2].numobjects = 4;
    numhistory = 2;
    history[0] = 0;
    history[1] = 2;
    copytype = T_OBJECT;
    copymap = 2;
    copyfrom = 3;
    snprintf(searchtext, sizeof searchtext, "%s", "router");
    searchmap = 2;
    searchtob = 5;
    searchwrap = TRUE;
    defthickness = 4;
    defstyle = 2;
    defarrow = 3;
    showflows = TRUE;
    initvars();
    EXPECT_STREQ(map[2].name, "Basement");
    EXPECT_EQ(map[2].numobjects, 4);
    EXPECT_EQ(numhistory, 2);
    EXPECT_EQ(history[1], 2);
    EXPECT_EQ(copytype, T_OBJECT);
    EXPECT_EQ(copymap, 2);
    EXPECT_EQ(copyfrom, 3);
    EXPECT_STREQ(searchtext, "router");
    EXPECT_EQ(searchmap, 2);
    EXPECT_EQ(searchtob, 5);
    EXPECT_EQ(searchwrap, TRUE);
    EXPECT_EQ(defthickness, 4);
    EXPECT_EQ(defstyle, 2);
    EXPECT_EQ(defarrow, 3);
    EXPECT_EQ(showflows, TRUE);
    // Put back by hand, since initvars leaves these globals as they are and later tests would
    // inherit them.
    numhistory = 0;
    copytype = T_MAP;
    copymap = copyfrom = -1;
    searchtext[0] = '\0';
    searchmap = searchtob = 0;
    searchwrap = FALSE;
    defthickness = 1;
    defstyle = defarrow = 0;
}

TEST(Document, ClearedFromAnotherMapTheFirstMapFillsAResizedWindow)
{
    freshdocument();
    sendresize(1200, 800);
    nummaps = 3;
    initmap(2);
    // With map 2 current, initvars must still size map 0, and from the window as it is now, not
    // from the default size.
    curmap = 2;
    initvars();
    // An empty map measures max(199, 1200 - 100) x max(199, 800 - 14).
    EXPECT_EQ(map[0].width, 1100);
    EXPECT_EQ(map[0].height, 786);
    // Back to the usual window, where 900 - 100 = 800 and 600 - 14 = 586 give the map size other
    // tests expect.
    sendresize(900, 600);
}

namespace {
// Map 0 with one object, one link and one text item, each with flag byte `flag`.
void threeitems(Uint8 flag)
{
    freshdocument();
    map_t *m = &map[0];
    m->numobjects = m->numlinks = m->numtext = 1;
    m->obj[0].fillcol = {11, 22, 33, flag};
    m->olink[0].col = {44, 55, 66, flag};
    m->textob[0].c = {77, 88, 99, flag};
    // Lies beyond numobjects, which is 1. It is zeroed so that a toggle with a number out of range
    // would show up in its flag byte.
    m->obj[1].fillcol = {0, 0, 0, 0};
}
}  // namespace

TEST(Document, FlowMarkIsBitOneOfTheItemsColour)
{
    // Only the bit of value 2 counts: 0xfd has all the others set and is no flow, 0xfe has it set
    // with bit 0 clear and is one.
    struct {
        Uint8 flag;
        int flow;
    } cases[] = {{0, FALSE}, {1, FALSE}, {2, TRUE}, {3, TRUE}, {0xfd, FALSE}, {0xfe, TRUE}};
    for (auto &c : cases) {
        threeitems(c.flag);
        for (int type : {T_OBJECT, T_LINK, T_TEXT})
            EXPECT_EQ(isflow(0, type), c.flow) << (int)c.flag << " " << type;
        EXPECT_EQ(isflow(0, T_NONE), FALSE);
        EXPECT_EQ(isflow(0, T_LINKPOINT), FALSE);
        EXPECT_EQ(isflow(0, T_MAP), FALSE);
        // Beyond the table there is no item to carry the mark.
        EXPECT_EQ(isflow(1, T_OBJECT), FALSE);
        EXPECT_EQ(isflow(-1, T_TEXT), FALSE);
    }
}

// Toggling flips the bit of value 2 and keeps the rest: 1 becomes 3, then 1 again. The red, green
// and blue values stay as they were.
TEST(Document, TogglingTheFlowMarkTwiceRestoresTheFlagByte)
{
    threeitems(1);
    map_t *m = &map[0];
    for (int type : {T_OBJECT, T_LINK, T_TEXT})
        toggleflow(0, type);
    EXPECT_EQ(m->obj[0].fillcol.unused, 3);
    EXPECT_EQ(m->olink[0].col.unused, 3);
    EXPECT_EQ(m->textob[0].c.unused, 3);
    EXPECT_EQ(isflow(0, T_LINK), TRUE);
    for (int type : {T_OBJECT, T_LINK, T_TEXT})
        toggleflow(0, type);
    EXPECT_EQ(m->obj[0].fillcol.unused, 1);
    EXPECT_EQ(m->olink[0].col.unused, 1);
    EXPECT_EQ(m->textob[0].c.unused, 1);
    EXPECT_EQ(m->obj[0].fillcol.r + m->olink[0].col.g + m->textob[0].c.b, 11 + 55 + 99);
    // toggleflow does not mark the document as modified, so a caller that makes an edit with it
    // has to call setmod itself.
    EXPECT_EQ(modified, FALSE);
}

TEST(Document, TogglingOtherTypesChangesNothing)
{
    threeitems(0);
    map_t *m = &map[0];
    for (int type : {T_NONE, T_LINKPOINT, T_MAP, 9})
        toggleflow(0, type);
    // Item numbers 1 and -1 lie outside tables that hold one item, and must be ignored instead of
    // written to.
    toggleflow(1, T_OBJECT);
    toggleflow(-1, T_LINK);
    EXPECT_EQ(m->obj[0].fillcol.unused, 0);
    EXPECT_EQ(m->olink[0].col.unused, 0);
    EXPECT_EQ(m->textob[0].c.unused, 0);
    EXPECT_EQ(m->obj[1].fillcol.unused, 0);
}
