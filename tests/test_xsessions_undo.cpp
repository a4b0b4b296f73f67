// Undo and redo in the built editor on a real X server: a loaded file
// edited across several maps, every step undone back to the file as loaded
// and redone to the end, each state saved and compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "support/xsession.h"

namespace {

// Map 0: A (child map 1) at (90, 90), B at (300, 90) linked to A, C at
// (90, 300) without a child, a label; map 1: two objects and a label;
// map 2: one object. Positions on the 15-pixel grid the editor starts with.
void writestartfile(const std::string &path)
{
    freshnavigation();
    putobject(0, 90, 90, 30, 30, 1);
    putobject(1, 300, 90, 30, 30);
    putobject(2, 90, 300, 30, 30);
    putlink(0, 1);
    puttext("campus", 300, 300);
    snprintf(map[0].name, TEXTLEN, "%s", "Campus");
    addmaps(2);
    curmap = 1;
    snprintf(map[1].name, TEXTLEN, "%s", "Science");
    putobject(0, 150, 150, 30, 30);
    putobject(1, 450, 150, 30, 30);
    puttext("lab", 150, 360);
    curmap = 2;
    snprintf(map[2].name, TEXTLEN, "%s", "Halls");
    putobject(2, 210, 210, 30, 30);
    curmap = 0;
    setmod(FALSE);
    snprintf(text, sizeof text, "%s", path.c_str());
    ASSERT_EQ(savemap(text), 0);
}

// Pixels of the window rectangle (x, y, w, h), every third one.
std::vector<long> sample(xsession &s, int x, int y, int w, int h)
{
    std::vector<long> v;
    for (int j = y; j < y + h; j += 3)
        for (int i = x; i < x + w; i += 3)
            v.push_back(s.pixel(i, j));
    return v;
}

// Waits until the rectangle no longer shows `before`: the program has drawn
// what the last input changed there.
bool waitredrawn(xsession &s, int x, int y, int w, int h, const std::vector<long> &before)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (sample(s, x, y, w, h) != before)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(XSessionsUndo, EditsAcrossMapsUndoneToTheLoadedFileAndRedoneToTheEnd)
{
    xsession s;
    ASSERT_TRUE(s.startserver()) << s.why;
    writestartfile(s.dir + "/start.map");
    ASSERT_TRUE(s.startprogram({"start.map"})) << s.why;
    ASSERT_TRUE(s.waitcaption("start.map")) << s.caption();
    // The file as the editor itself writes it once loaded.
    s.saveas("loaded.map");
    ASSERT_TRUE(s.waitcaption("loaded.map ")) << s.caption();

    // Map 0: B moved, an object placed, a label typed.
    s.drag(315, 105, 405, 195);
    s.key("a");
    s.click(510, 410);
    s.key("t");
    s.click(510, 105);
    s.type("Gateway");
    s.key("Return");
    // Into map 1 through A: a link drawn, its end object moved, the label deleted.
    s.click(105, 105);
    s.key("d");
    s.drag(165, 165, 465, 165, 2);
    s.drag(465, 165, 465, 315);
    s.click(155, 364);
    s.key("Delete");
    // Back on map 0: C drilled into, which makes map 3, named; an object there.
    s.key("BackSpace");
    s.click(105, 315);
    s.key("d");
    s.key("ctrl+u");
    s.type("Library");
    s.key("Return");
    s.key("a");
    s.click(300, 300);
    const int steps = 9;
    s.saveas("edited.map");
    ASSERT_TRUE(s.waitcaption("edited.map ")) << s.caption();
    ASSERT_TRUE(s.loadsaved("edited.map")) << s.why;
    // Every edit reached the document.
    ASSERT_EQ(nummaps, 4);
    EXPECT_EQ(map[0].numobjects, 4);
    EXPECT_EQ(map[0].numtext, 2);
    EXPECT_EQ(map[0].obj[2].child, 3);
    EXPECT_EQ(map[1].numlinks, 1);
    EXPECT_EQ(map[1].numtext, 0);
    EXPECT_STREQ(map[3].name, "Library");
    EXPECT_EQ(map[3].numobjects, 1);
    ASSERT_NE(readall(s.dir + "/edited.map"), readall(s.dir + "/loaded.map"));

    // All undone, with both keys, and two more presses that find nothing.
    for (int i = 0; i < steps + 2; i++)
        s.key(i % 2 ? "ctrl+z" : "u");
    s.saveas("undone.map");
    ASSERT_TRUE(s.waitcaption("undone.map ")) << s.caption();
    EXPECT_EQ(readall(s.dir + "/undone.map"), readall(s.dir + "/loaded.map"));

    // All redone, with both keys; the end is the file saved before the undo.
    for (int i = 0; i < steps + 2; i++)
        s.key(i % 2 ? "ctrl+y" : "shift+u");
    s.saveas("redone.map");
    ASSERT_TRUE(s.waitcaption("redone.map ")) << s.caption();
    EXPECT_EQ(readall(s.dir + "/redone.map"), readall(s.dir + "/edited.map"));

    // One undo on show: the object placed on map 3 goes, the caption marks
    // the change against the file just saved.
    std::vector<long> before = sample(s, 285, 285, 45, 45);
    s.key("u");
    ASSERT_TRUE(s.waitcaption("redone.map *")) << s.caption();
    ASSERT_TRUE(waitredrawn(s, 285, 285, 45, 45, before));
    std::string shot = s.dir + "/after-undo.png";
    ASSERT_TRUE(s.screenshot(shot));
    // KELVANE_SHOTDIR keeps a copy to look at.
    const char *keep = getenv("KELVANE_SHOTDIR");
    if (keep) {
        EXPECT_TRUE(s.screenshot(std::string(keep) + "/after-undo.png"));
    }
    s.key("U");
    s.saveas("again.map");
    ASSERT_TRUE(s.waitcaption("again.map ")) << s.caption();
    EXPECT_EQ(readall(s.dir + "/again.map"), readall(s.dir + "/edited.map"));
}
