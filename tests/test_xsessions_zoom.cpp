// A whole session of zooming on a real X server: the campus example fitted
// into the window, a building zoomed in on around the pointer and dragged
// there, the view back at 100 %, the file saved and read back, and the
// screen at 100 % compared with a fresh program showing the saved file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"
#include "support/xsession.h"

namespace {
// The map area less the status bar: what a map shows at one level.
std::vector<long> maparea(xsession &s) { return s.pixels(0, 0, 800, 586); }

// The map area once the window shows it: the program's drawing reaches
// the server on its own connection, after the program went idle (with SDL 2
// under sdl12-compat noticeably later), so it is read until it holds still
// or, given `want`, until it shows that; at most 5 s.
std::vector<long> shownarea(xsession &s, const std::vector<long> *want = nullptr)
{
    std::vector<long> last = maparea(s);
    for (int i = 0; i < 250; i++) {
        usleep(20000);
        std::vector<long> now = maparea(s);
        if (want ? now == *want : now == last)
            return now;
        last = now;
    }
    return last;
}

// A point of the horizontal scrollbar's track, right of the thumb at the
// map's left edge.
long scrolltrack(xsession &s) { return s.pixel(790 - 15 - 2, 578); }

// Waits (at most 5 s) until that point shows the track, or no longer does.
bool waittrack(xsession &s, bool shown)
{
    for (int i = 0; i < 250; i++) {
        if ((scrolltrack(s) == 0x000040L) == shown)
            return true;
        usleep(20000);
    }
    return false;
}
}  // namespace

TEST(XSessionsZoom, FitZoomInMoveABuildingAndBackTo100)
{
    startgraphics();
    xsession s;
    ASSERT_TRUE(s.start({datapath("campus.map")})) << s.why;
    ASSERT_TRUE(s.waitcaption("campus.map")) << s.caption();
    ASSERT_TRUE(s.waitidle()) << s.why;
    // A first left release so soon after the start counts as a double
    // click: let it fall on empty space.
    s.click(780, 20);
    // The campus map is 920 x 750: at 100 % the horizontal scrollbar shows.
    ASSERT_TRUE(waittrack(s, true)) << std::hex << scrolltrack(s);

    // F: 75 % is the largest level at which 920 x 750 fits 800 x 586.
    s.type("F");
    ASSERT_TRUE(s.waitcaption("- 75 %")) << s.caption();
    ASSERT_TRUE(s.waitidle()) << s.why;
    EXPECT_TRUE(waittrack(s, false)) << "no scrollbar once the whole map fits";

    // The dormitory (object 12 at (380, 440), 75 x 85) has its map point
    // (416, 482) under (312, 361) at 75 %. Three steps in keep that point
    // under the pointer: 100 %, 125 %, 150 %, 200 %.
    s.move(312, 361);
    s.type("+");
    s.type("+");
    ASSERT_TRUE(s.waitcaption("- 125 %")) << s.caption();
    s.type("+");
    s.type("+");
    ASSERT_TRUE(s.waitcaption("- 200 %")) << s.caption();

    // A loaded file starts with snapping off, so the object lands exactly
    // where the pointer says: 40 window pixels at 200 % are 20 map pixels.
    s.drag(312, 361, 352, 401);
    ASSERT_TRUE(s.waitcaption("*")) << s.caption();

    // Back to 100 % and to the top-left corner, as the program starts.
    s.type("=");
    ASSERT_TRUE(s.waitcaption("- 200 %", 10000, true)) << s.caption();
    s.key("Home");
    ASSERT_TRUE(s.waitidle()) << s.why;

    s.key("s");
    s.key("ctrl+u");
    s.type("moved.map");
    s.key("Return");
    ASSERT_TRUE(s.waitfile("moved.map")) << s.why;
    ASSERT_TRUE(s.loadsaved("moved.map")) << s.why;
    EXPECT_EQ(map[0].obj[12].x, 400);
    EXPECT_EQ(map[0].obj[12].y, 460);
    EXPECT_EQ(map[0].obj[11].x, 600) << "the science building stays";

    // A program that never zoomed shows the saved file pixel for pixel alike.
    xsession fresh;
    ASSERT_TRUE(fresh.start({s.dir + "/moved.map"})) << fresh.why;
    ASSERT_TRUE(fresh.waitcaption("moved.map")) << fresh.caption();
    ASSERT_TRUE(fresh.waitidle()) << fresh.why;
    std::vector<long> never = shownarea(fresh);
    std::vector<long> after = shownarea(s, &never);
    ASSERT_EQ(after.size(), (size_t)800 * 586);
    ASSERT_EQ(never.size(), after.size());
    size_t differ = 0;
    for (size_t i = 0; i < after.size(); i++)
        differ += after[i] != never[i];
    EXPECT_EQ(differ, 0u);
}
