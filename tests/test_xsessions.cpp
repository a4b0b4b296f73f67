// Whole sessions of the built editor on a real X server: real key
// translation, modifiers and timing, the saved file read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "view/viewport.h"
#include "support/fixture.h"
#include "support/xsession.h"

TEST(XSessions, StartsWithItsCaptionAndClosesAtOnceWhenNothingChanged)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    EXPECT_EQ(s.caption(), "kelvane v1.9c - (no file) ");
    // The map area is drawn: white (at 16 bits per pixel, 5-6-5).
    EXPECT_EQ(s.pixel(400, 300), 0xf8fcf8);
    s.closewindow();
    EXPECT_EQ(s.waitexit(), 0) << s.output;
}

// A type change waits for a click with its green notice held at full
// strength; the loop sleeps between its polls all the same, and the click
// that ends the mode is still answered.
TEST(XSessions, PickingModeSleepsWhileItWaitsForAClick)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    s.key("m");
    // The status bar turns green as the mode starts and stays so.
    ASSERT_TRUE(s.waitpixel(600, 595, 0x00fc00)) << "the mode did not start";
    double before = s.cputime();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the span measured, not a wait for the program
    double used = s.cputime() - before;
    EXPECT_LT(used, 0.3);
    EXPECT_EQ(s.pixel(600, 595), 0x00fc00);
    // A click on the palette's first type ends the mode; its notice then
    // fades to white.
    s.click(815, 455);
    EXPECT_TRUE(s.waitpixel(600, 595, 0xf8fcf8)) << std::hex << s.pixel(600, 595);
}

namespace {
// Width of s in point size `size` with the program's own font.
int textwidth(const char *s, int size)
{
    startgraphics();
    int w = 0, h = 0;
    TTF_SizeText(fontat(size), s, &w, &h);
    return w;
}

}  // namespace

TEST(XSessions, TypeALabelThenEditIt)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    s.key("t");
    s.click(200, 100);
    // Shift from the real keyboard; the space; a quick Ctrl + U wipes what
    // came before it, so only "Core Switch" remains.
    s.type("oops");
    s.key("ctrl+u");
    s.type("Core Switch");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("*")) << s.why;
    // A click on the label selects it; e edits it; the cursor keys move
    // inside the entry: "Core Switch" becomes "Core-Switch 2".
    s.click(200, 95);
    s.key("e");
    s.key("Left");
    s.key("Left");
    s.key("Left");
    s.key("Left");
    s.key("Left");
    s.key("Left");
    s.key("BackSpace");
    s.type("-");
    s.key("ctrl+e");
    s.type(" 2");
    s.key("Return");
    s.saveas("label.map");
    ASSERT_TRUE(s.waitcaption("label.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("label.map")) << s.why;
    ASSERT_EQ(map[0].numtext, 1);
    const text_t &t = map[0].textob[0];
    EXPECT_STREQ(t.text, "Core-Switch 2");
    // Clicked at (200, 100) with the 15-pixel grid on: (195, 90).
    EXPECT_EQ(t.x, 195);
    EXPECT_EQ(t.y, 90);
    EXPECT_EQ(t.h, 10);
    EXPECT_EQ(t.w, textwidth("Core-Switch 2", 10));
    EXPECT_EQ(t.anchor, -1);
    EXPECT_EQ(map[0].numthings, 1);
}

TEST(XSessions, SaveAndLoadThroughThePrompts)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    s.key("t");
    s.click(300, 200);
    s.type("first");
    s.key("Return");
    s.saveas("a.map");
    ASSERT_TRUE(s.waitcaption("a.map ")) << s.why;
    // A second label, unsaved; then the load prompt, which opens holding
    // a.map: Return brings the saved state back.
    s.key("t");
    s.click(300, 300);
    s.type("second");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("a.map *")) << s.why;
    s.key("l");
    s.key("Return");
    s.key("y");  // yes to the question about the unsaved label
    ASSERT_TRUE(s.waitcaption("a.map *", 10000, true)) << s.why;
    EXPECT_EQ(s.caption(), "kelvane v1.9c - a.map ");
    // The save prompt opens with the current name too: s and Return write
    // a.map again, now under b.map after Ctrl + U.
    s.saveas("b.map");
    ASSERT_TRUE(s.waitcaption("b.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("b.map")) << s.why;
    ASSERT_EQ(map[0].numtext, 1);
    EXPECT_STREQ(map[0].textob[0].text, "first");
    // Escape in the prompt saves nothing.
    s.key("s");
    s.key("ctrl+u");
    s.type("c.map");
    s.key("Escape");
    s.saveas("d.map");
    ASSERT_TRUE(s.waitcaption("d.map ")) << s.why;
    EXPECT_FALSE(std::ifstream(s.dir + "/c.map").good());
}

TEST(XSessions, DigitShortcutsSelectAndAreAssignedOverThePalette)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    startgraphics();
    ASSERT_GT(numobjtypes, 6);
    // Key 3 selects type 2 (its default); Shift + 3 is "#", no shortcut.
    s.move(400, 300);
    s.key("3");
    s.key("shift+3");
    s.key("a");
    s.click(100, 100);
    // Key 8 over the palette's second cell of its first row: type 1 from
    // then on.
    s.move(800 + 33 + 10, 600 / 4 * 3 - 10 + 10);
    s.key("8");
    s.move(400, 300);
    s.key("8");
    s.key("a");
    s.click(300, 100);
    s.saveas("digits.map");
    ASSERT_TRUE(s.waitcaption("digits.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("digits.map")) << s.why;
    ASSERT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(map[0].obj[0].type, 2);
    EXPECT_EQ(map[0].obj[1].type, 1);
}

TEST(XSessions, ShiftAndCtrlEditTheLabelEntry)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    s.key("t");
    s.click(200, 100);
    // "world", Ctrl + A to the start, "Hello, " before it; Ctrl + E to the
    // end, "!!", one back, Ctrl + K drops the last "!".
    s.type("world");
    s.key("ctrl+a");
    s.type("Hello, ");
    s.key("ctrl+e");
    s.type("!!");
    s.key("Left");
    s.key("ctrl+k");
    s.key("Return");
    // A second label: Shift + 8 and Shift + 9 through the keyboard, and a
    // Ctrl + U in the middle that keeps what follows the cursor.
    s.key("t");
    s.click(200, 300);
    s.type("junk(A*B)");
    for (int i = 0; i < 5; i++)
        s.key("Left");
    s.key("ctrl+u");
    s.key("Return");
    s.saveas("edit.map");
    ASSERT_TRUE(s.waitcaption("edit.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("edit.map")) << s.why;
    ASSERT_EQ(map[0].numtext, 2);
    EXPECT_STREQ(map[0].textob[0].text, "Hello, world!");
    EXPECT_STREQ(map[0].textob[1].text, "(A*B)");
}

TEST(XSessions, SearchThroughThePromptSelectsTheMatch)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    const char *labels[] = {"alpha", "core one", "core two"};
    for (int i = 0; i < 3; i++) {
        s.key("t");
        s.click(200, 100 + 100 * i);
        s.type(labels[i]);
        s.key("Return");
    }
    // "ore two", Ctrl + A and "c": "core two"; four to the right and
    // Ctrl + K: "core". The first match from the start is "core one".
    s.key("slash");
    s.type("ore two");
    s.key("ctrl+a");
    s.type("c");
    s.key("ctrl+a");
    for (int i = 0; i < 4; i++)
        s.key("Right");
    s.key("ctrl+k");
    s.key("Return");
    // The match is the selection: Delete removes it, and "core two" is
    // item 1 now, where the last match was.
    s.key("Delete");
    // n goes on after the last match: the new label, item 2.
    s.key("t");
    s.click(200, 400);
    s.type("core three");
    s.key("Return");
    s.key("n");
    s.key("Delete");
    s.saveas("found.map");
    ASSERT_TRUE(s.waitcaption("found.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("found.map")) << s.why;
    ASSERT_EQ(map[0].numtext, 2);
    EXPECT_STREQ(map[0].textob[0].text, "alpha");
    EXPECT_STREQ(map[0].textob[1].text, "core two");
}

TEST(XSessions, CommandKeysOnARealWindow)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    startgraphics();
    ASSERT_GT(numobjtypes, 15);
    const int W = objtype[0].defw, H = objtype[0].defh;
    ASSERT_LT(H, 100);
    // Key 1 selects type 0. The grid is on at 15 pixels; g turns it off for
    // the second object, then on again, and ; twice steps its size through
    // 15 to 20.
    s.move(400, 300);
    s.key("1");
    s.key("a");
    s.click(100, 100);   // (90, 90)
    s.key("g");
    s.key("a");
    s.click(203, 207);   // (203, 207)
    s.key("g");
    s.key("semicolon");
    s.key("semicolon");
    s.key("a");
    s.click(333, 333);   // (320, 320)
    // x and y: the second object takes the first one's horizontal centre and
    // the third one's vertical centre.
    s.click(203 + W / 2, 207 + H / 2);
    s.key("x");
    s.click(90 + W / 2, 90 + H / 2);
    s.click(90 + W / 2, 207 + H / 2);
    s.key("y");
    s.click(320 + W / 2, 320 + H / 2);
    // The first object up two places and down one: 1, 0, 2.
    s.click(90 + W / 2, 90 + H / 2);
    s.key("bracketright");
    s.key("bracketright");
    s.key("bracketleft");
    // d drills into the third object: a new map, named at once; BackSpace
    // goes back.
    s.click(320 + W / 2, 320 + H / 2);
    s.key("d");
    s.key("ctrl+u");
    s.type("Rack room");
    s.key("Return");
    s.key("BackSpace");
    // Page Down scrolls the palette by four rows, or as far as its types
    // reach; 5 over its first cell takes that cell's type, 5 elsewhere
    // selects it for the next object.
    int v = (obox.width / obox.gridsize) * ((obox.height + 3) / obox.gridsize);
    int rows = 4;
    while (rows > 0 && rows * 3 + v > numobjtypes + 2)
        rows--;
    const int type = 3 * rows;
    s.key("Next");
    s.move(obox.x + 10, obox.y + 10);
    s.key("5");
    s.key("Prior");
    s.move(500, 100);
    s.key("5");
    s.key("a");
    s.click(500, 100);   // (500, 100) on the 20-pixel grid
    // c and p: a copy of it.
    s.click(500 + objtype[type].defw / 2, 100 + objtype[type].defh / 2);
    s.key("c");
    s.key("p");
    s.saveas("keys.map");
    ASSERT_TRUE(s.waitcaption("keys.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("keys.map")) << s.why;
    ASSERT_EQ(nummaps, 2);
    EXPECT_STREQ(map[1].name, "Rack room");
    const map_t &m = map[0];
    ASSERT_EQ(m.numobjects, 5);
    struct {
        int type, x, y, child;
    } want[] = {{0, 90, 90, -1}, {0, 90, 320, -1}, {0, 320, 320, 1}, {type, 500, 100, -1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(m.obj[i].type, want[i].type) << i;
        EXPECT_EQ(m.obj[i].x, want[i].x) << i;
        EXPECT_EQ(m.obj[i].y, want[i].y) << i;
        EXPECT_EQ(m.obj[i].child, want[i].child) << i;
    }
    EXPECT_EQ(m.obj[4].type, type);
    ASSERT_EQ(m.numthings, 5);
    int order[] = {1, 0, 2, 3, 4};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m.thing[i].type, T_OBJECT);
        EXPECT_EQ(m.thing[i].id, order[i]) << i;
    }
}
