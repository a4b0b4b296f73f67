// Properties of objects and links: the store, and the properties following
// their items through deletion, restacking, paste, map deletion, undo, the
// map file and the search.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "doc/check.h"
#include "doc/copypaste.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/props.h"
#include "doc/search.h"
#include "doc/start.h"
#include "doc/undo.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "test_editdoc.h"

using namespace editdoc;

namespace {

// Every property of the document, one line per item:
// "0 o1 name=B ip=10.0.0.2" (map, o or l and the index, the pairs in order).
std::string listing()
{
    // The result doubles as the expected text of most tests. Maps come in order, objects before
    // links, items without properties left out, and the pairs in store order, so a changed order
    // shows up as well as a changed value.
    std::string s;
    for (int mp = 0; mp < nummaps; mp++)
        for (int kind : {T_OBJECT, T_LINK}) {
            int n = kind == T_OBJECT ? map[mp].numobjects : map[mp].numlinks;
            for (int i = 0; i < n; i++) {
                if (!propcount(mp, kind, i))
                    continue;
                s += std::to_string(mp) + (kind == T_OBJECT ? " o" : " l") + std::to_string(i);
                for (int k = 0; k < propcount(mp, kind, i); k++)
                    s += std::string(" ") + propat(mp, kind, i, k)->name + "=" + propat(mp, kind, i, k)->value;
                s += "\n";
            }
        }
    return s;
}

// A fatal check in a helper leaves only the helper; the calling test runs on. The message
// therefore names the map, kind, index and property that failed.
void put(int mp, int kind, int i, const char *name, const char *value)
{
    ASSERT_EQ(setprop(mp, kind, i, name, value), 0) << mp << " " << kind << " " << i << " " << name;
}

// Map 0: objects A B C D at 100, 200, 300, 400; links L0 A-B, L1 B-C, L2
// C-D, L3 A-D; a text attached to B. Every item named; B and L1 carry more.
// Map 1: objects E F and link L4 E-F, named likewise.
void buildnamed()
{
    fresh();
    const char *names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; i++)
        addobj(100 * (i + 1), 100, 20, 20);
    // The first and fourth arguments are the indices of the two end objects: 0 and 1 here make L0
    // from A to B.
    addlink(0, 0, 0, 1, 0, 0);
    addlink(1, 0, 0, 2, 0, 0);
    addlink(2, 0, 0, 3, 0, 0);
    addlink(0, 0, 0, 3, 0, 0);
    addtext("label of B", 0, 25, 10, 1);
    addmaps(1);
    // The add helpers work on the current map, whereas put() is told its map. curmap must be back
    // at 0 before the tests begin.
    curmap = 1;
    addobj(50, 50, 20, 20);
    addobj(150, 50, 20, 20);
    addlink(0, 0, 0, 1, 0, 0);
    curmap = 0;
    for (int i = 0; i < 4; i++)
        put(0, T_OBJECT, i, "name", names[i]);
    put(0, T_OBJECT, 1, "ip", "10.0.0.2");
    for (int i = 0; i < 4; i++)
        put(0, T_LINK, i, "name", ("L" + std::to_string(i)).c_str());
    put(0, T_LINK, 1, "circuit", "CX-1");
    put(1, T_OBJECT, 0, "name", "E");
    put(1, T_OBJECT, 1, "name", "F");
    put(1, T_LINK, 0, "name", "L4");
    // Must follow all the building: the operations are checked by undoing every recorded step, and
    // that has to end at this document, not at an empty one.
    modified = FALSE;
    undoreset();
}

const char *namedlisting = "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n"
                           "0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n0 l2 name=L2\n0 l3 name=L3\n"
                           "1 o0 name=E\n1 o1 name=F\n1 l0 name=L4\n";

// Each test starts from the named document and gets a scratch directory for the map files it
// writes.
class Props : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        buildnamed();
        dir = makescratchdir();
    }
    int saveto(const std::string &path) { return savedocument(path.c_str()); }
    int loadfrom(const std::string &path) { return loadmap(path.c_str()); }
};

TEST_F(Props, TheStoreKeepsOrderAndItsLimits)
{
    EXPECT_EQ(listing(), namedlisting);
    // Replacing keeps the place; a new name goes last.
    put(0, T_OBJECT, 1, "name", "B2");
    put(0, T_OBJECT, 1, "role", "core");
    EXPECT_STREQ(propat(0, T_OBJECT, 1, 0)->value, "B2");
    EXPECT_STREQ(propat(0, T_OBJECT, 1, 2)->name, "role");
    EXPECT_EQ(delprop(0, T_OBJECT, 1, "ip"), 0);
    EXPECT_EQ(delprop(0, T_OBJECT, 1, "ip"), -1);
    EXPECT_STREQ(getprop(0, T_OBJECT, 1, "role"), "core");
    // Items that do not exist, text items, bad names and values are refused.
    EXPECT_EQ(setprop(0, T_OBJECT, 4, "name", "x"), -1);
    EXPECT_EQ(setprop(0, T_LINK, 4, "name", "x"), -1);
    EXPECT_EQ(setprop(2, T_OBJECT, 0, "name", "x"), -1);
    EXPECT_EQ(setprop(0, T_TEXT, 0, "name", "x"), -1);
    EXPECT_EQ(setprop(0, T_OBJECT, 0, "a b", "x"), -1);
    EXPECT_EQ(setprop(0, T_OBJECT, 0, "ok", "tab\there"), -1);
    EXPECT_EQ(setprop(0, T_OBJECT, 0, std::string(32, 'n').c_str(), "x"), -1);
    // The longest name and value still accepted, 31 and 255 bytes; the lines around it try one
    // byte more of each.
    EXPECT_EQ(setprop(0, T_OBJECT, 0, std::string(31, 'n').c_str(), std::string(255, 'v').c_str()), 0);
    EXPECT_EQ(setprop(0, T_OBJECT, 0, "long", std::string(256, 'v').c_str()), -1);
    // 32 properties at most: A has two now.
    for (int k = 2; k < MAXPROPS; k++)
        put(0, T_OBJECT, 0, ("p" + std::to_string(k)).c_str(), "v");
    // The name, the 31-byte name and p2 to p31 make 32. A new name is refused now, but replacing
    // p5 still works since it takes no further place.
    EXPECT_EQ(setprop(0, T_OBJECT, 0, "one-more", "v"), -1);
    EXPECT_EQ(setprop(0, T_OBJECT, 0, "p5", "replaced"), 0);
    EXPECT_EQ(propcount(0, T_OBJECT, 0), MAXPROPS);
    // Filling A to its limit and changing B must not touch the item next to them.
    EXPECT_STREQ(getprop(0, T_OBJECT, 2, "name"), "C");
}

// An operation on the named document and every property afterwards.
struct opcase {
    // One row of the table below. The operation is stored as a function and runs only inside the
    // test, after buildnamed() has made the document it works on.
    const char *name;
    std::function<void()> op;
    const char *after;
};

// Every item carries its own name as a property, so properties left at an old index show up as a
// wrong name. Deleting B, for example, moves C from index 2 to 1, and line "0 o1" must then read
// name=C without B's ip. Raising and lowering must leave the listing as it was, because the
// indices do not change.
const opcase ops[] = {
    {"delete object B: its links L0 and L1 go, C D L2 L3 move down",
     [] { deletething(1, T_OBJECT); },
     "0 o0 name=A\n0 o1 name=C\n0 o2 name=D\n0 l0 name=L2\n0 l1 name=L3\n1 o0 name=E\n1 o1 name=F\n1 l0 name=L4\n"},
    {"delete object D: the last, with L2 and L3",
     [] { deletething(3, T_OBJECT); },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n"
     "1 o0 name=E\n1 o1 name=F\n1 l0 name=L4\n"},
    {"delete link L0",
     [] { deletething(0, T_LINK); },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n"
     "0 l0 name=L1 circuit=CX-1\n0 l1 name=L2\n0 l2 name=L3\n1 o0 name=E\n1 o1 name=F\n1 l0 name=L4\n"},
    {"raise and lower",
     [] { selectitem(T_OBJECT, 0); raiseselected(3); selectitem(T_LINK, 3); lowerselected(2); },
     namedlisting},
    {"paste B on its own map",
     [] { selectitem(T_OBJECT, 1); copy(); paste(); },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n0 o4 name=B ip=10.0.0.2\n"
     "0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n0 l2 name=L2\n0 l3 name=L3\n"
     "1 o0 name=E\n1 o1 name=F\n1 l0 name=L4\n"},
    {"paste B on map 1, then change the copy",
     [] {
         selectitem(T_OBJECT, 1);
         copy();
         changemap(1);
         paste();
         setprop(1, T_OBJECT, 2, "ip", "10.1.0.2");
     },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n"
     "0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n0 l2 name=L2\n0 l3 name=L3\n"
     "1 o0 name=E\n1 o1 name=F\n1 o2 name=B ip=10.1.0.2\n1 l0 name=L4\n"},
    {"paste map 0 over map 1, then change the copy",
     [] {
         // No item is picked first, and the copy takes the whole map. The paste then replaces E, F
         // and L4 and does not add to them.
         copy();
         changemap(1);
         paste();
         // Link 3 is the pasted L3. Only the copy on map 1 may take the new name.
         setprop(1, T_LINK, 3, "name", "copied");
     },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n"
     "0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n0 l2 name=L2\n0 l3 name=L3\n"
     "1 o0 name=A\n1 o1 name=B ip=10.0.0.2\n1 o2 name=C\n1 o3 name=D\n"
     "1 l0 name=L0\n1 l1 name=L1 circuit=CX-1\n1 l2 name=L2\n1 l3 name=copied\n"},
    {"delete map 1 of three: map 2 takes its number and its properties",
     [] {
         addmaps(1);
         // The new object has to land on the added map, so that map is made current for a moment.
         curmap = 2;
         addobj(10, 10, 20, 20);
         curmap = 0;
         setprop(2, T_OBJECT, 0, "name", "G");
         // Closes the making of map 2 as a step before the deletion starts, so this case leaves
         // more than one step to undo.
         setmod(TRUE);
         undocommit();
         drillto(1);
         deletecurrentmap(TRUE);
     },
     "0 o0 name=A\n0 o1 name=B ip=10.0.0.2\n0 o2 name=C\n0 o3 name=D\n"
     "0 l0 name=L0\n0 l1 name=L1 circuit=CX-1\n0 l2 name=L2\n0 l3 name=L3\n1 o0 name=G\n"},
};

TEST_F(Props, PropertiesFollowTheirItemsAndUndoAsOneStep)
{
    for (const opcase &c : ops) {
        SCOPED_TRACE(c.name);
        // Each case gets a new document and an empty history, so that neither the changes nor the
        // steps of the case before it count.
        buildnamed();
        c.op();
        setmod(TRUE);
        undocommit();
        std::string after = documentbytes();
        EXPECT_EQ(listing(), c.after);
        char why[256];
        EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
        // Undone step by step back to the start, then redone to the end.
        int steps = undocount();
        for (int k = 0; k < steps; k++)
            ASSERT_EQ(undostep(nullptr), 0);
        EXPECT_EQ(listing(), namedlisting);
        for (int k = 0; k < steps; k++)
            ASSERT_EQ(redostep(nullptr), 0);
        EXPECT_EQ(listing(), c.after);
        // The bytes cover what the listing leaves out, such as positions, link ends and texts.
        EXPECT_EQ(documentbytes(), after);
        EXPECT_TRUE(stackingsound());
    }
}

TEST_F(Props, ADeletionWithItsPropertiesIsOneStep)
{
    std::string before = documentbytes();
    // B takes links L0 and L1 with it, along with the properties of all three. One undo must bring
    // everything back, down to the same bytes.
    deletething(1, T_OBJECT);
    undocommit();
    EXPECT_EQ(undocount(), 1);
    char label[STEPLABELLEN];
    ASSERT_EQ(undostep(label), 0);
    EXPECT_STREQ(label, "object deleted");
    EXPECT_EQ(documentbytes(), before);
    EXPECT_EQ(listing(), namedlisting);
}

TEST_F(Props, SettingPropertiesIsAStepOfItsOwn)
{
    put(0, T_OBJECT, 2, "serial", "SN-42");
    // The two changes share one commit but lie on different maps, which gives the label "maps
    // changed". The deletion further down touches one item and is labelled "properties changed".
    put(1, T_LINK, 0, "name", "uplink");  // another map than the current one
    setmod(TRUE);
    undocommit();
    EXPECT_EQ(undocount(), 1);
    char label[STEPLABELLEN];
    ASSERT_EQ(undostep(label), 0);
    EXPECT_STREQ(label, "maps changed");
    EXPECT_EQ(listing(), namedlisting);
    ASSERT_EQ(redostep(label), 0);
    EXPECT_STREQ(getprop(0, T_OBJECT, 2, "serial"), "SN-42");
    EXPECT_STREQ(getprop(1, T_LINK, 0, "name"), "uplink");
    delprop(0, T_OBJECT, 2, "serial");
    setmod(TRUE);
    undocommit();
    ASSERT_EQ(undostep(label), 0);
    EXPECT_STREQ(label, "properties changed");
    EXPECT_STREQ(getprop(0, T_OBJECT, 2, "serial"), "SN-42");
}

TEST_F(Props, RoundTripThroughTheFile)
{
    // The values hold characters that other formats would treat specially: percent signs,
    // ampersands, quotes, angle brackets and spaces at both ends. They must come back byte for
    // byte, and so must a value of the full 255 bytes.
    put(1, T_OBJECT, 1, "url", "https://inventory.example/F?id=7&x=%d");
    put(1, T_OBJECT, 1, "notes", "  spaces, \"quotes\", <tags> & 'more'  ");
    put(0, T_LINK, 3, "notes", std::string(255, 'z').c_str());
    std::string expect = listing(), bytes = documentbytes();
    ASSERT_EQ(saveto(dir + "/p.map"), 0);
    EXPECT_EQ(readall(dir + "/p.map"), bytes);
    // The store and the document are emptied first, so whatever the listing shows afterwards can
    // only have come from the file.
    clearallprops();
    initvars();
    ASSERT_EQ(loadfrom(dir + "/p.map"), 0);
    EXPECT_EQ(listing(), expect);
    EXPECT_EQ(documentbytes(), bytes);
    // A load is no step, and saving it again gives the same bytes.
    EXPECT_EQ(undocount(), 0);
    ASSERT_EQ(saveto(dir + "/q.map"), 0);
    EXPECT_EQ(readall(dir + "/q.map"), bytes);
}

// Where the classic layout ends: walked by its own sizes, as a reader that
// knows nothing of the block walks it.
size_t classicend(const std::string &f)
{
    // Reads four bytes, lowest first. The cast to Uint8 comes before the widening because a plain
    // char may be signed, and a byte such as 0xff would then spread into the upper bits.
    auto at = [&](size_t o) {
        return (size_t)(Uint8)f[o] | (size_t)(Uint8)f[o + 1] << 8 | (size_t)(Uint8)f[o + 2] << 16 |
               (size_t)(Uint8)f[o + 3] << 24;
    };
    // The file starts with 12 bytes, the last four being the number of maps.
    size_t o = 12, n = at(8);
    for (size_t i = 0; i < n; i++) {
        size_t things = at(o + 20), objects = at(o + 24), links = at(o + 28), texts = at(o + 32), l = at(o + 36);
        // Here o moves on by the fixed part of a map, its l extra bytes and its records. With l =
        // 4, 3 things, 1 link, 2 objects and no texts that is 41 + 4 + 24 + 196 + 56 = 321 bytes.
        o += 41 + l + 8 * things + 196 * links + 28 * objects + 536 * texts;
    }
    return o;
}

TEST_F(Props, AClassicReaderSeesTheSameMaps)
{
    std::string with = documentbytes();
    clearallprops();
    std::string without = documentbytes();
    // The maps are written as they always were; the block comes after them.
    size_t end = classicend(with);
    // Fatal, because the lines below cut the file at this offset. Equality also shows that the
    // walk covers a document without properties to its last byte.
    ASSERT_EQ(end, without.size());
    EXPECT_EQ(with.substr(0, end), without);
    EXPECT_EQ(with.substr(end, 8), "KELVPROP");
    // Our reader given only the classic part loads the same maps, without
    // properties.
    writefile(dir + "/classic.map", with.substr(0, end));
    ASSERT_EQ(loadfrom(dir + "/classic.map"), 0);
    EXPECT_EQ(documentbytes(), without);
    EXPECT_EQ(listing(), "");
}

TEST_F(Props, ADocumentWithoutPropertiesSavesAsBefore)
{
    clearallprops();
    std::string plain = documentbytes();
    put(0, T_OBJECT, 0, "ip", "10.0.0.1");
    EXPECT_NE(documentbytes(), plain);
    delprop(0, T_OBJECT, 0, "ip");
    // Taking away the last property must remove the whole block; an empty block left at the end
    // would make the bytes differ.
    EXPECT_EQ(documentbytes(), plain);
    initvars();
    EXPECT_EQ(documentbytes().size(), 61u);
}

// ---- damaged blocks ----

std::string le32(long v)
{
    // Lowest byte first, the order at() reads. Through the unsigned cast -1 becomes four 0xff
    // bytes, which the negative index case relies on.
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = (char)((unsigned long)v >> (8 * i));
    return s;
}

std::string entry(int mp, int kind, int index, const std::string &name, const std::string &value)
{
    // Five numbers of four bytes, then name and value without terminators. "name" with "A" takes
    // 20 + 4 + 1 = 25 bytes.
    return le32(mp) + le32(kind) + le32(index) + le32((long)name.size()) + le32((long)value.size()) + name + value;
}

// The length counts the entries alone, not the eight letters or the length field itself.
std::string block(const std::string &entries) { return "KELVPROP" + le32((long)entries.size()) + entries; }

// One damaged or sound ending for a map file. The reason is the text expected within the
// parentheses of the status message.
struct blockcase {
    const char *name;
    std::string tail;     // what follows the maps of the named document
    const char *reason;   // null: loads
};

std::vector<blockcase> blockcases()
{
    // Two sound entries of 25 and 26 bytes, which gives the 51 in the length messages. They are
    // entries 0 and 1, so a bad one added after them is reported as entry 2.
    std::string good = entry(0, T_OBJECT, 0, "name", "A") + entry(0, T_LINK, 3, "name", "L3");
    std::string many;
    for (int k = 0; k <= MAXPROPS; k++)
        many += entry(1, T_OBJECT, 1, "p" + std::to_string(k), "v");
    // Sizes are off by the least amount that matters: a header of 19 bytes out of 20, an entry of
    // 24 bytes cut to 23, a name of 32 and a value of 256. The NUL case passes its length, since
    // the string would otherwise end at "a". Bytes above 0x7f are accepted, even a lone 0xff,
    // while DEL and the codes below the space are not.
    return {
        {"good, links before objects", block(entry(1, T_LINK, 0, "x", "1") + good + entry(1, T_OBJECT, 0, "site", "Zürich ~ caf\xc3\xa9 \xff")), nullptr},
        {"length one too many", "KELVPROP" + le32((long)good.size() + 1) + good,
         "its property block's length 52 is not the 51 bytes it holds"},
        {"a byte after the block", block(good) + "!", "its property block's length 51 is not the 52 bytes it holds"},
        {"block header cut", "KELVPROP" + std::string(2, '\0'), "its property block ends early"},
        {"unknown bytes", "KELVPROQ" + le32(0), "it has unknown bytes after its last map"},
        {"entry header cut", block(good + std::string(19, '\0')), "property entry 2 ends past the block"},
        {"entry longer than the block", block(good + entry(0, T_OBJECT, 0, "ip", "10").substr(0, 23)),
         "property entry 2 ends past the block"},
        {"object past its map", block(good + entry(0, T_OBJECT, 4, "name", "x")),
         "property entry 2 names missing object 4 of map 0"},
        {"link past its map", block(entry(1, T_LINK, 1, "name", "x")),
         "property entry 0 names missing link 1 of map 1"},
        {"negative index", block(entry(0, T_OBJECT, -1, "name", "x")),
         "property entry 0 names missing object -1 of map 0"},
        {"missing map", block(entry(2, T_OBJECT, 0, "name", "x")), "property entry 0 names missing map 2"},
        {"text item kind", block(entry(0, T_TEXT, 0, "name", "x")), "property entry 0 names item kind 3"},
        {"bad name", block(good + entry(0, T_OBJECT, 1, "a b", "x")), "property entry 2 has a bad name"},
        {"empty name", block(entry(0, T_OBJECT, 1, "", "x")), "property entry 0 has a name of 0 bytes"},
        {"name too long", block(entry(0, T_OBJECT, 1, std::string(32, 'n'), "x")),
         "property entry 0 has a name of 32 bytes"},
        {"oversize value", block(good + entry(0, T_OBJECT, 1, "v", std::string(256, 'v'))),
         "property entry 2 has a value of 256 bytes"},
        {"control character", block(entry(0, T_OBJECT, 1, "v", std::string("a\nb"))),
         "property entry 0 has a control character in its value"},
        {"DEL in a long value", block(entry(0, T_OBJECT, 1, "v", std::string("abcdefghij\x7fklmnop"))),
         "property entry 0 has a control character in its value"},
        {"unit separator in a long value", block(entry(0, T_OBJECT, 1, "v", std::string("0123456789abcdef\x1f"))),
         "property entry 0 has a control character in its value"},
        {"NUL in a value", block(entry(0, T_OBJECT, 1, "v", std::string("a\0b", 3))),
         "property entry 0 has a control character in its value"},
        {"a name twice", block(good + entry(0, T_OBJECT, 0, "name", "again")),
         "object 0 of map 0 has property 'name' twice"},
        {"too many", block(many), "object 1 of map 1 has more than 32 properties"},
    };
}

TEST_F(Props, DamagedBlocksAreRefusedWholeAndNothingChanges)
{
    clearallprops();
    // The maps alone, without a block, to which each case adds its own ending. The named document
    // is then rebuilt so that a refused load has properties it could lose.
    std::string maps = documentbytes();
    buildnamed();
    std::string before = documentbytes(), props = listing();
    for (const blockcase &c : blockcases()) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/damaged.map";
        writefile(path, maps + c.tail);
        // Set before each load, so that a refused file which cleared the flag would be noticed.
        modified = TRUE;
        int r = loadfrom(path);
        if (!c.reason) {
            EXPECT_EQ(r, 0) << statustext;
            // The block listed a link first, yet the listing has objects before links: the order
            // of entries for different items does not matter.
            EXPECT_EQ(listing(), "0 o0 name=A\n0 l3 name=L3\n1 o0 site=Zürich ~ caf\xc3\xa9 \xff\n1 l0 x=1\n");
            // This load succeeded and replaced the document. The later cases compare with the
            // named one, so it has to be put back.
            buildnamed();
            continue;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(status(), "ERROR: '" + path + "' is not a valid map file (" + c.reason + ").");
        // Several cases have sound entries ahead of the bad one. None of them may be applied, and
        // the maps in the same file must not be taken either.
        EXPECT_EQ(documentbytes(), before);
        EXPECT_EQ(listing(), props);
        EXPECT_TRUE(modified);
    }
}

// ---- search ----

TEST_F(Props, SearchFindsPropertyValuesAndNamesTheProperty)
{
    curmap = 0;
    // The label of B is text 0, so this one is text 1. With the ip of B on map 0 and that of F on
    // map 1, "10.0" has three matches.
    addtext("the 10.0 net", 500, 300, 10);
    put(1, T_OBJECT, 1, "ip", "10.0.0.6");
    char where[TEXTLEN];
    // Text items first, then each map's objects and links.
    ASSERT_EQ(dosearch("10.0"), 0);
    describematch(where, sizeof where);
    EXPECT_STREQ(where, "text object #1");
    ASSERT_EQ(dosearchnext(), 0);
    describematch(where, sizeof where);
    EXPECT_STREQ(where, "property 'ip' of object #1");
    EXPECT_EQ(curmap, 0);
    // A match is also selected on its map, with its kind and index.
    EXPECT_EQ(map[0].selecteditemtype, T_OBJECT);
    EXPECT_EQ(map[0].selecteditem, 1);
    ASSERT_EQ(dosearchnext(), 0);
    describematch(where, sizeof where);
    EXPECT_STREQ(where, "property 'ip' of object #1");
    // Both matches read "object #1", so the current map is what tells F from B. The search has
    // moved to map 1 without wrapping yet.
    EXPECT_EQ(curmap, 1);
    EXPECT_FALSE(searchwrap);
    // The fourth search finds nothing further after F, so it starts over at the text and sets
    // searchwrap.
    ASSERT_EQ(dosearchnext(), 0);
    EXPECT_TRUE(searchwrap);
    describematch(where, sizeof where);
    EXPECT_STREQ(where, "text object #1");
    ASSERT_EQ(dosearch("CX-"), 0);
    describematch(where, sizeof where);
    EXPECT_STREQ(where, "property 'circuit' of link #1");
    EXPECT_EQ(map[0].selecteditemtype, T_LINK);
    EXPECT_EQ(map[0].selecteditem, 1);
    // Names are not searched, only values.
    EXPECT_EQ(dosearch("circuit"), -1);
}

}  // namespace
