// The map file: round trips, the byte layout, the old layout, refused files.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/start.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "view/viewport.h"

namespace {

// Little-endian bytes written out as the layout gives them.
struct bytes_t {
    // Grows at the end only, so the order of the chained calls is the order of the bytes in the
    // file.
    std::string b;
    // The cast to unsigned makes the shifts well defined for negative values and keeps their two's
    // complement bits: -1 becomes ff ff ff ff, and 586 (0x24a) becomes 4a 02 00 00.
    bytes_t &i32(int v)
    {
        Uint32 u = (Uint32)v;
        for (int k = 0; k < 4; k++)
            b.push_back((char)((u >> (8 * k)) & 0xff));
        return *this;
    }
    // Four single bytes. The last one is the flag that the program keeps in SDL_Color's unused
    // member.
    bytes_t &col(int r, int g, int bl, int f)
    {
        b.push_back((char)r);
        b.push_back((char)g);
        b.push_back((char)bl);
        b.push_back((char)f);
        return *this;
    }
    // Adds no terminator. Callers write the NUL or the padding themselves with zeros(), as the
    // file stores it.
    bytes_t &str(const std::string &s) { b += s; return *this; }
    bytes_t &zeros(size_t n) { b.append(n, '\0'); return *this; }
};

// The message as the status bar shows it: drawing drops one trailing newline.
std::string shown(const std::string &m)
{
    // The empty check has to come first, because back() on an empty string is undefined. Only one
    // newline goes, so a message ending in two would still differ.
    return !m.empty() && m.back() == '\n' ? m.substr(0, m.size() - 1) : m;
}

// Both sides pass through shown(), so the check holds whether or not the status bar has been drawn
// since the message was set. As a macro it reports the line of the test that failed and lets the
// caller stream more text after it.
#define EXPECT_STATUS(want) EXPECT_EQ(shown(statustext), shown(want))

// Hands the name over in the program's own text buffer, cut to that buffer's size. The tests
// expect 0 on success and -1 on failure, with the reason left in statustext.
int saveas(const std::string &name)
{
    snprintf(text, sizeof text, "%s", name.c_str());
    return savemap(text);
}

// Counterpart of saveas(), with the same use of the text buffer and the same 0 or -1 result.
int loadfrom(const std::string &name)
{
    snprintf(text, sizeof text, "%s", name.c_str());
    return loadmap(text);
}

// Writes straight into the tables and adds the matching stacking entry, so each object is stacked
// once, above what is already there. There is no bounds check: callers must stay within
// MAXOBJECTS. The returned index is what links, anchors and texts refer to.
int addobject(map_t *m, int type, int x, int y, int w, int h, int child, SDL_Color fill)
{
    int i = m->numobjects++;
    m->obj[i] = mapobject_t{type, x, y, w, h, child, fill};
    m->thing[m->numthings++] = thing_t{i, T_OBJECT};
    return i;
}

// The ends are not checked here, so the objects should be added first. The four offsets differ
// from one another, so a load that swapped two of them would fail the comparison.
int addlink(map_t *m, int src, int dst, int npoints, SDL_Color col, int style)
{
    int i = m->numlinks++;
    link_t &l = m->olink[i];
    // Clears the slot first, so nothing from an earlier document is left in a field not set below.
    l = link_t{};
    l.srcobj = src;
    l.srcxoff = 3;
    l.srcyoff = 4;
    l.dstobj = dst;
    l.dstxoff = -5;
    l.dstyoff = 6;
    l.npoints = npoints;
    // Fills all the points, not just the npoints in use, because the file stores the full array
    // and expectsamemap() compares it. Point 0 is (100, 200) and point 19 is (119, 238).
    for (int p = 0; p < MAXLINKPOINTS; p++)
        l.point[p] = xy_t{100 + p, 200 + 2 * p};
    l.col = col;
    l.style = style;
    m->thing[m->numthings++] = thing_t{i, T_LINK};
    return i;
}

int addtext(map_t *m, const char *s, int x, int y, int size, SDL_Color c, int anchor)
{
    return buildtext(m, s, x, y, size, c, anchor);
}

// Extents as the program keeps them, so a load recomputes the same values.
void settleextents()
{
    // calcmapdimensions() takes no argument and works on curmap, so each map has to be made
    // current in turn. Map 0 is current again afterwards.
    for (int i = 0; i < nummaps; i++) {
        curmap = i;
        calcmapdimensions();
    }
    curmap = 0;
}

// The flag byte is compared as well as the three colour values, since it is stored in the file and
// decides how the colour is used.
void expectsamecolour(SDL_Color a, SDL_Color b, const std::string &what)
{
    EXPECT_EQ(a.r, b.r) << what;
    EXPECT_EQ(a.g, b.g) << what;
    EXPECT_EQ(a.b, b.b) << what;
    EXPECT_EQ(a.unused, b.unused) << what;
}

// Compares what the file stores. Selection and drag fields are left out on purpose, because a load
// resets them.
void expectsamemap(const map_t &a, const map_t &b, const std::string &where)
{
    EXPECT_EQ(a.width, b.width) << where;
    EXPECT_EQ(a.height, b.height) << where;
    EXPECT_EQ(a.bpp, b.bpp) << where;
    expectsamecolour(a.bgcol, b.bgcol, where + " bgcol");
    expectsamecolour(a.boxcol, b.boxcol, where + " boxcol");
    EXPECT_STREQ(a.name, b.name) << where;
    // The counts use ASSERT so that the loops below do not run over tables of different lengths.
    // In a helper, ASSERT leaves only this function; the calling test goes on with its next map.
    ASSERT_EQ(a.numthings, b.numthings) << where;
    ASSERT_EQ(a.numobjects, b.numobjects) << where;
    ASSERT_EQ(a.numlinks, b.numlinks) << where;
    ASSERT_EQ(a.numtext, b.numtext) << where;
    for (int i = 0; i < a.numthings; i++) {
        EXPECT_EQ(a.thing[i].id, b.thing[i].id) << where << " thing " << i;
        EXPECT_EQ(a.thing[i].type, b.thing[i].type) << where << " thing " << i;
    }
    for (int i = 0; i < a.numobjects; i++) {
        const mapobject_t &p = a.obj[i], &q = b.obj[i];
        std::string w = where + " object " + std::to_string(i);
        EXPECT_EQ(p.type, q.type) << w;
        EXPECT_EQ(p.x, q.x) << w;
        EXPECT_EQ(p.y, q.y) << w;
        EXPECT_EQ(p.w, q.w) << w;
        EXPECT_EQ(p.h, q.h) << w;
        EXPECT_EQ(p.child, q.child) << w;
        expectsamecolour(p.fillcol, q.fillcol, w);
    }
    for (int i = 0; i < a.numlinks; i++) {
        const link_t &p = a.olink[i], &q = b.olink[i];
        std::string w = where + " link " + std::to_string(i);
        EXPECT_EQ(p.srcobj, q.srcobj) << w;
        EXPECT_EQ(p.srcxoff, q.srcxoff) << w;
        EXPECT_EQ(p.srcyoff, q.srcyoff) << w;
        EXPECT_EQ(p.dstobj, q.dstobj) << w;
        EXPECT_EQ(p.dstxoff, q.dstxoff) << w;
        EXPECT_EQ(p.dstyoff, q.dstyoff) << w;
        EXPECT_EQ(p.npoints, q.npoints) << w;
        // Runs over the whole array, so points beyond npoints must survive a save and load too.
        for (int k = 0; k < MAXLINKPOINTS; k++) {
            EXPECT_EQ(p.point[k].x, q.point[k].x) << w << " point " << k;
            EXPECT_EQ(p.point[k].y, q.point[k].y) << w << " point " << k;
        }
        expectsamecolour(p.col, q.col, w);
        EXPECT_EQ(p.style, q.style) << w;
    }
    for (int i = 0; i < a.numtext; i++) {
        const text_t &p = a.textob[i], &q = b.textob[i];
        std::string w = where + " text " + std::to_string(i);
        EXPECT_STREQ(p.text, q.text) << w;
        EXPECT_EQ(p.x, q.x) << w;
        EXPECT_EQ(p.y, q.y) << w;
        EXPECT_EQ(p.w, q.w) << w;
        EXPECT_EQ(p.h, q.h) << w;
        expectsamecolour(p.c, q.c, w);
        EXPECT_EQ(p.anchor, q.anchor) << w;
    }
}

// Fixture colours for the builders. Their flag bytes 0, 1 and 3 come back from a load unchanged,
// which a round trip needs; 99 or 100 would not, as LoadNormalisesStylesAndFlagBytes shows.
const SDL_Color nofill = {0, 0, 0, 0};
const SDL_Color redfill = {255, 0, 0, 1};
const SDL_Color flowfill = {10, 20, 30, 3};
const SDL_Color blackline = {0, 0, 0, 1};
const SDL_Color flowline = {0, 0, 255, 3};

void buildempty() {}

// Picks values at the edges: links with no points, some points and a full point array, a text with
// markup, quote and percent characters, and an empty text. The link styles are all nonzero,
// because a style of 0 is loaded as 1 and would not compare equal.
void buildoneofeach()
{
    map_t *m = &map[0];
    addobject(m, 2, 40, 50, 20, 20, -1, nofill);
    addobject(m, 0, 300, 60, 40, 30, -1, redfill);
    addobject(m, 5, 900, 700, 20, 25, -1, flowfill);
    addlink(m, 0, 1, 0, blackline, 1);
    addlink(m, 1, 2, 3, flowline, 0x030203);
    addlink(m, 2, 0, MAXLINKPOINTS, blackline, 0x010105);
    addtext(m, "router 1", 5, 24, 10, blackline, 0);
    addtext(m, "a <b> & \"c\" 100%", 400, 300, 99, flowline, -1);
    addtext(m, "", 10, 10, 6, blackline, -1);
}

// Maps 1 and 2 are initialised before anything is put in them. The children form a loop, map 0 to
// map 1 and back to 0, which a load must accept. Map 1's name holds a %d that must come through as
// plain text, and map 2 has no name at all.
void buildthreemaps()
{
    nummaps = 3;
    initmap(1);
    initmap(2);
    snprintf(map[1].name, sizeof map[1].name, "%s", "Floor %d with spaces");
    map[2].name[0] = '\0';
    map[1].bgcol = SDL_Color{0, 0, 70, 1};
    map[2].boxcol = SDL_Color{1, 2, 3, 4};
    int a = addobject(&map[0], 1, 10, 10, 20, 20, 1, nofill);
    addobject(&map[0], 1, 100, 10, 20, 20, 2, nofill);
    addobject(&map[1], 3, 10, 10, 20, 20, 0, redfill);
    addtext(&map[0], "to floor", 0, 22, 8, blackline, a);
    // Lies well outside the 800 by 586 of a new map, so this map's extents are tested with
    // something other than the defaults.
    addobject(&map[2], 4, 1500, 1200, 50, 50, -1, nofill);
}

// Both tables full: 512 objects and 512 text items make 1024 stacking entries.
void buildfulltables()
{
    map_t *m = &map[0];
    // Lays the objects out 32 to a row, 30 apart: object 33 lands at (30, 30) and object 511 at
    // (930, 450). The texts follow because text i is anchored to object i, which must exist by
    // then.
    for (int i = 0; i < MAXOBJECTS; i++)
        addobject(m, i % 7, (i % 32) * 30, (i / 32) * 30, 20, 20, -1, i % 2 ? redfill : nofill);
    for (int i = 0; i < MAXTEXT; i++)
        addtext(m, "label", 1, 22, 10, blackline, i);
}

// Makes a chain in which each map but the last holds one object leading to the next. The object
// goes into map i - 1, which was initialised one turn earlier (map 0 by the fresh document), so
// initmap() cannot wipe it.
void buildsixtymaps()
{
    nummaps = MAXMAPS;
    for (int i = 1; i < MAXMAPS; i++) {
        initmap(i);
        addobject(&map[i - 1], 0, 5, 5, 20, 20, i, nofill);
    }
}

// The name only appears in failure messages. The build function expects a fresh document and
// changes the global one in place.
struct roundtripcase_t {
    const char *name;
    void (*build)();
};

const roundtripcase_t roundtrips[] = {
    {"new document", buildempty},
    {"objects, links and texts", buildoneofeach},
    {"three maps with children", buildthreemaps},
    {"full tables", buildfulltables},
    {"sixty maps", buildsixtymaps},
};

// Large: kept out of the stack.
map_t before[MAXMAPS];

class MapFile : public ::testing::Test {
protected:
    // The document and its settings are globals that outlive a test, so each test starts by
    // resetting them. autoload is switched off because a load with it on gives no green notice,
    // which several tests look for.
    void SetUp() override
    {
        freshdocument();
        autoload = FALSE;
        dir = makescratchdir();
    }
    // Has no trailing slash; tests add "/" and the file name.
    std::string dir;
};

}  // namespace

TEST_F(MapFile, RoundTripKeepsEveryField)
{
    for (const roundtripcase_t &c : roundtrips) {
        freshdocument();
        c.build();
        // Must come before the copy is taken. A load works the extents out again, so widths and
        // heights that had not been settled would differ.
        settleextents();
        // Kept in a local because freshdocument() puts the global count back before the load.
        int count = nummaps;
        // The copy is made before the save, so a save that altered the document would show up as a
        // difference too. Only the maps in use are copied.
        memcpy(before, map, sizeof(map_t) * (size_t)count);
        std::string path = dir + "/roundtrip.map";
        ASSERT_EQ(saveas(path), 0) << c.name << ": " << statustext;
        EXPECT_STATUS(("Successfully saved map to '" + path + "'.\n").c_str());
        // Empties the document so that the comparison cannot pass on data left over from the
        // builder.
        freshdocument();
        ASSERT_EQ(loadfrom(path), 0) << c.name << ": " << statustext;
        ASSERT_EQ(nummaps, count) << c.name;
        for (int i = 0; i < count; i++)
            expectsamemap(map[i], before[i], std::string(c.name) + " map " + std::to_string(i));
    }
}

// The 61 bytes are 8 for the tag, 4 for the map count, 40 for the fixed part of the map, 8 for
// "Toplevel" and 1 for its NUL.
TEST_F(MapFile, NewDocumentSavedAtOnceIsSixtyOneBytes)
{
    std::string path = dir + "/new.map";
    ASSERT_EQ(saveas(path), 0);
    bytes_t want;
    want.str("V1.9c   ").i32(1);
    want.i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
    // Four zero counts (stacking entries, objects, links, texts), then the name length without its
    // NUL, the name and the NUL.
    want.i32(0).i32(0).i32(0).i32(0).i32(8).str("Toplevel").zeros(1);
    std::string got = readall(path);
    EXPECT_EQ(got.size(), 61u);
    EXPECT_EQ(got, want.b);
}

TEST_F(MapFile, SmallDocumentHasTheExactLayout)
{
    map_t *m = &map[0];
    snprintf(m->name, sizeof m->name, "Ab");
    addobject(m, 3, 10, 20, 30, 40, -1, SDL_Color{1, 2, 3, 1});
    addtext(m, "hi", 5, 6, 12, SDL_Color{7, 8, 9, 2}, 0);
    addlink(m, 0, 0, 1, SDL_Color{4, 5, 6, 0}, 0x020103);
    // Sets the width by hand so that the expected bytes below do not depend on a measured text
    // width.
    m->textob[0].w = 14;
    std::string path = dir + "/small.map";
    ASSERT_EQ(saveas(path), 0);

    bytes_t want;
    want.str("V1.9c   ").i32(1);
    // Width and height are read from the document after the save, so this test checks where they
    // are stored and not how they are worked out.
    want.i32(m->width).i32(m->height).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
    want.i32(3).i32(1).i32(1).i32(1).i32(2).str("Ab").zeros(1);
    // Stacking entries are pairs of index and type in the order the items were added: object,
    // text, link. The sections that follow have a fixed order of their own: links, objects, texts.
    want.i32(0).i32(T_OBJECT).i32(0).i32(T_TEXT).i32(0).i32(T_LINK);
    // the link: ends, offsets, one point in use, all twenty written
    want.i32(0).i32(3).i32(4).i32(0).i32(-5).i32(6).i32(1);
    for (int p = 0; p < MAXLINKPOINTS; p++)
        want.i32(100 + p).i32(200 + 2 * p);
    // The style is an ordinary little-endian integer, so 0x020103 is stored as 03 01 02 00.
    want.col(4, 5, 6, 0).i32(0x020103);
    want.i32(3).i32(10).i32(20).i32(30).i32(40).i32(-1).col(1, 2, 3, 1);
    // The text takes its full 512 bytes whatever its length: 2 for "hi" and 510 zeros. After it
    // come x, y, width, height, colour and anchor.
    want.str("hi").zeros(510).i32(5).i32(6).i32(14).i32(12).col(7, 8, 9, 2).i32(0);
    std::string got = readall(path);
    // File header 12, fixed map part with the name's NUL 41, name 2, three stacking entries of 8,
    // link 196, object 28, text 536: 839 bytes in all.
    EXPECT_EQ(got.size(), 12u + 41 + 2 + 3 * 8 + 196 + 28 + 536);
    EXPECT_EQ(got, want.b);
}

TEST_F(MapFile, EmptyMapNameIsLengthZeroAndOneNul)
{
    map[0].name[0] = '\0';
    std::string path = dir + "/noname.map";
    ASSERT_EQ(saveas(path), 0);
    std::string got = readall(path);
    ASSERT_EQ(got.size(), 12u + 41);
    // The name length sits at byte 48: 12 bytes of file header, then 12 for width, height and
    // depth, 8 for two colours and 16 for four counts. The 5 bytes from there end the file.
    EXPECT_EQ(got.substr(12 + 36), bytes_t().i32(0).zeros(1).b);
}

TEST_F(MapFile, SavingSetsNameAndClearsModified)
{
    // Set first, so that the check for FALSE below proves that the save cleared it.
    setmod(TRUE);
    std::string path = dir + "/saved.map";
    ASSERT_EQ(saveas(path), 0);
    // Not drawn yet, so the message still ends in its newline.
    EXPECT_EQ(std::string(statustext), "Successfully saved map to '" + path + "'.\n");
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(currentfilename, path.c_str());
    EXPECT_EQ(infoflash, 255);
    char caption[CAPTIONLEN];
    composecaption(caption);
    EXPECT_EQ(std::string(caption), "kelvane v1.9c - " + path + " ");
}

TEST_F(MapFile, OnlyThreeLetterPictureEndingsExport)
{
    // The ending is matched without regard to case and needs a name before its dot; everything
    // else is saved as a map. In the PNG case the hex escape stops at 89, because P is not a hex
    // digit.
    struct {
        const char *name;
        const char *start;  // first bytes of what is written
    } cases[] = {
        {"x.PNG", "\x89PNG"},
        {"x.Svg", "<?xml"},
        {"a.b.bmp", "BM"},
        {"x.jpg", "V1.9c"},
        {"png", "V1.9c"},
        {".png", "V1.9c"},
        {"xpng", "V1.9c"},
    };
    // Bare names: ".png" with a directory in front would be long enough to export.
    char here[PATH_MAX];
    // The working directory belongs to the whole process, so it is remembered here and put back
    // after the loop for the tests that follow.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const auto &c : cases) {
        ASSERT_EQ(saveas(c.name), 0) << c.name << ": " << statustext;
        // rfind() with position 0 can match only at the very start, which makes this a prefix
        // test.
        EXPECT_EQ(readall(c.name).rfind(c.start, 0), 0u) << c.name;
    }
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(exportkind(".png"), EXPORT_NONE);
    EXPECT_EQ(exportkind("a.png"), EXPORT_PNG);
    EXPECT_EQ(exportkind("a.pngx"), EXPORT_NONE);
}

TEST_F(MapFile, ExportsChangeNeitherModifiedNorFileName)
{
    setmod(TRUE);
    // Set once: the first export has to leave the save state, and the other two must not bring it
    // back.
    state = S_SAVE;
    for (const char *name : {"pic.png", "pic.bmp", "pic.svg"}) {
        std::string path = dir + "/" + name;
        ASSERT_EQ(saveas(path), 0) << statustext;
        EXPECT_EQ(modified, TRUE);
        EXPECT_STREQ(currentfilename, "");
        EXPECT_EQ(state, S_NONE);
    }
    // Only the last message is still there to check, and that is the SVG one.
    EXPECT_STATUS(("Successfully exported map to Scalable Vector Graphics file '" + dir + "/pic.svg'.\n").c_str());
}

TEST_F(MapFile, UnwritableTargetsKeepModified)
{
    setmod(TRUE);
    std::string nodir = dir + "/missing/x.map";
    EXPECT_EQ(saveas(nodir), -1);
    // Each failure names the system's reason after the message.
    EXPECT_STATUS(("ERROR: Could not open '" + nodir + "'. No such file or directory\n").c_str());
    EXPECT_EQ(errorflash, 255);
    EXPECT_EQ(modified, TRUE);
    // /dev/full is a Linux device that can be opened but fails writes with "no space left". It
    // reaches the write error, where the missing directory above stops at the open.
    EXPECT_EQ(saveas("/dev/full"), -1);
    EXPECT_STATUS("ERROR: Could not write '/dev/full'. No space left on device\n");
    EXPECT_EQ(modified, TRUE);
    EXPECT_STREQ(currentfilename, "");
    struct {
        const char *name, *message;
    } exports[] = {
        {"/x.bmp", "ERROR: Could not export to BMP file '%s'. No such file or directory\n"},
        {"/x.png", "ERROR: Could not export to PNG file '%s'. No such file or directory\n"},
        {"/x.svg", "ERROR: Could not export to SVG file '%s'. No such file or directory\n"},
    };
    for (const auto &e : exports) {
        std::string path = dir + "/missing" + e.name;
        // Twice TEXTLEN leaves room for the message around a long path.
        char want[TEXTLEN * 2];
        // The message serves as the format here, and its single %s takes the path.
        snprintf(want, sizeof want, e.message, path.c_str());
        EXPECT_EQ(saveas(path), -1);
        EXPECT_STATUS(want);
    }
}

TEST_F(MapFile, SavingReplacesWholeFileKeepingPermissionsAndLinks)
{
    std::string path = dir + "/kept.map";
    // Longer than the 61 bytes saved over it, so an old tail left behind would show in the size
    // check.
    writefile(path, std::string(5000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string link = dir + "/link.map";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_EQ(saveas(link), 0);
    struct stat st;
    // lstat() looks at the link itself and shows that it was not replaced by a plain file. The
    // stat() below goes to the target, whose mode and size are checked.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 61);
    // nothing but the file and the link is left in the directory
    std::string listing = runprogram("/bin/ls", {"-A", dir}, "", {}).output;
    // The -A option lists dot files as well, so a leftover temporary file would be seen even under
    // a hidden name.
    EXPECT_EQ(listing, "kept.map\nlink.map\n");
}

TEST_F(MapFile, LongestFileNameStillSaves)
{
    // 255 bytes is the longest name a directory holds; the temporary name is cut to fit.
    std::string path = dir + "/" + std::string(251, 'n') + ".map";
    ASSERT_EQ(saveas(path), 0) << statustext;
    EXPECT_EQ(readall(path).size(), 61u);
}

TEST_F(MapFile, LoadShowsFirstMapWithSnappingOffAndDropsHistory)
{
    buildthreemaps();
    std::string path = dir + "/three.map";
    ASSERT_EQ(saveas(path), 0);
    // From here to setmod() each value is moved away from what a load should leave, so that every
    // check below sees a real change. The copy fields matter because they name an item in the old
    // document, and its index would mean something else in the new one.
    curmap = 2;
    grid = TRUE;
    numhistory = 2;
    copytype = T_OBJECT;
    copymap = 2;
    copyfrom = 0;
    setmod(TRUE);
    ASSERT_EQ(loadfrom(path), 0);
    EXPECT_EQ(curmap, 0);
    EXPECT_EQ(grid, FALSE);
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(numhistory, 0);
    EXPECT_EQ(copytype, -1);
    EXPECT_EQ(copymap, -1);
    EXPECT_STREQ(currentfilename, path.c_str());
    EXPECT_EQ(infoflash, 255);
    // The version is shown without the spaces that pad the tag to 8 bytes in the file.
    EXPECT_STATUS(("Successfully loaded map from '" + path + "' (3 maps). [file version: 'V1.9c']\n").c_str());
}

// View offsets, flow display and drawing defaults are not part of the map layout, and a load keeps
// them. Snapping is different: the test above expects it to be switched off.
TEST_F(MapFile, LoadLeavesTheViewFlowsAndDefaultsAlone)
{
    buildthreemaps();
    std::string path = dir + "/three.map";
    ASSERT_EQ(saveas(path), 0);
    freshdocument();
    // Offsets far outside the map shown after the load: nothing clamps them before the next scroll.
    screenx = 900;
    screeny = 700;
    showflows = TRUE;
    fgcol = SDL_Color{10, 20, 30, 1};
    objfillcol = SDL_Color{40, 50, 60, COL_SET};
    // The line style defaults outlive a fresh document: put back at the end, however it ends.
    struct restore_t {
        ~restore_t()
        {
            defthickness = 1;
            defstyle = defarrow = 0;
        }
    } restore;
    defthickness = 3;
    defstyle = 2;
    defarrow = 3;
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_EQ(screenx, 900);
    EXPECT_EQ(screeny, 700);
    EXPECT_EQ(showflows, TRUE);
    EXPECT_TRUE(fgcol.r == 10 && fgcol.g == 20 && fgcol.b == 30 && fgcol.unused == 1);
    EXPECT_TRUE(objfillcol.r == 40 && objfillcol.g == 50 && objfillcol.b == 60 && objfillcol.unused == COL_SET);
    EXPECT_EQ(defthickness, 3);
    EXPECT_EQ(defstyle, 2);
    EXPECT_EQ(defarrow, 3);
}

TEST_F(MapFile, LoadResetsSelectionAndDragFields)
{
    map[0].selecteditem = 0;
    map[0].selecteditemtype = T_OBJECT;
    addobject(&map[0], 0, 1, 1, 20, 20, -1, nofill);
    std::string path = dir + "/sel.map";
    ASSERT_EQ(saveas(path), 0);
    // Changed between save and load, with no fresh document in between. The layout has no place
    // for these fields, so a load that filled in only the stored ones would leave them as they are
    // here.
    map[0].curobj = 0;
    map[0].selectedtype = 4;
    ASSERT_EQ(loadfrom(path), 0);
    EXPECT_EQ(map[0].selecteditem, -1);
    EXPECT_EQ(map[0].selecteditemtype, -1);
    EXPECT_EQ(map[0].selectedlinkpoint, -1);
    EXPECT_EQ(map[0].selectedtype, 0);
    EXPECT_EQ(map[0].curobj, -1);
    EXPECT_EQ(map[0].startx, -1);
    EXPECT_STREQ(map[0].text, "");
}

TEST_F(MapFile, StartUpLoadGivesNoGreenNotice)
{
    std::string path = dir + "/auto.map";
    ASSERT_EQ(saveas(path), 0);
    // The save above set the notice to 255, so it has to be zeroed before the load for the check
    // to mean anything.
    infoflash = 0;
    autoload = TRUE;
    ASSERT_EQ(loadfrom(path), 0);
    EXPECT_EQ(infoflash, 0);
    autoload = FALSE;
}

// One map with one object and an empty name, in the old or the current layout.
bytes_t onemapfile(bool old, int objtype = 7, int fillflag = 1)
{
    bytes_t f;
    // The two layouts differ in two places: the 8-byte tag in front, and the 4-byte fill colour
    // after each object. An object therefore takes 24 bytes in the old layout and 28 in the
    // current one.
    if (!old)
        f.str("V1.9c   ");
    f.i32(1).i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
    // One stacking entry, one object, no links, no texts and a name length of 0, which is still
    // followed by one NUL.
    f.i32(1).i32(1).i32(0).i32(0).i32(0).zeros(1);
    f.i32(0).i32(T_OBJECT);
    f.i32(objtype).i32(10).i32(20).i32(30).i32(40).i32(-1);
    if (!old)
        f.col(9, 8, 7, fillflag);
    return f;
}

TEST_F(MapFile, OldLayoutHasNoHeaderAndNoFillColours)
{
    std::string path = dir + "/old.map";
    writefile(path, onemapfile(true).b);
    // Without a tag the file starts with the map count, here 01 00 00 00, and that is reported as
    // version 'OLD'. The fill colour missing from each object is expected as all zeros.
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_STATUS(("Successfully loaded map from '" + path + "' (1 maps). [file version: 'OLD']\n").c_str());
    ASSERT_EQ(map[0].numobjects, 1);
    const mapobject_t &o = map[0].obj[0];
    EXPECT_EQ(o.type, 7);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(o.h, 40);
    EXPECT_EQ(o.child, -1);
    expectsamecolour(o.fillcol, nofill, "old fill");
}

TEST_F(MapFile, VersionIsTheTagUpToItsFirstSpace)
{
    std::string path = dir + "/tag.map";
    bytes_t f = onemapfile(false);
    // Fills all 8 bytes and leaves no space to stop at, so the whole tag is the version. The rest
    // of the file is still read in the current layout.
    f.b.replace(0, 8, "V1234567");
    writefile(path, f.b);
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_NE(std::string(statustext).find("[file version: 'V1234567']"), std::string::npos) << statustext;
}

TEST_F(MapFile, LoadNormalisesStylesAndFlagBytes)
{
    map_t *m = &map[0];
    // Flag bytes on loading: 99 becomes 0, 100 becomes 1, and a small value such as 6 stays. The
    // same rule is checked below for links and the text. A link style of 0 becomes 1, while 0x0201
    // is kept.
    addobject(m, 0, 1, 1, 20, 20, -1, SDL_Color{1, 2, 3, 99});
    addobject(m, 0, 50, 1, 20, 20, -1, SDL_Color{1, 2, 3, 100});
    addobject(m, 0, 90, 1, 20, 20, -1, SDL_Color{1, 2, 3, 6});
    addlink(m, 0, 1, 0, SDL_Color{0, 0, 0, 100}, 0);
    addlink(m, 0, 2, 0, SDL_Color{0, 0, 0, 99}, 0x0201);
    addtext(m, "t", 1, 1, 10, SDL_Color{0, 0, 0, 99}, -1);
    std::string path = dir + "/norm.map";
    ASSERT_EQ(saveas(path), 0);
    ASSERT_EQ(loadfrom(path), 0);
    EXPECT_EQ(m->obj[0].fillcol.unused, 0);
    EXPECT_EQ(m->obj[1].fillcol.unused, 1);
    EXPECT_EQ(m->obj[2].fillcol.unused, 6);
    EXPECT_EQ(m->olink[0].style, 1);
    EXPECT_EQ(m->olink[0].col.unused, 1);
    EXPECT_EQ(m->olink[1].style, 0x0201);
    EXPECT_EQ(m->olink[1].col.unused, 0);
    EXPECT_EQ(m->textob[0].c.unused, 0);
}

TEST_F(MapFile, ValuesLaterCodeCopesWithAreKept)
{
    map_t *m = &map[0];
    addobject(m, 999, 1, 1, 20, 20, -1, nofill);
    addtext(m, "tiny", 1, 1, 0, blackline, -1);
    // Type 9 is neither object, link nor text, so its index 42 is not held against any table. An
    // entry of type T_OBJECT with an index past the objects is refused instead, as the table of
    // bad files shows.
    m->thing[m->numthings++] = thing_t{42, 9};
    std::string path = dir + "/odd.map";
    ASSERT_EQ(saveas(path), 0);
    std::string first = readall(path);
    freshdocument();
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_EQ(map[0].obj[0].type, 999);
    EXPECT_EQ(map[0].textob[0].h, 0);
    EXPECT_EQ(map[0].thing[2].type, 9);
    ASSERT_EQ(saveas(path), 0);
    // Compares from the name length at byte 48 onwards. The part skipped holds the width and
    // height, which a load works out again.
    EXPECT_EQ(readall(path).substr(12 + 36), first.substr(12 + 36));
}

TEST_F(MapFile, NamesAndTextsWithoutNulAreEndedAtTheirLastByte)
{
    bytes_t f;
    f.str("V1.9c   ").i32(1).i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
    f.i32(1).i32(0).i32(0).i32(1).i32(3).str("Mapx");  // L = 3 but no NUL in the 4 bytes
    f.i32(0).i32(T_TEXT);
    // All 512 bytes are q, so the last one has to give way to the NUL, leaving 511 characters. In
    // the name, likewise, the x in the NUL's place is overwritten and "Map" remains.
    f.str(std::string(TEXTLEN, 'q')).i32(1).i32(2).i32(3).i32(10).col(0, 0, 0, 1).i32(-1);
    std::string path = dir + "/nonul.map";
    writefile(path, f.b);
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_STREQ(map[0].name, "Map");
    EXPECT_EQ(strlen(map[0].textob[0].text), (size_t)TEXTLEN - 1);
}

TEST_F(MapFile, MissingFileLeavesDocument)
{
    std::string path = dir + "/none.map";
    // A marker: if the load cleared the document before it had opened the file, this name would be
    // gone.
    snprintf(map[0].name, sizeof map[0].name, "kept");
    ASSERT_EQ(loadfrom(path), -1);
    EXPECT_EQ(std::string(statustext), "ERROR: Cannot open '" + path + "'. No such file or directory\n");
    EXPECT_EQ(errorflash, 255);
    EXPECT_STREQ(map[0].name, "kept");
}

// On Linux a directory can be opened for reading and only the read fails, so the message differs
// from that for a missing file.
TEST_F(MapFile, DirectoryIsRefusedAsUnreadable)
{
    snprintf(map[0].name, sizeof map[0].name, "kept");
    setmod(TRUE);
    ASSERT_EQ(loadfrom(dir), -1);
    EXPECT_STATUS("ERROR: '" + dir + "' is not a valid map file (it cannot be read).\n");
    EXPECT_EQ(errorflash, 255);
    EXPECT_STREQ(map[0].name, "kept");
    EXPECT_EQ(modified, TRUE);
}

namespace {

// A valid two-map file to break: map 0 has two objects, a link, a text; map 1 is empty.
struct fileparts_t {
    bytes_t head, things, links, objects, texts, rest;
    // These go into the file as they are, while assemble() writes the same sections whatever the
    // counts say. Changing one of them breaks just that rule and leaves the rest of the file
    // valid.
    int numthings = 4, numobjects = 2, numlinks = 1, numtext = 1, namelen = 2, nummaps = 2;
    int npoints = 0, srcobj = 0, anchor = 1, child = 1, thingid = 1, thingtype = T_OBJECT;
    // Builds the bytes afresh from the fields at each call, so a change must be made before it.
    std::string assemble() const
    {
        bytes_t f;
        f.str("V1.9c   ").i32(nummaps);
        f.i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
        f.i32(numthings).i32(numobjects).i32(numlinks).i32(numtext).i32(namelen).str("M0").zeros(1);
        // The second stacking entry is the one that can be changed; by default it is object 1. The
        // others are object 0, link 0 and text 0.
        f.i32(0).i32(T_OBJECT).i32(thingid).i32(thingtype).i32(0).i32(T_LINK).i32(0).i32(T_TEXT);
        // The 160 zero bytes are the 20 points of 8 bytes each. They are written whatever npoints
        // says.
        f.i32(srcobj).i32(1).i32(1).i32(1).i32(1).i32(1).i32(npoints).zeros(160).col(0, 0, 0, 1).i32(1);
        f.i32(0).i32(1).i32(1).i32(20).i32(20).i32(child).col(0, 0, 0, 0);
        f.i32(0).i32(40).i32(1).i32(20).i32(20).i32(-1).col(0, 0, 0, 0);
        f.str("label").zeros(TEXTLEN - 5).i32(0).i32(0).i32(30).i32(10).col(0, 0, 0, 1).i32(anchor);
        f.i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
        f.i32(0).i32(0).i32(0).i32(0).i32(0).zeros(1);
        return f.b;
    }
};

struct badfile_t {
    const char *what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(fileparts_t *);
    int cut;  // bytes removed from the end
    // The part of the message between the brackets; the test adds the path and the rest.
    const char *reason;
};

// The count cases go just past a limit or below zero: 61 maps, 513 links, 1025 stacking entries,
// or a 512-byte name, which would leave no room for the NUL. For the cuts, the last map takes 41
// bytes, so removing 3 ends inside it, while removing 100 takes all of it and 59 bytes of the
// 536-byte text before it.
const badfile_t badfiles[] = {
    {"empty", [](fileparts_t *) {}, -1, "it ends early"},
    {"cut in the last map", [](fileparts_t *) {}, 3, "it ends early"},
    {"cut in a text", [](fileparts_t *) {}, 100, "it ends early"},
    {"no maps", [](fileparts_t *p) { p->nummaps = 0; }, 0, "it holds 0 maps"},
    {"negative map count", [](fileparts_t *p) { p->nummaps = -1; }, 0, "it holds -1 maps"},
    {"61 maps", [](fileparts_t *p) { p->nummaps = 61; }, 0, "it holds 61 maps"},
    {"1025 things", [](fileparts_t *p) { p->numthings = 1025; }, 0, "map 0 has 1025 stacking entries"},
    {"negative objects", [](fileparts_t *p) { p->numobjects = -1; }, 0, "map 0 has -1 objects"},
    {"513 links", [](fileparts_t *p) { p->numlinks = 513; }, 0, "map 0 has 513 links"},
    {"513 texts", [](fileparts_t *p) { p->numtext = 513; }, 0, "map 0 has 513 text items"},
    {"name of 512 bytes", [](fileparts_t *p) { p->namelen = 512; }, 0, "map 0 has a name of 512 bytes"},
    {"negative name length", [](fileparts_t *p) { p->namelen = -1; }, 0, "map 0 has a name of -1 bytes"},
    {"thing beyond objects", [](fileparts_t *p) { p->thingid = 2; }, 0, "map 0: stacking entry 1 names missing item 2"},
    {"21 link points", [](fileparts_t *p) { p->npoints = 21; }, 0, "map 0: link 0 has 21 points"},
    {"negative link points", [](fileparts_t *p) { p->npoints = -1; }, 0, "map 0: link 0 has -1 points"},
    {"link from a missing object", [](fileparts_t *p) { p->srcobj = 2; }, 0, "map 0: link 0 joins a missing object"},
    {"text on a missing object", [](fileparts_t *p) { p->anchor = 2; }, 0, "map 0: text 0 is anchored to missing object 2"},
    {"anchor -2", [](fileparts_t *p) { p->anchor = -2; }, 0, "map 0: text 0 is anchored to missing object -2"},
    {"child beyond the maps", [](fileparts_t *p) { p->child = 2; }, 0, "map 0: object 0 leads to missing map 2"},
};

}  // namespace

// Shows that the unchanged file is accepted. Without this, the refusals below could come from a
// mistake in the test file and not from the change under test.
TEST_F(MapFile, ValidTestFileLoads)
{
    std::string path = dir + "/good.map";
    writefile(path, fileparts_t().assemble());
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_EQ(nummaps, 2);
    EXPECT_EQ(map[0].obj[0].child, 1);
    EXPECT_EQ(map[0].textob[0].anchor, 1);
}

TEST_F(MapFile, ItemsStackedTwiceOrNotAtAllAreLoadedAsTheyAre)
{
    // In the first case entry 1 names object 0 again, so object 1 has no entry. In the second,
    // type 9 takes the place of object 1's entry. Both objects must still be loaded.
    struct {
        const char *what;
        int thingid, thingtype;
    } cases[] = {{"object 0 stacked twice", 0, T_OBJECT}, {"object 1 not stacked", 1, 9}};
    for (auto &c : cases) {
        freshdocument();
        fileparts_t p;
        p.thingid = c.thingid;
        p.thingtype = c.thingtype;
        std::string path = dir + "/stacked.map";
        writefile(path, p.assemble());
        ASSERT_EQ(loadfrom(path), 0) << c.what << ": " << statustext;
        EXPECT_EQ(map[0].numthings, 4) << c.what;
        EXPECT_EQ(map[0].thing[1].id, c.thingid) << c.what;
        EXPECT_EQ(map[0].thing[1].type, c.thingtype) << c.what;
        EXPECT_EQ(map[0].numobjects, 2) << c.what;
    }
}

TEST_F(MapFile, MalformedFilesAreRefusedWholeWithTheirReason)
{
    for (const badfile_t &b : badfiles) {
        freshdocument();
        // The file name, map name, object and modified flag stand for a document the user is
        // working on. A refused load must leave all of them alone, even when the fault lies in the
        // last map of the file.
        snprintf(currentfilename, sizeof currentfilename, "before.map");
        snprintf(map[0].name, sizeof map[0].name, "untouched");
        addobject(&map[0], 0, 1, 1, 20, 20, -1, nofill);
        setmod(TRUE);
        fileparts_t p;
        b.change(&p);
        std::string content = p.assemble();
        // A negative cut stands for an empty file; otherwise that many bytes come off the end, and
        // 0 leaves the file whole.
        if (b.cut < 0)
            content.clear();
        else
            content.resize(content.size() - (size_t)b.cut);
        std::string path = dir + "/bad.map";
        writefile(path, content);
        EXPECT_EQ(loadfrom(path), -1) << b.what;
        char want[TEXTLEN * 2];
        snprintf(want, sizeof want, "ERROR: '%s' is not a valid map file (%s).\n", path.c_str(), b.reason);
        EXPECT_STATUS(want) << b.what;
        EXPECT_EQ(errorflash, 255) << b.what;
        EXPECT_EQ(nummaps, 1) << b.what;
        EXPECT_STREQ(map[0].name, "untouched") << b.what;
        EXPECT_EQ(map[0].numobjects, 1) << b.what;
        EXPECT_STREQ(currentfilename, "before.map") << b.what;
        EXPECT_EQ(modified, TRUE) << b.what;
    }
}

TEST_F(MapFile, NamesOfNoFileCannotBeOpened)
{
    // The temporary file beside such a name would land in the wrong place.
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    setmod(TRUE);
    EXPECT_EQ(saveas(""), -1);
    EXPECT_STATUS("No file name given.");
    EXPECT_EQ(errorflash, 255);
    // A trailing slash names the directory itself, so there is no file name to write to.
    EXPECT_EQ(saveas("sub/"), -1);
    EXPECT_STATUS("ERROR: Could not open 'sub/'. Is a directory\n");
    EXPECT_EQ(loadmap(""), -1);
    EXPECT_STATUS("No file name given.");
    EXPECT_EQ(modified, TRUE);
    // The two listings show that the refused saves left nothing behind, neither beside the
    // directory nor inside it.
    EXPECT_EQ(runprogram("/bin/ls", {"-A", "."}, "", {}).output, "sub\n");
    EXPECT_EQ(runprogram("/bin/ls", {"-A", "sub"}, "", {}).output, "");
    ASSERT_EQ(chdir(here), 0);
}

TEST_F(MapFile, StatusBarShowsSavingMapWhileTheFileIsWritten)
{
    // The bar is drawn with "Saving map..." before writing, by the painter
    // the application installs; the success message is left for the
    // caller's redraw.
    painthook = drawstatusbar;
    // Takes a copy of the pixels in the bottom 14 rows. The rightmost 100 columns are left out, so
    // what is drawn there does not affect the comparison.
    auto bar = [] {
        std::vector<Uint32> px;
        for (int y = screen->h - 14; y < screen->h; y++)
            for (int x = 0; x < screen->w - 100; x++)
                px.push_back(pixelvalue(screen, x, y));
        return px;
    };
    // Draws the expected picture first, to have something to compare with after the save.
    setstatus("Saving map...\n");
    drawstatusbar();
    std::vector<Uint32> saving = bar();
    // Draws a different message over it, so that a later match can only come from painting done
    // during the save.
    setstatus("Something else entirely\n");
    drawstatusbar();
    std::vector<Uint32> other = bar();
    // Makes sure the two messages really give different pixels; otherwise the comparison after the
    // save would prove nothing.
    ASSERT_NE(saving, other);
    ASSERT_EQ(saveas(dir + "/bar.map"), 0);
    EXPECT_EQ(bar(), saving);
    // A load that cannot open its file leaves "Loading map..." on the bar for the caller's redraw.
    setstatus("Loading map...\n");
    drawstatusbar();
    std::vector<Uint32> loading = bar();
    setstatus("Something else entirely\n");
    drawstatusbar();
    ASSERT_NE(loading, bar());
    ASSERT_EQ(loadfrom(dir + "/none.map"), -1);
    EXPECT_EQ(bar(), loading);
    // The hook is a global, so it is cleared to keep later tests from painting.
    painthook = nullptr;
}

TEST_F(MapFile, OldLayoutSectionsInTheirOrder)
{
    // Map 0 "A": two 24-byte objects, a link, a text; map 1 "B": empty.
    bytes_t f;
    // No tag: the file opens with the map count. Nearly every number after it is different, so a
    // field read from the wrong place gives a wrong value in the checks below.
    f.i32(2);
    f.i32(640).i32(480).i32(16).col(1, 2, 3, 0).col(4, 5, 6, 0);
    f.i32(4).i32(2).i32(1).i32(1).i32(1).str("A").zeros(1);
    // Object 1 is stacked first, then the link, then object 0 and the text, so the stacking order
    // differs from the order of the sections.
    f.i32(1).i32(T_OBJECT).i32(0).i32(T_LINK).i32(0).i32(T_OBJECT).i32(0).i32(T_TEXT);
    f.i32(1).i32(2).i32(3).i32(0).i32(4).i32(5).i32(2);
    for (int p = 0; p < MAXLINKPOINTS; p++)
        f.i32(10 * p).i32(10 * p + 1);
    // A flag of 100 and a style of 0, both of which are expected as 1 after loading. The old
    // layout goes through the same adjustments as the current one.
    f.col(7, 8, 9, 100).i32(0);
    // Ends with the child and has no fill colour, so the next object starts 24 bytes later. A
    // reader expecting 28 would take the second object's fields from the wrong place.
    f.i32(3).i32(11).i32(12).i32(13).i32(14).i32(1);
    f.i32(6).i32(21).i32(22).i32(23).i32(24).i32(-1);
    f.str("old text").zeros(TEXTLEN - 8).i32(31).i32(32).i32(33).i32(12).col(40, 41, 42, 99).i32(1);
    f.i32(800).i32(586).i32(16).col(255, 255, 255, 0).col(90, 90, 90, 0);
    f.i32(0).i32(0).i32(0).i32(0).i32(1).str("B").zeros(1);
    // Checks the test's own bytes before they are loaded: 4 for the count, 854 for map 0 and 42
    // for map 1, 900 in all.
    ASSERT_EQ(f.b.size(), 4u + (41 + 1 + 8 * 4 + 196 + 24 * 2 + 536) + (41 + 1));
    std::string path = dir + "/old2.map";
    writefile(path, f.b);
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_STATUS(("Successfully loaded map from '" + path + "' (2 maps). [file version: 'OLD']\n").c_str());
    const map_t &m = map[0];
    EXPECT_STREQ(m.name, "A");
    EXPECT_EQ(m.bpp, 16);
    expectsamecolour(m.bgcol, SDL_Color{1, 2, 3, 0}, "bgcol");
    expectsamecolour(m.boxcol, SDL_Color{4, 5, 6, 0}, "boxcol");
    EXPECT_EQ(m.thing[1].type, T_LINK);
    EXPECT_EQ(m.thing[2].id, 0);
    const link_t &l = m.olink[0];
    EXPECT_EQ(l.srcobj, 1);
    EXPECT_EQ(l.srcxoff, 2);
    EXPECT_EQ(l.dstyoff, 5);
    EXPECT_EQ(l.npoints, 2);
    // Only 2 points are in use, but the last of the 20 must be loaded too: 10 * 19 = 190 and 191.
    EXPECT_EQ(l.point[19].x, 190);
    EXPECT_EQ(l.point[19].y, 191);
    expectsamecolour(l.col, SDL_Color{7, 8, 9, 1}, "link colour");
    EXPECT_EQ(l.style, 1);
    const mapobject_t &a = m.obj[0], &b = m.obj[1];
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.x, 11);
    EXPECT_EQ(a.child, 1);
    EXPECT_EQ(b.type, 6);
    EXPECT_EQ(b.w, 23);
    EXPECT_EQ(b.child, -1);
    expectsamecolour(a.fillcol, nofill, "first fill");
    expectsamecolour(b.fillcol, nofill, "second fill");
    const text_t &t = m.textob[0];
    EXPECT_STREQ(t.text, "old text");
    EXPECT_EQ(t.x, 31);
    EXPECT_EQ(t.h, 12);
    expectsamecolour(t.c, SDL_Color{40, 41, 42, 0}, "text colour");
    EXPECT_EQ(t.anchor, 1);
    EXPECT_STREQ(map[1].name, "B");
    EXPECT_EQ(map[1].numthings, 0);
}

TEST_F(MapFile, LongestNameAndFullLinkTableLoad)
{
    // 511 bytes is the longest name that fits; 512 links the most a map holds.
    memset(map[0].name, 'n', TEXTLEN - 1);
    map[0].name[TEXTLEN - 1] = '\0';
    // Links need an object to join, so one is added before them. Each link runs from object 0 back
    // to itself, which is allowed.
    addobject(&map[0], 0, 10, 10, 20, 20, -1, nofill);
    for (int i = 0; i < MAXLINKS; i++)
        addlink(&map[0], 0, 0, i % (MAXLINKPOINTS + 1), blackline, 1);
    std::string path = dir + "/full.map";
    ASSERT_EQ(saveas(path), 0) << statustext;
    // 513 stacking entries of 8 bytes (one object and 512 links), 512 links of 196 and one object
    // of 28, plus header and name, come to 105048 bytes.
    EXPECT_EQ(readall(path).size(), 12u + 41 + 511 + 8 * (1 + 512) + 196 * 512 + 28);
    freshdocument();
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_EQ(strlen(map[0].name), (size_t)TEXTLEN - 1);
    EXPECT_EQ(map[0].numlinks, MAXLINKS);
    // The point counts run from 0 to 20 and start over, so the last link has 511 - 24 * 21 = 7
    // points.
    EXPECT_EQ(map[0].olink[511].npoints, 511 % 21);
}
