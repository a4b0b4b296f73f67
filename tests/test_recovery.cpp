// The recovery copy through the real dispatcher: where it lives, when it is
// written (at once after a first change, then at most every recoveryms, a
// wait that runs out included, never during a drag), that a save removes
// it, that the viewer writes none, and the offer to restore one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/keepcopy.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "io/mapfile.h"
#include "io/recovery.h"
#include "support/fixture.h"
#include "support/navfixture.h"

#define L SDL_BUTTON_LEFT

class Recovery : public ::testing::Test {
protected:
    std::string statedir;
    void SetUp() override
    {
        freshnavigation();
        statedir = makescratchdir();
        setenv("XDG_STATE_HOME", statedir.c_str(), 1);
        recoveryon = TRUE;
        recoveryms = 100000;
        forgetrecovery();
    }
    void TearDown() override
    {
        recoveryon = FALSE;
        recoveryms = RECOVERYMS;
        readonly = FALSE;
        changestate(S_NONE);
    }
    std::string copyof(const std::string &file) { return statedir + "/kelvane/" + file + ".recover"; }
    // An absolute path as the copy's name spells it.
    static std::string mangle(std::string path)
    {
        for (char &c : path)
            if (c == '/')
                c = '%';
        return path;
    }
    static bool exists(const std::string &p)
    {
        struct stat st;
        return stat(p.c_str(), &st) == 0;
    }
    // One object placed with key a and a click: one change, one event each.
    static void place(int x, int y)
    {
        sendkey(SDLK_a, 'a');
        clickat(L, x, y);
    }
};

TEST_F(Recovery, TheCopyIsNamedAfterTheFilesAbsolutePath)
{
    char out[4096], cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string here = mangle(cwd);
    struct {
        const char *xdg, *home, *file;
        std::string want;
    } cases[] = {
        {"/st", "/h", "/srv/maps/a.map", "/st/kelvane/%srv%maps%a.map.recover"},
        {"/st", "/h", "", "/st/kelvane/unnamed.recover"},
        {"/st", "/h", "b.map", "/st/kelvane/" + here + "%b.map.recover"},
        {nullptr, "/h", "/a.map", "/h/.local/state/kelvane/%a.map.recover"},
        {"relative", "/h", "/a.map", "/h/.local/state/kelvane/%a.map.recover"},
    };
    for (auto &c : cases) {
        if (c.xdg)
            setenv("XDG_STATE_HOME", c.xdg, 1);
        else
            unsetenv("XDG_STATE_HOME");
        setenv("HOME", c.home, 1);
        ASSERT_EQ(recoverypath(c.file, out, sizeof out), 0) << c.file;
        EXPECT_EQ(std::string(out), c.want) << c.file;
    }
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(recoverypath("/a.map", out, sizeof out), -1);
    EXPECT_EQ(recoverypath("/a.map", out, 10), -1);
}

TEST_F(Recovery, AFirstChangeIsWrittenAtOnceLaterOnesWaitTheirTime)
{
    EXPECT_FALSE(exists(copyof("unnamed")));
    place(200, 200);
    ASSERT_EQ(modified, TRUE);
    std::string first = documentbytes();
    ASSERT_TRUE(exists(copyof("unnamed")));
    EXPECT_EQ(readall(copyof("unnamed")), first);
    // A second change within the interval: the copy still holds the first.
    place(400, 200);
    EXPECT_EQ(readall(copyof("unnamed")), first);
    // Once the interval is over, the next event writes it.
    recoveryms = 0;
    moveto(10, 10);
    EXPECT_EQ(readall(copyof("unnamed")), documentbytes());
    EXPECT_EQ(map[0].numobjects, 2);
}

TEST_F(Recovery, AWaitThatRunsOutWritesTheCopyDue)
{
    place(200, 200);
    std::string first = readall(copyof("unnamed"));
    recoveryms = 50;
    place(400, 200);
    EXPECT_EQ(readall(copyof("unnamed")), first);
    ASSERT_NE(recoverydue(), 0u);
    // No event comes: the pass waits until the copy is due and writes it.
    looppass();
    EXPECT_EQ(readall(copyof("unnamed")), documentbytes());
    EXPECT_EQ(recoverydue(), 0u);
}

TEST_F(Recovery, NoCopyIsWrittenDuringADrag)
{
    place(200, 200);
    std::string first = readall(copyof("unnamed"));
    recoveryms = 0;
    place(400, 200);
    std::string second = readall(copyof("unnamed"));
    map[0].obj[0].x += 15;  // a change pending when the drag begins
    setmod(TRUE);
    pressat(L, 410, 210);
    ASSERT_EQ(state, S_MOVEOBJ);
    moveto(500, 300, SDL_BUTTON(L));
    EXPECT_EQ(readall(copyof("unnamed")), second);
    EXPECT_EQ(recoverydue(), 0u);
    releaseat(L, 500, 300);
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(readall(copyof("unnamed")), documentbytes());
    EXPECT_NE(second, first);
}

TEST_F(Recovery, ASaveRemovesTheCopiesOfTheOldAndTheNewName)
{
    std::string dir = makescratchdir();
    std::string file = dir + "/saved.map";
    std::string mangled = mangle(file);
    place(200, 200);
    ASSERT_TRUE(exists(copyof("unnamed")));
    ASSERT_EQ(writerecovery(file.c_str()), 0);  // a copy left from an earlier run
    ASSERT_TRUE(exists(copyof(mangled)));
    sendkey(SDLK_s, 's');
    typetext(file.c_str());
    sendkey(SDLK_RETURN, 13);
    ASSERT_STREQ(currentfilename, file.c_str());
    EXPECT_FALSE(exists(copyof("unnamed")));
    EXPECT_FALSE(exists(copyof(mangled)));
    // The next change under the new name has its copy there.
    recoveryms = 0;
    place(400, 200);
    EXPECT_TRUE(exists(copyof(mangled)));
}

TEST_F(Recovery, TheViewerWritesNone)
{
    readonly = TRUE;
    setmod(TRUE);
    moveto(10, 10);
    sendkey(SDLK_g, 'g');
    EXPECT_FALSE(exists(copyof("unnamed")));
    EXPECT_EQ(recoverydue(), 0u);
}

TEST_F(Recovery, TheOfferRestoresTheCopyMarkedModifiedWithKeyR)
{
    std::string dir = makescratchdir();
    std::string file = dir + "/work.map";
    std::string mangled = mangle(file);
    // The file holds one object; the copy, written later, two.
    putobject(0, 100, 100, 20, 20);
    ASSERT_EQ(savedocument(file.c_str()), 0);
    putobject(0, 200, 100, 20, 20);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    ASSERT_EQ(writerecovery(file.c_str()), 0);
    // A copy written within the file's own clock tick is not newer: set it apart.
    struct timespec times[2] = {st.st_mtim, st.st_mtim};
    times[0].tv_sec += 5;
    times[1].tv_sec += 5;
    ASSERT_EQ(utimensat(AT_FDCWD, copyof(mangled).c_str(), times, 0), 0);
    freshnavigation();
    ASSERT_EQ(loadmap(file.c_str()), 0);
    ASSERT_EQ(map[0].numobjects, 1);
    offerrecovery();
    EXPECT_EQ(std::string(statustext),
              "A recovery copy newer than '" + file + "' was found: press r to restore it.");
    EXPECT_EQ(recoveryoffer, TRUE);
    sendkey(SDLK_r, 'r');
    EXPECT_EQ(map[0].numobjects, 2);
    EXPECT_EQ(modified, TRUE);
    EXPECT_STREQ(currentfilename, file.c_str());
    EXPECT_EQ(std::string(statustext), "Recovery copy of '" + file + "' restored.");
    EXPECT_EQ(recoveryoffer, FALSE);
}

TEST_F(Recovery, AnythingButRFirstEndsTheOffer)
{
    setmod(TRUE);
    ASSERT_EQ(writerecovery(""), 0);
    freshnavigation();
    offerrecovery();
    ASSERT_EQ(recoveryoffer, TRUE);
    EXPECT_STREQ(statustext, "A recovery copy of unsaved work was found: press r to restore it.");
    sendkey(SDLK_g, 'g');
    EXPECT_EQ(recoveryoffer, FALSE);
    int before = map[0].numobjects;
    sendkey(SDLK_r, 'r');
    EXPECT_EQ(map[0].numobjects, before);
    EXPECT_EQ(modified, FALSE);
    // A copy older than its file is no offer.
    std::string dir = makescratchdir();
    std::string file = dir + "/old.map";
    std::string mangled = mangle(file);
    ASSERT_EQ(savedocument(file.c_str()), 0);
    ASSERT_EQ(writerecovery(file.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    struct timespec times[2] = {st.st_mtim, st.st_mtim};
    times[0].tv_sec -= 5;
    times[1].tv_sec -= 5;
    ASSERT_EQ(utimensat(AT_FDCWD, copyof(mangled).c_str(), times, 0), 0);
    offerrecovery();
    EXPECT_EQ(recoveryoffer, FALSE);
}
