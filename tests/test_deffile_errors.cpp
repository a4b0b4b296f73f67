// Faults in objects.dat and buttons.dat as a user meets them: the built
// program, started in a directory holding the faulty file, prints one line
// and ends with status 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/fixture.h"

namespace {

// A data directory with the icon and the font but no definition files, so
// only the files in the working directory can be found.
const std::string &datadir()
{
    // Built on the first call and shared by the later ones: an empty string means not built yet.
    // The copies are checked with EXPECT because a gtest ASSERT returns without a value and does
    // not compile in a function that must return one.
    static std::string dir;
    if (dir.empty()) {
        dir = makescratchdir();
        for (const char *f : {"icon.bmp", "verdana.ttf"}) {
            std::string cmd = "cp '" + datapath(f) + "' '" + dir + "/'";
            EXPECT_EQ(system(cmd.c_str()), 0);
        }
    }
    return dir;
}

// A failing stat, for whatever reason, counts as no installed copy. runfault asks this to leave
// out cases that need a file to be missing everywhere.
bool installedcopy(const char *name)
{
    struct stat st;
    return stat((std::string("/usr/local/share/kelvane/") + name).c_str(), &st) == 0;
}

// A small objects.dat that loads, for the buttons.dat cases.
const char *goodobjects = "object a 10 10\nline 0 0 9 9 0 0 0\nend\n";

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// One row of the tables below, filled in member order; noobjects stands last so that rows can
// leave it off. Empty contents are treated differently: an empty objects still gives a file of no
// bytes, while an empty buttons gives no file at all.
struct faultcase {
    const char *what;
    std::string objects;  // content of objects.dat; null file when `noobjects`
    std::string buttons;  // content of buttons.dat; no file when empty
    const char *message;
    bool noobjects = false;
};

// These rows leave buttons.dat out, yet the expected message concerns the objects file. A fault in
// objects.dat must therefore be reported before a missing buttons.dat is noticed; loading the two
// in the other order would break these rows.
std::vector<faultcase> objectcases()
{
    std::string o = "object a 100 100\n";
    // In the poly messages a comma starts a new polyline that carries on from the last point. In
    // "p 1 2 3 4 ," the first runs from 1 2 to 3 4 and the second lacks only its end, so the
    // message names x2 of polyline #2 and not x1.
    return {
        {"no objects.dat", "", "", "Cannot open objects file!\n", true},
        {"blank first line", "\n", "", "Missing token on line #1 of objects file.\n"},
        {"line of spaces in a section", o + "   \n", "", "Missing token on line #2 of objects file.\n"},
        {"comments count as lines", "# one\n#two\n" + o + "# three\n\n", "",
         "Missing token on line #5 of objects file.\n"},
        {"header without a name", "object\n", "", "Missing token on line #1 of objects file.\n"},
        {"header without W", "object a\n", "", "Missing token on line #1 of objects file.\n"},
        {"header without H", "object a 10\n", "", "Missing token on line #1 of objects file.\n"},
        {"line cut short", o + "line 1 2 3 4 5 6\n", "", "Missing token on line #2 of objects file.\n"},
        {"box without fill", o + "box 0 0 10 10 0 0 0\n", "", "Missing token on line #2 of objects file.\n"},
        {"box fill without G", o + "box 0 0 10 10 0 0 0 255\n", "", "Missing token on line #2 of objects file.\n"},
        {"box fill without B", o + "box 0 0 10 10 0 0 0 255 0\n", "",
         "Missing token on line #2 of objects file.\n"},
        {"circle cut short", o + "circle 5 5 2 2 0 0\n", "", "Missing token on line #2 of objects file.\n"},
        {"bezier cut short", o + "bezier 1 2 3 4 5 6 7 8 0 0\n", "", "Missing token on line #2 of objects file.\n"},
        {"header keyword", "thing a 10 10\n", "", "Expecting 'object' on line #1 of objects file (got 'thing').\n"},
        {"header after a section", o + "end\nbutton b 10 10\n", "",
         "Expecting 'object' on line #3 of objects file (got 'button').\n"},
        {"unknown command", o + "curve 1 2\n", "", "Invalid command 'curve' on line #2 of objects file.\n"},
        {"keywords are case-sensitive", o + "Line 0 0 1 1 0 0 0\n", "",
         "Invalid command 'Line' on line #2 of objects file.\n"},
        {"120th primitive", o + repeat("line 0 0 1 1 0 0 0\n", 120), "",
         "Too many vectors on line 121 of objects file.\n"},
        {"120th primitive from a poly", o + repeat("line 0 0 1 1 0 0 0\n", 117) + "poly 0 0 0 p 0 0 1 1 2 2 f n\n",
         "", "Too many vectors on line 119 of objects file.\n"},
        {"51st object type", repeat("object t 10 10\nend\n", 51), "",
         "FATAL: Too many object types found (max is 50).\n"},
        {"poly without colour", o + "poly\n", "", "Missing line-R on line #2 of objects file.\n"},
        {"poly without G", o + "poly 0\n", "", "Missing line-G on line #2 of objects file.\n"},
        {"poly without B", o + "poly 0 0\n", "", "Missing line-B on line #2 of objects file.\n"},
        {"subobj without fill", o + "subobj\n", "", "Missing line-R on line #2 of objects file.\n"},
        {"subobj without G", o + "subobj 1\n", "", "Missing line-G on line #2 of objects file.\n"},
        {"subobj without B", o + "subobj 1 2\n", "", "Missing line-B on line #2 of objects file.\n"},
        {"poly with q for p", o + "poly 0 0 0 q 1 2 f n\n", "",
         "Invalid syntax on line #2 of objects file - missing 'f'.\n"},
        {"poly ending after its colour", o + "poly 0 0 0\n", "",
         "Invalid syntax on line #2 of objects file - missing 'f'.\n"},
        {"poly without x1", o + "poly 0 0 0 p\n", "", "Missing x1 on line #2 of objects file (polyline #1).\n"},
        {"poly without y1", o + "poly 0 0 0 p 5\n", "", "Missing y1 on line #2 of objects file (polyline #1).\n"},
        {"poly ending after the first point", o + "poly 0 0 0 p 1 2\n", "",
         "Missing x2 on line #2 of objects file (polyline #1).\n"},
        {"poly point without y", o + "poly 0 0 0 p 1 2 3\n", "",
         "Missing y2 on line #2 of objects file (polyline #1).\n"},
        {"poly ending after a comma", o + "poly 0 0 0 p 1 2 3 4 ,\n", "",
         "Missing x2 on line #2 of objects file (polyline #2).\n"},
        {"poly second point without y", o + "poly 0 0 0 p 1 2 3 4 , 5\n", "",
         "Missing y2 on line #2 of objects file (polyline #2).\n"},
        {"poly without fill", o + "poly 0 0 0 p 1 2 3 4 f\n", "", "Missing FILLCOL on line #2 of objects file.\n"},
        {"poly fill without G", o + "poly 0 0 0 p 1 2 3 4 f 255\n", "",
         "Missing fillcol-G on line #2 of objects file.\n"},
        {"poly fill without B", o + "poly 0 0 0 p 1 2 3 4 f 255 0\n", "",
         "Missing fillcol-B on line #2 of objects file.\n"},
        {"zero width", "object a 0 10\n", "", "Invalid size on line #1 of objects file.\n"},
        {"negative height", "# size\nobject a 10 -5\n", "", "Invalid size on line #2 of objects file.\n"},
        // Only a "#" in the first column starts a comment, and only spaces
        // separate tokens; the last line fails in any case, so that a file
        // read otherwise shows by its message rather than starting up.
        {"# after blanks is no comment", "  # library\n" + o + "end\nbogus\n", "",
         "Expecting 'object' on line #1 of objects file (got '#').\n"},
        {"# after blanks in a section", o + " #line 0 0 1 1 0 0 0\nbogus\n", "",
         "Invalid command '#line' on line #2 of objects file.\n"},
        {"tab is no separator", o + "line\t0 0 1 1 0 0 0\nbogus\n", "",
         "Invalid command 'line\t0' on line #2 of objects file.\n"},
        {"tab in a header", "object\ta 10 10\nend\nbogus\n", "",
         "Expecting 'object' on line #1 of objects file (got 'object\ta').\n"},
        {"tab between numbers", o + "line 0\t0 1 1 0 0 0\nbogus\n", "", "Missing token on line #2 of objects file.\n"},
    };
}

// Every row carries goodobjects, so that loading gets past objects.dat and reaches the file under
// test. The first row leaves buttons empty and so has no buttons.dat.
std::vector<faultcase> buttoncases()
{
    std::string b = "button b 28 28\n";
    return {
        {"no buttons.dat", goodobjects, "", "Cannot open buttons file!\n"},
        {"blank line", goodobjects, b + "end\n\n", "Missing token on line #3 of buttons file.\n"},
        {"line of spaces in a section", goodobjects, "#\n" + b + "  \n", "Missing token on line #3 of buttons file.\n"},
        {"header without a name", goodobjects, "button\n", "Missing token on line #1 of buttons file.\n"},
        {"header without W", goodobjects, "button b\n", "Missing token on line #1 of buttons file.\n"},
        {"header without H", goodobjects, "button b 28\n", "Missing token on line #1 of buttons file.\n"},
        {"line cut short", goodobjects, b + "line 1 2 3 4 5 6\n", "Missing token on line #2 of buttons file.\n"},
        {"box cut short", goodobjects, b + "box 1 2 3 4\n", "Missing token on line #2 of buttons file.\n"},
        {"header keyword", goodobjects, "object b 28 28\n",
         "Expecting 'button' on line #1 of buttons file (got 'object').\n"},
        {"objects-only command", goodobjects, b + "circle 5 5 2 2 0 0 0\n",
         "Invalid command 'circle' on line #2 of buttons file.\n"},
        {"120th primitive", goodobjects, b + repeat("box 0 0 1 1 9 9 9\n", 120),
         "Too many vectors on line 121 of buttons file.\n"},
        {"19th button", goodobjects, repeat(b + "end\n", 19), "FATAL: Too many buttons found (max is 18).\n"},
        {"zero height", goodobjects, "button b 28 0\n", "Invalid size on line #1 of buttons file.\n"},
    };
}

// Gives the program a new directory for one case, runs it and compares status and output. The
// checks are EXPECTs, so a failed case neither stops the rows after it nor skips the removal of
// the directory.
void runfault(const faultcase &c)
{
    // Adds the row's name to each failure below, which would otherwise show the same source line
    // whatever the row.
    SCOPED_TRACE(c.what);
    // rfind with position 0 can match only at the start, so this tests for a prefix. Only the
    // "Cannot open" messages depend on a file being absent; in the other rows the faulty file lies
    // in the working directory. A case left out here passes without a check.
    if (std::string(c.message).rfind("Cannot open", 0) == 0 &&
        installedcopy(c.noobjects ? "objects.dat" : "buttons.dat"))
        return;  // an installed copy would be found first
    std::string cwd = makescratchdir();
    if (!c.noobjects)
        writefile(cwd + "/objects.dat", c.objects);
    if (!c.buttons.empty())
        writefile(cwd + "/buttons.dat", c.buttons);
    // The dummy drivers let SDL start without a display or sound device. KELVANEDIR names the
    // directory without definition files, so a file held back from cwd is not supplied from there.
    runresult r = runprogram(programpath("kelvane"), {}, cwd,
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "KELVANEDIR=" + datadir()});
    EXPECT_EQ(r.status, 1) << r.output;
    // The message is the one line the program prints.
    EXPECT_EQ(r.output, c.message);
    std::string cmd = "rm -rf '" + cwd + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

}  // namespace

TEST(DefFileFaults, EveryObjectsFaultStopsWithItsMessage)
{
    for (const faultcase &c : objectcases())
        runfault(c);
}

TEST(DefFileFaults, EveryButtonsFaultStopsWithItsMessage)
{
    for (const faultcase &c : buttoncases())
        runfault(c);
}

TEST(DefFileFaults, FilesAreFoundInTheDataDirectory)
{
    // The same faulty file read from KELVANEDIR instead of the working directory.
    std::string data = makescratchdir();
    std::string cmd = "cp '" + datapath("icon.bmp") + "' '" + datapath("verdana.ttf") + "' '" + data + "/'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    writefile(data + "/objects.dat", "object a 10 10\nbogus\n");
    runresult r = runprogram(programpath("kelvane"), {}, makescratchdir(),
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "KELVANEDIR=" + data});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Invalid command 'bogus' on line #2 of objects file.\n");
}

TEST(DefFileFaults, WorkingDirectoryComesBeforeTheDataDirectory)
{
    // buttons.dat of the data directory is sound; the one in the working directory is not.
    std::string data = makescratchdir();
    std::string cmd = "cp '" + datapath("icon.bmp") + "' '" + datapath("verdana.ttf") + "' '" +
                      datapath("objects.dat") + "' '" + datapath("buttons.dat") + "' '" + data + "/'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::string cwd = makescratchdir();
    // Only buttons.dat is put here. objects.dat still has to come from the data directory, so each
    // file is looked up on its own, and the word knob in the message proves which buttons.dat was
    // read.
    writefile(cwd + "/buttons.dat", "knob b 28 28\n");
    runresult r = runprogram(programpath("kelvane"), {}, cwd,
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "KELVANEDIR=" + data});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Expecting 'button' on line #1 of buttons file (got 'knob').\n");
}
