// Start-up as a user meets it: the built programs run as child processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"

namespace {

// A data directory holding only the files named.
std::string datadirwith(std::initializer_list<const char *> files)
{
    // The list names every file the directory will hold, so a test makes a file missing simply by
    // leaving it out.
    std::string dir = makescratchdir();
    for (const char *f : files) {
        // The quotes keep a path with spaces as one word when the shell run by system() splits the
        // line.
        std::string cmd = "cp '" + datapath(f) + "' '" + dir + "/'";
        // EXPECT rather than ASSERT, because ASSERT leaves with a bare return, which does not
        // compile in a function returning a string.
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    return dir;
}

// Environment entries for a child process, in NAME=value form. SDL's dummy drivers let it run
// without a display or sound device, and KELVANEDIR points it at the data directory the test
// prepared.
const std::vector<std::string> dummyenv(const std::string &kelvanedir)
{
    return {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "KELVANEDIR=" + kelvanedir};
}

}  // namespace

TEST(Startup, QuitRequestWithNothingUnsavedEndsWithStatusZero)
{
    std::string data = datadirwith({"icon.bmp", "verdana.ttf", "objects.dat", "buttons.dat"});
    for (const char *prog : {"kelvane", "kelvaneview"}) {
        // SDL turns SIGTERM into an ordinary quit event, so this takes the same way out as closing
        // the window. A program that starts properly waits for events and would not end without
        // it.
        runresult r = runprogramsignal(programpath(prog), {}, makescratchdir(), dummyenv(data), SIGTERM);
        EXPECT_EQ(r.status, 0) << prog << ": " << r.output;
        // A clean start writes nothing on standard output.
        EXPECT_EQ(r.output, "") << prog;
    }
}

TEST(Startup, MissingIconStopsBeforeAnyFont)
{
    // No font either: the icon message must come first and alone.
    std::string data = datadirwith({"objects.dat", "buttons.dat"});
    // No signal is sent here: the program has to give up by itself.
    runresult r = runprogram(programpath("kelvane"), {}, makescratchdir(), dummyenv(data));
    EXPECT_EQ(r.status, 1);
    // rfind() with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The text after the prefix is left open.
    EXPECT_EQ(r.output.rfind("Error opening icon.bmp: ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.find("font"), std::string::npos) << r.output;
}

TEST(Startup, IconIsFoundInTheCurrentDirectory)
{
    std::string data = datadirwith({"verdana.ttf", "objects.dat", "buttons.dat"});
    // The data directory has everything but the icon and this one has nothing else, so status 0
    // needs both places to be searched for the icon.
    std::string cwd = datadirwith({"icon.bmp"});
    runresult r = runprogramsignal(programpath("kelvane"), {}, cwd, dummyenv(data), SIGTERM);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(Startup, FontOnlyInTheCurrentDirectoryIsNotFound)
{
    std::string data = datadirwith({"icon.bmp", "objects.dat", "buttons.dat"});
    // The reverse of the icon test: the font lies where the icon would have been found, yet
    // start-up must still fail on it.
    std::string cwd = datadirwith({"verdana.ttf"});
    runresult r = runprogram(programpath("kelvane"), {}, cwd, dummyenv(data));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Error opening font: ", 0), 0u) << r.output;
}

TEST(Startup, OverlongDataDirectoryIsCutNotOverrun)
{
    // 600 characters: cut to 511, which names no directory, so the font is missing.
    std::string longdir = "/tmp/" + std::string(595, 'x');
    // The icon has to come from the current directory, since the cut path supplies nothing.
    // Without it the run would stop at the icon message and never reach the font.
    std::string cwd = datadirwith({"icon.bmp", "objects.dat", "buttons.dat"});
    runresult r = runprogram(programpath("kelvane"), {}, cwd, dummyenv(longdir));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Error opening font: ", 0), 0u) << r.output;
}

TEST(Startup, OverlongCommandLineStartsNormally)
{
    std::string data = datadirwith({"icon.bmp", "verdana.ttf", "objects.dat", "buttons.dat"});
    // Forty arguments of 100 characters with 39 spaces between them make 4039 characters before
    // the last one is even added, far more than the 511 that are kept. Start-up must go on
    // regardless.
    std::vector<std::string> args(40, std::string(100, 'a'));
    args.push_back("100%s%n.map");
    runresult r = runprogramsignal(programpath("kelvane"), args, makescratchdir(), dummyenv(data), SIGTERM);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(Startup, ArgumentsJoinWithSingleSpaces)
{
    // args is the whole command line with the program name first, loaded the expected return value
    // and name the expected text. Only the program name gives FALSE and an empty text. An empty
    // argument still gets its separator, so "a", "", "b" comes out with two spaces.
    struct {
        std::vector<std::string> args;
        int loaded;
        std::string name;
    } cases[] = {
        {{"kelvane"}, FALSE, ""},
        {{"kelvane", "net.map"}, TRUE, "net.map"},
        {{"kelvane", "my", "map.dat"}, TRUE, "my map.dat"},
        {{"kelvane", "a", "", "b"}, TRUE, "a  b"},
    };
    for (auto &c : cases) {
        // The pointers refer to the strings in c.args, which outlive them. There is no closing
        // null pointer as in a real argv, so the count alone marks the end.
        std::vector<char *> argv;
        for (auto &a : c.args)
            argv.push_back(const_cast<char *>(a.c_str()));
        char out[TEXTLEN];
        EXPECT_EQ(joinargs((int)argv.size(), argv.data(), out), c.loaded);
        EXPECT_EQ(std::string(out), c.name);
    }
}

TEST(Startup, OverlongArgumentsAreCutAt511Characters)
{
    std::string a(300, 'a'), b(300, 'b');
    char *argv[] = {const_cast<char *>("kelvane"), a.data(), b.data()};
    // The 16 bytes beyond TEXTLEN are a guard zone; filled with Z, they show whether joinargs()
    // writes further than it may.
    char out[TEXTLEN + 16];
    memset(out, 'Z', sizeof out);
    joinargs(3, argv, out);
    // 300 a's and one space take 301 characters, which leaves 511 - 301 = 210 for the b's.
    std::string expect = a + " " + b.substr(0, 511 - 301);
    EXPECT_EQ(std::string(out), expect);
    EXPECT_EQ(strlen(out), 511u);
    EXPECT_EQ(out[TEXTLEN], 'Z');
}

TEST(Startup, ViewerIsChosenByTheNameContainingView)
{
    // The match is case-sensitive and covers the whole path, not just the last part:
    // "/home/view/kelvane" counts as a viewer because of its directory, while "kelvaneView" does
    // not.
    struct {
        const char *name;
        int viewer;
    } cases[] = {
        {"kelvane", FALSE},      {"kelvaneview", TRUE},         {"/opt/bin/kelvane-viewer", TRUE},
        {"/home/view/kelvane", TRUE}, {"kelvaneView", FALSE}, {"./k", FALSE},
    };
    for (auto &c : cases)
        EXPECT_EQ(isviewername(c.name), c.viewer) << c.name;
}

TEST(Startup, DataDirectoryComesFromTheEnvironment)
{
    // setprogdir() reads the variable anew at each call, so every change below has to be followed
    // by another call before progdir is checked.
    setenv("KELVANEDIR", "/srv/kelvane/data", 1);
    setprogdir();
    EXPECT_STREQ(progdir, "/srv/kelvane/data");
    unsetenv("KELVANEDIR");
    setprogdir();
    EXPECT_STREQ(progdir, "/usr/local/share/kelvane");
    std::string longdir(700, 'd');
    setenv("KELVANEDIR", longdir.c_str(), 1);
    setprogdir();
    EXPECT_EQ(std::string(progdir), longdir.substr(0, 511));
    // progdir is shared by the whole test process. Point it back at the test data, or later tests
    // would look for their files in the directory of d's.
    setenv("KELVANEDIR", KELVANE_DATADIR, 1);
    setprogdir();
}

TEST(Startup, OnlyTheCommandLineLoadGoesWithoutTheGreenNotice)
{
    freshdocument();
    std::string file = datapath("campus.map");
    // autoload and text are the input of startupload(): the flag says that a file was named, text
    // holds its name. Both must be set before the call.
    autoload = TRUE;
    snprintf(text, sizeof text, "%s", file.c_str());
    startupload();
    EXPECT_EQ(infoflash, 0);
    // The name is used up, so the same buffer is empty for the next prompt.
    EXPECT_EQ(text[0], '\0');
    EXPECT_STREQ(currentfilename, file.c_str());
    // The initial document has a single map, so more than one proves that the file was really
    // read.
    EXPECT_GT(nummaps, 1);
    // Filled again because startupload() emptied it. The same file loaded the ordinary way does
    // flash green.
    snprintf(text, sizeof text, "%s", file.c_str());
    EXPECT_EQ(loadmap(text), 0);
    EXPECT_EQ(infoflash, 255);
}

TEST(Startup, AnUnloadableStartUpFileKeepsItsErrorInTheBar)
{
    // A file that is there but no map file: red, the reason stays, no welcome.
    freshdocument();
    std::string bad = makescratchdir() + "/bad.map";
    writefile(bad, "not a map");
    autoload = TRUE;
    snprintf(text, sizeof text, "%s", bad.c_str());
    startupload();
    // Called after startupload(), as the welcome must give way to the note that the load left
    // behind.
    writewelcome();
    EXPECT_EQ(errorflash, 255);
    EXPECT_EQ(infoflash, 0);
    EXPECT_EQ(std::string(statustext).rfind("ERROR: '" + bad + "' is not a valid map file (", 0), 0u) << statustext;
    // oldstatustext must hold the same message, so that neither copy still has an earlier text.
    EXPECT_STREQ(oldstatustext, statustext);
    // The initial document: one empty map named Toplevel, no file.
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(map[0].name, "Toplevel");
    // One sum checks four counts: as none can be below zero, a total of 0 means that each is 0.
    EXPECT_EQ(map[0].numobjects + map[0].numlinks + map[0].numtext + map[0].numthings, 0);
    EXPECT_STREQ(currentfilename, "");
    // The first drawing of the bar shows it red.
    drawstatusbar();
    // With a screen height of 600 this is row 598, inside the bar, which starts at row 586.
    EXPECT_TRUE(pixelis(screen, 700, screen->h - 2, 255, 0, 0));
    // The next start without a note has its welcome again.
    writewelcome();
    EXPECT_EQ(std::string(statustext).rfind("Welcome to kelvane v1.9c.  ", 0), 0u) << statustext;
    freshdocument();
}

TEST(Startup, AStartUpFileThatDoesNotExistIsANewFileUnderItsName)
{
    freshdocument();
    std::string dir = makescratchdir();
    std::string missing = dir + "/no such.map";
    autoload = TRUE;
    snprintf(text, sizeof text, "%s", missing.c_str());
    startupload();
    writewelcome();
    EXPECT_EQ(errorflash, 0);
    EXPECT_EQ(std::string(statustext), "New file '" + missing + "'.");
    // The name is kept although nothing was read, and the document counts as unmodified, so
    // quitting at once has nothing to save.
    EXPECT_STREQ(currentfilename, missing.c_str());
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(nummaps, 1);
    // The save prompt holds the name: s and Return write the file there.
    sendkey(SDLK_s, 's');
    EXPECT_STREQ(text, missing.c_str());
    sendkey(SDLK_RETURN, 13);
    EXPECT_EQ(std::string(statustext).rfind("Successfully saved map to '" + missing + "'.", 0), 0u) << statustext;
    // Reading the file back proves that it was written, beyond what the status message claims.
    EXPECT_EQ(readall(missing).substr(0, 5), "V1.9c");
    // The viewer makes no new file: the reason stays instead.
    freshdocument();
    // readonly is what makes the running code behave as the viewer. It is cleared before the
    // checks because later tests share it.
    readonly = TRUE;
    std::string other = dir + "/other.map";
    autoload = TRUE;
    snprintf(text, sizeof text, "%s", other.c_str());
    startupload();
    writewelcome();
    readonly = FALSE;
    EXPECT_EQ(std::string(statustext).rfind("ERROR: Cannot open '" + other + "'. No such file or directory", 0), 0u)
        << statustext;
    EXPECT_STREQ(currentfilename, "");
    freshdocument();
}

TEST(Startup, ExampleMapOpensInTheEditor)
{
    std::string data = datadirwith({"icon.bmp", "verdana.ttf", "objects.dat", "buttons.dat"});
    runresult r = runprogramsignal(programpath("kelvane"), {datapath("campus.map")}, makescratchdir(),
                                   dummyenv(data), SIGTERM);
    EXPECT_EQ(r.status, 0) << r.output;
    // A status of 0 alone would not show a map that loads with complaints, so the output is
    // searched as well.
    EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
}

namespace {
// Bit of pixel (x, y) in a 16-pixel-wide cursor bitmap, leftmost pixel in the high bit.
bool cursorbit(const Uint8 *bits, int x, int y) { return bits[y * 2 + x / 8] & (0x80 >> (x % 8)); }

// One derived cursor and the pixels by which it may differ from the plain arrow.
struct cursorcase {
    const char *name;
    // The address of the global pointer, followed only when the case is checked.
    SDL_Cursor **cursor;
    std::vector<std::pair<int, int>> added;  // the pixels set black over the arrow
};

// The border of a square with corners (10,10) and (15,15). Each corner is added twice, which does
// no harm because the list is only searched for membership.
std::vector<std::pair<int, int>> squareoutline()
{
    std::vector<std::pair<int, int>> p;
    for (int i = 10; i <= 15; i++)
        p.insert(p.end(), {{i, 10}, {i, 15}, {10, i}, {15, i}});
    return p;
}

// The tip is at (12,9), the legs run down columns 10 and 14, and the bar crosses in row 13.
std::vector<std::pair<int, int>> lettera()
{
    std::vector<std::pair<int, int>> p = {{12, 9}, {11, 10}, {13, 10}};
    for (int y = 11; y <= 15; y++)
        p.insert(p.end(), {{10, y}, {14, y}});
    for (int x = 10; x <= 14; x++)
        p.push_back({x, 13});
    return p;
}
}  // namespace

TEST(Startup, CursorsAreTheArrowWithASquareOrALetter)
{
    startgraphics();
    // 16 rows of 16 one-bit pixels take 2 bytes a row, 32 in all.
    Uint8 blank[32] = {0};
    // A trial cursor tells a driver without cursors, where the test is skipped, from a program
    // that failed to make its own.
    SDL_Cursor *probe = SDL_CreateCursor(blank, blank, 16, 16, 0, 0);
    if (!probe)  // sdl12-compat on SDL 2's dummy driver has no cursors at all
        GTEST_SKIP() << "this video driver makes no cursors: " << SDL_GetError();
    SDL_FreeCursor(probe);
    ASSERT_NE(normalmouse, nullptr);
    ASSERT_EQ(normalmouse->area.w, 16);
    ASSERT_EQ(normalmouse->area.h, 16);
    cursorcase cases[] = {{"objmouse", &objmouse, squareoutline()}, {"textmouse", &textmouse, lettera()}};
    for (auto &c : cases) {
        SDL_Cursor *k = *c.cursor;
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_EQ(k->area.w, 16);
        EXPECT_EQ(k->area.h, 16);
        EXPECT_EQ(k->hot_x, 0);
        EXPECT_EQ(k->hot_y, 0);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                bool added = false;
                for (auto &p : c.added)
                    added = added || (p.first == x && p.second == y);
                // In SDL a pixel is black when its data and mask bits are both set. An added pixel
                // therefore needs both, and any other must equal the arrow's in both.
                EXPECT_EQ(cursorbit(k->data, x, y), added || cursorbit(normalmouse->data, x, y))
                    << c.name << " data " << x << "," << y;
                EXPECT_EQ(cursorbit(k->mask, x, y), added || cursorbit(normalmouse->mask, x, y))
                    << c.name << " mask " << x << "," << y;
            }
    }
}

TEST(Startup, ToolHighlightIsALightTranslucentSquare)
{
    startgraphics();
    ASSERT_NE(toolhilite, nullptr);
    EXPECT_EQ(toolhilite->w, 33);
    EXPECT_EQ(toolhilite->h, 33);
    // Depth and mask as on the screen, so blitting needs no change of pixel layout.
    EXPECT_EQ(toolhilite->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(toolhilite->format->Rmask, screen->format->Rmask);
    EXPECT_TRUE(toolhilite->flags & SDL_SRCALPHA);
    EXPECT_EQ(toolhilite->format->alpha, 128);
    // Pixels may be read directly only while the surface is locked.
    ASSERT_EQ(SDL_LockSurface(toolhilite), 0);
    // Mapped through the surface's own format, since a 16-bit pixel cannot hold 250 exactly and
    // the rounded value is what is stored.
    Uint32 light = SDL_MapRGB(toolhilite->format, 250, 250, 250);
    // Rows and columns 0 .. 30 are light, 31 and 32 stay pixel value 0.
    for (int y = 0; y < 33; y++)
        for (int x = 0; x < 33; x++)
            EXPECT_EQ(pixelvalue(toolhilite, x, y), x <= 30 && y <= 30 ? light : 0u) << x << "," << y;
    SDL_UnlockSurface(toolhilite);
}

TEST(Startup, MapBufferMatchesTheWindow)
{
    freshdocument();
    ASSERT_NE(buffer, nullptr);
    // The 900 by 600 window less the 100-pixel toolbox at the right and the 14-pixel bar at the
    // bottom leaves 800 by 586.
    EXPECT_EQ(buffer->w, 800);
    EXPECT_EQ(buffer->h, 586);
    EXPECT_EQ(buffer->format->BitsPerPixel, 16);
    EXPECT_EQ(screen->w, 900);
    EXPECT_EQ(screen->h, 600);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    EXPECT_EQ(buffer->format->Gmask, screen->format->Gmask);
    // Starts at 1, the smallest size; a request for 0 gives the same font.
    for (int n = 1; n < NUMFONTS; n++)
        EXPECT_NE(fontat(n), nullptr) << n;
}

TEST(Startup, FontSizesOutsideOneToNinetyNineAreHeldToTheEnds)
{
    freshdocument();
    struct {
        int asked, got;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {50, 50}, {99, 99}, {100, 99}, {100000, 99}};
    for (auto &c : cases) {
        ASSERT_NE(fontat(c.got), nullptr) << c.got;
        // Compares pointers: a size out of range must give the very font of the nearest end, so
        // 100 yields the one for 99.
        EXPECT_EQ(fontat(c.asked), fontat(c.got)) << c.asked;
    }
    // Without this, a fontat() that returned one font for every size would pass.
    EXPECT_NE(fontat(1), fontat(99));
}

TEST(Startup, WelcomeNamesTheEditorOrTheViewerAndIsKept)
{
    struct {
        int viewer;
        const char *start;
    } cases[] = {{FALSE, "Welcome to kelvane v1.9c.  "}, {TRUE, "Welcome to kelvane viewer v1.9c.  "}};
    for (auto &c : cases) {
        freshdocument();
        readonly = c.viewer;
        // An error set directly, not by startupload(), does not hold the welcome back.
        setstatus("%s", "ERROR: Cannot open 'x.map'.\n");
        writewelcome();
        std::string s = statustext;
        EXPECT_EQ(s.rfind(c.start, 0), 0u) << s;
        EXPECT_GT(s.size(), strlen(c.start));  // the credit follows
        EXPECT_STREQ(oldstatustext, statustext);
    }
    readonly = FALSE;
}

TEST(Startup, NoVideoDeviceEndsWithTheInitMessageAndStatusOne)
{
    std::string data = datadirwith({"icon.bmp", "verdana.ttf", "objects.dat", "buttons.dat"});
    // The data directory is complete, so the unknown video driver is the only thing that can stop
    // the start.
    runresult r = runprogram(programpath("kelvane"), {}, makescratchdir(),
                             {"SDL_VIDEODRIVER=nosuchdriver", "KELVANEDIR=" + data});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("SDL_Init: ", 0), 0u) << r.output;
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
}
