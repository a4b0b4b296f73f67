// Whole sessions of moving through a project on a real X server: a project
// of three levels built and navigated with the mouse (only the map names
// are typed), an object copied on one map and pasted on another, the saved
// file read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "support/xsession.h"
#include "view/text.h"

namespace {
// The palette's first rows at scroll position 0: type 3 r + c in column c, row r.
int palettex(int type) { return 800 + 33 * (type % 3) + 15; }
int palettey(int type) { return 600 / 4 * 3 - 10 + 33 * (type / 3) + 15; }

// Picks `type` from the palette and places one object of it with its
// corner at (x, y), a point of the 15-pixel grid, so that nothing snaps.
void place(xsession &s, int type, int x, int y)
{
    s.click(palettex(type), palettey(type));
    s.click(toolx(1), tooly(1));
    s.click(x, y);
}

// The middle of an object of `type` placed at (x, y).
int midx(int type, int x) { return x + objtype[type].defw / 2; }
int midy(int type, int y) { return y + objtype[type].defh / 2; }

// Selects the object by a click on its middle, drills down with button 12
// and names the new map through the rename prompt that opens.
void drillnew(xsession &s, int type, int x, int y, const std::string &name)
{
    s.click(midx(type, x), midy(type, y));
    s.click(toolx(12), tooly(12));
    s.key("ctrl+u");
    s.type(name);
    s.key("Return");
}

void goback(xsession &s) { s.click(850, gobacky()); }

// Pixels spread over the palette, to see it redrawn after a scroll.
std::vector<long> palettelook(xsession &s)
{
    std::vector<long> v;
    for (int y = 445; y < 600; y += 11)
        for (int x = 803; x < 900; x += 7)
            v.push_back(s.pixel(x, y));
    return v;
}

// Waits until the palette no longer looks like `before`; FALSE on timeout.
bool waitpalettechange(xsession &s, const std::vector<long> &before)
{
    for (int i = 0; i < 500; i++) {
        if (palettelook(s) != before)
            return true;
        s.pause(10);
    }
    return false;
}
}  // namespace

TEST(XNavigation, ThreeLevelsBuiltAndWalkedWithTheMouse)
{
    startgraphics();  // the library's sizes and the map box's line height
    ASSERT_GT(numobjtypes, 5);
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;

    // Map 0: object A (type 2) leads to a new map 1, "Core"; there object B
    // (type 4) leads to a new map 2, "Rack", which gets object C (type 5).
    place(s, 2, 150, 150);
    drillnew(s, 2, 150, 150, "Core");
    place(s, 4, 300, 150);
    drillnew(s, 4, 300, 150, "Rack");
    place(s, 5, 450, 300);

    // Out through the map box's way back, in again by a double click on A.
    goback(s);
    goback(s);
    s.doubleclick(midx(2, 150), midy(2, 150));
    // Map 1 again: a second object (type 1) shows where the click landed.
    place(s, 1, 150, 300);
    // Down to map 2 through the map box's first child row; copy C there.
    s.click(850, childrowy(0));
    s.click(midx(5, 450), midy(5, 300));
    s.click(toolx(3), tooly(3));
    // Back on map 1, paste: one grid step (15) right and down, to (465, 315).
    goback(s);
    s.click(toolx(4), tooly(4));

    // Save through the toolbox's save prompt, which opens empty.
    s.click(toolx(17), tooly(17));
    s.type("three.map");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("three.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("three.map")) << s.why;

    ASSERT_EQ(nummaps, 3);
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_STREQ(map[1].name, "Core");
    EXPECT_STREQ(map[2].name, "Rack");

    ASSERT_EQ(map[0].numobjects, 1);
    EXPECT_EQ(map[0].obj[0].type, 2);
    EXPECT_EQ(map[0].obj[0].child, 1);

    ASSERT_EQ(map[1].numobjects, 3);
    EXPECT_EQ(map[1].obj[0].type, 4);
    EXPECT_EQ(map[1].obj[0].child, 2);
    EXPECT_EQ(map[1].obj[1].type, 1);
    EXPECT_EQ(map[1].obj[1].x, 150);
    EXPECT_EQ(map[1].obj[1].y, 300);
    EXPECT_EQ(map[1].obj[1].child, -1);
    const mapobject_t &copy = map[1].obj[2];
    EXPECT_EQ(copy.type, 5);
    EXPECT_EQ(copy.x, 465);
    EXPECT_EQ(copy.y, 315);
    EXPECT_EQ(copy.w, objtype[5].defw);
    EXPECT_EQ(copy.h, objtype[5].defh);
    EXPECT_EQ(copy.child, -1);

    ASSERT_EQ(map[2].numobjects, 1);
    EXPECT_EQ(map[2].obj[0].type, 5);
    EXPECT_EQ(map[2].obj[0].x, 450);
    EXPECT_EQ(map[2].obj[0].y, 300);
    EXPECT_EQ(map[2].obj[0].child, -1);
}

TEST(XNavigation, ScrollbarsPaletteWheelAndRenameWithTheMouse)
{
    xsession s;
    ASSERT_TRUE(s.startserver()) << s.why;
    // A map whose only object, 40 x 40 at (1500, 1000), makes it 1740 x 1240.
    freshdocument();
    putobject(0, 1500, 1000, 40, 40);
    snprintf(text, sizeof text, "%s", (s.dir + "/start.map").c_str());
    ASSERT_EQ(savemap(text), 0);
    ASSERT_TRUE(s.startprogram({"start.map"})) << s.why;
    ASSERT_TRUE(s.waitcaption("start.map ")) << s.why;

    // The horizontal bar (rows 571..585) dragged to x 500: 500 / 800 * 1740
    // - 400 = 687.5. The vertical bar (columns 785..799) pressed at y 300:
    // 300 / 571 * 1240 - 285 = 366.5.
    s.drag(100, 578, 500, 578);
    s.click(792, 300);

    // The wheel over the palette: down 1, with Shift down 4 (held at 3 of 24
    // types), up 1: position 2, where the first row's middle cell is type 7.
    // SDL reads Shift as it handles the wheel, so Shift stays down until
    // the palette has moved.
    s.move(830, 500);
    std::vector<long> at0 = palettelook(s);
    s.click(830, 500, 5);
    ASSERT_TRUE(waitpalettechange(s, at0)) << "the wheel did not scroll the palette";
    std::vector<long> at1 = palettelook(s);
    s.hold("Shift_L");
    s.click(830, 500, 5);
    bool moved = waitpalettechange(s, at1);
    s.letgo("Shift_L");
    ASSERT_TRUE(moved) << "Shift + wheel did not scroll the palette";
    s.click(830, 500, 4);
    s.click(800 + 33 + 15, 440 + 15);
    // Window (400, 300) is map (1087, 666); a load leaves snapping off.
    s.click(toolx(1), tooly(1));
    s.click(400, 300);

    // A click on the map's name opens the rename prompt.
    s.click(850, mapnamey());
    s.key("ctrl+u");
    s.type("Campus");
    s.key("Return");

    s.click(toolx(17), tooly(17));
    s.key("ctrl+u");
    s.type("scrolled.map");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("scrolled.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("scrolled.map")) << s.why;
    EXPECT_STREQ(map[0].name, "Campus");
    ASSERT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(map[0].obj[1].type, 7);
    EXPECT_EQ(map[0].obj[1].x, 1087);
    EXPECT_EQ(map[0].obj[1].y, 666);
}
