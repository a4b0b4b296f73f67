// Whole sessions of the recovery copy on a real X server: an edit, the
// editor killed with SIGKILL, a new start on the same file, key r: the edit
// is back; a normal quit leaves no copy behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"
#include "support/xsession.h"

namespace {
bool exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// Waits until `path` exists; FALSE after `ms`.
bool waitpath(xsession &s, const std::string &path, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (exists(path))
            return true;
        s.pause(20);
    }
    return false;
}
}  // namespace

TEST(XRecovery, AnEditKilledWithSigkillComesBackWithR)
{
    xsession s;
    ASSERT_TRUE(s.startserver()) << s.why;
    // A file that does not exist yet: the editor starts a new one under its
    // name. One object, saved, and a normal quit.
    ASSERT_TRUE(s.startprogram({"work.map"})) << s.why;
    EXPECT_EQ(s.caption(), "kelvane v1.9c - work.map ");
    s.key("a");
    s.click(300, 300);
    ASSERT_TRUE(s.waitcaption("work.map *")) << s.why;
    s.saveas("work.map");
    ASSERT_TRUE(s.waitcaption("*", 10000, true)) << s.why;  // saved
    s.closewindow();
    ASSERT_EQ(s.waitexit(), 0) << s.output;
    // A new run on the file: its first change is copied at once; then the kill.
    std::string copy = s.dir + "/work.map";
    for (char &c : copy)
        if (c == '/')
            c = '%';
    copy = s.dir + "/.state/kelvane/" + copy + ".recover";
    ASSERT_TRUE(s.startprogram({"work.map"})) << s.why;
    s.key("a");
    s.click(450, 300);  // a point of the grid: nothing snaps
    ASSERT_TRUE(s.waitcaption("work.map *")) << s.why;
    ASSERT_TRUE(waitpath(s, copy)) << copy;
    s.killprogram(SIGKILL);
    // A new start on the file: the status bar offers the copy; r takes it,
    // marked modified, under the file's own name.
    ASSERT_TRUE(s.startprogram({"work.map"})) << s.why;
    ASSERT_TRUE(s.waitcaption("kelvane v1.9c - work.map ")) << s.why;
    EXPECT_EQ(s.caption(), "kelvane v1.9c - work.map ");
    s.key("r");
    ASSERT_TRUE(s.waitcaption("work.map *")) << s.why;
    ASSERT_TRUE(s.waitidle()) << s.why;
    ASSERT_TRUE(s.screenshot(s.dir + "/restored.png")) << s.why;
    // The copy now holds the restored document: both objects.
    std::string relative = copy.substr(s.dir.size() + 1);
    ASSERT_TRUE(s.loadsaved(relative)) << s.why;
    ASSERT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(map[0].obj[0].x, 300);
    EXPECT_EQ(map[0].obj[1].x, 450);
    // A normal quit gives the unsaved work up, and its copy with it.
    s.closewindow();
    s.key("y");
    EXPECT_EQ(s.waitexit(), 0) << s.output;
    EXPECT_FALSE(exists(copy));
    ASSERT_TRUE(s.loadsaved("work.map")) << s.why;
    EXPECT_EQ(map[0].numobjects, 1);
}
