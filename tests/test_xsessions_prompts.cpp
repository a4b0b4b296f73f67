// Whole sessions of the prompts on a real X server: the quit question
// answered by its drawn boxes and by its keys, a toolbox click while an
// entry is open, a load over unsaved changes answered both ways.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "support/xsession.h"

namespace {
const long RED = 0xf80000, BLUE = 0x0000f8, WHITE = 0xf8fcf8;

// One object placed with key a: the document is modified.
void placeone(xsession &s, int x, int y)
{
    s.key("a");
    s.click(x, y);
}

// Waits until the window pixel (x, y) is `rgb`; FALSE after `ms`.
bool waitpixel(xsession &s, int x, int y, long rgb, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (s.pixel(x, y) == rgb)
            return true;
        s.pause(20);
    }
    return false;
}

}  // namespace

TEST(XPrompts, TheQuitQuestionIsAnsweredByItsBoxesAndKeys)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    placeone(s, 300, 300);
    ASSERT_TRUE(s.waitcaption("*")) << s.why;
    // No by n, by Escape and by a click in the drawn No box; a click outside
    // both boxes leaves the question open.
    const char *nokeys[] = {"n", "Escape"};
    for (const char *k : nokeys) {
        s.closewindow();
        ASSERT_TRUE(waitpixel(s, 5, 5, RED)) << k;
        s.key(k);
        // The whole window is drawn again, the gap under the toolbox too.
        ASSERT_TRUE(waitpixel(s, 5, 5, WHITE)) << k;
        EXPECT_NE(s.pixel(815, 205), RED) << k;
        EXPECT_TRUE(s.running()) << k;
    }
    s.closewindow();
    ASSERT_TRUE(waitpixel(s, 5, 5, RED));
    s.click(600, 100);  // above the boxes
    ASSERT_TRUE(s.waitidle()) << s.why;
    EXPECT_EQ(s.pixel(5, 5), RED);
    s.click(700, 300);
    ASSERT_TRUE(waitpixel(s, 5, 5, WHITE));
    EXPECT_TRUE(s.running());
    // Yes by a click at x = 420: inside the drawn Yes box.
    s.closewindow();
    ASSERT_TRUE(waitpixel(s, 5, 5, RED));
    s.click(420, 300);
    EXPECT_EQ(s.waitexit(), 0) << s.output;
}

TEST(XPrompts, ReturnAndYAnswerYes)
{
    const char *yeskeys[] = {"Return", "y"};
    for (const char *k : yeskeys) {
        xsession s;
        ASSERT_TRUE(s.start()) << s.why;
        placeone(s, 300, 300);
        ASSERT_TRUE(s.waitcaption("*")) << s.why;
        s.closewindow();
        ASSERT_TRUE(waitpixel(s, 5, 5, RED)) << k;
        s.key(k);
        EXPECT_EQ(s.waitexit(), 0) << k << s.output;
    }
}

TEST(XPrompts, AToolboxClickDuringTheLoadPromptAbandonsIt)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    s.key("l");
    s.type("x.map");
    // The entry field's box at y = (600 - 14) / 2 - 2 = 291.
    ASSERT_TRUE(waitpixel(s, 400, 291, BLUE));
    s.click(toolx(1), tooly(1));  // add object
    ASSERT_TRUE(waitpixel(s, 400, 291, WHITE)) << "the prompt is gone";
    // The mode the button chose is live: the next click on the map places an object.
    s.click(300, 300);
    ASSERT_TRUE(s.waitcaption("*")) << s.why;
    s.saveas("one.map");
    ASSERT_TRUE(s.waitcaption("one.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("one.map")) << s.why;
    EXPECT_EQ(map[0].numobjects, 1);
}

TEST(XPrompts, ALoadOverUnsavedChangesAsksFirst)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    placeone(s, 300, 300);
    s.saveas("a.map");
    ASSERT_TRUE(s.waitcaption("a.map ")) << s.why;
    placeone(s, 500, 300);
    ASSERT_TRUE(s.waitcaption("a.map *")) << s.why;
    // No: the document stays as it is, changes and all.
    s.key("l");
    s.key("Return");
    ASSERT_TRUE(waitpixel(s, 5, 5, RED));
    s.click(700, 300);
    ASSERT_TRUE(waitpixel(s, 5, 5, WHITE));
    s.saveas("b.map");
    ASSERT_TRUE(s.waitcaption("b.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("b.map")) << s.why;
    EXPECT_EQ(map[0].numobjects, 2);
    // Another change; Yes: a.map's one object is back.
    placeone(s, 600, 100);
    ASSERT_TRUE(s.waitcaption("b.map *")) << s.why;
    s.key("l");
    s.key("ctrl+u");
    s.type("a.map");
    s.key("Return");
    ASSERT_TRUE(waitpixel(s, 5, 5, RED));
    s.key("y");
    ASSERT_TRUE(s.waitcaption("a.map ")) << s.why;
    s.saveas("c.map");
    ASSERT_TRUE(s.waitcaption("c.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("c.map")) << s.why;
    EXPECT_EQ(map[0].numobjects, 1);
}
