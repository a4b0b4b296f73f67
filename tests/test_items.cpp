// Creating, deleting and restacking items, and the link style and bend
// point operations, on documents built by hand.
#include <gtest/gtest.h>

#include "doc/items.h"
#include "doc/linkstyle.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "manip/linkdrag.h"
#include "test_editdoc.h"

using namespace editdoc;

// SetUp runs once for a test, not once for a row of a table. Tests that loop over cases in one
// document therefore call fresh() again inside the loop, or state left by one row would count in
// the next.
class Items : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
};

// The order matters. Snapping 795 to a grid of 15 first would leave it alone (53 * 15), and the
// clamp would then give 779, which is off the grid. Snapping rounds down, as 57 going to 50 shows,
// so doing it second cannot push the box back over the right or bottom edge.
TEST_F(Items, CreateKeepsTheBoxInsideTheMapThenSnaps)
{
    // Map 800 x 586, objects of the type's 20 x 20 unless given.
    struct {
        int snapping, size, x, y, defw;
        int wantx, wanty;
    } cases[] = {
        {FALSE, 15, 795, 580, 20, 779, 565},  // 800 - 20 - 1, 586 - 20 - 1
        {TRUE, 15, 795, 580, 20, 765, 555},   // 779 - 14, 565 - 10
        {TRUE, 0, 795, 580, 20, 779, 565},    // grid size 0 snaps nothing
        {FALSE, 15, 100, 50, 20, 100, 50},
        {TRUE, 10, 103, 57, 20, 100, 50},
        {FALSE, 15, 10, 10, 900, 0, 10},      // 800 - 900 - 1 is left of the map: 0
    };
    for (auto &c : cases) {
        // Each row needs an empty map, because the checks below look for object 0 and for a single
        // stacking entry.
        fresh(c.snapping);
        gridsize = c.size;
        objtype[SQUARE].defw = c.defw;
        ASSERT_EQ(createobject(SQUARE, c.x, c.y), 0);
        ASSERT_EQ(m()->numobjects, 1);
        const mapobject_t &o = m()->obj[0];
        EXPECT_EQ(o.x, c.wantx) << c.x;
        EXPECT_EQ(o.y, c.wanty) << c.y;
        EXPECT_EQ(o.w, c.defw);
        EXPECT_EQ(o.h, 20);
        EXPECT_EQ(o.type, SQUARE);
        EXPECT_EQ(o.child, -1);
        char want[80];
        snprintf(want, sizeof want, "Object #0 (square) created at (%d,%d).", c.wantx, c.wanty);
        EXPECT_EQ(status(), want);
        EXPECT_EQ(m()->numthings, 1);
        EXPECT_EQ(m()->thing[0].id, 0);
        EXPECT_EQ(m()->thing[0].type, T_OBJECT);
    }
}

TEST_F(Items, NewObjectGoesOnTopWithoutFillOrChild)
{
    addobj(10, 10, 20, 20);
    addtext("x", 100, 100, 10);
    // Slot 1 lies beyond numobjects (1 here) and is filled with leftovers, a child and a fill
    // colour. createobject takes this slot next, so it has to overwrite these fields rather than
    // count on a zeroed table.
    m()->obj[1] = {SQUARE, 5, 5, 30, 30, 4, {1, 2, 3, COL_SET | COL_FLOW}};
    ASSERT_EQ(createobject(THIRD, 300, 200), 0);
    const mapobject_t &o = m()->obj[1];
    EXPECT_EQ(o.child, -1);
    // The colour parts are added as int, so the sum cannot wrap round to 0: it is 0 only when the
    // four parts are.
    EXPECT_EQ(o.fillcol.r + o.fillcol.g + o.fillcol.b + o.fillcol.unused, 0);
    // Entries 0 and 1 belong to the first object and the text. The highest index is the top of the
    // stack, so the new object has to be entry 2.
    EXPECT_EQ(m()->thing[2].id, 1);
    EXPECT_EQ(m()->thing[2].type, T_OBJECT);
    EXPECT_TRUE(stackingsound());
}

TEST_F(Items, ModifiedAndTheExtentIncludeTheNewObject)
{
    // Empty map: 800 x 586. The object reaches x 720, y 520, so the extent
    // becomes 720 + 200 by 520 + 200 at once.
    ASSERT_EQ(m()->width, 800);
    // The box fits the old 800 x 586 map, 700 + 20 and 500 + 20, so the clamp leaves it where it
    // is and the new extent follows from the position given.
    ASSERT_EQ(createobject(SQUARE, 700, 500), 0);
    EXPECT_EQ(modified, TRUE);
    EXPECT_EQ(m()->width, 920);
    EXPECT_EQ(m()->height, 720);
}

// The type number is clamped for reading the library only: 7 reads the last type and -3 the first,
// for the size as well as for the name in the message. The object keeps the number it was given,
// so nothing is lost when the type is unknown here.
TEST_F(Items, TypeOutsideTheLibraryReadsTheNearestTypeAndIsStoredAsIs)
{
    objtype[THIRD].defw = 33;
    objtype[THIRD].defh = 44;
    ASSERT_EQ(createobject(7, 100, 100), 0);
    EXPECT_EQ(m()->obj[0].type, 7);
    EXPECT_EQ(m()->obj[0].w, 33);
    EXPECT_EQ(m()->obj[0].h, 44);
    EXPECT_EQ(status(), "Object #0 (third) created at (100,100).");
    ASSERT_EQ(createobject(-3, 200, 100), 0);
    EXPECT_EQ(m()->obj[1].type, -3);
    EXPECT_EQ(m()->obj[1].w, 20);
    EXPECT_EQ(status(), "Object #1 (square) created at (200,100).");
}

TEST_F(Items, WithoutObjectTypesNothingIsPlaced)
{
    // With an empty library there is no nearest type to fall back on, so this is refused, unlike a
    // type number that is merely out of range.
    numobjtypes = 0;
    EXPECT_EQ(createobject(0, 100, 100), -1);
    EXPECT_EQ(m()->numobjects, 0);
    EXPECT_EQ(m()->numthings, 0);
    EXPECT_EQ(modified, FALSE);
}

TEST_F(Items, FullTablesAreNeverWrittenPast)
{
    struct {
        int objects, things;
        const char *msg;
    } cases[] = {
        {MAXOBJECTS, MAXOBJECTS, "ERROR: Maximum object count (512) exceeded."},
        {100, MAXTHINGS, "ERROR: Maximum thing count (1024) exceeded."},
        {511, 1023, nullptr},  // room for exactly one more
    };
    for (auto &c : cases) {
        fresh();
        // Only the count is raised, as the limit check goes by numobjects. The stacking entries
        // below are real ones, which may name the same object many times.
        m()->numobjects = c.objects;
        for (int k = 0; k < c.things; k++)
            m()->thing[k] = {0, T_OBJECT};
        m()->numthings = c.things;
        m()->olink[0].srcobj = 12345;  // the table after thing[]
        errorflash = 0;
        int r = createobject(SQUARE, 10, 10);
        if (c.msg) {
            EXPECT_EQ(r, -1);
            // Both counts must be unchanged after a refusal, so both limits have to be checked
            // before either table is touched. In the second row there is room for an object but
            // not for its entry; adding the object first would leave 101 objects, the last without
            // an entry.
            EXPECT_EQ(m()->numobjects, c.objects);
            EXPECT_EQ(m()->numthings, c.things);
            EXPECT_EQ(status(), c.msg);
            EXPECT_GT(errorflash, 0);
            EXPECT_EQ(modified, FALSE);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(m()->numobjects, 512);
            EXPECT_EQ(m()->numthings, 1024);
            EXPECT_EQ(m()->thing[1023].id, 511);
        }
        // An entry written at thing[1024] would have replaced this value.
        EXPECT_EQ(m()->olink[0].srcobj, 12345);
    }
}

// The entries are a, b, L0, T0, c, L1, T1, T2. Object a takes L0 and L1 along, being the source of
// one and the destination of the other, and T0, which is anchored to it. Four of the eight entries
// go, and they are not neighbours, so removing one must not make the next be skipped.
TEST_F(Items, DeletingAnObjectTakesItsLinksAndTextsAlong)
{
    int a = addobj(10, 10, 20, 20);                 // entry 0
    int b = addobj(100, 10, 20, 20);
    addlink(a, 5, 5, b, 5, 5);                      // L0 a-b
    m()->thing[1] = {b, T_OBJECT};
    m()->thing[2] = {0, T_LINK};                    // order: a, b, L0
    addtext("on a", 0, 25, 10, a);                  // T0
    int c = addobj(200, 10, 20, 20);
    addlink(c, 5, 5, a, 5, 5);                      // L1 c-a
    addtext("free", 300, 300, 10);                  // T1
    addtext("on c", 0, 25, 10, c);                  // T2
    // Checked before the deletion too, so that a failure at the end of the test is due to
    // deletething and not to the way the document was built.
    ASSERT_TRUE(stackingsound());
    ASSERT_EQ(m()->numthings, 8);
    m()->selecteditem = a;
    m()->selecteditemtype = T_OBJECT;
    deletething(a, T_OBJECT);
    EXPECT_EQ(m()->numthings, 4);
    EXPECT_EQ(m()->numobjects, 2);
    EXPECT_EQ(m()->numlinks, 0);
    EXPECT_EQ(m()->numtext, 2);
    EXPECT_EQ(status(), "Deleted object #0.");
    EXPECT_EQ(m()->selecteditem, -1);
    EXPECT_EQ(m()->selecteditemtype, -1);
    EXPECT_EQ(modified, TRUE);
    // b and c are now 0 and 1; "free" and "on c" 0 and 1, the latter on c.
    EXPECT_EQ(m()->obj[0].x, 100);
    EXPECT_EQ(m()->obj[1].x, 200);
    EXPECT_STREQ(m()->textob[1].text, "on c");
    EXPECT_EQ(m()->textob[1].anchor, 1);
    EXPECT_EQ(m()->textob[0].anchor, -1);
    // The others keep their order: b, c, free, on c.
    thing_t want[] = {{0, T_OBJECT}, {1, T_OBJECT}, {0, T_TEXT}, {1, T_TEXT}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(m()->thing[k].id, want[k].id) << k;
        EXPECT_EQ(m()->thing[k].type, want[k].type) << k;
    }
    EXPECT_TRUE(stackingsound());
}

TEST_F(Items, LaterObjectsAndEveryReferenceToThemShiftDown)
{
    for (int i = 0; i < 5; i++)
        addobj(100 * i, 10, 20, 20);
    addlink(3, 1, 2, 4, 3, 4);
    addlink(0, 1, 2, 1, 3, 4);
    addtext("on 4", 0, 25, 10, 4);
    addtext("on 1", 0, 25, 10, 1);
    // No link or text refers to object 2, so none is deleted here. References above it drop by one
    // (3 to 2, 4 to 3) and those below it, 0 and 1, stay as they are.
    deletething(2, T_OBJECT);
    EXPECT_EQ(m()->numobjects, 4);
    EXPECT_EQ(m()->obj[2].x, 300);
    EXPECT_EQ(m()->obj[3].x, 400);
    EXPECT_EQ(m()->olink[0].srcobj, 2);
    EXPECT_EQ(m()->olink[0].dstobj, 3);
    EXPECT_EQ(m()->olink[1].srcobj, 0);
    EXPECT_EQ(m()->olink[1].dstobj, 1);
    EXPECT_EQ(m()->textob[0].anchor, 3);
    EXPECT_EQ(m()->textob[1].anchor, 1);
    EXPECT_TRUE(stackingsound());
}

TEST_F(Items, EveryStackingEntryOfADeletedItemGoes)
{
    // A file may name an item twice; neither entry may outlive it.
    addobj(10, 10, 20, 20);
    addobj(50, 10, 20, 20);
    m()->thing[m()->numthings++] = {0, T_OBJECT};
    deletething(0, T_OBJECT);
    EXPECT_EQ(m()->numthings, 1);
    // This is the former object 1 under its new number. An entry left over from the deleted object
    // would also read 0 and would now name the wrong object, which is why the count above is
    // checked as well.
    EXPECT_EQ(m()->thing[0].id, 0);
    EXPECT_EQ(status(), "Deleted object #0.");
    EXPECT_TRUE(stackingsound());
}

TEST_F(Items, AnItemWithoutEntryIsDeletedWithARedNotice)
{
    int a = addobj(10, 10, 20, 20), b = addobj(50, 10, 20, 20);
    addlink(a, 0, 0, b, 0, 0);
    m()->numthings--;  // the link's entry lost
    errorflash = 0;
    deletething(0, T_LINK);
    // The link leaves its table even though no entry was found. The notice takes the place of the
    // usual message, and the two objects keep their entries.
    EXPECT_EQ(m()->numlinks, 0);
    EXPECT_EQ(m()->numthings, 2);
    EXPECT_EQ(status(), "Can't find matching thing for link #0!");
    EXPECT_GT(errorflash, 0);
}

TEST_F(Items, DeletingOutsideTheTablesDeletesNothing)
{
    addobj(10, 10, 20, 20);
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    // Three ways to miss: an index equal to the count, a negative index, and a type that has no
    // entries in the stacking list.
    deletething(1, T_OBJECT);
    deletething(-1, T_TEXT);
    deletething(0, T_LINKPOINT);
    EXPECT_EQ(m()->numobjects, 1);
    EXPECT_EQ(m()->numthings, 1);
    // The selection is dropped although the object it named is still there.
    EXPECT_EQ(m()->selecteditem, -1);
}

TEST_F(Items, TheCopySourceStaysOnItsItem)
{
    for (int i = 0; i < 4; i++)
        addobj(100 * i, 10, 20, 20);
    // copyfrom is an index into the object table, so it shifts like any other reference: with
    // object 1 gone, the item at 3 is found at 2.
    copytype = T_OBJECT, copymap = curmap, copyfrom = 3;
    deletething(1, T_OBJECT);
    EXPECT_EQ(copyfrom, 2);
    EXPECT_EQ(copytype, T_OBJECT);
}

// The message gives the distance moved, not the one asked for, and counts positions from 1. In the
// second row object 1 is at entry 1 and the top is entry 3, so a raise by 5 moves it 2 and ends at
// 4 of 4. The entries it passes each move one place the other way. Position 0 is what is shown
// when no entry matches.
TEST_F(Items, RestackingMovesTheSelectionWithinTheEnds)
{
    struct {
        int sel, seltype, raise, amt;
        const char *msg;
        int order[4];  // object ids bottom to top afterwards
    } cases[] = {
        {1, T_OBJECT, TRUE, 1, "Selected item position raised by 1 (now 3 of 4).", {0, 2, 1, 3}},
        {1, T_OBJECT, TRUE, 5, "Selected item position raised by 2 (now 4 of 4).", {0, 2, 3, 1}},
        {3, T_OBJECT, TRUE, 1, "Selected item position raised by 0 (now 4 of 4).", {0, 1, 2, 3}},
        {1, T_OBJECT, FALSE, 2, "Selected item position lowered by 1 (now 1 of 4).", {1, 0, 2, 3}},
        {0, T_OBJECT, FALSE, 1, "Selected item position lowered by 0 (now 1 of 4).", {0, 1, 2, 3}},
        {2, T_OBJECT, TRUE, 0, "Selected item position raised by 0 (now 3 of 4).", {0, 1, 2, 3}},
        // A link point has no entry of its own.
        {1, T_LINKPOINT, TRUE, 1, "Selected item position raised by 0 (now 0 of 4).", {0, 1, 2, 3}},
    };
    for (auto &c : cases) {
        fresh();
        for (int i = 0; i < 4; i++)
            addobj(10 * i, 10, 20, 20);
        m()->selecteditem = c.sel;
        m()->selecteditemtype = c.seltype;
        if (c.raise)
            raiseselected(c.amt);
        else
            lowerselected(c.amt);
        EXPECT_EQ(status(), c.msg);
        // This holds for the rows that move nothing too.
        EXPECT_EQ(modified, TRUE);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(m()->thing[k].id, c.order[k]) << c.msg << " entry " << k;
    }
}

// Two links join the same two objects, so a test can change link 0 and use link 1 for comparison.
// The three defaults are globals that outlive a test, so they are put back in TearDown as well,
// for the tests of other fixtures.
class LinkStyle : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        addobj(0, 0, 20, 20);
        addobj(400, 0, 20, 20);
        addlink(0, 10, 10, 1, 10, 10);
        addlink(0, 5, 5, 1, 5, 5);
        defthickness = 1, defstyle = 0, defarrow = 0;
    }
    void TearDown() override { defthickness = 1, defstyle = 0, defarrow = 0; }
    void selectlink(int l)
    {
        m()->selecteditem = l;
        m()->selecteditemtype = T_LINK;
    }
};

TEST_F(LinkStyle, ThicknessCyclesOneToFive)
{
    // Six steps from 1 go past the upper end: after 5 comes 1, since a thickness of 0 is not part
    // of the cycle.
    int seen[6];
    for (int i = 0; i < 6; i++) {
        changelinethickness(1);
        seen[i] = defthickness;
    }
    int want[] = {2, 3, 4, 5, 1, 2};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(seen[i], want[i]);
    defthickness = 1;
    changelinethickness(-1);  // 0 wraps to 5
    EXPECT_EQ(defthickness, 5);
}

// A style packs three numbers, one to a byte: thickness in bits 0-7, pattern in 8-15, arrows in
// 16-23. 197125 is 5 + 2 * 256 + 3 * 65536. A step must replace its own byte and carry the other
// two over.
TEST_F(LinkStyle, EachStepGoesIntoTheSelectedLinkOnly)
{
    struct {
        void (*step)(int);
        Uint8 *def;
        int from;
        int style, want;
    } cases[] = {
        {changelinethickness, &defthickness, 5, 197125, 197121},  // thickness 5 -> 1: 1 + 2 * 256 + 3 * 65536
        {changelinestyle, &defstyle, 2, 197125, 197381},          // pattern 2 -> 3
        {changelinearrow, &defarrow, 3, 197381, 773},             // arrows 3 -> 0
        {changelinestyle, &defstyle, 3, 197381, 196613},          // pattern 3 -> 0: 5 + 3 * 65536
        // Bits 24-31 are cleared by every step.
        {changelinearrow, &defarrow, 0, 0x7f000001, 0x00010001},
    };
    for (auto &c : cases) {
        m()->olink[0].style = c.style;
        // Any value will do here, as long as it is still there after the step.
        m()->olink[1].style = 77;
        selectlink(0);
        modified = FALSE;
        *c.def = (Uint8)c.from;
        c.step(1);
        EXPECT_EQ(m()->olink[0].style, c.want) << c.style;
        EXPECT_EQ(m()->olink[1].style, 77);
        EXPECT_EQ(modified, TRUE);
    }
}

TEST_F(LinkStyle, WithoutALinkSelectedOnlyTheDefaultSteps)
{
    m()->olink[0].style = 1;
    // Index 0 would also be a valid link, so the selected type has to be looked at before the
    // index is used. A selected link point does not count as a selected link either.
    m()->selecteditem = 0;
    m()->selecteditemtype = T_OBJECT;
    changelinestyle(1);
    EXPECT_EQ(defstyle, 1);
    EXPECT_EQ(m()->olink[0].style, 1);
    EXPECT_EQ(modified, FALSE);
    m()->selecteditemtype = T_LINKPOINT;
    changelinearrow(1);
    EXPECT_EQ(m()->olink[0].style, 1);
}

// The result is the index at which a new point has to be inserted. Segment k ends at point k, so
// inserting at k puts the new point between the two ends of that segment. A click on the last
// segment needs index npoints, the same as a miss, so both give 2 here.
TEST_F(LinkStyle, AClickedPointGoesIntoTheSegmentItLiesOn)
{
    // Start (10, 10), bend points (100, 100) and (300, 100), end (410, 10).
    link_t *l = &m()->olink[0];
    l->point[0] = {100, 100};
    l->point[1] = {300, 100};
    l->npoints = 2;
    struct {
        int x, y, want;
    } cases[] = {
        {55, 55, 0},    // start - first point
        {200, 100, 1},  // between the points
        {200, 104, 1},  // four pixels off is still on it
        {355, 55, 2},   // last point - end: never tested, appended
        {600, 500, 2},  // on nothing: appended
    };
    for (auto &c : cases)
        EXPECT_EQ(findpointpos(l, c.x, c.y), c.want) << c.x << "," << c.y;
    // Without bend points a click anywhere gives index 0.
    EXPECT_EQ(findpointpos(&m()->olink[1], 200, 5), 0);
}

TEST_F(LinkStyle, AddedPointsAreInsertedUnsnapped)
{
    grid = TRUE;
    gridsize = 15;
    link_t *l = &m()->olink[0];
    l->point[0] = {100, 100};
    l->point[1] = {300, 100};
    l->npoints = 2;
    // The click is one pixel off the segment between the two points, so it goes in at index 1 and
    // the old point 1 moves to 2. On the grid of 15 that is switched on above, 203 would have
    // become 195 and 101 would have become 90.
    addlinkpoint(0, 203, 101);
    ASSERT_EQ(l->npoints, 3);
    EXPECT_EQ(l->point[0].x, 100);
    EXPECT_EQ(l->point[1].x, 203);
    EXPECT_EQ(l->point[1].y, 101);
    EXPECT_EQ(l->point[2].x, 300);
    EXPECT_EQ(status(), "Point added to link #0 at position 203,101.");
    EXPECT_EQ(modified, TRUE);
}

TEST_F(LinkStyle, AFullPointListRefusesAnotherPoint)
{
    link_t *l = &m()->olink[0];
    for (int i = 0; i < MAXLINKPOINTS; i++)
        l->point[i] = {20 + 10 * i, 10};
    l->npoints = MAXLINKPOINTS;
    SDL_Color before = l->col;
    errorflash = 0;
    // (15, 10) lies on the first segment, from the start (10, 10) to (20, 10). Inserting there
    // would shift all 20 points up and push the last one out of point[] into the colour, which
    // follows it in link_t. That is why the colour is compared below.
    addlinkpoint(0, 15, 10);
    EXPECT_EQ(l->npoints, MAXLINKPOINTS);
    EXPECT_EQ(l->point[0].x, 20);
    EXPECT_EQ(l->col.r, before.r);
    EXPECT_EQ(l->col.unused, before.unused);
    EXPECT_EQ(status(), "ERROR: Maximum link point count (20) exceeded.");
    EXPECT_GT(errorflash, 0);
    EXPECT_EQ(modified, FALSE);
}

// Deleting the last point in the list selects the one before it (2 to 1), and deleting point 0
// keeps index 0, now held by its successor. Once no points are left the index is -1 and the
// selection falls back to the link itself.
TEST_F(LinkStyle, DeletingASelectedPointMovesTheSelection)
{
    struct {
        int npoints, del, wantsel, wanttype;
        const char *msg;
    } cases[] = {
        {3, 2, 1, T_LINKPOINT, "Deleted link #0 point #1."},
        {3, 0, 0, T_LINKPOINT, "Deleted link #0 point #0."},
        {1, 0, -1, T_LINK, "Deleted link #0 point #-1."},
    };
    for (auto &c : cases) {
        link_t *l = &m()->olink[0];
        for (int i = 0; i < c.npoints; i++)
            l->point[i] = {100 + 10 * i, 50};
        l->npoints = c.npoints;
        m()->selecteditem = 0;
        m()->selecteditemtype = T_LINKPOINT;
        m()->selectedlinkpoint = c.del;
        modified = FALSE;
        deletelinkpoint(0, c.del);
        EXPECT_EQ(l->npoints, c.npoints - 1);
        EXPECT_EQ(m()->selectedlinkpoint, c.wantsel);
        EXPECT_EQ(m()->selecteditemtype, c.wanttype);
        EXPECT_EQ(status(), c.msg);
        EXPECT_EQ(modified, TRUE);
        if (c.npoints == 3 && c.del == 0) {
            // The former point 1, at 100 + 10 * 1, has moved down into slot 0.
            EXPECT_EQ(l->point[0].x, 110);
        }
    }
}

// A file as people have them: object 0 stacked twice, objects 1 and 2 not
// at all (so neither drawn nor found under the pointer). It loads as
// written; a link between the two and a deletion by the Delete key keep
// every entry naming an item.
TEST_F(Items, ALoadedMapWithABrokenStackingListIsEditedSoundly)
{
    addobj(100, 100, 40, 40);
    addobj(300, 100, 40, 40);
    addobj(500, 100, 40, 40);
    addtext("t", 300, 400, 10);
    // The helpers gave each item its own entry. These lines replace the list with object 0, object
    // 0, text 0, which leaves objects 1 and 2 in their table but out of the stack.
    m()->thing[1] = {0, T_OBJECT};
    m()->thing[2] = {0, T_TEXT};
    m()->numthings = 3;
    std::string path = makescratchdir() + "/broken.map";
    snprintf(text, sizeof text, "%s", path.c_str());
    ASSERT_EQ(savemap(text), 0) << statustext;
    fresh();
    snprintf(text, sizeof text, "%s", path.c_str());
    ASSERT_EQ(loadmap(text), 0) << statustext;
    ASSERT_EQ(m()->numobjects, 3);
    ASSERT_EQ(m()->numthings, 3);
    ASSERT_EQ(m()->thing[1].id, 0);
    ASSERT_EQ(m()->thing[1].type, T_OBJECT);
    // Objects 1 and 2 have no entry: the link goes to the bottom.
    startobj = 1;
    endobj = 2;
    ASSERT_EQ(endlink(0, 0), 0);
    ASSERT_EQ(m()->numlinks, 1);
    // The new entry takes index 0, and the three loaded ones move up by one unchanged, the double
    // entry included.
    thing_t linked[] = {{0, T_LINK}, {0, T_OBJECT}, {0, T_OBJECT}, {0, T_TEXT}};
    ASSERT_EQ(m()->numthings, 4);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(m()->thing[k].id, linked[k].id) << k;
        EXPECT_EQ(m()->thing[k].type, linked[k].type) << k;
    }
    // Object 0 selected and deleted: both its entries go, the others are
    // renumbered, and the link now joins objects 0 and 1.
    click(120, 120);
    ASSERT_EQ(m()->selecteditem, 0);
    key(SDLK_DELETE, 127);
    EXPECT_EQ(m()->numobjects, 2);
    EXPECT_EQ(m()->olink[0].srcobj, 0);
    EXPECT_EQ(m()->olink[0].dstobj, 1);
    EXPECT_EQ(status(), "Deleted object #0.");
    thing_t deleted[] = {{0, T_LINK}, {0, T_TEXT}};
    ASSERT_EQ(m()->numthings, 2);
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(m()->thing[k].id, deleted[k].id) << k;
        EXPECT_EQ(m()->thing[k].type, deleted[k].type) << k;
    }
}
