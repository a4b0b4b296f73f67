// The properties prompt: its grammar as a table, key i and Return through
// the real dispatcher, the viewer, and the status bar's summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/propline.h"
#include "doc/props.h"
#include "doc/undo.h"
#include "manip/drag.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "test_editdoc.h"

using namespace editdoc;

namespace {

// A line read and written back, or the message that refused it.
std::string readline(const std::string &in)
{
    // A refused line yields its message in place of the pairs, so one expected string per table
    // row covers both outcomes. The pairs are joined with '|' and not ';', which keeps an
    // unescaped semicolon inside a value distinct from the end of a pair.
    prop_t p[MAXPROPS];
    int n = -1;
    char why[PROPWHYLEN];
    if (parseprops(in.c_str(), p, &n, why) < 0)
        return why;
    std::string s;
    for (int i = 0; i < n; i++)
        s += std::string(i ? "|" : "") + p[i].name + "=" + p[i].value;
    return s;
}

struct grammarcase {
    const char *in;
    std::string out;  // the pairs as name=value joined by '|', or the message
};

std::vector<grammarcase> grammar()
{
    // The loop runs to MAXPROPS inclusive, so the line holds one pair more than an item may have:
    // p0 to p32, 33 pairs against a limit of 32.
    std::string v255(255, 'v'), many;
    for (int k = 0; k <= MAXPROPS; k++)
        many += "p" + std::to_string(k) + "=x;";
    // The rows hold bare pointers into these strings, which are read after grammar() has returned.
    // They are static for that reason; the locals v255 and many are gone by then.
    static std::string longvalue = "notes=" + v255, toolong = "notes=" + v255 + "w", toomany = many;
    static std::string longname = std::string(31, 'n') + "=1", badlong = std::string(32, 'n') + "=1";
    // The first '=' splits a pair, so later ones belong to the value, as in the url row. Plain
    // spaces at either end of a name or value are dropped and empty stretches between semicolons
    // skipped. A backslash keeps the next character literal: "notes=semi\; colon; b=..." is two
    // pairs, not three. A backslash that ends the line stands for itself.
    return {
        {"", ""},
        {"   ", ""},
        {"ip=10.0.0.1", "ip=10.0.0.1"},
        {"name=core-1; ip=10.0.0.1", "name=core-1|ip=10.0.0.1"},
        {"  ip  =   10.0.0.1   ;role=core;", "ip=10.0.0.1|role=core"},
        {"a=1;;; b=2 ;", "a=1|b=2"},
        {"url=https://x.example/?a=1&b=2", "url=https://x.example/?a=1&b=2"},
        {"empty=", "empty="},
        {"notes=two  inner  spaces", "notes=two  inner  spaces"},
        {"notes=semi\\; colon; b=back\\\\slash", "notes=semi; colon|b=back\\slash"},
        {"pad=\\ both ends\\ ", "pad= both ends "},
        {"x.y_z-9=ok", "x.y_z-9=ok"},
        {"trail=end\\", "trail=end\\"},
        {longvalue.c_str(), longvalue},
        {longname.c_str(), longname},
        {"role core", "ERROR: No '=' in 'role core'."},
        {"ip=1; role", "ERROR: No '=' in 'role'."},
        {"=value", "ERROR: Bad property name '' (1 to 31 letters, digits, '.', '_' or '-')."},
        {"a b=1", "ERROR: Bad property name 'a b' (1 to 31 letters, digits, '.', '_' or '-')."},
        {"ip:v4=1", "ERROR: Bad property name 'ip:v4' (1 to 31 letters, digits, '.', '_' or '-')."},
        {badlong.c_str(),
         "ERROR: Bad property name '" + std::string(32, 'n') + "' (1 to 31 letters, digits, '.', '_' or '-')."},
        {toolong.c_str(), "ERROR: The value of 'notes' is longer than 255 bytes."},
        {"ip=1; ip=2", "ERROR: Property 'ip' is given twice."},
        {toomany.c_str(), "ERROR: More than 32 properties."},
        {"tab=a\tb", "ERROR: The value of 'tab' holds a control character."},
    };
}

TEST(PropGrammar, TheLineIsReadAsTheTableSays)
{
    for (const grammarcase &c : grammar())
        EXPECT_EQ(readline(c.in), c.out) << "'" << c.in << "'";
}

TEST(PropGrammar, AFormattedLineReadsBackAsTheSameProperties)
{
    fresh();
    addobj(10, 10, 20, 20);
    const char *values[] = {"plain", " lead", "trail ", "semi;colon", "back\\slash", "a=b=c", "", "\\; ;\\"};
    for (int i = 0; i < 8; i++)
        ASSERT_EQ(setprop(0, T_OBJECT, 0, ("p" + std::to_string(i)).c_str(), values[i]), 0);
    char line[PROPLINELEN];
    formatprops(0, T_OBJECT, 0, line, sizeof line);
    EXPECT_STREQ(line, "p0=plain; p1=\\ lead; p2=trail\\ ; p3=semi\\;colon; p4=back\\\\slash; p5=a=b=c; p6=; "
                       "p7=\\\\\\; \\;\\\\");
    prop_t p[MAXPROPS];
    int n;
    char why[PROPWHYLEN];
    // These two checks are fatal because the loop below reads p[0] to p[7], which hold nothing
    // defined unless eight pairs were parsed.
    ASSERT_EQ(parseprops(line, p, &n, why), 0) << why;
    ASSERT_EQ(n, 8);
    for (int i = 0; i < 8; i++)
        EXPECT_STREQ(p[i].value, values[i]) << i;
    // The parsed pairs equal what the object already has, so storing them must report no change.
    EXPECT_FALSE(storeprops(0, T_OBJECT, 0, p, n));
    // The longest properties fit the prompt's entry.
    for (int k = 0; k < MAXPROPS; k++)
        setprop(0, T_OBJECT, 0, (std::string(29, 'n') + std::to_string(10 + k)).c_str(),
                std::string(255, ';').c_str());
    // The writer puts a backslash before each semicolon, so a value of 255 semicolons takes 510
    // characters here. The line buffer has to allow for that doubling.
    formatprops(0, T_OBJECT, 0, line, sizeof line);
    ASSERT_EQ(parseprops(line, p, &n, why), 0) << why;
    EXPECT_EQ(n, MAXPROPS);
}

// Two objects joined by link 0; only object 1 has a property, so tests can pick an item with a
// filled line or one with an empty line. Keys go through key(), and the results are read from the
// global state, the entry, the status text and the undo history.
class PropPrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        addobj(100, 100, 20, 20);
        addobj(300, 100, 20, 20);
        addlink(0, 0, 0, 1, 0, 0);
        setprop(0, T_OBJECT, 1, "ip", "10.0.0.2");
        // Done after the items are built, so that modified and undocount() speak only of what the
        // test itself does.
        modified = FALSE;
        undoreset();
    }
    void TearDown() override
    {
        // These are globals that outlive the fixture. A test may end in the viewer or with the
        // prompt still open, as the first one does, and the next test would start in that state.
        readonly = FALSE;
        state = S_NONE;
        freebg();
    }
    void typeline(const char *s)
    {
        for (const char *c = s; *c; c++)
            key((SDLKey)*c, (Uint16)*c);  // the key symbols of these characters are their codes
    }
    // The commit closes the undo step, so undocount() straight after ret() already includes what
    // Return stored. After a refused line there is nothing to record.
    void ret() { key(SDLK_RETURN, '\r'); undocommit(); }
};

TEST_F(PropPrompt, KeyIOpensTheLineOfTheSelectedItem)
{
    key(SDLK_i, 'i');
    EXPECT_EQ(state, S_NONE);
    selectitem(T_OBJECT, 1);
    key(SDLK_i, 'i');
    ASSERT_EQ(state, S_PROPS);
    EXPECT_STREQ(propentry, "ip=10.0.0.2");
    // The cursor starts behind the last character, which is why text typed in the other tests is
    // appended to the stored line.
    EXPECT_EQ(textpos, propentry + strlen(propentry));
    EXPECT_EQ(status(), "Properties of object #1: Return stores them, Escape abandons.");
    key(SDLK_ESCAPE, 27);
    EXPECT_EQ(state, S_NONE);
    // A link point stands for its link.
    selectitem(T_LINKPOINT, 0);
    key(SDLK_i, 'i');
    EXPECT_EQ(state, S_PROPS);
    EXPECT_EQ(propkind, T_LINK);
    EXPECT_STREQ(propentry, "");
}

TEST_F(PropPrompt, NothingSelectedIsARedNotice)
{
    selectitem(-1, -1);
    key(SDLK_i, 'i');
    EXPECT_EQ(state, S_NONE);
    // Text items hold no properties.
    addtext("label", 50, 50, 10);
    selectitem(T_TEXT, 0);
    key(SDLK_i, 'i');
    EXPECT_EQ(state, S_NONE);
    // The notice asks for an object or link, and the text item selected just above counts as
    // neither.
    EXPECT_EQ(status(), "Cannot show properties - no object or link selected!");
    EXPECT_GT(errorflash, 0);
}

TEST_F(PropPrompt, ReturnStoresAGoodLineAsOneStepAndRefusesABadOne)
{
    selectitem(T_OBJECT, 0);
    key(SDLK_i, 'i');
    // The first pair is good and only the second is bad. The count of 0 below shows that the line
    // is refused as a whole and name=A is not stored by itself.
    typeline("name=A; role core");
    ret();
    EXPECT_EQ(state, S_PROPS);
    EXPECT_EQ(status(), "ERROR: No '=' in 'role core'.");
    EXPECT_EQ(propcount(0, T_OBJECT, 0), 0);
    EXPECT_FALSE(modified);
    // Mended in the open entry: Backspace over "core", then "=core".
    for (int i = 0; i < 5; i++)
        key(SDLK_BACKSPACE, 8);
    // Five presses also took the space before "core", leaving "name=A; role", so the entry now
    // reads "name=A; role=core".
    typeline("=core");
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(status(), "Object #0: 2 properties stored.");
    EXPECT_STREQ(getprop(0, T_OBJECT, 0, "name"), "A");
    EXPECT_STREQ(getprop(0, T_OBJECT, 0, "role"), "core");
    EXPECT_TRUE(modified);
    // Two properties from one line make one step, and the single undo below removes both.
    EXPECT_EQ(undocount(), 1);
    char label[STEPLABELLEN];
    ASSERT_EQ(undostep(label), 0);
    EXPECT_STREQ(label, "properties changed");
    EXPECT_EQ(propcount(0, T_OBJECT, 0), 0);
    // The same line again changes nothing and is no step.
    ASSERT_EQ(redostep(label), 0);
    selectitem(T_OBJECT, 0);
    key(SDLK_i, 'i');
    // The prompt opened with the stored line, so Return hands back the same pairs in the same
    // order.
    ret();
    EXPECT_EQ(status(), "Object #0: properties unchanged.");
    EXPECT_EQ(undocount(), 1);
}

TEST_F(PropPrompt, EscapeAbandonsTheEntry)
{
    selectitem(T_OBJECT, 1);
    key(SDLK_i, 'i');
    // Typing alters only the entry. The store is written on Return, so Escape has nothing to take
    // back and the document stays unmodified.
    typeline("; ip=changed");
    key(SDLK_ESCAPE, 27);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(status(), "Aborted.");
    EXPECT_STREQ(getprop(0, T_OBJECT, 1, "ip"), "10.0.0.2");
    EXPECT_FALSE(modified);
}

TEST_F(PropPrompt, TheViewerShowsTheLineAndChangesNothing)
{
    readonly = TRUE;
    selectitem(T_OBJECT, 1);
    key(SDLK_i, 'i');
    // In the viewer the prompt never opens: the line goes to the status bar instead, with "(none)"
    // for an item that has no properties.
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(status(), "Properties of object #1: ip=10.0.0.2");
    selectitem(T_OBJECT, 0);
    key(SDLK_i, 'i');
    EXPECT_EQ(status(), "Properties of object #0: (none)");
    EXPECT_EQ(propcount(0, T_OBJECT, 0), 0);
    EXPECT_FALSE(modified);
}

TEST_F(PropPrompt, ALongLineIsEditedWhereTheCursorIs)
{
    // The ip property from SetUp has to go first, or it would take one of the 32 places and p31
    // would be refused.
    clearitemprops(0, T_OBJECT, 1);
    for (int k = 0; k < MAXPROPS; k++)
        setprop(0, T_OBJECT, 1, ("p" + std::to_string(k)).c_str(), std::string(255, 'a' + k % 26).c_str());
    selectitem(T_OBJECT, 1);
    key(SDLK_i, 'i');
    size_t len = strlen(propentry);
    EXPECT_GT(len, (size_t)TEXTLEN);
    // The cursor is at the end of the line, so the z lands in the last value, p31. That value is
    // 255 times 'f', since 31 % 26 is 5, and it becomes 256 bytes long.
    typeline("z");
    EXPECT_EQ(strlen(propentry), len + 1);
    EXPECT_EQ(propentry[len], 'z');
    ret();
    EXPECT_STREQ(getprop(0, T_OBJECT, 1, "p31"), std::string(255, 'f').c_str());
    // 256 bytes now: refused, and the prompt stays.
    EXPECT_EQ(state, S_PROPS);
    EXPECT_EQ(status(), "ERROR: The value of 'p31' is longer than 255 bytes.");
    key(SDLK_BACKSPACE, 8);
    ret();
    EXPECT_EQ(state, S_NONE);
}

// Blue pixels of the status bar right of x0, on its text row.
int bluepixels(int x0)
{
    int n = 0, h = screen->h;
    for (int y = h - 12; y < h - 2; y++)
        for (int x = x0; x < screen->w - 140; x++) {
            SDL_Color c = readpixel(screen, x, y);
            // The comparison adds 1 or 0. The thresholds accept clearly blue pixels and pass over
            // white, grey and black ones.
            n += c.b > 150 && c.r < 100 && c.g < 100;
        }
    return n;
}

TEST_F(PropPrompt, TheStatusBarShowsTheSelectedItemsFirstProperties)
{
    setstatus("%s", "Selected.");
    selectitem(T_OBJECT, 0);
    drawstatusbar();
    // Zero here is the baseline: nothing else drawn in this stretch counts as blue, so pixels
    // found later must come from the properties.
    EXPECT_EQ(bluepixels(80), 0);
    selectitem(T_OBJECT, 1);
    drawstatusbar();
    EXPECT_GT(bluepixels(80), 20);
    // Far too many to show: cut, and still inside the bar.
    for (int k = 0; k < MAXPROPS; k++)
        setprop(0, T_OBJECT, 1, ("p" + std::to_string(k)).c_str(), std::string(255, 'w').c_str());
    drawstatusbar();
    EXPECT_GT(bluepixels(80), 20);
    selectitem(-1, -1);
    drawstatusbar();
    // The redraw must also wipe what the earlier selection had left on the bar.
    EXPECT_EQ(bluepixels(80), 0);
}

}  // namespace
