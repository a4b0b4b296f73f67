// Copy and paste through the toolbox buttons (3 copy, 4 paste) and the
// keys: maps, objects with their attached texts, text items; across maps,
// into full tables, and with a source that was deleted.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

#define L SDL_BUTTON_LEFT

// Starts from fresh navigation state with snapping off, so a paste shows its plain offset of 10
// pixels. Tests about snapping turn grid on themselves.
class CopyPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshnavigation();
        grid = FALSE;
    }
    // readonly is a global that outlives the test, so it is put back here for whichever test runs
    // next.
    void TearDown() override { readonly = FALSE; }
    static void copybutton() { clickat(L, toolx(3), tooly(3)); }
    static void pastebutton() { clickat(L, toolx(4), tooly(4)); }
};

TEST_F(CopyPaste, MapCopiedOverAnotherMapOnce)
{
    addmaps(3);
    snprintf(map[2].name, TEXTLEN, "Core");
    changemap(2);
    putobject(3, 100, 120, 40, 30, 1);
    putobject(4, 300, 120, 40, 30);
    putlink(0, 1);
    puttext("uplink", 20, 30);
    // No item was selected on map 2, so the copy takes the whole map as its source.
    copybutton();
    EXPECT_STREQ(statustext, "Map 2 ('Core') set as copy source.");
    changemap(3);
    putobject(0, 10, 10, 20, 20);  // former contents, gone after the paste
    // Cleared here so that the TRUE checked further down can come from the paste alone.
    setmod(FALSE);
    pastebutton();
    EXPECT_STREQ(statustext, "Map 2 ('Core') copied to map 3.");
    EXPECT_STREQ(map[3].name, "Copy of map2");
    // The object put on map 3 beforehand would make this 3 if the paste added to the map instead
    // of replacing its contents.
    EXPECT_EQ(map[3].numobjects, 2);
    EXPECT_EQ(map[3].numlinks, 1);
    EXPECT_EQ(map[3].numtext, 1);
    // The thing list has one entry per item: 2 objects + 1 link + 1 text = 4.
    EXPECT_EQ(map[3].numthings, 4);
    // A byte comparison covers all fields, the child map included. A map paste keeps the child,
    // while pasting a single object resets it to -1.
    EXPECT_EQ(memcmp(map[3].obj, map[2].obj, 2 * sizeof(mapobject_t)), 0);
    EXPECT_EQ(memcmp(&map[3].olink[0], &map[2].olink[0], sizeof(link_t)), 0);
    EXPECT_STREQ(map[3].textob[0].text, "uplink");
    EXPECT_EQ(map[3].obj[0].child, 1);
    EXPECT_EQ(modified, TRUE);
    // A map source is used up by its first paste, so a second one reports an error instead of
    // copying again.
    pastebutton();
    EXPECT_STREQ(statustext, "Error:  No copy source selected!");
    EXPECT_GT(errorflash, 0);
}

// The refusal comes before anything changes: the map keeps its name instead of becoming a "Copy
// of" itself, and the source stays set for a paste on another map.
TEST_F(CopyPaste, MapOntoItselfIsRefused)
{
    putobject(0, 10, 10, 20, 20);
    copybutton();
    pastebutton();
    EXPECT_STREQ(statustext, "ERROR:  copy source and destination maps are the same!");
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_EQ(copytype, T_MAP);
}

TEST_F(CopyPaste, TextNearTheEdgeIsPastedInside)
{
    int t = puttext("edge", 795, 50);
    map[0].textob[t].h = 14;
    map[0].textob[t].w = 33;
    // The colour goes in before the flow flag, because the assignment replaces the whole struct,
    // flag byte included.
    map[0].textob[t].c = red;
    map[0].textob[t].c.unused |= COL_FLOW;
    selectitem(T_TEXT, t);
    copybutton();
    EXPECT_STREQ(statustext, "Text 0 ('edge') set as copy source.");
    pastebutton();
    ASSERT_EQ(map[0].numtext, 2);
    const text_t &n = map[0].textob[1];
    EXPECT_STREQ(n.text, "edge");
    // 795 + 10 = 805 would lie past the right edge, so x goes 10 back to 785. y has room and goes
    // on from 50 to 60; the two axes are handled separately.
    EXPECT_EQ(n.x, 785);
    EXPECT_EQ(n.y, 60);
    EXPECT_EQ(n.anchor, -1);
    EXPECT_EQ(n.h, 14);
    EXPECT_EQ(n.w, 33);
    EXPECT_EQ(n.c.r, 255);
    EXPECT_EQ(n.c.unused & COL_FLOW, COL_FLOW);
    EXPECT_STREQ(statustext, "Text object pasted at 785,60.");
    // The pasted item becomes the selection and the last entry of the thing list, so it can be
    // moved or edited at once.
    EXPECT_EQ(map[0].selecteditemtype, T_TEXT);
    EXPECT_EQ(map[0].selecteditem, 1);
    EXPECT_EQ(map[0].thing[map[0].numthings - 1].type, T_TEXT);
    // The source is used up.
    pastebutton();
    EXPECT_STREQ(statustext, "Error:  No copy source selected!");
    EXPECT_EQ(map[0].numtext, 2);
}

TEST_F(CopyPaste, ItemsAtTheEndsOfTheIntRangePasteHeldInsideIt)
{
    // Places a file may hold: the pasted copies' sums stop at INT_MAX.
    int t = puttext("far", INT_MAX - 5, 50);
    selectitem(T_TEXT, t);
    copybutton();
    pastebutton();
    ASSERT_EQ(map[0].numtext, 2);
    EXPECT_EQ(map[0].textob[1].x, INT_MAX - 15);  // 10 back: the map ends before it
    EXPECT_EQ(map[0].textob[1].y, 60);

    int o = putobject(0, 100, 100, 40, 30);
    // The last argument attaches the text to object o, which makes x and y offsets from that
    // object's corner. The paste therefore has to keep the sum of object and offset within int,
    // not just the offset.
    puttext("tag", INT_MAX - 100, 5, o);
    selectitem(T_OBJECT, o);
    copybutton();
    pastebutton();
    ASSERT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(map[0].obj[1].x, 110);
    ASSERT_EQ(map[0].numtext, 4);
    EXPECT_EQ(map[0].textob[3].anchor, 1);
    EXPECT_EQ(map[0].textob[3].x, INT_MAX - 110);  // 110 + INT_MAX - 100, held at INT_MAX
    EXPECT_EQ(map[0].textob[3].y, 5);

    int f = putobject(0, INT_MAX - 3, 100, 40, 30);
    selectitem(T_OBJECT, f);
    copybutton();
    pastebutton();
    ASSERT_EQ(map[0].numobjects, 4);
    EXPECT_EQ(map[0].obj[3].x, map[0].width - objtype[0].defw - 1);  // at the map's right edge
    EXPECT_EQ(map[0].obj[3].y, 110);
    // The message gives the place asked for, INT_MAX - 3 + 10 held at INT_MAX, and not the place
    // at the map's edge where the object ended up.
    EXPECT_STREQ(statustext, "Object pasted at 2147483647,110.");
}

// On the same map the pasted text keeps its anchor and its offset grows by 10 each way, from (3,
// 25) to (13, 35). The message adds the object's corner to give map coordinates: 160 + 13 = 173
// and 200 + 35 = 235.
TEST_F(CopyPaste, AttachedTextStaysWithItsObjectOnTheSameMap)
{
    for (int i = 0; i < 5; i++)
        putobject(0, 40 * i, 200, 20, 20);
    int t = puttext("port", 3, 25, 4);  // object 4 is at (160, 200)
    selectitem(T_TEXT, t);
    copybutton();
    pastebutton();
    ASSERT_EQ(map[0].numtext, 2);
    EXPECT_EQ(map[0].textob[1].anchor, 4);
    EXPECT_EQ(map[0].textob[1].x, 13);
    EXPECT_EQ(map[0].textob[1].y, 35);
    EXPECT_STREQ(statustext, "Text object pasted at 173,235.");
}

// An anchor is an object number within one map, so it means nothing on another and becomes -1. The
// stored offset plus 10 is then used as a map position: (13, 35), without the object's (160, 200)
// added.
TEST_F(CopyPaste, AttachedTextPastedOnAnotherMapIsFree)
{
    putobject(0, 160, 200, 20, 20);
    int t = puttext("port", 3, 25, 0);
    selectitem(T_TEXT, t);
    copybutton();
    addmaps(1);
    changemap(1);
    pastebutton();
    ASSERT_EQ(map[1].numtext, 1);
    EXPECT_EQ(map[1].textob[0].anchor, -1);
    EXPECT_EQ(map[1].textob[0].x, 13);
    EXPECT_EQ(map[1].textob[0].y, 35);
}

// An object source survives its paste, unlike a text or a map. Both copies land at (110, 110)
// because the offset is counted from the source, not from the previous copy. The colour flags come
// along, but child is reset to -1 so that two objects do not lead to the same map.
TEST_F(CopyPaste, ObjectPastedTwiceWithItsLooksButNoChild)
{
    addmaps(1);
    int o = putobject(2, 100, 100, 40, 30, 1);
    map[0].obj[o].fillcol = green;
    map[0].obj[o].fillcol.unused = COL_SET | COL_FLOW;
    selectitem(T_OBJECT, o);
    copybutton();
    EXPECT_STREQ(statustext, "Object 0 set as copy source.");
    pastebutton();
    pastebutton();
    ASSERT_EQ(map[0].numobjects, 3);
    for (int n : {1, 2}) {
        const mapobject_t &c = map[0].obj[n];
        EXPECT_EQ(c.type, 2);
        EXPECT_EQ(c.x, 110);
        EXPECT_EQ(c.y, 110);
        EXPECT_EQ(c.w, 40);
        EXPECT_EQ(c.h, 30);
        EXPECT_EQ(c.child, -1);
        EXPECT_EQ(c.fillcol.g, 255);
        EXPECT_EQ(c.fillcol.unused, COL_SET | COL_FLOW);
    }
    // The second copy lies on top of the first.
    EXPECT_EQ(map[0].thing[map[0].numthings - 1].id, 2);
    EXPECT_EQ(map[0].thing[map[0].numthings - 2].id, 1);
    EXPECT_EQ(map[0].selecteditem, 2);
    EXPECT_EQ(map[0].selecteditemtype, T_OBJECT);
    EXPECT_STREQ(statustext, "Object pasted at 110,110.");
}

TEST_F(CopyPaste, WithSnappingAPasteLandsOneGridStepAway)
{
    // An original on the grid: ten pixels on would snap back onto it.
    struct {
        int snapping, size, x, want;
    } cases[] = {
        {TRUE, 20, 100, 120}, {TRUE, 15, 90, 105}, {TRUE, 40, 80, 120}, {FALSE, 20, 100, 110},
    };
    for (auto &c : cases) {
        // SetUp runs once per test, so the loop resets the document itself; otherwise objects of
        // earlier cases would spoil the count and the index 1 below.
        freshnavigation();
        grid = c.snapping;
        gridsize = c.size;
        int a = putobject(0, c.x, c.x, 20, 20);
        selectitem(T_OBJECT, a);
        copybutton();
        pastebutton();
        ASSERT_EQ(map[0].numobjects, 2) << c.size;
        EXPECT_EQ(map[0].obj[1].x, c.want) << c.size;
        EXPECT_EQ(map[0].obj[1].y, c.want) << c.size;
    }
    // The snapping setting is global and is turned off again after the last case, whatever that
    // case used.
    grid = FALSE;
}

// The texts of object a are numbers 0 and 2, and their copies are appended in that order as 3 and
// 4, anchored to the new object 2. Text 1 belongs to b and is not copied. Offsets stay as they
// are, since the object they count from has moved.
TEST_F(CopyPaste, ObjectBringsItsAttachedTextsButNoLinks)
{
    int a = putobject(0, 100, 100, 40, 30);
    int b = putobject(1, 300, 100, 40, 30);
    putlink(a, b);
    puttext("name", 0, 33, a);
    puttext("other", 0, 33, b);
    puttext("addr", 25, 5, a);
    selectitem(T_OBJECT, a);
    copybutton();
    pastebutton();
    ASSERT_EQ(map[0].numobjects, 3);
    EXPECT_EQ(map[0].numlinks, 1);
    ASSERT_EQ(map[0].numtext, 5);
    EXPECT_STREQ(map[0].textob[3].text, "name");
    EXPECT_EQ(map[0].textob[3].anchor, 2);
    EXPECT_EQ(map[0].textob[3].x, 0);
    EXPECT_EQ(map[0].textob[3].y, 33);
    EXPECT_STREQ(map[0].textob[4].text, "addr");
    EXPECT_EQ(map[0].textob[4].anchor, 2);
    EXPECT_EQ(map[0].textob[4].x, 25);
    EXPECT_EQ(map[0].textob[4].y, 5);
    EXPECT_EQ(map[0].numthings, 3 + 1 + 5);
}

TEST_F(CopyPaste, SnappingPlacesTheCopyAndItsTextsOnTheGrid)
{
    grid = TRUE;
    gridsize = 15;
    addmaps(1);
    int a = putobject(0, 100, 100, 40, 30);
    puttext("name", 0, 33, a);
    puttext("addr", 25, 5, a);
    selectitem(T_OBJECT, a);
    copybutton();
    changemap(1);
    pastebutton();
    ASSERT_EQ(map[1].numobjects, 1);
    // One grid step on: 115 snaps to 105; offsets 33 -> 30, 25 -> 15, 5 -> 0.
    EXPECT_EQ(map[1].obj[0].x, 105);
    EXPECT_EQ(map[1].obj[0].y, 105);
    ASSERT_EQ(map[1].numtext, 2);
    EXPECT_EQ(map[1].textob[0].anchor, 0);
    EXPECT_EQ(map[1].textob[0].y, 30);
    EXPECT_EQ(map[1].textob[1].x, 15);
    EXPECT_EQ(map[1].textob[1].y, 0);
    // The message holds the position before snapping, 100 + 15 = 115, although the object is
    // stored at 105.
    EXPECT_STREQ(statustext, "Object pasted at 115,115.");
}

TEST_F(CopyPaste, CopyingALinkKeepsThePreviousSource)
{
    int a = putobject(0, 100, 100, 20, 20);
    int b = putobject(0, 200, 100, 20, 20);
    int l = putlink(a, b);
    selectitem(T_OBJECT, b);
    copybutton();
    // A marker text: a message from the link copy would overwrite it, so finding it unchanged
    // shows that the copy did nothing.
    snprintf(statustext, sizeof statustext, "%s", "kept");
    selectitem(T_LINK, l);
    copybutton();
    EXPECT_STREQ(statustext, "kept");
    EXPECT_EQ(copytype, T_OBJECT);
    EXPECT_EQ(copyfrom, b);
}

TEST_F(CopyPaste, FullTablesChangeNothing)
{
    // Each row fills a different table. Row one has no room for a 513th object. In row two the
    // object and its first text would fit, but 511 + 2 = 513 texts do not. In row three 400 + 512
    // + 111 = 1023 things plus one object and two texts make 1026, over 1024, while objects and
    // texts stay under their own limits.
    struct {
        int objects, links, texts;
        const char *msg;
    } cases[] = {
        {512, 0, 0, "ERROR: Maximum object count (512) exceeded."},
        {10, 0, 511, "ERROR: Maximum text count (512) exceeded."},  // two attached texts
        {400, 512, 111, "ERROR: Maximum thing count (1024) exceeded."},
    };
    for (auto &c : cases) {
        freshnavigation();
        grid = FALSE;
        addmaps(1);
        int a = putobject(0, 100, 100, 40, 30);
        puttext("name", 0, 33, a);
        puttext("addr", 25, 5, a);
        selectitem(T_OBJECT, a);
        copybutton();
        changemap(1);
        for (int i = 0; i < c.objects; i++)
            putobject(0, 10, 10, 20, 20);
        // The links run from object 0 to itself, so the objects have to be placed first.
        for (int i = 0; i < c.links; i++)
            putlink(0, 0);
        for (int i = 0; i < c.texts; i++)
            puttext("x", 10, 10);
        // A copy by value, taken before the paste. Room must be checked for the object and all its
        // texts before the first is added, or a refused paste would leave a part behind.
        map_t before = map[1];
        pastebutton();
        EXPECT_STREQ(statustext, c.msg);
        EXPECT_GT(errorflash, 0);
        EXPECT_EQ(map[1].numobjects, before.numobjects) << c.msg;
        EXPECT_EQ(map[1].numtext, before.numtext) << c.msg;
        EXPECT_EQ(map[1].numthings, before.numthings) << c.msg;
        EXPECT_EQ(map[1].selecteditem, before.selecteditem) << c.msg;
    }
}

TEST_F(CopyPaste, FullMapRefusesATextToo)
{
    int t = puttext("label", 10, 10);
    selectitem(T_TEXT, t);
    copybutton();
    addmaps(1);
    changemap(1);
    for (int i = 0; i < 512; i++)
        puttext("x", 10, 10);
    pastebutton();
    EXPECT_EQ(map[1].numtext, 512);
    EXPECT_STREQ(statustext, "ERROR: Maximum text count (512) exceeded.");
    // Not used up: with room it still pastes.
    map[1].numtext = 100;
    // The map holds nothing but texts, so cutting both counts to 100 keeps the thing list in step
    // with the text table.
    map[1].numthings = 100;
    pastebutton();
    EXPECT_EQ(map[1].numtext, 101);
}

// An empty text can be set as source, but its paste adds neither a text nor a thing and leaves the
// selection on the object.
TEST_F(CopyPaste, EmptyTextPastesNothing)
{
    int keep = putobject(0, 10, 10, 20, 20);
    int t = puttext("", 50, 50);
    selectitem(T_TEXT, t);
    copybutton();
    selectitem(T_OBJECT, keep);
    pastebutton();
    EXPECT_EQ(map[0].numtext, 1);
    EXPECT_EQ(map[0].numthings, 2);
    EXPECT_EQ(map[0].selecteditemtype, T_OBJECT);
    EXPECT_EQ(map[0].selecteditem, keep);
}

TEST_F(CopyPaste, DeletingTheSourceDropsIt)
{
    for (int i = 0; i < 4; i++)
        putobject(i, 40 * i, 100, 20, 20);
    selectitem(T_OBJECT, 3);
    copybutton();
    selectitem(T_OBJECT, 3);
    sendkey(SDLK_DELETE, 127);
    ASSERT_EQ(map[0].numobjects, 3);
    pastebutton();
    EXPECT_STREQ(statustext, "Error:  No copy source selected!");
    EXPECT_EQ(map[0].numobjects, 3);
}

// The source is stored as an index, so deleting a lower item of the same kind has to move it down:
// 3 becomes 2 when object 1 goes, and text 1 becomes 0. Without that the paste would take a
// neighbour or run past the table.
TEST_F(CopyPaste, DeletingAnEarlierItemRenumbersTheSource)
{
    for (int i = 0; i < 4; i++)
        putobject(i, 40 * i, 100, 20, 20);
    int t0 = puttext("first", 10, 300);
    int t1 = puttext("second", 10, 330);
    selectitem(T_OBJECT, 3);
    copybutton();
    selectitem(T_OBJECT, 1);
    sendkey(SDLK_DELETE, 127);
    EXPECT_EQ(copyfrom, 2);
    pastebutton();
    ASSERT_EQ(map[0].numobjects, 4);
    EXPECT_EQ(map[0].obj[3].type, 3);  // a copy of the former object 3

    selectitem(T_TEXT, t1);
    copybutton();
    selectitem(T_TEXT, t0);
    sendkey(SDLK_DELETE, 127);
    EXPECT_EQ(copyfrom, 0);
    pastebutton();
    EXPECT_STREQ(map[0].textob[map[0].numtext - 1].text, "second");
}

TEST_F(CopyPaste, DeletingTheSourceMapDropsIt)
{
    addmaps(2);
    changemap(2);
    int o = putobject(0, 10, 10, 20, 20);
    selectitem(T_OBJECT, o);
    copybutton();
    numhistory = 1;
    history[0] = 0;
    // Button 14 with Shift held deletes the current map, which takes the source object with it and
    // leaves 2 of the 3 maps. Shift is let go again before the paste click.
    holdshift(true);
    clickat(L, toolx(14), tooly(14));
    holdshift(false);
    ASSERT_EQ(nummaps, 2);
    pastebutton();
    EXPECT_STREQ(statustext, "Error:  No copy source selected!");
}

TEST_F(CopyPaste, PasteChecksThatItsSourceStillExists)
{
    // A source left naming more than the document holds is refused.
    addmaps(1);
    // Map 1 exists but is empty, maps 5, 7 and -1 do not exist, and map 0 has no text 3. A refused
    // source is also forgotten: copytype ends at -1.
    struct {
        int type, mapnum, from;
    } cases[] = {{T_OBJECT, 1, 0}, {T_OBJECT, 5, 0}, {T_TEXT, 0, 3}, {T_TEXT, -1, 0}, {T_MAP, 7, -1}};
    for (auto &c : cases) {
        copytype = c.type;
        copymap = c.mapnum;
        copyfrom = c.from;
        pastebutton();
        EXPECT_STREQ(statustext, "Error:  No copy source selected!") << c.type << " " << c.mapnum;
        EXPECT_EQ(map[0].numobjects + map[0].numtext, 0);
        EXPECT_EQ(copytype, -1);
    }
}

TEST_F(CopyPaste, KeysCopyAndPasteToo)
{
    int o = putobject(0, 100, 100, 20, 20);
    selectitem(T_OBJECT, o);
    sendkey(SDLK_c, 'c');
    // v and p both paste, so one object and two pastes make 3.
    sendkey(SDLK_v, 'v');
    sendkey(SDLK_p, 'p');
    EXPECT_EQ(map[0].numobjects, 3);
}
