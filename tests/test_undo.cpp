// Undo and redo: every kind of step reverted and reapplied, compared with the
// document as the map file writes it before and after the step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/undo.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "manip/drag.h"
#include "manip/linkdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "test_editdoc.h"
#include "view/example.h"
#include "view/map.h"
#include "view/viewport.h"

namespace {

// Holds what the latest undoone or redoone call reported. The local buffer starts out as an empty
// string, so a call that writes no label leaves this empty instead of keeping the previous step's
// label.
std::string label;

// Calls undostep directly, which skips the status line messages the tests read after undolast. The
// result is 0 when a step was undone and nonzero when none was left, which is what the `while
// (undoone() == 0)` loops rely on to end.
int undoone()
{
    char l[STEPLABELLEN] = "";
    int r = undostep(l);
    label = l;
    return r;
}

// The counterpart of undoone for redo. With nothing to redo the result is -1, as
// NewStepDropsTheRedoSteps checks.
int redoone()
{
    char l[STEPLABELLEN] = "";
    int r = redostep(l);
    label = l;
    return r;
}

// Starts each test from the campus document with no steps recorded. undoreset has to follow
// buildcampus: the built document is the state that undoing everything must lead back to, and
// counts of steps begin at 0 there.
class Undo : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        freshdocument();
        buildcampus();
        undoreset();
        dir = makescratchdir();
    }
    int saveto(const std::string &path)
    {
        // The path goes through the global buffer `text`, because savemap is handed that buffer
        // here and not a string of its own. Whatever a prompt had left in `text` is overwritten.
        snprintf(text, sizeof text, "%s", path.c_str());
        return savemap(text);
    }
    int loadfrom(const std::string &path)
    {
        snprintf(text, sizeof text, "%s", path.c_str());
        return loadmap(text);
    }
};

// Looks up curmap at the time of the call, so a test must set curmap before it calls this. The
// pointer does not follow a later change of map.
map_t *cur() { return &map[curmap]; }

// A change made as an editing operation makes it: the tables, then setmod.
struct changecase {
    // Printed by the assertions, since a whole table runs inside one test and a failure would
    // otherwise not tell which entry it belongs to.
    const char *name;
    // Index of the map that is made current before the change. Undoing must make it current again,
    // whichever map is shown by then.
    int onmap;
    std::function<void(map_t *)> change;
    // The text undostep and redostep must both report for this change. It is worked out from the
    // difference between the two states; the change itself passes no label to setmod.
    const char *label;
};

// Adds the object record and its entry at the end of the stacking list together. Both are needed:
// an object without a thing entry would leave the two tables disagreeing.
void appendobject(map_t *m)
{
    int n = m->numobjects++;
    m->obj[n] = {1, 40, 50, 30, 30, -1, {0, 0, 0, 0}};
    m->thing[m->numthings++] = {n, T_OBJECT};
}

// Creates a link from object 0 to object 1 and puts its entry at the front of the stacking list,
// unlike appendobject, which uses the end. Undo thus also has to restore a list in which all
// entries have shifted by one place.
void appendlink(map_t *m)
{
    int n = m->numlinks;
    // Clears what an earlier link may have left in this slot, such as bend points or a colour, so
    // that the bytes compared later depend on the fields set here alone.
    memset(&m->olink[n], 0, sizeof m->olink[n]);
    m->olink[n].srcobj = 0;
    m->olink[n].dstobj = 1;
    m->olink[n].style = 1;
    m->numlinks++;
    // Moves the entries up before slot 0 is written, and uses the old numthings as the length.
    // Incrementing the count first would move one entry too many; writing slot 0 first would lose
    // the entry that was there.
    memmove(&m->thing[1], &m->thing[0], sizeof(thing_t) * (size_t)m->numthings);
    m->thing[0] = {n, T_LINK};
    m->numthings++;
}

// Text item i out of its table and the stacking list, as a deletion does.
void removetext(map_t *m, int i)
{
    // Closes the gap in the table. For the last item the length is 0 and nothing moves: with
    // numtext 3 and i 2 it is 3 - 2 - 1 = 0 records.
    memmove(&m->textob[i], &m->textob[i + 1], sizeof(text_t) * (size_t)(m->numtext - i - 1));
    m->numtext--;
    int k = 0;
    for (int j = 0; j < m->numthings; j++) {
        // Works on a copy, and k never runs ahead of j, so the list can be compacted in place
        // without overwriting an entry that is still to be read.
        thing_t t = m->thing[j];
        if (t.type == T_TEXT && t.id == i)
            continue;
        // Ids are indexes into textob, so those above the removed item go down by one. Removing
        // text 1 of 0, 1, 2 drops the entry with id 1 and turns id 2 into id 1; objects and links
        // keep their ids.
        if (t.type == T_TEXT && t.id > i)
            t.id--;
        m->thing[k++] = t;
    }
    m->numthings = k;
}

// One small edit per kind of step, with the label it must earn. The flow entries use XOR so that
// they change the mark whatever it was. "resize" also shifts a link's offset and must still be
// named after the object. "style" packs three values into one int: 3 + 2 * 256 + 1 * 65536 =
// 66051.
const changecase changes[] = {
    {"move", 0, [](map_t *m) { m->obj[2].x += 45; m->obj[2].y += 15; }, "object moved"},
    {"resize", 0, [](map_t *m) { m->obj[3].w = 80; m->olink[0].srcxoff = 40; }, "object resized"},
    {"type", 1, [](map_t *m) { m->obj[0].type = 2; }, "object type changed"},
    {"fill", 0, [](map_t *m) { m->obj[1].fillcol = {10, 20, 30, COL_SET}; }, "fill colour changed"},
    {"objectflow", 2, [](map_t *m) { m->obj[0].fillcol.unused ^= COL_FLOW; }, "flow mark changed"},
    {"child", 1, [](map_t *m) { m->obj[1].child = 2; }, "child map set"},
    {"place", 0, appendobject, "object placed"},
    {"link", 2, appendlink, "link created"},
    {"textdelete", 1, [](map_t *m) { removetext(m, 1); }, "text deleted"},
    {"bend", 0, [](map_t *m) { link_t *l = &m->olink[1]; l->point[l->npoints++] = {300, 300}; }, "bend point added"},
    {"unbend", 1, [](map_t *m) { m->olink[1].npoints--; }, "bend point deleted"},
    {"bendmove", 1, [](map_t *m) { m->olink[1].point[0].x += 30; }, "bend point moved"},
    {"linkend", 0, [](map_t *m) { m->olink[2].dstobj = m->olink[2].srcobj == 0 ? 1 : 0; }, "link end moved"},
    {"style", 0, [](map_t *m) { m->olink[0].style = 3 | 2 << 8 | 1 << 16; }, "link style changed"},
    {"linkcolour", 2, [](map_t *m) { m->olink[0].col = {200, 0, 200, 1}; }, "link colour changed"},
    {"linkflow", 0, [](map_t *m) { m->olink[3].col.unused ^= COL_FLOW; }, "flow mark changed"},
    {"textedit", 0, [](map_t *m) { snprintf(m->textob[0].text, TEXTLEN, "%s", "Campus core"); }, "text edited"},
    {"textmove", 2, [](map_t *m) { m->textob[0].x += 7; }, "text moved"},
    {"textsize", 1, [](map_t *m) { m->textob[0].h = 30; m->textob[0].w = 400; }, "text resized"},
    {"textflow", 1, [](map_t *m) { m->textob[2].c.unused ^= COL_FLOW; }, "flow mark changed"},
    {"rename", 2, [](map_t *m) { snprintf(m->name, TEXTLEN, "%s", "Halls of residence"); }, "map renamed"},
    {"restack", 0, [](map_t *m) { std::swap(m->thing[3], m->thing[4]); }, "item restacked"},
};

// For each entry the document is compared as bytes in three states: after the undo it must equal
// the state before the change, and after the redo the state after it. Counts, label, shown map and
// the modified flag are checked along the way.
TEST_F(Undo, EveryKindOfChangeIsUndoneAndRedoneToTheByte)
{
    for (const changecase &c : changes) {
        // gtest runs SetUp once per test, not per table entry. Calling it again gives each change
        // an untouched document and an empty undo list, which the expected count of 1 depends on.
        SetUp();
        curmap = c.onmap;
        std::string before = documentbytes();
        c.change(cur());
        setmod(TRUE);
        // Closes the step by hand. These changes do not come through the event loop, which would
        // otherwise do this after the event.
        undocommit();
        std::string after = documentbytes();
        // Guards the comparisons below: a change that altered nothing would let them pass without
        // testing anything.
        ASSERT_NE(before, after) << c.name;
        ASSERT_EQ(undocount(), 1) << c.name;
        // the step is undone from another map: undoing shows the map it was made on
        changemap(c.onmap == 0 ? 1 : 0);
        ASSERT_EQ(undoone(), 0) << c.name;
        EXPECT_EQ(label, c.label) << c.name;
        EXPECT_EQ(curmap, c.onmap) << c.name;
        EXPECT_EQ(documentbytes(), before) << c.name;
        // The state before the change is the one undoreset was called on and counts as unmodified,
        // so getting back to it must clear the flag that setmod(TRUE) had raised.
        EXPECT_EQ(modified, FALSE) << c.name;
        EXPECT_EQ(undocount(), 0) << c.name;
        ASSERT_EQ(redocount(), 1) << c.name;
        ASSERT_EQ(redoone(), 0) << c.name;
        EXPECT_EQ(label, c.label) << c.name;
        EXPECT_EQ(documentbytes(), after) << c.name;
        EXPECT_EQ(modified, TRUE) << c.name;
        EXPECT_EQ(redocount(), 0) << c.name;
    }
}

TEST_F(Undo, NothingToUndoOrRedoIsARedNotice)
{
    undolast();
    EXPECT_STREQ(statustext, "Nothing to undo.");
    // Refusals set errorflash to 255, while a step carried out sets infoflash, as the next test
    // checks. The two counters tell the red notice from an ordinary message.
    EXPECT_EQ(errorflash, 255);
    redolast();
    EXPECT_STREQ(statustext, "Nothing to redo.");
    EXPECT_EQ(errorflash, 255);
}

// The number in brackets counts the steps left in the direction of the command. With two steps
// made, the undos report 1 and then 0; the redo that follows reports 1, since the resize is still
// to be redone.
TEST_F(Undo, MessagesNameTheStepAndCountTheRest)
{
    map[0].obj[0].x += 15;
    setmod(TRUE);
    undocommit();
    map[0].obj[0].w += 10;
    setmod(TRUE);
    undocommit();
    undolast();
    EXPECT_STREQ(statustext, "Undone: object resized (1 more).");
    EXPECT_EQ(infoflash, 255);
    undolast();
    EXPECT_STREQ(statustext, "Undone: object moved (0 more).");
    redolast();
    EXPECT_STREQ(statustext, "Redone: object moved (1 more).");
    EXPECT_EQ(infoflash, 255);
}

TEST_F(Undo, UndoClearsTheSelection)
{
    map[1].obj[0].y += 30;
    // Must be set before setmod, since undo has to return to the map the change was made on.
    curmap = 1;
    setmod(TRUE);
    undocommit();
    changemap(0);
    // Items are selected on two maps, the shown one and the one the step belongs to. Undo may
    // change which items exist and what their indexes mean, so no map may keep a selection.
    map[0].selecteditem = 2;
    map[0].selecteditemtype = T_OBJECT;
    map[1].selecteditem = 0;
    map[1].selecteditemtype = T_OBJECT;
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(curmap, 1);
    for (int m = 0; m < nummaps; m++) {
        EXPECT_EQ(map[m].selecteditem, -1) << m;
        EXPECT_EQ(map[m].selecteditemtype, -1) << m;
    }
}

// Uses the application's own deletion instead of editing the tables, because that calls setmod
// several times before the step is closed.
TEST_F(Undo, ChangesOfOneEventAreOneStep)
{
    std::string before = documentbytes();
    // a deletion of an object with its links and label calls setmod once per item
    curmap = 0;
    int links = map[0].numlinks, objects = map[0].numobjects;
    deletething(0, T_OBJECT);
    ASSERT_EQ(map[0].numobjects, objects - 1);
    // Object 0 must have had at least one link. Without it the deletion would involve fewer items
    // and say less about how several setmod calls are joined.
    ASSERT_LT(map[0].numlinks, links);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    // An event that edits nothing by itself. Passing it through the dispatcher is enough to get
    // the pending changes closed into one step.
    e.type = SDL_USEREVENT;
    sendevent(e);  // the loop closes the step after the event
    EXPECT_EQ(undocount(), 1);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(label, "object deleted");
    EXPECT_EQ(documentbytes(), before);
}

// The second change has no undocommit. Undo must first close it into a step of its own and then
// revert that one, so the document goes back to `middle` and the first step stays: 1 + 1 - 1 = 1.
TEST_F(Undo, ChangeNotYetClosedIsUndoneFirst)
{
    map[0].obj[0].x += 15;
    setmod(TRUE);
    undocommit();
    std::string middle = documentbytes();
    map[0].obj[1].x += 15;
    setmod(TRUE);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(documentbytes(), middle);
    EXPECT_EQ(undocount(), 1);
}

// setmod says that something may have changed; whether there is a step is decided by comparing the
// contents when it is closed.
TEST_F(Undo, ASetmodThatChangedNothingIsNoStep)
{
    setmod(TRUE);
    undocommit();
    EXPECT_EQ(undocount(), 0);
    // a window resize moves the extent only
    map[0].width += 300;
    setmod(TRUE);
    undocommit();
    EXPECT_EQ(undocount(), 0);
}

// After three steps and two undos there are 1 undo and 2 redo steps. The text move makes that 2
// and 0, as the redo steps were recorded on states that can no longer be reached.
TEST_F(Undo, NewStepDropsTheRedoSteps)
{
    for (int i = 0; i < 3; i++) {
        map[0].obj[i].x += 15;
        setmod(TRUE);
        undocommit();
    }
    ASSERT_EQ(undoone(), 0);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(redocount(), 2);
    std::string before = documentbytes();
    map[0].textob[0].y += 15;
    setmod(TRUE);
    undocommit();
    EXPECT_EQ(redocount(), 0);
    EXPECT_EQ(redoone(), -1);
    EXPECT_EQ(undocount(), 2);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(label, "text moved");
    EXPECT_EQ(documentbytes(), before);
}

// The saved state is a position among the steps, not simply the oldest one. Saving at B makes A a
// modified state even though it was once saved too, because the latest save is what counts.
TEST_F(Undo, UndoingToTheSavedStateClearsModified)
{
    std::string path = dir + "/campus.map";
    ASSERT_EQ(saveto(path), 0);
    map[0].obj[0].x += 15;
    setmod(TRUE);
    undocommit();
    std::string saved = dir + "/second.map";
    ASSERT_EQ(saveto(saved), 0);
    EXPECT_EQ(modified, FALSE);
    map[0].obj[1].x += 15;
    setmod(TRUE);
    undocommit();
    EXPECT_EQ(modified, TRUE);
    // states: A (first save), B (second save), C
    struct {
        int redo;
        int modified;
    } moves[] = {{FALSE, FALSE}, {FALSE, TRUE}, {TRUE, FALSE}, {TRUE, TRUE}};
    // Starts at C and walks C to B, B to A, A to B, B to C. The flag must be clear at B alone,
    // from whichever side it is reached.
    for (auto &mv : moves) {
        ASSERT_EQ(mv.redo ? redoone() : undoone(), 0);
        EXPECT_EQ(modified, mv.modified) << mv.redo;
        char caption[CAPTIONLEN];
        composecaption(caption);
        // The caption ends in an asterisk exactly when the document is modified, so it must be
        // right after undo and redo as well as after edits.
        EXPECT_EQ(caption[strlen(caption) - 1] == '*', mv.modified == TRUE) << caption;
    }
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(documentbytes(), readall(saved));
}

TEST_F(Undo, LoadingEmptiesUndoAndRedoAndIsTheSavedState)
{
    std::string path = dir + "/campus.map";
    ASSERT_EQ(saveto(path), 0);
    for (int i = 0; i < 2; i++) {
        map[0].obj[i].x += 15;
        setmod(TRUE);
        undocommit();
    }
    // Leaves one step to undo and one to redo, so that the load has something to empty on both
    // sides.
    ASSERT_EQ(undoone(), 0);
    ASSERT_EQ(loadfrom(path), 0);
    EXPECT_EQ(undocount(), 0);
    EXPECT_EQ(redocount(), 0);
    EXPECT_EQ(undobytes(), 0u);
    // Checks that loading also sets a new base: one edit and one undo later the document must be
    // unmodified and equal to the file.
    map[2].obj[0].x += 15;
    curmap = 2;
    setmod(TRUE);
    undocommit();
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(documentbytes(), readall(path));
}

TEST_F(Undo, MapDeletionIsUndoneWithItsChildReferencesAndHistory)
{
    // map 1 is reached from map 0 through object `science`
    int science = -1;
    for (int i = 0; i < map[0].numobjects; i++)
        if (map[0].obj[i].child == 1)
            science = i;
    ASSERT_GE(science, 0);
    std::string before = documentbytes();
    // deletecurrentmap acts on curmap, so map 1 has to be entered first.
    drillto(1);
    ASSERT_EQ(curmap, 1);
    deletecurrentmap(TRUE);
    undocommit();
    ASSERT_EQ(nummaps, 2);
    // The reference to the deleted map is cleared as part of the same step, so undo has to restore
    // it together with the map.
    EXPECT_EQ(map[0].obj[science].child, -1);
    std::string after = documentbytes();
    // Sets the copy source to object 0 of the map that was number 2 before the deletion. Undo
    // inserts map 1 again, so copymap must become 2; redo removes it and copymap must return to 1.
    // Without the renumbering a paste would copy from another map.
    copytype = T_OBJECT;
    copymap = 1;  // the former map 2
    copyfrom = 0;
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(label, "map deleted");
    EXPECT_EQ(nummaps, 3);
    EXPECT_EQ(curmap, 1);
    EXPECT_STREQ(map[1].name, "Science Hall");
    EXPECT_EQ(documentbytes(), before);
    // the copy source follows its map to its old number
    EXPECT_EQ(copymap, 2);
    EXPECT_EQ(copytype, T_OBJECT);
    ASSERT_EQ(redoone(), 0);
    EXPECT_EQ(documentbytes(), after);
    EXPECT_EQ(copymap, 1);
    EXPECT_EQ(curmap, 0);
}

TEST_F(Undo, DrillDownThatCreatedAMapIsUndoneWithItsHistory)
{
    curmap = 2;
    int o = 0;
    ASSERT_EQ(map[2].obj[o].child, -1);
    map[2].selecteditem = o;
    map[2].selecteditemtype = T_OBJECT;
    std::string before = documentbytes();
    // Emptied so that what the history holds at the end comes from this drill alone.
    numhistory = 0;
    // The selected object has no child, so this creates map 3, links it to the object, enters it
    // and opens the rename prompt. All of that must disappear with one undo.
    drillto(-1);
    ASSERT_EQ(nummaps, 4);
    ASSERT_EQ(curmap, 3);
    ASSERT_EQ(state, S_RENAMEMAP);
    // Closes the creation while the prompt is still open; the command below must both end the
    // prompt and undo this step.
    undocommit();
    std::string after = documentbytes();
    // Here the copy source is the new map itself. Undo removes that map, so the source has to be
    // dropped, in contrast to the map deletion test, where it is renumbered.
    copytype = T_MAP;
    copymap = 3;
    copyfrom = -1;
    // the rename prompt is ended by the command
    undolast();
    EXPECT_STREQ(statustext, "Undone: map created (0 more).");
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(nummaps, 3);
    EXPECT_EQ(curmap, 2);
    EXPECT_EQ(map[2].obj[o].child, -1);
    EXPECT_EQ(documentbytes(), before);
    // the history and copy source named the removed map
    EXPECT_EQ(numhistory, 1);
    EXPECT_EQ(history[0], 2);
    EXPECT_EQ(copymap, -1);
    EXPECT_EQ(copytype, -1);
    redolast();
    EXPECT_STREQ(statustext, "Redone: map created (0 more).");
    EXPECT_EQ(nummaps, 4);
    EXPECT_EQ(curmap, 3);
    EXPECT_EQ(map[2].obj[o].child, 3);
    EXPECT_EQ(documentbytes(), after);
}

// Clearing gives an unmodified document and is nevertheless a step. The flag therefore runs
// opposite to other steps: undo brings back content that counts as modified, and redo returns to
// the unmodified empty document.
TEST_F(Undo, ClearingTheDocumentIsOneStep)
{
    std::string before = documentbytes();
    clearallmaps(TRUE);
    ASSERT_EQ(nummaps, 1);
    EXPECT_EQ(modified, FALSE);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(label, "document cleared");
    EXPECT_EQ(nummaps, 3);
    EXPECT_EQ(documentbytes(), before);
    // what the clear threw away is not saved anywhere now
    EXPECT_EQ(modified, TRUE);
    ASSERT_EQ(redoone(), 0);
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(modified, FALSE);
}

TEST_F(Undo, OneMoveOnTheMaximalDocumentKeepsOnlyWhatChanged)
{
    buildmaximaldocument(342, 341, 341);
    undoreset();
    std::string before = documentbytes();
    // A map well away from map 0, so that returning to it on undo can be told from staying where
    // the test goes next.
    curmap = 17;
    map[17].obj[100].x += 30;
    setmod(TRUE);
    undocommit();
    // the one object record and the map's header, not the map's 260 kB
    EXPECT_GT(undobytes(), sizeof(mapobject_t));
    EXPECT_LT(undobytes(), 2048u);
    changemap(0);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(curmap, 17);
    EXPECT_EQ(documentbytes(), before);
}

// Makes more steps than fit under UNDOBYTES. The bound must hold after each step, steps must be
// dropped from the old end, and those that remain must still undo correctly.
TEST_F(Undo, MemoryBoundDropsTheOldestStepsOnly)
{
    buildbusymap(342, 341, 341);
    undoreset();
    const int steps = 500;
    const map_t *m = &map[0];
    // each step moves every text item: about 183 kB of records
    for (int s = 1; s <= steps; s++) {
        for (int i = 0; i < map[0].numtext; i++)
            map[0].textob[i].x += 1;
        setmod(TRUE);
        undocommit();
        ASSERT_LE(undobytes(), (size_t)UNDOBYTES) << s;
    }
    int kept = undocount();
    // The records of all text items, without the step's own overhead. It is used below as the
    // least that one more step would have needed.
    size_t perstep = (size_t)m->numtext * sizeof(text_t);
    EXPECT_GE(kept, 200);
    EXPECT_LT(kept, steps);
    // Makes sure that no more is dropped than necessary: with one further step's records the total
    // would exceed the limit.
    EXPECT_GT(undobytes() + perstep, (size_t)UNDOBYTES);
    int x0 = m->textob[0].x;
    while (undoone() == 0) {
    }
    // back to the state after the steps that were dropped
    EXPECT_EQ(m->textob[0].x, x0 - kept);
    // Undone steps move to the redo side without any being lost on the way.
    EXPECT_EQ(redocount(), kept);
}

// The steps rotate through maps 0 to 2 and objects 0 to 4, so neighbouring steps lie on different
// maps. Step 15 comes back to map 0, object 0. Each map needs at least five objects, as s % 5
// reaches index 4.
TEST_F(Undo, TwoHundredStepsOfAnyKindAreKept)
{
    std::string first = documentbytes();
    for (int s = 0; s < 260; s++) {
        map[s % 3].obj[s % 5].x += 1;
        curmap = s % 3;
        setmod(TRUE);
        undocommit();
    }
    EXPECT_EQ(undocount(), 260);
    int n = 0;
    while (undoone() == 0)
        n++;
    EXPECT_EQ(n, 260);
    EXPECT_EQ(documentbytes(), first);
}

TEST_F(Undo, ViewerHasNoUndo)
{
    readonly = TRUE;
    int x = map[0].obj[0].x + 15;
    map[0].obj[0].x = x;
    setmod(TRUE);
    undocommit();
    // Emptied so that the message checked below can only come from undolast.
    statustext[0] = '\0';
    undolast();
    EXPECT_EQ(undocount(), 0);
    EXPECT_STREQ(statustext, "The viewer shows maps; it cannot change them.");
    // The refused command must leave the change as it is, not revert it silently.
    EXPECT_EQ(map[0].obj[0].x, x);
    // The flag is global and the Undo fixture has no TearDown to reset it. There is no ASSERT in
    // this test that could return before this line.
    readonly = FALSE;
}

// Follows a change made on a map other than the current one. The comparison at the end of a step
// may miss it, so undo and save have to look at all maps before they act.
TEST_F(Undo, AChangeOnAMapNotInUseIsStillCaughtBeforeItIsUndoneOrSaved)
{
    std::string original = documentbytes();
    curmap = 2;
    map[2].obj[0].x += 15;
    setmod(TRUE);
    undocommit();
    std::string first = documentbytes();
    // a change of map 2 while map 0 is current: only the maps in use are compared at once
    changemap(0);
    undocommit();
    map[2].obj[1].y += 15;
    setmod(TRUE);
    undocommit();
    // Still the first step alone: the move of object 1 has not been noticed yet, although setmod
    // and undocommit were called.
    EXPECT_EQ(undocount(), 1);
    // undoing the step on map 2 first takes that change as a step of its own
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(documentbytes(), first);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(documentbytes(), original);
    // and a save compares every map before it marks the saved state
    map[1].textob[0].x += 3;
    setmod(TRUE);
    undocommit();
    ASSERT_EQ(saveto(dir + "/later.map"), 0);
    // The change found by the save became a new step, and a new step discards the two that had
    // been undone.
    EXPECT_EQ(redocount(), 0);
    ASSERT_EQ(undoone(), 0);
    EXPECT_EQ(label, "text moved");
    // The saved file holds the moved text, so the state before that move differs from the file and
    // counts as modified.
    EXPECT_EQ(modified, TRUE);
    EXPECT_EQ(documentbytes(), original);
}

// Whole gestures through the real dispatcher, each undone and redone.
class UndoGesture : public ::testing::Test {
protected:
    // Three 40 by 40 objects, a link from the middle of object 0 at (120, 120) down to the middle
    // of object 2 at (120, 320), and a text item at (400, 400). The gesture coordinates below
    // depend on this layout.
    void SetUp() override
    {
        editdoc::fresh();
        editdoc::addobj(100, 100, 40, 40);
        editdoc::addobj(300, 100, 40, 40);
        editdoc::addobj(100, 300, 40, 40);
        editdoc::addlink(0, 20, 20, 2, 20, 20);
        editdoc::addtext("label", 400, 400, 10);
        // Building the document may have raised the modified flag. It is cleared before undoreset,
        // as the tests expect an undo back to this state to read as unmodified.
        setmod(FALSE);
        undoreset();
    }
    void TearDown() override { editdoc::library(); }
};

struct gesturecase {
    const char *name;
    // Sends the mouse events and leaves closing the step to the dispatcher; the test calls no
    // undocommit.
    std::function<void()> gesture;
    const char *label;
};

// All points are chosen from the layout in SetUp. The bend click at (120, 200) lies on the
// vertical link between y 120 and 320, the link drag joins the middles of objects 0 and 1, and the
// restack selects object 1 before the wheel moves it.
const gesturecase gestures[] = {
    {"move", [] { editdoc::drag(105, 105, 185, 155); }, "object moved"},
    {"resize", [] { editdoc::drag(130, 130, 160, 170, SDL_BUTTON_RIGHT); }, "object resized"},
    {"link", [] { editdoc::drag(120, 120, 320, 120, SDL_BUTTON_MIDDLE); }, "link created"},
    {"bend", [] { editdoc::click(120, 200, SDL_BUTTON_MIDDLE); }, "bend point added"},
    {"restack", [] { editdoc::click(320, 120); editdoc::click(320, 120, SDL_BUTTON_WHEELDOWN); }, "item restacked"},
    {"textmove", [] { editdoc::drag(405, 405, 450, 470); }, "text moved"},
};

TEST_F(UndoGesture, EveryGestureIsOneStepUndoneAndRedoneToTheByte)
{
    for (const gesturecase &c : gestures) {
        // Rebuilds the layout, as an object moved by one gesture would no longer lie under the
        // coordinates of the next.
        SetUp();
        std::string before = documentbytes();
        c.gesture();
        std::string after = documentbytes();
        // past the file header and the map's extent
        ASSERT_NE(before.substr(20), after.substr(20)) << c.name << ": " << statustext;
        EXPECT_EQ(undocount(), 1) << c.name;
        undolast();
        EXPECT_EQ(std::string(statustext), std::string("Undone: ") + c.label + " (0 more).") << c.name;
        EXPECT_EQ(documentbytes(), before) << c.name;
        EXPECT_EQ(modified, FALSE) << c.name;
        redolast();
        EXPECT_EQ(std::string(statustext), std::string("Redone: ") + c.label + " (0 more).") << c.name;
        EXPECT_EQ(documentbytes(), after) << c.name;
        EXPECT_EQ(modified, TRUE) << c.name;
    }
}

// One move is finished and a second is in progress. Undo must throw the unfinished one away and
// revert the finished one; it must not turn the drag into a step or undo only the drag.
TEST_F(UndoGesture, UndoInTheMiddleOfADragAbandonsItFirst)
{
    std::string before = documentbytes();
    editdoc::drag(320, 120, 380, 180);
    ASSERT_EQ(undocount(), 1);
    std::vector<Uint32> shown = editdoc::grab();
    // a second move is under way when the undo comes
    editdoc::press(105, 105);
    editdoc::motion(160, 150);
    editdoc::motion(200, 170);
    ASSERT_EQ(state, S_MOVEOBJ);
    undolast();
    EXPECT_EQ(state, S_NONE);
    // The surfaces used while dragging must be released along with the drag, since no button
    // release will do it afterwards.
    EXPECT_EQ(shadow, nullptr);
    EXPECT_EQ(bg, nullptr);
    EXPECT_EQ(std::string(statustext), "Undone: object moved (0 more).");
    EXPECT_EQ(documentbytes(), before);
    // the release that follows applies nothing
    editdoc::release(200, 170);
    EXPECT_EQ(documentbytes(), before);
    EXPECT_EQ(undocount(), 0);
    ASSERT_EQ(redocount(), 1);
    redolast();
    // Object 1 started at x 300 and was dragged from 320 to 380, so the redo puts it at 300 + 60 =
    // 360. Object 0 stays at 100, which shows that nothing of the abandoned drag was recorded.
    EXPECT_EQ(map[0].obj[1].x, 360);
    EXPECT_EQ(map[0].obj[0].x, 100);
}

}  // namespace

namespace {

// ---- the keys and whole operations through the real dispatcher ----

enum { UNDO, REDO };

struct undokey {
    const char *name;
    // `redo` takes UNDO (0) or REDO (1), so the tests can use it directly as a condition.
    int sym, unicode, mods, redo;
};
// As X delivers them: Ctrl turns a letter into its control character, and
// a translation that keeps the letter under Ctrl must act the same.
const undokey undokeys[] = {
    {"u", SDLK_u, 'u', KMOD_NONE, UNDO},
    {"ctrl+z", SDLK_z, 0x1a, KMOD_LCTRL, UNDO},
    {"ctrl+z letter", SDLK_z, 'z', KMOD_RCTRL, UNDO},
    {"shift+u", SDLK_u, 'U', KMOD_LSHIFT, REDO},
    {"shift+u unshifted", SDLK_u, 'u', KMOD_RSHIFT, REDO},
    {"ctrl+y", SDLK_y, 0x19, KMOD_LCTRL, REDO},
    {"ctrl+y letter", SDLK_y, 'y', KMOD_RCTRL, REDO},
};

// The casts turn the table's plain ints into the SDL types sendkey takes; the table keeps ints so
// that characters and control codes can be written side by side.
void presskey(const undokey &k) { sendkey((SDLKey)k.sym, (Uint16)k.unicode, (SDLMod)k.mods); }
void undokey_u() { sendkey(SDLK_u, 'u'); }
void redokey_U() { sendkey(SDLK_u, 'U', KMOD_LSHIFT); }
void returnkey() { sendkey(SDLK_RETURN, '\r'); }

// Removes one trailing newline so that messages can be compared as exact strings. The empty check
// comes first because back() on an empty string is undefined.
std::string shownstatus()
{
    std::string s = statustext;
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// Map 0: object 0 (child map 1), object 1, a link from 0 to 1 along y 100,
// a text item; map 1: two objects, a text item and a link between the
// objects bent at (300, 260); map 2 empty.
void buildthreemaps()
{
    // The put functions work on the current map, so curmap is switched before the items of map 1
    // are placed. Each putlink follows both of its objects, as it names them by index.
    freshnavigation();
    putobject(0, 100, 100, 20, 20, 1);
    putobject(0, 300, 100, 20, 20);
    putlink(0, 1);
    puttext("hello", 50, 50);
    addmaps(2);
    curmap = 1;
    putobject(2, 200, 200, 20, 20);
    puttext("inside", 400, 300);
    putobject(1, 400, 200, 20, 20);
    putlink(0, 1);
    map[1].olink[0].point[0] = {300, 260};
    map[1].olink[0].npoints = 1;
    curmap = 0;
    grid = FALSE;
    // From here on the three maps are the unmodified state with no steps. Anything a test adds
    // afterwards needs the same two calls again, or it would become part of the first step.
    setmod(FALSE);
    undoreset();
    drawframe(R_MAP);
}

void mdrag(Uint8 button, int x1, int y1, int x2, int y2)
{
    pressat(button, x1, y1);
    // Motion events carry a mask of the held buttons, not a button number: SDL_BUTTON turns the
    // right button, number 3, into 1 << 2 = 4. Going through the midpoint gives the drag two
    // motions, as a real one has several.
    moveto((x1 + x2) / 2, (y1 + y2) / 2, SDL_BUTTON(button));
    moveto(x2, y2, SDL_BUTTON(button));
    releaseat(button, x2, y2);
    // Makes the last input look a second old to code that compares the clock with oldticks, so
    // that the next press is not judged as following this one closely.
    oldticks = SDL_GetTicks() - 1000;
}

void shiftclicktool(int b)
{
    // Shift is held around the click and released again at once; left on, it would change the
    // meaning of the clicks that follow.
    holdshift(true);
    clickat(SDL_BUTTON_LEFT, toolx(b), tooly(b));
    holdshift(false);
}

struct operationcase {
    const char *name;
    std::function<void()> op;
    // Null in the table of operations that record nothing, where no label is ever compared.
    const char *label;
    // Set for the clear operation alone. It swaps the expected modified flag: TRUE after undo and
    // FALSE after redo.
    int newbase = FALSE;  // its result counts as unmodified, as a fresh document
};

// Points used again and again, from buildthreemaps: (110, 110) is in object 0, (310, 110) in
// object 1, (200, 100) on the link between them and (60, 55) in the text. "drill" ends with Escape
// to leave the rename prompt, so that creating the map is the one step.
const operationcase operations[] = {
    {"place", [] { sendkey(SDLK_a, 'a'); clickat(SDL_BUTTON_LEFT, 500, 300); }, "object placed"},
    {"delete", [] { clickat(SDL_BUTTON_LEFT, 310, 110); sendkey(SDLK_DELETE, 127); }, "object deleted"},
    {"typed", [] { sendkey(SDLK_t, 't'); clickat(SDL_BUTTON_LEFT, 500, 200); typetext("Hub A"); returnkey(); },
     "text created"},
    {"edited", [] { clickat(SDL_BUTTON_LEFT, 60, 55); sendkey(SDLK_e, 'e'); typetext("!"); returnkey(); },
     "text edited"},
    {"textresize", [] { mdrag(SDL_BUTTON_RIGHT, 60, 55, 90, 80); }, "text resized"},
    {"linkdrawn", [] { mdrag(SDL_BUTTON_MIDDLE, 310, 110, 110, 110); }, "link created"},
    {"bendmove", [] { changemap(1); clickat(SDL_BUTTON_LEFT, 250, 230); mdrag(SDL_BUTTON_LEFT, 300, 260, 330, 300); },
     "bend point moved"},
    {"benddelete",
     [] {
         changemap(1);
         // Halfway along the link's first stretch, from (200, 200) to the bend at (300, 260): x is
         // 250 and y is 230. This selects the link; the next click picks the bend point, so that
         // Delete removes the point and not the whole link.
         clickat(SDL_BUTTON_LEFT, 250, 230);
         clickat(SDL_BUTTON_LEFT, 300, 260);
         sendkey(SDLK_DELETE, 127);
     },
     "bend point deleted"},
    {"style", [] { clickat(SDL_BUTTON_LEFT, 200, 100); defthickness = 3; clickat(SDL_BUTTON_LEFT, toolx(8), 67); },
     "link style changed"},
    {"colour", [] { clickat(SDL_BUTTON_LEFT, 200, 100); fgcol = blue; clickat(SDL_BUTTON_LEFT, toolx(6), tooly(6)); },
     "link colour changed"},
    {"fill",
     [] {
         clickat(SDL_BUTTON_LEFT, 110, 110);
         objfillcol = green;
         // Has to follow the assignment of `green`, which overwrites the entire colour including
         // this field. Without COL_SET the colour means "no fill".
         objfillcol.unused |= COL_SET;
         clickat(SDL_BUTTON_LEFT, toolx(7), tooly(7));
     },
     "fill colour changed"},
    {"type",
     [] {
         clickat(SDL_BUTTON_LEFT, 110, 110);
         // The right button on this tool opens the type change for the selected object; the click
         // after it chooses the new type from the palette.
         clickat(SDL_BUTTON_RIGHT, toolx(1), tooly(1));
         clickat(SDL_BUTTON_LEFT, 800 + 33 + 10, 450 + 10);  // the palette's second cell
     },
     "object type changed"},
    {"match", [] { clickat(SDL_BUTTON_LEFT, 310, 110); sendkey(SDLK_x, 'x'); clickat(SDL_BUTTON_LEFT, 110, 110); },
     "object moved"},
    {"flow", [] { clickat(SDL_BUTTON_RIGHT, toolx(11), tooly(11)); clickat(SDL_BUTTON_LEFT, 110, 110); },
     "flow mark changed"},
    {"paste", [] { sendkey(SDLK_c, 'c'); changemap(2); sendkey(SDLK_p, 'p'); }, "items pasted"},
    {"drill", [] { clickat(SDL_BUTTON_LEFT, 310, 110); sendkey(SDLK_d, 'd'); sendkey(SDLK_ESCAPE, 27); },
     "map created"},
    {"rename",
     [] {
         clickat(SDL_BUTTON_LEFT, 850, mapnamey());
         // Ctrl + U empties the prompt, which would otherwise keep the old name in front of the
         // typed one.
         sendkey(SDLK_u, 0x15, KMOD_LCTRL);
         typetext("Core");
         returnkey();
     },
     "map renamed"},
    {"mapdelete", [] { clickat(SDL_BUTTON_LEFT, 110, 110); sendkey(SDLK_d, 'd'); shiftclicktool(14); }, "map deleted"},
    {"clear", [] { shiftclicktool(15); }, "document cleared", TRUE},
};

class UndoDispatch : public ::testing::Test {
protected:
    void SetUp() override { buildthreemaps(); }
    void TearDown() override
    {
        // These are globals, and a failed ASSERT can leave a test in the middle of a drag, with
        // shift held or in viewer mode. Resetting them here keeps such a failure from spreading to
        // the following tests.
        holdshift(false);
        readonly = FALSE;
        state = S_NONE;
        freebg();
        freeshadow();
    }
};

// Runs user operations from first event to last and allows each a single step, however many clicks
// and keys it took. Undo and redo are given by key as well, so the whole path through the
// dispatcher is covered.
TEST_F(UndoDispatch, EveryOperationIsOneStepUndoneAndRedoneByTheKeys)
{
    for (const operationcase &c : operations) {
        buildthreemaps();
        std::string before = documentbytes();
        c.op();
        std::string after = documentbytes();
        ASSERT_NE(before, after) << c.name << ": " << statustext;
        ASSERT_EQ(undocount(), 1) << c.name << ": " << statustext;
        int stepmap = curmap;
        // Leaves the map the operation ended on, so that the redo check below proves a return to
        // it: from map 2 to map 1, from the others to map 2.
        changemap(stepmap == 2 ? 1 : 2);
        undokey_u();
        EXPECT_EQ(shownstatus(), std::string("Undone: ") + c.label + " (0 more).") << c.name;
        EXPECT_EQ(infoflash, 255) << c.name;
        EXPECT_EQ(state, S_NONE) << c.name;
        EXPECT_EQ(documentbytes(), before) << c.name;
        // An ordinary step returns to the unmodified base, so FALSE is expected. For the clear it
        // is TRUE, since the content it removed exists in no file.
        EXPECT_EQ(modified, c.newbase) << c.name;
        redokey_U();
        EXPECT_EQ(shownstatus(), std::string("Redone: ") + c.label + " (0 more).") << c.name;
        EXPECT_EQ(documentbytes(), after) << c.name;
        EXPECT_EQ(modified, c.newbase ? FALSE : TRUE) << c.name;
        // Compared after the redo and not after the undo, because some steps end on another map
        // than they began: deleting map 1 ends elsewhere, and undoing it shows map 1 again.
        EXPECT_EQ(curmap, stepmap) << c.name;
        EXPECT_EQ(undocount(), 1) << c.name;
        EXPECT_EQ(redocount(), 0) << c.name;
    }
}

// What moves around, selects or sets defaults changes no map: no step.
const operationcase nonsteps[] = {
    {"drill into a child and back", [] { clickat(SDL_BUTTON_LEFT, 110, 110); sendkey(SDLK_d, 'd');
         sendkey(SDLK_BACKSPACE, 8); }, nullptr},
    {"change maps", [] { changemap(2); changemap(1); }, nullptr},
    {"scroll", [] { sendkey(SDLK_END, 0); sendkey(SDLK_HOME, 0); sendkey(SDLK_PAGEDOWN, 0);
         sendkey(SDLK_PERIOD, '.'); sendkey(SDLK_COMMA, ','); }, nullptr},
    {"select", [] { clickat(SDL_BUTTON_LEFT, 110, 110); clickat(SDL_BUTTON_LEFT, 200, 100);
         clickat(SDL_BUTTON_LEFT, 60, 55); clickat(SDL_BUTTON_LEFT, 600, 400); }, nullptr},
    {"press and release in place", [] { clickat(SDL_BUTTON_LEFT, 110, 110);
         clickat(SDL_BUTTON_RIGHT, 110, 110); }, nullptr},
    {"grid", [] { sendkey(SDLK_g, 'g'); sendkey(SDLK_SEMICOLON, ';'); clickat(SDL_BUTTON_LEFT, toolx(5), tooly(5)); },
     nullptr},
    {"type default", [] { sendkey(SDLK_3, '3'); clickat(SDL_BUTTON_LEFT, 800 + 33 + 10, 450 + 10); }, nullptr},
    {"colour defaults", [] {
         // The right button on a colour tool starts picking, and the next left click in the window
         // takes the colour found there. The same pair follows for the fill colour.
         clickat(SDL_BUTTON_RIGHT, toolx(6), tooly(6));
         clickat(SDL_BUTTON_LEFT, 300, 300);
         clickat(SDL_BUTTON_RIGHT, toolx(7), tooly(7));
         clickat(SDL_BUTTON_LEFT, 200, 200);
     }, nullptr},
    {"link defaults", [] { clickat(SDL_BUTTON_RIGHT, toolx(8), 67); clickat(SDL_BUTTON_RIGHT, toolx(8), 86); }, nullptr},
    {"flows shown", [] { sendkey(SDLK_f, 'f'); sendkey(SDLK_f, 'f'); }, nullptr},
    {"copy source", [] { sendkey(SDLK_c, 'c'); clickat(SDL_BUTTON_LEFT, 110, 110); sendkey(SDLK_c, 'c'); }, nullptr},
};

TEST_F(UndoDispatch, WhatChangesNoMapRecordsNothing)
{
    for (const operationcase &c : nonsteps) {
        buildthreemaps();
        std::string before = documentbytes();
        c.op();
        // Some of the entries may leave a mode switched on. Ending it here also checks that
        // leaving the mode records nothing.
        changestate(S_NONE);
        EXPECT_EQ(documentbytes(), before) << c.name;
        EXPECT_EQ(undocount(), 0) << c.name;
        // Checked besides the count, since stored records without a step would not show up in
        // undocount.
        EXPECT_EQ(undobytes(), 0u) << c.name;
        undokey_u();
        EXPECT_EQ(shownstatus(), "Nothing to undo.") << c.name;
        EXPECT_EQ(errorflash, 255) << c.name;
        redokey_U();
        EXPECT_EQ(shownstatus(), "Nothing to redo.") << c.name;
    }
}

// A state entered the way the program enters it.
struct statecase {
    int state;
    // Must leave the program in exactly `state`, which the tests assert before they press a key.
    std::function<void()> enter;
};

// Modes that act on an item get one selected first, because the key alone would have nothing to
// work on. S_CONFIRMQUIT needs a modified document, which the moves made before `enter` provide.
const statecase commandstates[] = {
    {S_NONE, [] {}},
    {S_ADDOBJ, [] { sendkey(SDLK_a, 'a'); }},
    {S_ADDTEXT, [] { sendkey(SDLK_t, 't'); }},
    {S_CHANGETYPE, [] { selectitem(T_OBJECT, 0); sendkey(SDLK_m, 'm'); }},
    {S_MATCHX, [] { selectitem(T_OBJECT, 0); sendkey(SDLK_x, 'x'); }},
    {S_MATCHY, [] { selectitem(T_TEXT, 0); sendkey(SDLK_y, 'y'); }},
    {S_MATCHSIZE, [] { selectitem(T_OBJECT, 1); sendkey(SDLK_b, 'b'); }},
    {S_FLOWS, [] { clickat(SDL_BUTTON_RIGHT, toolx(11), tooly(11)); }},
    {S_PICKFGCOL, [] { clickat(SDL_BUTTON_RIGHT, toolx(6), tooly(6)); }},
    {S_PICKFILLCOL, [] { clickat(SDL_BUTTON_RIGHT, toolx(7), tooly(7)); }},
    {S_MAPLINK, [] { selectitem(T_OBJECT, 1); clickat(SDL_BUTTON_LEFT, toolx(13), tooly(13)); }},
    {S_CONFIRMQUIT, [] { SDL_Event e; memset(&e, 0, sizeof e); e.type = SDL_QUIT; sendevent(e); }},
};

// Runs 12 states with 7 keys, 84 combinations, each on a rebuilt document. The key has to end the
// mode and then undo or redo, without the mode using up the key press.
TEST_F(UndoDispatch, EachKeyActsInEveryStateThatIsNoTextEntry)
{
    for (const statecase &s : commandstates)
        for (const undokey &k : undokeys) {
            std::string what = std::string(k.name) + " in state " + std::to_string(s.state);
            buildthreemaps();
            // two steps, the document modified between them (the quit prompt needs that)
            std::string first = documentbytes();
            // Moves object 1 by (60, 60), from (300, 100) to (360, 160). The second drag therefore
            // presses at (370, 170), inside its new place.
            mdrag(SDL_BUTTON_LEFT, 305, 105, 365, 165);
            std::string middle = documentbytes();
            mdrag(SDL_BUTTON_LEFT, 370, 170, 400, 250);
            std::string last = documentbytes();
            ASSERT_EQ(undocount(), 2) << what;
            // A redo key needs something to redo. Undoing one of the two steps leaves one on
            // either side, and the document is still modified.
            if (k.redo)
                undolast();
            s.enter();
            ASSERT_EQ(state, s.state) << what;
            presskey(k);
            EXPECT_EQ(state, S_NONE) << what;
            // In the quit prompt the key must cancel the question and not be taken as an answer
            // that ends the program.
            EXPECT_EQ(done, FALSE) << what;
            EXPECT_EQ(shownstatus(), k.redo ? "Redone: object moved (0 more)." : "Undone: object moved (1 more).")
                << what;
            EXPECT_EQ(infoflash, 255) << what;
            EXPECT_EQ(documentbytes(), k.redo ? last : middle) << what;
            EXPECT_EQ(undocount(), k.redo ? 2 : 1) << what;
            EXPECT_EQ(redocount(), k.redo ? 0 : 1) << what;
            // A second undo reaches the initial state. The redo keys are already at the last state
            // after one press, so both kinds have nothing left for the press below.
            if (!k.redo) {
                presskey(k);
                EXPECT_EQ(documentbytes(), first) << what;
            }
            // with nothing left in that direction: the red notice
            presskey(k);
            EXPECT_EQ(shownstatus(), k.redo ? "Nothing to redo." : "Nothing to undo.") << what;
            EXPECT_EQ(errorflash, 255) << what;
            EXPECT_EQ(documentbytes(), k.redo ? last : first) << what;
        }
}

const statecase entrystates[] = {
    {S_TYPETEXT, [] { sendkey(SDLK_t, 't'); clickat(SDL_BUTTON_LEFT, 500, 200); }},
    {S_EDITTEXT, [] { selectitem(T_TEXT, 0); sendkey(SDLK_e, 'e'); }},
    {S_SAVE, [] { sendkey(SDLK_s, 's'); }},
    {S_LOAD, [] { sendkey(SDLK_l, 'l'); }},
    {S_RENAMEMAP, [] { clickat(SDL_BUTTON_LEFT, 850, mapnamey()); }},
    {S_SEARCH, [] { sendkey(SDLK_SLASH, '/'); }},
};

// While a line is being typed, letters belong to the text and Ctrl keys to line editing. No undo
// may happen until the entry is left.
TEST_F(UndoDispatch, InTheTextEntriesTheKeysKeepTheirLineEditing)
{
    for (const statecase &s : entrystates) {
        buildthreemaps();
        mdrag(SDL_BUTTON_LEFT, 305, 105, 365, 165);
        std::string after = documentbytes();
        ASSERT_EQ(undocount(), 1);
        s.enter();
        ASSERT_EQ(state, s.state);
        sendkey(SDLK_u, 0x15, KMOD_LCTRL);  // Ctrl + U empties the line before the cursor
        EXPECT_STREQ(text, "") << s.state;
        sendkey(SDLK_u, 'u');
        sendkey(SDLK_u, 'U', KMOD_LSHIFT);
        sendkey(SDLK_u, 'u', KMOD_RSHIFT);
        sendkey(SDLK_z, 0x1a, KMOD_LCTRL);
        sendkey(SDLK_y, 0x19, KMOD_LCTRL);
        // Traced through: "u" is typed, then "U", and then a "u" that arrives with shift held and
        // is entered as a capital. Ctrl + Z and Ctrl + Y add no character.
        EXPECT_STREQ(text, "uUU") << s.state;
        EXPECT_EQ(state, s.state);
        EXPECT_EQ(undocount(), 1) << s.state;
        EXPECT_EQ(redocount(), 0) << s.state;
        EXPECT_EQ(documentbytes(), after) << s.state;
        // Leaves the entry without applying the line, so the drag made at the start is still the
        // latest step and the same key now undoes it.
        sendkey(SDLK_ESCAPE, 27);
        ASSERT_EQ(state, S_NONE);
        undokey_u();
        EXPECT_EQ(shownstatus(), "Undone: object moved (0 more).") << s.state;
    }
}

// A drag under way when the key comes: started, moved twice, then the key.
struct dragcase {
    const char *name;
    int state;
    Uint8 button;
    int x, y;
    // Adds what the drag needs to the document before the base state is taken, so that it does not
    // count as a step.
    std::function<void()> before;
};

// The start points lie on the items of map 0, and the button decides what is done there: the same
// object is moved with the left, resized with the right and linked from with the middle one.
const dragcase drags[] = {
    {"move object", S_MOVEOBJ, SDL_BUTTON_LEFT, 110, 112, [] {}},
    {"resize object", S_RESIZEOBJ, SDL_BUTTON_RIGHT, 115, 115, [] {}},
    {"draw link", S_DRAWLINK, SDL_BUTTON_MIDDLE, 110, 110, [] {}},
    {"move text", S_MOVETEXT, SDL_BUTTON_LEFT, 60, 55, [] {}},
    {"resize text", S_RESIZETEXT, SDL_BUTTON_RIGHT, 60, 55, [] {}},
    {"move link", S_MOVELINK, SDL_BUTTON_LEFT, 200, 100, [] {}},
    {"move bend point", S_MOVELINKPOINT, SDL_BUTTON_LEFT, 200, 160,
     [] {
         // a bend point at (200, 160) on the selected link
         map[0].olink[0].point[0] = {200, 160};
         map[0].olink[0].npoints = 1;
     }},
};

// Compares the window and the document after a key pressed during a drag with the result of the
// same key pressed without one. Any difference is something the abandoned drag left behind.
TEST_F(UndoDispatch, KeysDuringADragAbandonItWithoutATrace)
{
    for (const dragcase &d : drags)
        for (const undokey &k : undokeys) {
            std::string what = std::string(k.name) + " during " + d.name;
            buildthreemaps();
            // Becomes object 2, far from the items being dragged, so that undoing its move neither
            // covers nor touches the place of the drag.
            putobject(0, 600, 400, 20, 20);
            d.before();
            // Repeated after the additions above, which would otherwise be undone as a step of
            // their own.
            setmod(FALSE);
            undoreset();
            drawframe(R_MAP);
            std::string original = documentbytes();
            // the step: an object away from the dragged items moved
            mdrag(SDL_BUTTON_LEFT, 605, 405, 665, 465);
            std::string moved = documentbytes();
            if (k.redo)
                undolast();
            // What the key under test must produce: the moved state for a redo key, the original
            // one for an undo key.
            std::string expect = k.redo ? moved : original;
            // the window as the key leaves it without a drag
            presskey(k);
            std::vector<Uint32> clean = editdoc::grab();
            // Takes back the trial key press, so that the drag starts from the same steps and the
            // key has the same one to act on.
            if (k.redo)
                undolast();
            else
                redolast();
            std::string atdrag = documentbytes();
            // The press is meant to take hold of the bend point, and for that its link must be
            // selected; the state check below would fail if the press moved something else.
            if (d.state == S_MOVELINKPOINT)
                selectitem(T_LINK, 0);
            pressat(d.button, d.x, d.y);
            moveto(d.x + 40, d.y + 30, SDL_BUTTON(d.button));
            moveto(d.x + 70, d.y + 50, SDL_BUTTON(d.button));
            ASSERT_EQ(state, d.state) << what;
            presskey(k);
            EXPECT_EQ(state, S_NONE) << what;
            EXPECT_EQ(shadow, nullptr) << what;
            EXPECT_EQ(bg, nullptr) << what;
            // The third surface used in drags, besides shadow and bg; which of them a drag uses
            // depends on its kind, so all three are checked for each.
            EXPECT_EQ(linebg, nullptr) << what;
            EXPECT_EQ(documentbytes(), expect) << what;
            EXPECT_EQ(editdoc::grab(), clean) << what;
            // the release that follows applies nothing
            releaseat(d.button, d.x + 70, d.y + 50);
            oldticks = SDL_GetTicks() - 1000;
            EXPECT_EQ(documentbytes(), expect) << what;
            // The one recorded step is on the undo or the redo side, depending on the key. A sum
            // of 2 would mean that the drag or its release was recorded too.
            EXPECT_EQ(undocount() + redocount(), 1) << what;
        }
}

TEST_F(UndoDispatch, TheViewerHasNoUndo)
{
    mdrag(SDL_BUTTON_LEFT, 305, 105, 365, 165);
    ASSERT_EQ(undocount(), 1);
    std::string after = documentbytes();
    // Switched on after a step exists, so the keys would have something to undo. That separates
    // the viewer's refusal from the case where the list is simply empty.
    readonly = TRUE;
    snprintf(statustext, sizeof statustext, "%s", "Ready.");
    for (const undokey &k : undokeys) {
        presskey(k);
        EXPECT_EQ(documentbytes(), after) << k.name;
        EXPECT_STREQ(statustext, "The viewer shows maps; it cannot change them.") << k.name;
        EXPECT_EQ(undocount(), 1) << k.name;
        EXPECT_EQ(redocount(), 0) << k.name;
    }
}

}  // namespace
