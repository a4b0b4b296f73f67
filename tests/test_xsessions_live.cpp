// The viewer as a wall display on a real X server: live data from a status
// file that changes while it runs, the key that hides it, and what it costs
// to keep watching a file that does not change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "doc/document.h"
#include "doc/props.h"
#include "export/save.h"
#include "live/state.h"
#include "support/fixture.h"
#include "support/xsession.h"
#include "test_viewdoc.h"

using namespace viewdoc;

namespace {

using clk = std::chrono::steady_clock;
constexpr long WHITE = 0xf8fcf8;  // the map background at 16 bits per pixel, 5-6-5

long stored(SDL_Color c) { return (long)(c.r & 0xf8) << 16 | (long)(c.g & 0xfc) << 8 | (c.b & 0xf8); }

// Waits until the window pixel at (x, y) is `want`; the time it took, or -1.
double waitpixel(xsession &s, int x, int y, long want, int timeoutms)
{
    auto start = clk::now(), until = start + std::chrono::milliseconds(timeoutms);
    while (s.pixel(x, y) != want) {
        if (clk::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::chrono::duration<double>(clk::now() - start).count();
}

// core (100, 100) and edge (400, 100), 40 x 40, named by labels beside
// them, joined centre to centre by a black link; saved as dir/net.map.
void savepair(const std::string &dir)
{
    freshdocument();
    clearallprops();
    addobj(0, 100, 100, 40, 40);
    addobj(0, 400, 100, 40, 40);
    addtext("core", 45, 0, 8, 0);
    addtext("edge", 45, 0, 8, 1);
    addlink(0, 20, 20, 1, 20, 20, 1, black);
    setmod(FALSE);
    ASSERT_EQ(savemap((dir + "/net.map").c_str()), 0);
}

std::string status(double out, double in, const char *edge)
{
    char s[512];
    snprintf(s, sizeof s,
             "{\"devices\": [{\"name\": \"core\", \"state\": \"up\"}, {\"name\": \"edge\", \"state\": \"%s\"}],"
             " \"links\": [{\"from\": \"core\", \"to\": \"edge\", \"out\": %g, \"in\": %g}]}",
             edge, out, in);
    return s;
}

void replacefile(const std::string &path, const std::string &content)
{
    writefile(path + ".new", content);
    ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

// The window coordinates of the map: the map area starts at the window's corner.
// Off the grid lines (every 15 pixels), which show where the overlay is hidden.
const int FIRSTHALF_X = 196, SECONDHALF_X = 344, LINK_Y = 121;

// The server, the pair and its status file, then the viewer on them.
bool startwall(xsession &s, const char *edge)
{
    if (!s.startserver())
        return false;
    savepair(s.dir);
    writefile(s.dir + "/status.json", status(0.8, 0.3, edge));
    return s.startprogram({"--live", "status.json", "net.map"}, "kelvaneview");
}

TEST(XSessionsLive, ViewerFollowsTheStatusFile)
{
    xsession s;
    ASSERT_TRUE(startwall(s, "warning")) << s.why;
    // Out of core at 80 %, back at 30 %; edge in warning, core up.
    ASSERT_GE(waitpixel(s, FIRSTHALF_X, LINK_Y, stored({255, 120, 0, 0}), 10000), 0) << s.pixel(FIRSTHALF_X, LINK_Y);
    EXPECT_EQ(s.pixel(SECONDHALF_X, LINK_Y), stored({0, 200, 0, 0}));
    EXPECT_EQ(s.pixel(120, 96), stored({0, 200, 0, 0}));
    EXPECT_EQ(s.pixel(420, 96), stored({255, 170, 0, 0}));
    s.screenshot(s.dir + "/live.png");

    // A new file: the new colours show within two seconds.
    replacefile(s.dir + "/status.json", status(0.05, 1.2, "down"));
    double took = waitpixel(s, FIRSTHALF_X, LINK_Y, stored({0, 170, 255, 0}), 5000);
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 2.0);
    EXPECT_EQ(s.pixel(SECONDHALF_X, LINK_Y), stored({200, 0, 200, 0}));
    EXPECT_EQ(s.pixel(420, 96), stored({255, 0, 0, 0}));

    // A broken file keeps the last data, grey.
    replacefile(s.dir + "/status.json", "{\"links\": [");
    EXPECT_GE(waitpixel(s, FIRSTHALF_X, LINK_Y, stored({150, 150, 150, 0}), 5000), 0) << s.pixel(FIRSTHALF_X, LINK_Y);
    EXPECT_EQ(s.pixel(420, 96), stored({150, 150, 150, 0}));

    // L hides the overlay: the plain black link and no ring.
    s.key("shift+l");
    EXPECT_GE(waitpixel(s, FIRSTHALF_X, 120, 0x000000, 5000), 0) << s.pixel(FIRSTHALF_X, 120);
    EXPECT_EQ(s.pixel(FIRSTHALF_X, LINK_Y), WHITE);
    EXPECT_EQ(s.pixel(121, 96), WHITE);
    s.closewindow();
    EXPECT_EQ(s.waitexit(), 0) << s.output;
}

// utime + stime of a process in clock ticks, or -1.
long long cputicks(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(f, line))
        return -1;
    // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = -1, stime = -1;
    for (int i = 3; i <= 15 && rest >> field; i++) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

TEST(XSessionsLive, WatchingAnUnchangedFileCostsUnderOnePercentOfACore)
{
    xsession s;
    ASSERT_TRUE(startwall(s, "up")) << s.why;
    ASSERT_GE(waitpixel(s, FIRSTHALF_X, LINK_Y, stored({255, 120, 0, 0}), 10000), 0);
    ASSERT_TRUE(s.waitidle()) << s.why;
    long long before = cputicks(s.programpid());
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    long long after = cputicks(s.programpid());
    double seconds = (double)(after - before) / (double)sysconf(_SC_CLK_TCK);
    EXPECT_LT(seconds, 0.05) << "CPU time over 5 s: " << seconds << " s";
    RecordProperty("cpuseconds", std::to_string(seconds));
    printf("CPU time over 5 s with a status file source: %.3f s\n", seconds);
    s.closewindow();
    EXPECT_EQ(s.waitexit(), 0) << s.output;
}

}  // namespace
