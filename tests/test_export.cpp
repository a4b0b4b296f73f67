// kelvane-export run as a child process: conversions, exports, errors and
// exit statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "doc/start.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"

namespace {

// Used mostly to show that a refused or failed export leaves nothing behind.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Builds the bytes by shifting, so the result does not depend on the host's byte order: 586 gives
// 4a 02 00 00. The cast makes a negative value well defined, and -1 becomes four ff bytes.
std::string le32(int v)
{
    std::string b;
    for (int k = 0; k < 4; k++)
        b.push_back((char)(((Uint32)v >> (8 * k)) & 0xff));
    return b;
}

// Each test starts from a doc.map saved in a scratch directory of its own and sees the exporter
// only from outside, through its exit status, output streams and files.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        dir = makescratchdir();
        // Two maps: map 1 keeps the width it was stored with; map 0 has a flow text.
        nummaps = 2;
        initmap(1);
        // Differs from the 800 of map 0, so a test can tell from the SVG root which map was
        // written.
        map[1].width = 1234;
        map_t *m = &map[0];
        text_t &t = m->textob[m->numtext++];
        memset(&t, 0, sizeof t);
        snprintf(t.text, sizeof t.text, "flowing");
        t.h = 10;
        t.c = SDL_Color{0, 0, 0, 3};
        t.anchor = -1;
        // Index 0 is right because this is the document's first text; the stacking list has to
        // name it like any other item.
        m->thing[m->numthings++] = thing_t{0, T_TEXT};
        snprintf(text, sizeof text, "%s/doc.map", dir.c_str());
        ASSERT_EQ(savemap(text), 0) << statustext;
    }
    // The environment is taken by value, so the data directory can be added to it without touching
    // the caller's list. Relative file names in args resolve in dir.
    runresult run(const std::vector<std::string> &args, std::vector<std::string> env = {})
    {
        env.push_back("KELVANEDIR=" KELVANE_DATADIR);
        return runprogram(programpath("kelvane-export"), args, dir, env);
    }
    std::string dir;
};

const char *const ROOT0 = "<svg width=\"800\" height=\"586\" version=\"1.1\">";

}  // namespace

TEST_F(Export, SvgOfMapZeroWithoutDisplayPrintsNothing)
{
    runresult r = run({"doc.map", "out.svg"}, {"SDL_VIDEODRIVER"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "");
    std::string svg = readall(dir + "/out.svg");
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the file starts with this text.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(ROOT0), std::string::npos);
    // The text is in doc.map but marked as a flow, so it must stay out of the picture unless -f is
    // given, as the next test does.
    EXPECT_EQ(svg.find("flowing"), std::string::npos);
}

TEST_F(Export, FlowsAreWrittenWithF)
{
    runresult r = run({"-f", "doc.map", "out.svg"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(readall(dir + "/out.svg").find("flowing"), std::string::npos);
}

TEST_F(Export, ChosenMapAndMissingMap)
{
    runresult r = run({"-m", "1", "doc.map", "one.svg"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(readall(dir + "/one.svg").find("<svg width=\"1234\" height=\"586\""), std::string::npos);
    // Maps are numbered from 0, so with two maps 2 is the first number out of range. The message
    // gives the count, and no output file may appear.
    r = run({"-m", "2", "doc.map", "two.svg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "kelvane-export: map 2 does not exist (the file has 2 maps)\n");
    EXPECT_FALSE(exists(dir + "/two.svg"));
}

TEST_F(Export, AllMapsGetNumberedNames)
{
    runresult r = run({"-a", "doc.map", "net.svg"});
    EXPECT_EQ(r.status, 0) << r.errors;
    // The map number goes in before the ending, and the name as given is not itself written.
    EXPECT_NE(readall(dir + "/net-0.svg").find(ROOT0), std::string::npos);
    EXPECT_NE(readall(dir + "/net-1.svg").find("<svg width=\"1234\""), std::string::npos);
    EXPECT_FALSE(exists(dir + "/net-2.svg"));
    EXPECT_FALSE(exists(dir + "/net.svg"));
    // The ending is recognised in capitals and keeps them in the numbered names.
    r = run({"-a", "doc.map", "pic.PNG"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readall(dir + "/pic-1.PNG").rfind("\x89PNG", 0), 0u);
}

TEST_F(Export, PicturesByEnding)
{
    runresult r = run({"doc.map", "out.Png"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output + r.errors, "");
    EXPECT_EQ(readall(dir + "/out.Png").rfind("\x89PNG\r\n", 0), 0u);
    r = run({"doc.map", "out.bmp"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readall(dir + "/out.bmp").rfind("BM", 0), 0u);
}

TEST_F(Export, OldLayoutIsConvertedToTheCurrentOne)
{
    // One map named "o" with one 24-byte object.
    std::string old = le32(1) + le32(800) + le32(586) + le32(16) + std::string("\xff\xff\xff\0ZZZ\0", 8) +
                      le32(1) + le32(1) + le32(0) + le32(0) + le32(1) + std::string("o\0", 2) + le32(0) +
                      le32(T_OBJECT) + le32(2) + le32(10) + le32(20) + le32(30) + le32(40) + le32(-1);
    writefile(dir + "/old.map", old);
    runresult r = run({"old.map", "new.map"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output + r.errors, "");
    std::string got = readall(dir + "/new.map");
    // The sum is 90 bytes. Its last 28 are the object: the 24 bytes it had before plus four for
    // the colour.
    EXPECT_EQ(got.size(), 12u + 41 + 1 + 8 + 28);
    EXPECT_EQ(got.substr(0, 8), "V1.9c   ");
    // the object with its new, empty fill colour
    EXPECT_EQ(got.substr(got.size() - 28), le32(2) + le32(10) + le32(20) + le32(30) + le32(40) + le32(-1) +
                                               std::string(4, '\0'));
}

TEST_F(Export, ErrorsAreTheEditorsMessages)
{
    // The version mark is valid and the count is not, so the file is refused for the count itself.
    writefile(dir + "/bad.map", "V1.9c   " + le32(99));
    // The "nodir" cases fail on opening the output. /dev/full opens normally and fails only when
    // data is written, which shows that write errors are reported too; having no ending, it is
    // treated as a map file.
    struct {
        std::vector<std::string> args;
        std::string errors;
    } cases[] = {
        {{"missing.map", "x.svg"}, "ERROR: Cannot open 'missing.map'. No such file or directory\n"},
        {{"bad.map", "x.svg"}, "ERROR: 'bad.map' is not a valid map file (it holds 99 maps).\n"},
        {{"doc.map", "nodir/x.png"}, "ERROR: Could not export to PNG file 'nodir/x.png'. No such file or directory\n"},
        {{"doc.map", "nodir/x.bmp"}, "ERROR: Could not export to BMP file 'nodir/x.bmp'. No such file or directory\n"},
        {{"doc.map", "nodir/x.svg"}, "ERROR: Could not export to SVG file 'nodir/x.svg'. No such file or directory\n"},
        {{"doc.map", "nodir/x.map"}, "ERROR: Could not open 'nodir/x.map'. No such file or directory\n"},
        {{"doc.map", "/dev/full"}, "ERROR: Could not write '/dev/full'. No space left on device\n"},
    };
    for (const auto &c : cases) {
        runresult r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.output, "");
    }
}

TEST_F(Export, WrongArgumentsGiveUsageAndStatusTwo)
{
    // Covers too few and too many names, a map number that is not a number or is negative, options
    // that exclude each other, -a with a map file as output, an unknown option and a name of 604
    // characters.
    const std::vector<std::string> cases[] = {
        {},
        {"doc.map"},
        {"doc.map", "a.svg", "b.svg"},
        {"-m", "x", "doc.map", "a.svg"},
        {"-m", "-1", "doc.map", "a.svg"},
        {"-m", "1", "-a", "doc.map", "a.svg"},
        {"-a", "doc.map", "all.map"},
        {"-z", "doc.map", "a.svg"},
        {"doc.map", std::string(600, 'n') + ".svg"},
    };
    for (const auto &args : cases) {
        runresult r = run(args);
        EXPECT_EQ(r.status, 2) << args.size();
        // Only the first line of the usage text is fixed here; more may follow it.
        EXPECT_EQ(r.errors.rfind("usage: kelvane-export [-m N] [-f] INPUT OUTPUT\n", 0), 0u) << r.errors;
        EXPECT_EQ(r.output, "");
    }
    EXPECT_FALSE(exists(dir + "/all.map"));
}

TEST_F(Export, NeedsNoDisplayWhateverDriverIsAsked)
{
    // Asks for a driver that needs a display, yet the picture must still be written without a
    // message.
    runresult r = run({"doc.map", "out.png"}, {"SDL_VIDEODRIVER=x11", "DISPLAY"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output + r.errors, "");
    EXPECT_EQ(readall(dir + "/out.png").rfind("\x89PNG\r\n", 0), 0u);
}
