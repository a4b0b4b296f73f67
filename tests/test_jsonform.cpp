// The JSON text form: its exact layout, round trips to the same map file,
// the editor's save and load, refused texts with their line, kelvane-export
// --text and git diff through it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/states.h"
#include "doc/check.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"
#include "export/save.h"
#include "io/jsonform.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/example.h"

namespace {

// A document of two maps with one of everything, and its text form written
// out by hand line by line.
const char *const smalllines[] = {
    "{",
    "  \"kelvane\": 1,",
    "  \"maps\": [",
    "    {",
    "      \"name\": \"Top\",",
    "      \"width\": 800,",
    "      \"height\": 586,",
    "      \"bpp\": 16,",
    "      \"background\": [\"#ffffff\", 0],",
    "      \"box\": [\"#5a5a5a\", 0],",
    "      \"objects\": [",
    "        {\"type\": 2, \"x\": 40, \"y\": 50, \"w\": 20, \"h\": 20, \"child\": 1, \"fill\": [\"#ff0000\", 1], "
    "\"props\": {\"ip\": \"10.0.0.1\", \"role\": \"core\"}},",
    "        {\"type\": 0, \"x\": 300, \"y\": 60, \"w\": 40, \"h\": 30, \"child\": -1, \"fill\": [\"#000000\", 0]}",
    "      ],",
    "      \"links\": [",
    "        {\"src\": 0, \"srcoff\": [3, 4], \"dst\": 1, \"dstoff\": [-5, 6], \"points\": [[100, 200], [110, 210]], "
    "\"spare\": [[7, 8]], \"colour\": [\"#0000ff\", 3], \"width\": 2, \"dash\": 1, \"arrows\": 3, "
    "\"props\": {\"speed\": \"10G\"}}",
    "      ],",
    "      \"texts\": [",
    "        {\"text\": \"caf\xc3\xa9 <b> & \\\"c\\\"\\t\", \"x\": 5, \"y\": 24, \"w\": 40, \"h\": 10, "
    "\"colour\": [\"#000000\", 1], \"anchor\": 0}",
    "      ],",
    "      \"stack\": [",
    "        \"link 0\",",
    "        \"object 0\",",
    "        \"object 1\",",
    "        \"text 0\",",
    "        [9, 4]",
    "      ]",
    "    },",
    "    {",
    "      \"name\": \"\",",
    "      \"width\": 1000,",
    "      \"height\": 700,",
    "      \"bpp\": 16,",
    "      \"background\": [\"#00005a\", 1],",
    "      \"box\": [\"#010203\", 4],",
    "      \"objects\": [],",
    "      \"links\": [],",
    "      \"texts\": [],",
    "      \"stack\": []",
    "    }",
    "  ]",
    "}",
};

// Each line gets a newline, the last one too, so a written file has to end with one after the
// closing brace.
std::string smalltext()
{
    std::string s;
    for (const char *l : smalllines)
        s += std::string(l) + "\n";
    return s;
}

// This has to build the same document that smalllines spells out. The two are compared in both
// directions, so a change to one needs the matching change to the other.
void buildsmall()
{
    nummaps = 2;
    initmap(1);
    map_t *m = &map[0];
    snprintf(m->name, sizeof m->name, "Top");
    m->obj[0] = mapobject_t{2, 40, 50, 20, 20, 1, {255, 0, 0, 1}};
    m->obj[1] = mapobject_t{0, 300, 60, 40, 30, -1, {0, 0, 0, 0}};
    m->numobjects = 2;
    link_t &l = m->olink[0];
    // The point slots that are not set below must be zero, since slots beyond npoints are part of
    // the text form: a stray value there would appear under "spare".
    memset(&l, 0, sizeof l);
    l.srcobj = 0, l.srcxoff = 3, l.srcyoff = 4;
    l.dstobj = 1, l.dstxoff = -5, l.dstyoff = 6;
    l.npoints = 2;
    // npoints is 2, so point[2] is an unused slot that still holds something. It is written as
    // "spare", because a map file carries these bytes and they have to survive the way through the
    // text.
    l.point[0] = {100, 200}, l.point[1] = {110, 210}, l.point[2] = {7, 8};
    l.col = {0, 0, 255, 3};
    // The packed style is 2 + 256 + 196608 = 196866. The text form takes it apart into "width" 2,
    // "dash" 1 and "arrows" 3.
    l.style = 2 | 1 << 8 | 3 << 16;
    m->numlinks = 1;
    text_t &t = m->textob[0];
    memset(&t, 0, sizeof t);
    // In memory the text is Latin-1, one byte for the accented letter. In the JSON it is UTF-8,
    // where the same letter takes the two bytes c3 a9.
    snprintf(t.text, sizeof t.text, "caf\xe9 <b> & \"c\"\t");
    t.x = 5, t.y = 24, t.w = 40, t.h = 10, t.c = {0, 0, 0, 1}, t.anchor = 0;
    m->numtext = 1;
    // The struct holds the id first and the type second. The last entry has a type that is none of
    // the three kinds, so the text form writes it as a pair of numbers, type first: [9, 4].
    const thing_t stack[] = {{0, T_LINK}, {0, T_OBJECT}, {1, T_OBJECT}, {0, T_TEXT}, {4, 9}};
    memcpy(m->thing, stack, sizeof stack);
    m->numthings = 5;
    map[1].name[0] = '\0';
    map[1].width = 1000, map[1].height = 700;
    map[1].bgcol = {0, 0, 90, 1};
    map[1].boxcol = {1, 2, 3, 4};
    setprop(0, T_OBJECT, 0, "ip", "10.0.0.1");
    setprop(0, T_OBJECT, 0, "role", "core");
    setprop(0, T_LINK, 0, "speed", "10G");
}

// Every property of the document, in order, as one text.
std::string allprops()
{
    // The scan runs over the full index range instead of stopping at the item counts, so a
    // property left behind on an unused slot shows up in the comparison as well.
    std::string s;
    for (int n = 0; n < nummaps; n++)
        for (int kind : {T_OBJECT, T_LINK})
            for (int i = 0; i < MAXOBJECTS; i++)
                for (int k = 0; k < propcount(n, kind, i); k++) {
                    const prop_t *p = propat(n, kind, i, k);
                    s += std::to_string(n) + "/" + std::to_string(kind) + "/" + std::to_string(i) + " " + p->name +
                         "=" + p->value + "\n";
                }
    return s;
}

int saveas(const std::string &name) { return savemap(name.c_str()); }

int loadfrom(const std::string &name) { return loadmap(name.c_str()); }

// Drops one newline from the end of a status text. The test for empty comes first because back()
// must not be called on an empty string.
std::string shown(const std::string &m) { return !m.empty() && m.back() == '\n' ? m.substr(0, m.size() - 1) : m; }

// Large: kept out of the stack.
map_t before[MAXMAPS];

// Properties are kept apart from map[], so they are cleared by a call of their own, before and
// after each test. The exporter runs in the scratch directory, so plain names such as "c.json"
// given to it mean files there.
class JsonForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        clearallprops();
        autoload = FALSE;
        dir = makescratchdir();
    }
    void TearDown() override { clearallprops(); }
    runresult exporter(const std::vector<std::string> &args) { return runexporter(args, dir); }
    std::string dir;
};

}  // namespace

TEST_F(JsonForm, WritesTheLayoutLineByLine)
{
    buildsmall();
    std::string path = dir + "/small.json";
    ASSERT_EQ(saveas(path), 0) << statustext;
    EXPECT_EQ(shown(statustext), "Successfully saved map to '" + path + "'.");
    std::vector<std::string> got = splitlines(readall(path)), want = splitlines(smalltext());
    ASSERT_EQ(got.size(), want.size());
    // Going line by line first makes a failure name the line that differs. The comparison of the
    // whole text afterwards also covers the line ends and the end of the file, which splitting
    // could hide.
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(readall(path), smalltext());
}

TEST_F(JsonForm, ReadsEveryFieldAndProperty)
{
    std::string path = dir + "/small.json";
    writefile(path, smalltext());
    ASSERT_EQ(loadfrom(path), 0) << statustext;
    EXPECT_EQ(shown(statustext),
              "Successfully loaded map from '" + path + "' (2 maps). [file version: 'JSON 1']");
    // The expected document is built in the same map[] array, so the loaded one has to be copied
    // out first, and its properties written out, before the document is reset.
    memcpy(before, map, sizeof(map_t) * 2);
    std::string props = allprops();
    freshdocument();
    clearallprops();
    buildsmall();
    char why[256];
    EXPECT_EQ(comparemaps(before, map, 2, why, sizeof why), 0) << why;
    EXPECT_EQ(props, allprops());
    EXPECT_EQ(props, "0/1/0 ip=10.0.0.1\n0/1/0 role=core\n0/2/0 speed=10G\n");
    // What comparemaps leaves out: the unused point slots and the bytes after the text.
    EXPECT_EQ(before[0].olink[0].point[2].x, 7);
    EXPECT_EQ(before[0].olink[0].point[2].y, 8);
    // Only one spare point is given, for slot 2. The slots after it must come out as zero and not
    // keep what an earlier document had there.
    EXPECT_EQ(before[0].olink[0].point[3].x, 0);
    // The text is 15 bytes long, so index 20 lies well behind its terminator.
    EXPECT_EQ(before[0].textob[0].text[20], '\0');
    EXPECT_EQ(before[0].selecteditem, -1);
    EXPECT_EQ(before[1].boxcol.unused, 4);
}

// Saved as JSON, loaded, saved as a map file: the bytes of the map file saved directly.
TEST_F(JsonForm, ThroughJsonTheMapFileComesBackByteForByte)
{
    struct {
        const char *name;
        void (*build)();
    } cases[] = {
        {"new document", [] {}},
        {"one of everything", buildsmall},
        {"campus example", [] {
             loadmap(datapath("campus.map").c_str());
         }},
        {"maximal document", [] { buildmaximaldocument(342, 341, 341); }},
        {"full tables, every point", [] {
             // 512 objects and 512 links fill the 1024 stacking entries exactly, so the list of
             // map 3 is rebuilt from those two kinds and its texts are left without entries.
             buildmaximaldocument(512, 0, 512);
             map_t *m = &map[3];
             m->numthings = 0;
             for (int i = 0; i < MAXOBJECTS; i++)
                 m->thing[m->numthings++] = thing_t{i, T_OBJECT};
             for (int i = 0; i < MAXLINKS; i++) {
                 // i % 21 runs through the point counts 0 to 20, from no point to a full list. The
                 // offsets include both ends of the 32 bit range. A style of -1 sets its top byte
                 // as well, which lies above the three parts the editor steps, and that byte has
                 // to come back too.
                 m->olink[i] = link_t{i, i, -i, MAXOBJECTS - 1 - i, INT32_MIN, INT32_MAX, i % 21, {}, {1, 2, 3, 255}, -1};
                 // The slots are filled regardless of npoints, so a link with few points has many
                 // spare ones to carry.
                 for (int p = 0; p < MAXLINKPOINTS; p++)
                     m->olink[i].point[p] = xy_t{p * i, -p};
                 m->thing[m->numthings++] = thing_t{i, T_LINK};
             }
             m->numlinks = MAXLINKS;
             // 511 bytes is the longest text there is. Each of these bytes becomes two in UTF-8,
             // 1022 in all, so the limit must be applied to the Latin-1 length and not to the
             // length found in the JSON.
             memset(m->textob[0].text, '\xff', TEXTLEN - 1);
             m->textob[0].text[TEXTLEN - 1] = '\0';
             // The control characters 1 to 31 go into bytes 0 to 30. JSON does not allow them as
             // they are in a string, so they have to be escaped and read back.
             for (int c = 1; c < 32; c++)
                 m->textob[1].text[c - 1] = (char)c;
             m->textob[1].text[31] = '\0';
             // The doubled percent sign ends up as one, so the name ends in "%s" and would cause
             // trouble if it were ever used as a format. The backslash and the quote need escaping
             // in the JSON.
             snprintf(m->name, sizeof m->name, "\x7f\x80\\\"/%%s");
             setprop(3, T_LINK, 511, "x", "\xe9\xff");
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        freshdocument();
        clearallprops();
        c.build();
        // Loading sets nummaps anew, so the number to expect is kept here.
        int count = nummaps;
        std::string direct = dir + "/direct.map", json = dir + "/doc.json", back = dir + "/back.map";
        // Both files are saved from the same document before anything is loaded, so the map file
        // made from the JSON can be held against one that never went through it.
        ASSERT_EQ(saveas(direct), 0) << statustext;
        ASSERT_EQ(saveas(json), 0) << statustext;
        memcpy(before, map, sizeof(map_t) * (size_t)count);
        std::string props = allprops();
        // Without this reset, a field the loader skipped would still hold its old value and pass
        // the comparison.
        freshdocument();
        clearallprops();
        ASSERT_EQ(loadfrom(json), 0) << statustext;
        ASSERT_EQ(nummaps, count);
        char why[256];
        EXPECT_EQ(comparemaps(before, map, count, why, sizeof why), 0) << why;
        EXPECT_EQ(allprops(), props);
        ASSERT_EQ(saveas(back), 0) << statustext;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole files, as EXPECT_EQ
        // would.
        EXPECT_TRUE(readall(direct) == readall(back));
        // And the JSON of that is the JSON it came from.
        ASSERT_EQ(saveas(dir + "/again.json"), 0);
        EXPECT_TRUE(readall(json) == readall(dir + "/again.json"));
    }
}

TEST_F(JsonForm, LoadingTellsTheFormsApartByContent)
{
    buildsmall();
    ASSERT_EQ(saveas(dir + "/a.json"), 0);
    ASSERT_EQ(saveas(dir + "/b.map"), 0);
    EXPECT_EQ(readall(dir + "/a.json")[0], '{');
    EXPECT_EQ(readall(dir + "/b.map").substr(0, 8), "V1.9c   ");
    // The names are swapped only after saving, since the ending decides the form when a file is
    // written. From here on each file has the ending of the other form, and the loader has to go
    // by the first bytes checked above.
    rename((dir + "/a.json").c_str(), (dir + "/text.map").c_str());
    rename((dir + "/b.map").c_str(), (dir + "/binary.json").c_str());
    freshdocument();
    ASSERT_EQ(loadfrom(dir + "/text.map"), 0) << statustext;
    EXPECT_EQ(nummaps, 2);
    EXPECT_STREQ(map[0].name, "Top");
    EXPECT_STREQ(getprop(0, T_OBJECT, 0, "role"), "core");
    freshdocument();
    ASSERT_EQ(loadfrom(dir + "/binary.json"), 0) << statustext;
    EXPECT_EQ(nummaps, 2);
    // The fifth entry is the one of unknown type: it is kept in the binary form as well. The
    // property checked next shows that a map file carries properties too.
    EXPECT_EQ(map[0].numthings, 5);
    EXPECT_STREQ(getprop(0, T_LINK, 0, "speed"), "10G");
}

TEST_F(JsonForm, OnlyTheEndingJsonInAnyCaseWritesText)
{
    // Saved below the scratch directory, ".json" has "/" before its dot.
    struct {
        const char *name;
        bool json, saved;
    } cases[] = {{"x.json", true, true},   {"x.JSON", true, true},   {"a.b.Json", true, true},
                 {".json", false, true},    {"x.jsonx", false, false}, {"xjson", false, false},
                 {"x.js", false, false}};
    for (auto &c : cases) {
        freshdocument();
        ASSERT_EQ(saveas(dir + "/" + c.name), 0) << statustext;
        // The first byte is enough to tell the forms apart: '{' for the text, 'V' for a map file.
        // isjsonname gets the name without its directory, which is why ".json" has different
        // answers in the two columns.
        EXPECT_EQ(readall(dir + "/" + c.name)[0] == '{', c.saved) << c.name;
        EXPECT_EQ(isjsonname(c.name) != 0, c.json) << c.name;
    }
}

// The editor: saved through the prompt as JSON, an object dragged with the
// mouse, saved again: one line of the file changed, the object's.
TEST_F(JsonForm, MovingOneObjectInTheEditorChangesOneLine)
{
    freshnavigation();
    clearallprops();
    ASSERT_EQ(loadfrom(datapath("campus.map")), 0) << statustext;
    std::string path = dir + "/campus.json";
    sendkey(SDLK_s, 's');
    ASSERT_EQ(state, S_SAVE);
    // Ctrl-U empties the prompt, so the path typed next replaces the name offered there instead of
    // being added to it.
    sendkey(SDLK_u, 0x15, KMOD_LCTRL);
    typetext(path.c_str());
    sendkey(SDLK_RETURN, '\r');
    ASSERT_EQ(state, S_NONE);
    ASSERT_EQ(shown(statustext), "Successfully saved map to '" + path + "'.");
    std::vector<std::string> first = splitlines(readall(path));
    // Object 0 of the top map: 100 x 55 at (350, 20), shown from the map's corner.
    const mapobject_t o = map[0].obj[0];
    ASSERT_EQ(o.x, 350);
    ASSERT_EQ(o.y, 20);
    // The press is inside the object, which covers 350 to 450 and 20 to 75. What counts is the way
    // from press to release, (30, 20), so the object goes from (350, 20) to (380, 40) wherever
    // inside the box it was grabbed.
    pressat(SDL_BUTTON_LEFT, 400, 40);
    moveto(420, 50, SDL_BUTTON_LMASK);
    moveto(430, 60, SDL_BUTTON_LMASK);
    releaseat(SDL_BUTTON_LEFT, 430, 60);
    ASSERT_EQ(map[0].obj[0].x, 380);
    ASSERT_EQ(map[0].obj[0].y, 40);
    ASSERT_EQ(modified, TRUE);
    sendkey(SDLK_s, 's');
    ASSERT_EQ(state, S_SAVE);
    // Return alone is enough this time, as the prompt offers the path of the first save. The flag
    // going back to FALSE shows that the file was written.
    sendkey(SDLK_RETURN, '\r');
    ASSERT_EQ(modified, FALSE) << statustext;
    std::vector<std::string> second = splitlines(readall(path));
    // With a different number of lines the loop below could read past the end of the second list,
    // so this has to stop the test.
    ASSERT_EQ(first.size(), second.size());
    int changed = 0;
    for (size_t i = 0; i < first.size(); i++)
        if (first[i] != second[i]) {
            changed++;
            EXPECT_EQ(first[i], "        {\"type\": 17, \"x\": 350, \"y\": 20, \"w\": 100, \"h\": 55, \"child\": -1, "
                                "\"fill\": [\"#000000\", 0]},");
            EXPECT_EQ(second[i], "        {\"type\": 17, \"x\": 380, \"y\": 40, \"w\": 100, \"h\": 55, \"child\": -1, "
                                 "\"fill\": [\"#000000\", 0]},");
        }
    EXPECT_EQ(changed, 1);
}

namespace {

// A text made from the small document by replacing the first `from` with `to`.
struct badcase_t {
    std::string from, to;
    const char *reason;
};

std::string replaced(const std::string &s, const std::string &from, const std::string &to)
{
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A pattern that is missing has already failed the test above. Returning the text unchanged
    // keeps npos out of substr, which would throw.
    return at == std::string::npos ? s : s.substr(0, at) + to + s.substr(at + from.size());
}

std::string repeat(const std::string &s, int n, const std::string &sep)
{
    std::string out;
    // The separator goes between the copies, so there is none at either end, and for n = 0 the
    // result is empty.
    for (int i = 0; i < n; i++)
        out += (i ? sep : "") + s;
    return out;
}

}  // namespace

TEST_F(JsonForm, BrokenTextsAreRefusedWholeWithTheirLine)
{
    const std::string obj1 = "{\"type\": 0, \"x\": 300, \"y\": 60, \"w\": 40, \"h\": 30, \"child\": -1, \"fill\": [\"#000000\", 0]}";
    const std::string points = "\"points\": [[100, 200], [110, 210]]";
    const std::string longtext = std::string(512, 'a');
    // The two objects of the small text stay behind these, so the map has 513 + 2 = 515, the
    // number in the message.
    const std::string objects513 = "\"objects\": [" + repeat(obj1, 513, ", ");  // before the two there
    const std::string points21 = "\"points\": [" + repeat("[1, 2]", 21, ", ") + "], \"spare\": []";
    std::string props33 = "\"speed\": \"10G\"";
    // Together with "speed" this makes 33 properties, one above the limit.
    for (int i = 1; i <= 32; i++)
        props33 += ", \"p" + std::to_string(i) + "\": \"v\"";
    // The link uses 2 of its 20 point slots, which leaves 18 for spare points. 19 is one too many.
    const std::string spare19 = "\"spare\": [" + repeat("[1, 2]", 19, ", ") + "]";
    const badcase_t cases[] = {
        {"\"kelvane\": 1", "\"kelvane\": 2", "line 2: \"kelvane\" is out of range"},
        {"\"kelvane\": 1,", "\"kelvane\": 1, \"extra\": true,", "line 2: unknown key \"extra\" in the document"},
        {"\"bpp\": 16,", "\"bpp\": 16,,", "line 8: it is not well-formed JSON"},
        {"\"bpp\": 16,", "\"bpp\": 16, \"zoom\": 2,", "line 8: unknown key \"zoom\" in a map"},
        {"\"x\": 40", "\"x\": \"40\"", "line 12: \"x\" is not an integer"},
        {"\"x\": 40", "\"x\": 40.5", "line 12: \"x\" is not an integer"},
        {"\"x\": 40", "\"x\": 4e1", "line 12: \"x\" is not an integer"},
        {"\"y\": 50", "\"y\": 2147483648", "line 12: \"y\" is out of range"},
        {"\"y\": 50", "\"y\": -2147483649", "line 12: \"y\" is out of range"},
        {"\"y\": 50", "\"y\": 18446744073709551616", "line 12: \"y\" is out of range"},
        {"[\"#ff0000\", 1]", "[\"#ff0000\", 256]", "line 12: \"fill\" is out of range"},
        {"[\"#ff0000\", 1]", "[\"#ff00zz\", 1]", "line 12: \"fill\" is not a colour [\"#rrggbb\", flag]"},
        {"[\"#ff0000\", 1]", "[\"#ff0000\"]", "line 12: \"fill\" is not a colour [\"#rrggbb\", flag]"},
        {"[\"#ff0000\", 1]", "\"#ff0000\"", "line 12: \"fill\" is not a colour [\"#rrggbb\", flag]"},
        {"\"h\": 20, \"child\": 1", "\"child\": 1", "line 12: an object has no key \"h\""},
        {"\"w\": 20, \"h\": 20", "\"w\": 20, \"w\": 20, \"h\": 20", "line 12: key \"w\" twice in an object"},
        {"\"child\": 1", "\"child\": 2", "line 12: map 0: object 0 leads to missing map 2"},
        {"\"child\": 1", "\"child\": -2", "line 12: map 0: object 0 leads to missing map -2"},
        {"\"dst\": 1", "\"dst\": 2", "line 16: map 0: link 0 joins a missing object"},
        {"\"src\": 0", "\"src\": -1", "line 16: map 0: link 0 joins a missing object"},
        {"\"points\": [[100, 200], [110, 210]], \"spare\": [[7, 8]]", points21, "line 16: map 0: link 0 has 21 points"},
        {"\"spare\": [[7, 8]]", spare19, "line 16: \"spare\" has more than 18 points"},
        {points, "\"points\": [[100, 200], [110]]", "line 16: \"points\" is not a pair [x, y]"},
        {points, "\"points\": {}", "line 16: \"points\" is not a list"},
        {"\"width\": 2", "\"width\": 256", "line 16: \"width\" is out of range"},
        {"\"arrows\": 3", "\"arrows\": -1", "line 16: \"arrows\" is out of range"},
        {"\"anchor\": 0", "\"anchor\": 5", "line 19: map 0: text 0 is anchored to missing object 5"},
        {"\"caf\xc3\xa9 <b> & \\\"c\\\"\\t", "\"" + longtext, "line 19: \"text\" is longer than 511 bytes"},
        {"\"object 1\"", "\"object 2\"", "line 24: map 0: stacking entry 2 names missing item 2"},
        {"\"object 1\"", "[1, 2]", "line 24: map 0: stacking entry 2 names missing item 2"},
        {"\"text 0\"", "\"label 0\"", "line 25: \"label 0\" is not a stacking entry"},
        {"\"text 0\"", "\"text 00\"", "line 25: \"text 00\" is not a stacking entry"},
        {"\"text 0\"", "\"text -1\"", "line 25: \"text -1\" is not a stacking entry"},
        {"\"text 0\"", "\"text 2147483648\"", "line 25: \"text 2147483648\" is not a stacking entry"},
        {"\"text 0\"", "\"text\"", "line 25: \"text\" is not a stacking entry"},
        {"[9, 4]", "[9]", "line 26: \"stack\" is not a pair [x, y]"},
        {"\"objects\": [", objects513 + ",", "line 4: map 0 has 515 objects"},
        {"\"Top\"", "\"T\\u0100p\"", "line 5: \"name\" holds a character outside Latin-1 or a NUL"},
        {"\"Top\"", "\"T\\u0000p\"", "line 5: \"name\" holds a character outside Latin-1 or a NUL"},
        {"\"Top\"", "\"" + longtext + "\"", "line 4: map 0 has a name of 512 bytes"},
        {"\"Top\"", "\"T\xff\"", "line 5: it is not well-formed JSON"},
        {"\"role\"", "\"ro le\"", "line 12: \"ro le\" is not a property name"},
        {"\"core\"", "\"co\\u0007re\"", "line 12: property \"role\" holds a control character"},
        {"\"10.0.0.1\"", "10", "line 12: \"ip\" is not a string"},
        {"\"role\": \"core\"", "\"ip\": \"core\"", "line 12: object 0 of map 0 has property 'ip' twice"},
        {"\"speed\": \"10G\"", props33, "line 16: link 0 of map 0 has more than 32 properties"},
        {"\"props\": {\"speed\": \"10G\"}", "\"props\": [\"10G\"]", "line 16: \"props\" is not an object"},
        {"\"stack\": []", "\"stack\": [],\n      \"texts\": []", "line 40: key \"texts\" twice in a map"},
        {"\"stack\": []", "\"stack\": [[\"text\", 0]]", "line 39: \"stack\" is not an integer"},
        {"    {\n      \"name\": \"\"", "    7,\n    {\n      \"name\": \"\"", "line 29: a map is not an object"},
    };
    const std::string good = smalltext();
    // Also the file that ends early, and one without maps.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const badcase_t &c : cases)
        texts.push_back({replaced(good, c.from, c.to), c.reason});
    texts.push_back({good.substr(0, good.find("    {\n      \"name\": \"\"")), "line 28: it is not well-formed JSON"});
    texts.push_back({"{\"kelvane\": 1, \"maps\": []}", "line 1: it holds 0 maps"});
    texts.push_back({"{\"kelvane\": 1}", "line 1: the document has no key \"maps\""});
    // More values than any document has: refused before they are all kept.
    std::string many = "{\"kelvane\": 1, \"maps\": [[";
    // 8 << 20 is 8388608, and the closing part adds one more 0, so the text goes past the limit
    // with its numbers alone.
    for (int i = 0; i < (8 << 20); i++)
        many += "0,";
    texts.push_back({many + "0]]}", "line 1: it holds more than 8388608 values"});
    // A large document with a property and the modified flag set is in memory while the broken
    // texts are tried. It is not rebuilt between them, so a load that changed some of it before
    // failing shows here, and in the cases after it.
    buildmaximaldocument(20, 20, 20);
    setprop(5, T_OBJECT, 3, "name", "kept");
    setmod(TRUE);
    memcpy(before, map, sizeof(map_t) * MAXMAPS);
    std::string props = allprops();
    std::string path = dir + "/bad.json";
    for (auto &t : texts) {
        SCOPED_TRACE(t.second);
        writefile(path, t.first);
        EXPECT_EQ(loadfrom(path), -1);
        EXPECT_EQ(shown(statustext), "ERROR: '" + path + "' is not a valid map file (" + t.second + ").");
        char why[256];
        EXPECT_EQ(nummaps, MAXMAPS);
        EXPECT_EQ(comparemaps(before, map, MAXMAPS, why, sizeof why), 0) << why;
        EXPECT_EQ(allprops(), props);
        EXPECT_EQ(modified, TRUE);
    }
    // The good text itself loads.
    writefile(path, good);
    // This shows that the refusals above come from the replaced parts and not from the text they
    // were made from.
    EXPECT_EQ(loadfrom(path), 0) << statustext;
}

// The exporter: campus.map to JSON and back gives the same bytes, --text
// prints that same JSON, and its failures print nothing on standard output.
TEST_F(JsonForm, ExporterConvertsBothWaysAndPrintsTheText)
{
    std::string campus = datapath("campus.map");
    runresult r = exporter({campus, "c.json"});
    ASSERT_EQ(r.status, 0) << r.errors;
    // A conversion that works prints nothing, on either stream.
    EXPECT_EQ(r.output + r.errors, "");
    r = exporter({"c.json", "c.map"});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(readall(campus) == readall(dir + "/c.map"));
    // The same comparison once more, by a program that does not share the reading code of the
    // tests.
    r = runprogram("/usr/bin/cmp", {campus, dir + "/c.map"}, dir, {});
    EXPECT_EQ(r.status, 0) << r.output;
    r = exporter({"--text", campus});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(r.output == readall(dir + "/c.json"));
    EXPECT_EQ(r.output.substr(0, 16), "{\n  \"kelvane\": 1");
    r = exporter({"--text", "missing.map"});
    // Status 1 is for a run that failed. The wrong calls below get 2 and the usage text, which
    // goes to standard error, so standard output stays free for the JSON.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "ERROR: Cannot open 'missing.map'. No such file or directory\n");
    // --text takes one input and nothing else: no input, a second name, or another option before
    // or after it is refused.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--text"}, {"--text", campus, "x.json"}, {"-f", "--text", campus}, {"--text", campus, "--site", "s"}}) {
        r = exporter(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.errors.find("kelvane-export --text INPUT\n"), std::string::npos);
    }
}

// git diff of two versions of a map file, with the .gitattributes line and
// the textconv setting of the manual: the JSON lines that differ.
TEST_F(JsonForm, GitDiffShowsTheTextOfMapFiles)
{
    // HOME points to the scratch directory and the system configuration is switched off, so the
    // settings of the machine cannot change the result. Without a configured user, a commit needs
    // the names and addresses from the environment. The pager is replaced by cat so that git does
    // not wait for a key.
    auto git = [&](const std::vector<std::string> &args) {
        return runprogram("/usr/bin/git", args, dir,
                          {"HOME=" + dir, "GIT_CONFIG_NOSYSTEM=1", "KELVANEDIR=" KELVANE_DATADIR,
                           "GIT_AUTHOR_NAME=t", "GIT_AUTHOR_EMAIL=t@example.org", "GIT_COMMITTER_NAME=t",
                           "GIT_COMMITTER_EMAIL=t@example.org", "GIT_PAGER=cat", "PAGER=cat"});
    };
    ASSERT_EQ(git({"init", "-q", "."}).status, 0);
    // The attribute ties *.map to a diff driver by name, and the setting below gives that driver
    // its command. Git adds a file name to the command, so it runs kelvane-export --text on each
    // version and compares what is printed.
    writefile(dir + "/.gitattributes", "*.map diff=kelvane\n");
    ASSERT_EQ(git({"config", "diff.kelvane.textconv", programpath("kelvane-export") + " --text"}).status, 0);
    ASSERT_EQ(loadfrom(datapath("campus.map")), 0);
    ASSERT_EQ(saveas(dir + "/net.map"), 0);
    ASSERT_EQ(git({"add", "net.map", ".gitattributes"}).status, 0);
    runresult r = git({"commit", "-q", "-m", "first"});
    ASSERT_EQ(r.status, 0) << r.errors;
    map[1].obj[2].x += 15;
    setprop(1, T_LINK, 0, "speed", "1G");
    ASSERT_EQ(saveas(dir + "/net.json"), 0);
    // The committed version is a binary map file, the one in the working directory is now JSON
    // under the same name. The exporter recognises both by content and prints the same layout for
    // both, so the diff shows only the two edits and not the change of form.
    ASSERT_EQ(rename((dir + "/net.json").c_str(), (dir + "/net.map").c_str()), 0);
    // -U0 leaves out the unchanged lines around an edit, so apart from headers the output consists
    // of removed and added lines.
    r = git({"diff", "--no-color", "-U0", "net.map"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> got;
    // The file headers start with --- and +++ and are left out. A changed JSON line is indented,
    // so its sign is followed by a space and it cannot be taken for a header, except for the
    // outermost braces, which do not change here.
    for (const std::string &l : splitlines(r.output))
        if ((l[0] == '-' || l[0] == '+') && l.compare(0, 3, "---") != 0 && l.compare(0, 3, "+++") != 0)
            got.push_back(l);
    // The object already has its new position here, so the old line is built with x - 15.
    const mapobject_t &o = map[1].obj[2];
    char was[160], now[160];
    snprintf(was, sizeof was, "-        {\"type\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, \"child\": %d, ",
             o.type, o.x - 15, o.y, o.w, o.h, o.child);
    snprintf(now, sizeof now, "+        {\"type\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, \"child\": %d, ",
             o.type, o.x, o.y, o.w, o.h, o.child);
    // Two items were edited and each takes one line of the text, so there is a removed and an
    // added line for the object, then the same for the link.
    ASSERT_EQ(got.size(), 4u) << r.output;
    // Only the start of the line is compared, up to and including "child"; the fill colour behind
    // it is not spelled out here.
    EXPECT_EQ(got[0].substr(0, strlen(was)), was) << got[0];
    EXPECT_EQ(got[1].substr(0, strlen(now)), now) << got[1];
    EXPECT_EQ(got[2][0], '-');
    EXPECT_NE(got[3].find(", \"props\": {\"speed\": \"1G\"}}"), std::string::npos) << got[3];
    // Git prints this notice instead of lines when it compares files as binary, which is what
    // would happen if the textconv command were not used.
    EXPECT_EQ(r.output.find("Binary files"), std::string::npos);
}
