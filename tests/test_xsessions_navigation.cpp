// Whole sessions of moving through a project on a real X server: a project
// of three levels built and navigated with the mouse (only the map names
// are typed), an object copied on one map and pasted on another, the saved
// file read back.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "doc/document.h"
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
    // Back on map 1, paste: 10 pixels right and down, snapped back to (450, 300).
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
    EXPECT_EQ(copy.x, 450);
    EXPECT_EQ(copy.y, 300);
    EXPECT_EQ(copy.w, objtype[5].defw);
    EXPECT_EQ(copy.h, objtype[5].defh);
    EXPECT_EQ(copy.child, -1);

    ASSERT_EQ(map[2].numobjects, 1);
    EXPECT_EQ(map[2].obj[0].type, 5);
    EXPECT_EQ(map[2].obj[0].x, 450);
    EXPECT_EQ(map[2].obj[0].y, 300);
    EXPECT_EQ(map[2].obj[0].child, -1);
}
