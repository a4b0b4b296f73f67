// Live data from status files: reading them, matching their entries to the
// items by name, keeping the last good data when a file goes bad, and the
// overlay in the exporter's PNG, SVG and site.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/undo.h"
#include "export/save.h"
#include "live/livejson.h"
#include "live/source.h"
#include "live/state.h"
#include "view/liveview.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "test_livedoc.h"
#include "test_viewdoc.h"

using namespace livedoc;
using namespace viewdoc;

namespace {

// The triangle with its objects named, and the link "diag" from edge to dead.
void buildnetwork()
{
    buildtriangle();
    setprop(curmap, T_OBJECT, CORE, "name", "core");
    setprop(curmap, T_OBJECT, EDGE, "name", "edge");
    setprop(curmap, T_OBJECT, DEAD, "name", "dead");
    // The same names as labels right of the objects, which the map file keeps.
    addtext("core", 45, 0, 8, CORE);
    addtext("edge", 45, 0, 8, EDGE);
    addtext("dead", 45, 0, 8, DEAD);
    // Of the three links only this one gets a name. ACROSS and DOWNWARD stay nameless, so a status
    // file can reach them only by their two ends.
    setprop(curmap, T_LINK, DIAG, "name", "diag");
    // Building and naming the network counts as editing. Clearing the flag here lets the tests'
    // later checks of modified answer for live data alone.
    setmod(FALSE);
}

// What one item must look like after a status file has been applied. A negative state says that
// the item must have no live data at all, and then the fields after it are not compared.
struct expect_t {
    int kind, index;  // T_OBJECT or T_LINK; -1 index: the item has no data
    // has holds the bits LOAD_IN and LOAD_OUT for the directions that were given a load. Without
    // the bit, the 0 in in or out means "not told", not an idle link.
    int state, has;
    double in, out;
    const char *text;
};

struct statuscase_t {
    const char *name;
    const char *json;
    // How many entries of the file must find no item. Such entries are counted and skipped, and
    // the rest of the file still applies.
    int ignored;
    std::vector<expect_t> items;
};

const statuscase_t statuscases[] = {
    {"DeviceStates",
     R"({"devices": [{"name": "core", "state": "up", "text": "uptime 3 days"},
                     {"name": "edge", "state": "warning"}, {"name": "dead", "state": "down"}]})",
     0,
     {{T_OBJECT, CORE, LS_UP, 0, 0, 0, "uptime 3 days"}, {T_OBJECT, EDGE, LS_WARNING, 0, 0, 0, ""},
      {T_OBJECT, DEAD, LS_DOWN, 0, 0, 0, ""}}},
    {"UnknownState", R"({"devices": [{"name": "edge", "state": "unknown"}]})", 0,
     {{T_OBJECT, EDGE, LS_UNKNOWN, 0, 0, 0, ""}, {T_OBJECT, CORE, -1, 0, 0, 0, ""}}},
    {"LinkByName", R"({"links": [{"name": "diag", "in": 0.25, "out": 0.5, "state": "up"}]})", 0,
     {{T_LINK, DIAG, LS_UP, LOAD_IN | LOAD_OUT, 0.25, 0.5, ""}, {T_LINK, ACROSS, -1, 0, 0, 0, ""}}},
    {"LinkByEnds", R"({"links": [{"from": "core", "to": "edge", "in": 0.1, "out": 0.9}]})", 0,
     {{T_LINK, ACROSS, LS_NONE, LOAD_IN | LOAD_OUT, 0.1, 0.9, ""}}},
    // Named from its end: what leaves dead is the link's in.
    {"LinkByReversedEnds", R"({"links": [{"from": "dead", "to": "core", "in": 0.2, "out": 0.7}]})", 0,
     {{T_LINK, DOWNWARD, LS_NONE, LOAD_IN | LOAD_OUT, 0.7, 0.2, ""}}},
    {"OneLoadBothWays", R"({"links": [{"from": "core", "to": "edge", "load": 1.25}]})", 0,
     {{T_LINK, ACROSS, LS_NONE, LOAD_IN | LOAD_OUT, 1.25, 1.25, ""}}},
    {"OneDirectionOnly", R"({"links": [{"name": "diag", "out": 0.4}]})", 0,
     {{T_LINK, DIAG, LS_NONE, LOAD_OUT, 0, 0.4, ""}}},
    {"DownLink", R"({"links": [{"from": "core", "to": "dead", "state": "down", "text": "fibre cut"}]})", 0,
     {{T_LINK, DOWNWARD, LS_DOWN, 0, 0, 0, "fibre cut"}}},
    {"UnknownNamesIgnored",
     R"({"devices": [{"name": "ghost", "state": "up"}, {"name": "Core", "state": "up"},
                     {"name": "core", "state": "down"}],
         "links": [{"name": "core", "load": 0.5}, {"from": "core", "to": "nowhere", "load": 0.5},
                   {"from": "edge", "to": "core", "load": 0.3}]})",
     4,  // a name matches only exactly, and only items of its kind
     {{T_OBJECT, CORE, LS_DOWN, 0, 0, 0, ""}, {T_LINK, ACROSS, LS_NONE, LOAD_IN | LOAD_OUT, 0.3, 0.3, ""}}},
    {"TextCutAndCleaned", R"({"devices": [{"name": "core", "state": "up", "text": "a\tb\u00e9\u4e2d)"
                          R"(0123456789012345678901234567890123456789012345678901234567890123456789"}]})",
     0, {{T_OBJECT, CORE, LS_UP, 0, 0, 0, "a?b\xe9?0123456789012345678901234567890123456789012345678901234567"}}},
    {"LongNameMatchesNothing",
     R"({"devices": [{"name": "coreeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "state": "up"}]})",
     1, {{T_OBJECT, CORE, -1, 0, 0, 0, ""}}},
};

// Carries the parameter only; each test builds its own network. The plain TEST(StatusFile, ...)
// cases further down share the name but not this class, since TEST derives from ::testing::Test.
class StatusFile : public ::testing::TestWithParam<statuscase_t> {};

TEST_P(StatusFile, MatchesItemsByName)
{
    const statuscase_t &c = GetParam();
    buildnetwork();
    // Static, so cases run in one process parse into the same object. Entries left over from the
    // case before would show up as a wrong count of ignored ones.
    static liveupdate_t u;
    char err[LIVEERRLEN] = "";
    ASSERT_EQ(parsestatus(c.json, strlen(c.json), &u, err, sizeof err), 0) << err;
    // The count comes back twice, as the return value and in the global liveignored, and both must
    // agree.
    EXPECT_EQ(applyliveupdate(&u), c.ignored);
    EXPECT_EQ(liveignored, c.ignored);
    for (const expect_t &e : c.items) {
        livelook_t k;
        int found = e.kind == T_OBJECT ? livedevice(curmap, e.index, &k) : livelink(curmap, e.index, &k);
        // The lookup found nothing, so k was not checked to hold anything and must not be read; go
        // on with the next item.
        if (e.state < 0) {
            EXPECT_FALSE(found) << e.kind << " " << e.index;
            continue;
        }
        // ASSERT rather than EXPECT, because the comparisons below read k, which has no initial
        // value of its own.
        ASSERT_TRUE(found) << e.kind << " " << e.index;
        EXPECT_EQ(k.state, e.state);
        EXPECT_EQ(k.has, e.has);
        // A direction without a load must read 0: OneDirectionOnly gives only out 0.4 and expects
        // has to be LOAD_OUT, in 0 and out 0.4.
        EXPECT_DOUBLE_EQ(k.in, e.in);
        EXPECT_DOUBLE_EQ(k.out, e.out);
        // Texts come out in a one-byte character set. In TextCutAndCleaned the tab becomes '?',
        // U+00E9 becomes the byte E9, U+4E2D has no such byte and becomes '?', and the long run of
        // digits is cut short.
        EXPECT_STREQ(k.text, e.text);
    }
    EXPECT_FALSE(modified);  // live data is no change of the document
}

// The case's name becomes part of the test's name. GoogleTest takes only letters and digits there
// and wants each name once, so new cases need unique names without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, StatusFile, ::testing::ValuesIn(statuscases),
                         [](const ::testing::TestParamInfo<statuscase_t> &i) { return std::string(i.param.name); });

struct badcase_t {
    const char *name;
    // A std::string, since TooDeep is put together at run time. It is passed with its size, so the
    // parser is told the length and the Empty case is a length of 0.
    std::string json;
    const char *error;
};

// Byte positions count from 1: in NotJson the stray closing brace is the 14th byte. Entry numbers
// count from 0, so NoName, whose second device is the bad one, reports devices[1]. TooDeep is
// refused for its 40 levels before anyone asks whether it is an object, and 1E400 is valid JSON
// but larger than a double can hold.
const badcase_t badcases[] = {
    {"NotJson", R"({"devices": [})", "byte 14: not valid JSON"},
    {"Empty", "", "byte 1: not valid JSON"},
    {"NotAnObject", "[]", "not a JSON object"},
    {"DevicesNotArray", R"({"devices": {}})", "devices is not an array"},
    {"EntryNotObject", R"({"devices": ["core"]})", "devices[0]: not an object"},
    {"NoName", R"({"devices": [{"name": "core"}, {"state": "up"}]})", "devices[1]: no name"},
    {"NameNotString", R"({"devices": [{"name": 7}]})", "devices[0]: name, from or to is not a string"},
    {"BadState", R"({"devices": [{"name": "core", "state": "sideways"}]})",
     "devices[0]: state is not up, down, warning or unknown"},
    {"StateCaseMatters", R"({"devices": [{"name": "core", "state": "UP"}]})",
     "devices[0]: state is not up, down, warning or unknown"},
    {"TextNotString", R"({"devices": [{"name": "core", "text": 5}]})", "devices[0]: text is not a string"},
    {"NegativeLoad", R"({"links": [{"name": "diag", "load": -0.1}]})", "links[0]: load is not a load from 0 to 100"},
    {"HugeLoad", R"({"links": [{"name": "diag", "in": 1e9}]})", "links[0]: in is not a load from 0 to 100"},
    {"LoadNotNumber", R"({"links": [{"name": "diag", "out": "full"}]})", "links[0]: out is not a load from 0 to 100"},
    {"LoadAndIn", R"({"links": [{"name": "diag", "load": 0.5, "in": 0.2}]})", "links[0]: load together with in or out"},
    {"OneEnd", R"({"links": [{"from": "core"}]})", "links[0]: neither a name nor from and to"},
    {"NameAndEnds", R"({"links": [{"name": "x", "from": "a", "to": "b"}]})", "links[0]: both a name and ends"},
    {"TimeNotNumber", R"({"time": "noon"})", "time is not a number of seconds"},
    {"NegativeStale", R"({"stale": -5})", "stale is not a number of seconds"},
    {"TooDeep", std::string(40, '[') + std::string(40, ']'), "nested deeper than 32 levels"},
    {"NumberBeyondDouble", R"({"time": 1E400})", "a number out of range"},
};

// A class of its own because the parameter type differs from that of StatusFile.
class MalformedStatusFile : public ::testing::TestWithParam<badcase_t> {};

TEST_P(MalformedStatusFile, IsRefusedWithItsPlace)
{
    const badcase_t &c = GetParam();
    static liveupdate_t u;
    char err[LIVEERRLEN] = "";
    EXPECT_EQ(parsestatus(c.json.data(), c.json.size(), &u, err, sizeof err), -1);
    // The whole message is compared. The same words reach the user in brackets after "is
    // malformed", so a change of wording also breaks the tests on livefailure and on the
    // exporter's error output.
    EXPECT_STREQ(err, c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedStatusFile, ::testing::ValuesIn(badcases),
                         [](const ::testing::TestParamInfo<badcase_t> &i) { return std::string(i.param.name); });

TEST(StatusFile, TooManyEntriesAreRefused)
{
    std::string j = "{\"devices\": [";
    // The bound is inclusive, which makes one entry more than allowed: 4097 with the limit of 4096
    // named in the message. All carry the same name, so repeated names are no reason for refusal
    // here.
    for (int i = 0; i <= MAXLIVEENTRIES; i++)
        j += std::string(i ? "," : "") + "{\"name\": \"d\"}";
    j += "]}";
    static liveupdate_t u;
    char err[LIVEERRLEN];
    EXPECT_EQ(parsestatus(j.data(), j.size(), &u, err, sizeof err), -1);
    EXPECT_STREQ(err, "more than 4096 devices and links");
}

// Replaces the file through a new inode, as a careful writer does.
void replacefile(const std::string &path, const std::string &content)
{
    writefile(path + ".new", content);
    // rename puts the new file in place in one step, so a reader finds either the old content or
    // the new, never half of it. A failed ASSERT leaves only this helper, not the test that called
    // it.
    ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

int coreState()
{
    livelook_t k;
    // -1 stands for "no live data", as in expect_t, so a lost entry cannot pass for a state.
    return livedevice(curmap, CORE, &k) ? k.state : -1;
}

// Follows one file through good, malformed, missing and good again. livetick returns TRUE when a
// tick changed something, while newfailure is set only when a failure has not been reported yet,
// so the user is told once per failure.
TEST(StatusFile, BadFileKeepsTheLastGoodDataMarkedStale)
{
    buildnetwork();
    std::string dir = makescratchdir(), path = dir + "/status.json";
    replacefile(path, R"({"devices": [{"name": "core", "state": "up"}]})");
    char err[LIVEMESSAGELEN];
    ASSERT_EQ(setlivesource(path.c_str(), err, sizeof err), 0) << err;
    liveon = TRUE;
    ASSERT_EQ(readlivenow(err, sizeof err), 0) << err;
    EXPECT_EQ(coreState(), LS_UP);
    EXPECT_FALSE(livestale);
    // One time serves all the ticks, so whatever changes between them comes from the file and not
    // from the clock.
    long long now = (long long)time(nullptr);
    int newfailure;
    EXPECT_FALSE(livetick(now, &newfailure));  // unchanged: not read again
    EXPECT_FALSE(newfailure);

    replacefile(path, R"({"devices": [{"name": "core", "state": "down"})");
    EXPECT_TRUE(livetick(now, &newfailure));
    EXPECT_TRUE(newfailure);
    // The text is 46 bytes long and ends with the array and the outer object still open, so the
    // parser stops one past the end, at byte 47.
    EXPECT_EQ(std::string(livefailure), "status file '" + path + "' is malformed (byte 47: not valid JSON)");
    EXPECT_EQ(coreState(), LS_UP);
    EXPECT_TRUE(livestale);
    EXPECT_FALSE(livetick(now, &newfailure));  // named once
    EXPECT_FALSE(newfailure);

    unlink(path.c_str());
    EXPECT_TRUE(livetick(now, &newfailure));
    // The data was stale already, but a missing file is another failure than a malformed one, so
    // it is reported anew with its own message.
    EXPECT_TRUE(newfailure);
    EXPECT_EQ(std::string(livefailure), "cannot read status file '" + path + "' (No such file or directory)");
    EXPECT_EQ(coreState(), LS_UP);
    EXPECT_TRUE(livestale);

    // One good read is enough to recover: it replaces the data, empties livefailure and takes the
    // stale mark away, without counting as a failure.
    replacefile(path, R"({"devices": [{"name": "core", "state": "warning"}]})");
    EXPECT_TRUE(livetick(now, &newfailure));
    EXPECT_FALSE(newfailure);
    EXPECT_STREQ(livefailure, "");
    EXPECT_EQ(coreState(), LS_WARNING);
    EXPECT_FALSE(livestale);
    EXPECT_FALSE(modified);
    // The live settings are globals, so they are put back for the tests that run after this one in
    // the same process.
    liveon = FALSE;
    livekind = 0;
}

TEST(StatusFile, OlderThanItsOwnStaleFieldIsStale)
{
    buildnetwork();
    std::string dir = makescratchdir(), path = dir + "/status.json";
    replacefile(path, R"({"time": 1000000, "stale": 60, "devices": [{"name": "core", "state": "up"}]})");
    char err[LIVEMESSAGELEN], field[LIVEFIELDLEN];
    ASSERT_EQ(setlivesource(path.c_str(), err, sizeof err), 0);
    liveon = TRUE;
    ASSERT_EQ(readlivenow(err, sizeof err), 0) << err;
    int newfailure;
    // livetick gets the time as an argument, so the limit can be tested without waiting. At
    // 1000060 the data is exactly 60 seconds old, which is still fresh; one second more makes it
    // stale.
    livetick(1000060, &newfailure);
    EXPECT_FALSE(livestale);
    EXPECT_TRUE(livetick(1000061, &newfailure));
    EXPECT_TRUE(livestale);
    char when[32];
    // The expected time is written by formatupdated itself, so the check below covers the sentence
    // around it and not how a time is worded.
    formatupdated(1000000, 1000061, when, sizeof when);
    livefield(1000061, field, sizeof field);
    EXPECT_EQ(std::string(field), std::string("Live data is stale (updated ") + when + ")");
    // A file without the field is judged by failures only.
    replacefile(path, R"({"time": 1000000, "devices": [{"name": "core", "state": "up"}]})");
    // The data is now 1000000 seconds old, yet not stale, since the file sets no limit. The limit
    // of 60 from the file before must not live on.
    EXPECT_TRUE(livetick(2000000, &newfailure));
    EXPECT_FALSE(livestale);
    liveon = FALSE;
    livekind = 0;
}

TEST(LiveSource, ArgumentsAreChecked)
{
    struct {
        const char *arg;
        int ok, kind;
        const char *source;
    } cases[] = {
        {"status.json", 0, LIVE_FILE, "status.json"},
        {"prometheus:http://127.0.0.1:9090", 0, LIVE_PROMETHEUS, "http://127.0.0.1:9090"},
        {"prometheus:https://prom.example/base//", 0, LIVE_PROMETHEUS, "https://prom.example/base"},
        {"prometheus:ftp://127.0.0.1", -1, 0, ""},
        {"prometheus:http://", -1, 0, ""},
        {"prometheus:http://a b", -1, 0, ""},
        {"prometheus:http://a?x=1", -1, 0, ""},
        {"", -1, 0, ""},
    };
    for (const auto &c : cases) {
        char err[LIVEMESSAGELEN];
        // Cleared before each argument, so for a refused one the expected kind 0 and empty source
        // show that nothing was taken over. Accepted server addresses lose their trailing slashes:
        // "/base//" becomes "/base".
        livekind = 0;
        livesource[0] = '\0';
        EXPECT_EQ(setlivesource(c.arg, err, sizeof err), c.ok) << c.arg;
        EXPECT_EQ(livekind, c.kind) << c.arg;
        EXPECT_STREQ(livesource, c.source) << c.arg;
    }
    livekind = 0;
    struct {
        const char *arg;
        int ok, value;
    } intervals[] = {{"15", 0, 15}, {"1", 0, 1}, {"86400", 0, 86400}, {"0", -1, 1}, {"86401", -1, 1},
                     {"5s", -1, 1}, {"", -1, 1}, {"-3", -1, 1}};
    for (const auto &c : intervals) {
        // Starts from 1 each time, so a refused argument must leave 1 behind. The range is 1 to
        // 86400 with both ends allowed, and text after the number, as in "5s", refuses the whole
        // argument.
        liveinterval = 1;
        EXPECT_EQ(setliveinterval(c.arg), c.ok) << c.arg;
        EXPECT_EQ(liveinterval, c.value) << c.arg;
    }
    liveinterval = DEFAULTINTERVAL;
}

TEST(LoadBands, SixBandsFromIdleToOverFull)
{
    // Each lower bound belongs to the upper band: 0.2499 is band 1 and 0.25 is band 2. The top is
    // the exception, as a load of exactly 1.0 is still band 4 and only more than that is band 5.
    struct {
        double load;
        int band;
    } cases[] = {{0, 0}, {0.009, 0}, {0.01, 1}, {0.2499, 1}, {0.25, 2}, {0.5, 3}, {0.7499, 3},
                 {0.75, 4}, {1.0, 4}, {1.0001, 5}, {50, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(loadband(c.load), c.band) << c.load;
}

// ---- in the program ----

// The network with data for its items, shown; the pointer-over state fresh.
void shownetwork(const char *json)
{
    freshnavigation();
    buildnetwork();
    static liveupdate_t u;
    char err[LIVEERRLEN];
    // A failure here returns from this helper only; the calling test goes on without the data.
    ASSERT_EQ(parsestatus(json, strlen(json), &u, err, sizeof err), 0) << err;
    applyliveupdate(&u);
    liveon = liveshown = TRUE;
    // An earlier test may have left the mark set, and the status text would then end in "(stale)".
    livestale = FALSE;
}

TEST(LiveInProgram, PointerRestingOnAnItemShowsItsState)
{
    shownetwork(R"({"devices": [{"name": "core", "state": "warning", "text": "CPU 91 %"}],
                    "links": [{"from": "core", "to": "edge", "out": 0.8, "in": 0.3, "state": "up"},
                              {"name": "diag", "load": 0.5}]})");
    // The message that must come back whenever the pointer is over nothing with live data.
    snprintf(statustext, sizeof statustext, "%s", "Welcome.");
    // The order matters: the message must survive several items shown in between. Loads appear as
    // percentages, out before in, so 0.8 and 0.3 read "80 % out, 30 % in". Equal loads both ways
    // shrink to one figure, as in "50 %", and a link without a state reads "none".
    struct {
        int x, y;
        const char *shown;
    } cases[] = {
        {120, 120, "core: warning - CPU 91 %"},
        {250, 121, "core - edge: up, 80 % out, 30 % in"},  // a link without a name: its ends
        {600, 400, "Welcome."},                      // nothing there: the message comes back
        {270, 220, "diag: none, 50 %"},
        {430, 105, "Welcome."},                      // edge has no data
    };
    for (const auto &c : cases) {
        moveto(c.x, c.y);
        EXPECT_STREQ(statustext, c.shown) << c.x << "," << c.y;
    }
    livestale = TRUE;
    // Still over core but one pixel on, because the text is made when the pointer moves.
    moveto(121, 121);
    EXPECT_STREQ(statustext, "core: warning - CPU 91 % (stale)");
    // With live data off the pointer still rests on core, yet the stored message returns.
    liveon = FALSE;
    moveto(122, 122);
    EXPECT_STREQ(statustext, "Welcome.");
    EXPECT_FALSE(modified);
}

TEST(LiveInProgram, KeyLShowsAndHidesTheOverlay)
{
    shownetwork(R"({"devices": [{"name": "core", "state": "up"}]})");
    sendkey(SDLK_l, 'L', KMOD_LSHIFT);
    EXPECT_FALSE(liveshown);
    EXPECT_STREQ(statustext, "Live data hidden.");
    SDL_Color c;
    // Hiding affects drawing only. The data stays, so the ring is back after the second L without
    // a new read.
    EXPECT_FALSE(liveringcolour(CORE, &c));
    sendkey(SDLK_l, 'L', KMOD_LSHIFT);
    EXPECT_TRUE(liveshown);
    EXPECT_STREQ(statustext, "Live data displayed.");
    EXPECT_TRUE(liveringcolour(CORE, &c));
    sendkey(SDLK_l, 'l');  // lower case stays the load prompt
    EXPECT_TRUE(liveshown);
    // Showing, hiding and new data change nothing of the document.
    applyliveupdate(livedata);
    // Closes any open undo step; had the overlay recorded a change, undocount would not be 0.
    undocommit();
    EXPECT_FALSE(modified);
    EXPECT_EQ(undocount(), 0);
    freshnavigation();
    liveon = FALSE;
    sendkey(SDLK_l, 'L', KMOD_LSHIFT);
    EXPECT_STREQ(statustext, "No live data - start the program with --live SOURCE.");
    // The message is shown as an error, not as a plain note like the two above.
    EXPECT_GT(errorflash, 0);
}

TEST(LiveInProgram, FlowsButtonHintNamesTheKeyWithASource)
{
    freshnavigation();
    liveon = FALSE;
    moveto(toolx(B_FLOWS), tooly(B_FLOWS));
    EXPECT_STREQ(statustext, "LMB = Toggle display of traffic flows, RMB = Enter traffic flow definition mode");
    // Moves off to another button first, so that the return to the flows button makes its hint
    // afresh, now with liveon set.
    moveto(toolx(B_GRID), tooly(B_GRID));
    liveon = TRUE;
    moveto(toolx(B_FLOWS), tooly(B_FLOWS));
    EXPECT_STREQ(statustext, "LMB = Toggle display of traffic flows, RMB = Enter traffic flow definition mode, "
                             "L = Show/hide live data");
    liveon = FALSE;
}

// ---- the exporter ----

struct rgbimage_t {
    // A decoded picture with three bytes per pixel and no padding between rows.
    int w = 0, h = 0;
    std::vector<Uint8> px;
    SDL_Color at(int x, int y) const
    {
        // Rows follow each other from the top: in a picture 10 wide, (1, 2) starts at byte (2 * 10
        // + 1) * 3 = 63. x and y must lie inside the picture.
        const Uint8 *p = &px[(size_t)(y * w + x) * 3];
        return {p[0], p[1], p[2], 0};
    }
};

bool readpng(const std::string &path, rgbimage_t *img)
{
    png_image im;
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str()))
        return false;
    // Set once the header is read and before PNG_IMAGE_SIZE, which works the buffer's size out
    // from the format. libpng then converts whatever the file holds to 8-bit RGB.
    im.format = PNG_FORMAT_RGB;
    img->w = (int)im.width;
    img->h = (int)im.height;
    img->px.resize(PNG_IMAGE_SIZE(im));
    return png_image_finish_read(&im, nullptr, img->px.data(), 0, nullptr) != 0;
}

// The 16-bit picture keeps 5, 6 and 5 bits of red, green and blue.
bool near(SDL_Color a, SDL_Color b)
{
    // Dropping the low bits moves a channel by up to 7 in five bits and by up to 3 in six: 255 may
    // come back as 248 in red, 170 as 168 in green. The limits leave one step of slack and still
    // tell the test colours apart.
    return std::abs(a.r - b.r) < 9 && std::abs(a.g - b.g) < 5 && std::abs(a.b - b.b) < 9;
}

std::string rgb(SDL_Color c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Between them the entries cover three load bands (0.3 is band 2, 0.8 band 4, 1.5 band 5), a link
// with a state but no load, and three device states. The links are given by their ends, so only
// the device names have to survive in the map file.
const char *networkstatus = R"({"devices": [{"name": "core", "state": "up"}, {"name": "edge", "state": "warning"},
                                           {"name": "dead", "state": "down"}],
                              "links": [{"from": "core", "to": "edge", "in": 0.3, "out": 0.8},
                                        {"from": "core", "to": "dead", "state": "down"},
                                        {"from": "edge", "to": "dead", "load": 1.5}]})";

// The network saved as a map file in dir, with the status file beside it.
std::string savenetwork(const std::string &dir)
{
    buildnetwork();
    // The exporter is another process and sees only what the file holds. EXPECT is used because
    // ASSERT needs a function that returns nothing.
    EXPECT_EQ(savemap((dir + "/net.map").c_str()), 0) << statustext;
    writefile(dir + "/status.json", networkstatus);
    return dir + "/net.map";
}

// The overlay's colours as the tests expect them: orange for band 4, green for band 2 and also for
// a device that is up, magenta for band 5, amber for a warning, red for down.
const SDL_Color orange = {255, 120, 0, 0}, green200 = {0, 200, 0, 0}, magenta = {200, 0, 200, 0};
const SDL_Color amber = {255, 170, 0, 0}, red = {255, 0, 0, 0};

TEST(LiveExport, PngShowsLoadColoursAndRings)
{
    std::string dir = makescratchdir(), mapfile = savenetwork(dir);
    // The program runs in dir, which is why the status file and the output are given as bare
    // names.
    runresult r = runprogram(programpath("kelvane-export"), {"--live", "status.json", mapfile, "out.png"}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    rgbimage_t img;
    ASSERT_TRUE(readpng(dir + "/out.png", &img));
    // core (120, 120) to edge (420, 120), two pixels thick from y 120:
    // out of core 0.8 on the first half, 0.3 coming back on the second.
    struct {
        // The halves of the upper link meet at x 270, so 265 and 275 lie on either side. diag runs
        // from (420, 120) to (120, 320), with its quarter points at (345, 170) and (195, 270). The
        // rings have radius 24: 120 - 24 = 96 above and 320 + 24 = 344 below.
        int x, y;
        SDL_Color c;
    } pixels[] = {
        {195, 121, orange}, {265, 121, orange}, {275, 121, green200}, {345, 121, green200},
        {346, 171, magenta}, {196, 271, magenta},  // diag, a quarter from each end
        {120, 96, green200},                       // core's ring above it: up
        {420, 96, amber},                          // edge: warning
        {120, 344, red},                           // dead, below it: down
    };
    for (const auto &p : pixels)
        EXPECT_TRUE(near(img.at(p.x, p.y), p.c)) << p.x << "," << p.y << " is " << rgb(img.at(p.x, p.y));
    // The down link from core to dead runs red with gaps.
    int reds = 0, others = 0;
    // Looks at 140 rows along the link, clear of both devices. Wanting more than 30 of each kind
    // rules out both a solid line and a missing one, without fixing the dash pattern.
    for (int y = 150; y < 290; y++)
        (near(img.at(121, y), red) ? reds : others)++;
    EXPECT_GT(reds, 30);
    EXPECT_GT(others, 30);
    // The legend in the lower right corner: its first swatch is the idle band.
    int top = img.h - 15 - 2 - (8 * 12 + 4), left = img.w - 15 - 2 - 84;
    EXPECT_TRUE(near(img.at(left + 10, top + 6), SDL_Color{140, 140, 255, 0})) << rgb(img.at(left + 10, top + 6));
    // The seventh row of the legend, index 6 with rows 12 pixels high: 2 + 72 + 4 puts the sample
    // 78 pixels below the top.
    EXPECT_TRUE(near(img.at(left + 10, top + 2 + 6 * 12 + 4), red));
}

TEST(LiveExport, ScaleTwoDrawsTheOverlayTwiceAsLarge)
{
    std::string dir = makescratchdir(), mapfile = savenetwork(dir);
    runresult r = runprogram(programpath("kelvane-export"),
                             {"--scale", "2", "--live", "status.json", mapfile, "out.png"}, dir,
                             {"KELVANEDIR=" KELVANE_DATADIR});
    ASSERT_EQ(r.status, 0) << r.errors;
    rgbimage_t img;
    ASSERT_TRUE(readpng(dir + "/out.png", &img));
    // core's centre is (240, 240) now and the link four pixels thick from
    // y 240; the ring keeps its gap of 3 and its pen of 3 pixels: 43 .. 45
    // from the centre (dead's below it, at (240, 640)).
    struct {
        // The halves now meet at x 540. The rings are sampled in the middle of their pen, 44 from
        // the centre: 240 - 44 = 196 and 640 + 44 = 684. Doubling the old radius would give 48 and
        // miss them.
        int x, y;
        SDL_Color c;
    } pixels[] = {
        {390, 242, orange}, {530, 243, orange}, {550, 242, green200}, {690, 243, green200},
        {240, 196, green200}, {840, 196, amber}, {240, 684, red},
    };
    for (const auto &p : pixels)
        EXPECT_TRUE(near(img.at(p.x, p.y), p.c)) << p.x << "," << p.y << " is " << rgb(img.at(p.x, p.y));
}

TEST(LiveExport, PngWithoutLiveDataIsThePlainMap)
{
    std::string dir = makescratchdir(), mapfile = savenetwork(dir);
    // status.json lies beside the map here too, so this also shows that the exporter does not pick
    // it up unasked.
    runresult r = runprogram(programpath("kelvane-export"), {mapfile, "out.png"}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    rgbimage_t img;
    ASSERT_TRUE(readpng(dir + "/out.png", &img));
    EXPECT_TRUE(near(img.at(195, 120), SDL_Color{0, 0, 0, 0})) << rgb(img.at(195, 120));
    EXPECT_FALSE(near(img.at(195, 121), orange));
    EXPECT_FALSE(near(img.at(120, 96), green200));
}

TEST(LiveExport, SvgAndSiteCarryTheOverlay)
{
    std::string dir = makescratchdir(), mapfile = savenetwork(dir);
    runresult r = runprogram(programpath("kelvane-export"), {"--live", "status.json", mapfile, "out.svg"}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string svg = readall(dir + "/out.svg");
    // Each link with loads is drawn as two lines that meet in the middle, each in the colour of
    // the load leaving its own end.
    EXPECT_NE(svg.find("x1=\"120\" y1=\"120\" x2=\"270\" y2=\"120\" style=\"stroke:rgb(255,120,0);stroke-width:2"),
              std::string::npos);
    EXPECT_NE(svg.find("x1=\"270\" y1=\"120\" x2=\"420\" y2=\"120\" style=\"stroke:rgb(0,200,0);stroke-width:2"),
              std::string::npos);
    EXPECT_NE(svg.find("<ellipse cx=\"120\" cy=\"320\" rx=\"24\" ry=\"24\" style=\"fill:none;stroke:rgb(255,0,0)"),
              std::string::npos);
    EXPECT_NE(svg.find("id=\"livelegend\""), std::string::npos);
    EXPECT_NE(svg.find("&gt; 100 %"), std::string::npos);

    r = runprogram(programpath("kelvane-export"),
                   {"--site", "site", "--live", "status.json", "--refresh", "30", mapfile}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string page = readall(dir + "/site/index.html");
    EXPECT_NE(page.find("<meta http-equiv=\"refresh\" content=\"30\"/>"), std::string::npos);
    // The colour of the 1.5 load on the link from edge to dead, which shows that the page carries
    // the overlay itself.
    EXPECT_NE(page.find("stroke:rgb(200,0,200)"), std::string::npos);
    r = runprogram(programpath("kelvane-export"), {"--site", "plain", mapfile}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    // Without --refresh the word must not occur anywhere in the page, so it never reloads by
    // itself.
    EXPECT_EQ(readall(dir + "/plain/index.html").find("refresh"), std::string::npos);
}

TEST(LiveExport, BadSourceOrOptionsWriteNothing)
{
    std::string dir = makescratchdir(), mapfile = savenetwork(dir);
    writefile(dir + "/bad.json", "{\"devices\": 3}");
    struct {
        std::vector<std::string> args;
        // 1 means that the live data could not be read, 2 that the command line was refused:
        // --refresh without --site, a value of 0, or an unknown scheme. For the latter error is
        // null and the text is not compared.
        int status;
        const char *error;
    } cases[] = {
        {{"--live", "bad.json", mapfile, "out.png"}, 1,
         "kelvane-export: live data: status file 'bad.json' is malformed (devices is not an array)\n"},
        {{"--live", "missing.json", mapfile, "out.png"}, 1,
         "kelvane-export: live data: cannot read status file 'missing.json' (No such file or directory)\n"},
        {{"--refresh", "30", mapfile, "out.png"}, 2, nullptr},
        {{"--site", "s", "--refresh", "0", mapfile}, 2, nullptr},
        {{"--live", "prometheus:gopher://x", mapfile, "out.png"}, 2, nullptr},
        {{"--interval", "0", "--live", "status.json", mapfile, "out.png"}, 2, nullptr},
    };
    for (const auto &c : cases) {
        runresult r = runprogram(programpath("kelvane-export"), c.args, dir, {});
        // The output names the case by its first two arguments, so every case needs at least two.
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
        if (c.error) {
            EXPECT_EQ(r.errors, c.error);
        }
        // All cases share one directory, so the check follows each run; a picture written by one
        // would otherwise be blamed on another.
        EXPECT_NE(access((dir + "/out.png").c_str(), F_OK), 0);
    }
}

}  // namespace
