// The installed program as a user meets it: the tree that the install rules
// write below a DESTDIR, the programs started from that tree, the manual
// pages, the menu entry, the map file type and the Debian package.
#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The kind selects the check in TreeHoldsEveryFileAndNothingElse: a link is compared by its
// target, a program must be executable, and a regular file must have mode 0644 exactly.
enum kind_t { REGULAR, PROGRAM, LINK };

// One table drives the tree, package and uninstall tests, so a newly installed file needs a single
// new row here. For a LINK, source must not be null, because it is compared with and appended to
// strings. For a REGULAR file, null means that no byte comparison is made, as for the PNG icon,
// whose pixels MenuIconIsTheWindowIconAsPng compares instead.
struct entry_t {
    const char *path;    // below the prefix
    kind_t kind;
    const char *source;  // file of the source tree it is a copy of, or the link's target
};

// Everything an installation holds, and nothing more.
const entry_t installed[] = {
    {"bin/kelvane", PROGRAM, nullptr},
    {"bin/kelvane-export", PROGRAM, nullptr},
    {"bin/kelvane-import", PROGRAM, nullptr},
    {"bin/kelvaneview", LINK, "kelvane"},
    {"share/kelvane/objects.dat", REGULAR, "data/objects.dat"},
    {"share/kelvane/buttons.dat", REGULAR, "data/buttons.dat"},
    {"share/kelvane/icon.bmp", REGULAR, "data/icon.bmp"},
    {"share/kelvane/verdana.ttf", LINK, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"share/man/man1/kelvane.1", REGULAR, "dist/kelvane.1"},
    {"share/man/man1/kelvaneview.1", REGULAR, "dist/kelvaneview.1"},
    {"share/man/man1/kelvane-export.1", REGULAR, "dist/kelvane-export.1"},
    {"share/man/man5/kelvane-json.5", REGULAR, "dist/kelvane-json.5"},
    {"share/man/man1/kelvane-import.1", REGULAR, "dist/kelvane-import.1"},
    {"share/applications/kelvane.desktop", REGULAR, "dist/kelvane.desktop"},
    {"share/icons/hicolor/32x32/apps/kelvane.png", REGULAR, nullptr},
    {"share/mime/packages/kelvane.xml", REGULAR, "dist/kelvane.xml"},
};

// "V1.9c" is five characters, so three spaces fill it to 8. The spaces count: the tag is compared
// with the first 8 bytes of map files and with the 8-byte value of the magic rule.
const char maptag[] = "V1.9c   ";  // V, the version, padded to 8 bytes

// The result is handed to programs started in scratch directories, so KELVANE_SOURCEDIR has to be
// an absolute path.
std::string source(const std::string &rel) { return std::string(KELVANE_SOURCEDIR) + "/" + rel; }

// Runs a tool of the system found through PATH.
runresult tool(const std::vector<std::string> &args, const std::string &cwd = "",
               const std::vector<std::string> &env = {})
{
    // env does the PATH lookup and passes its own environment on to the tool. A tool that is not
    // installed gives env's exit status 127, so the test that needs it fails instead of being
    // skipped.
    return runprogram("/usr/bin/env", args, cwd, env);
}

bool contains(const std::string &hay, const std::string &needle) { return hay.find(needle) != std::string::npos; }

// The environment of an installed program started by a user: no data
// directory of the build, nothing preloaded but what the test asks for.
std::vector<std::string> userenv(std::vector<std::string> more = {})
{
    // KELVANEDIR stands without "=" because it is to be absent, not set to a value. The ASan
    // options matter in a sanitizer build: a leak report would alter the exit status and the error
    // output, and the link order check would stop a program whose preloaded library comes before
    // the ASan runtime.
    std::vector<std::string> env = {"KELVANEDIR", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
    // The additions go last so that they can override the defaults:
    // HelpAndVersionAnswerWithoutADisplay passes SDL_VIDEODRIVER=x11 although dummy is already in
    // the list.
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// The installation is made once for the suite and shared through the static strings. A test that
// changes the tree must therefore put it back before it ends, as the exporter and uninstall tests
// do.
class Install : public ::testing::Test {
protected:
    static std::string scratch;  // everything of this test process
    static std::string stage;    // the DESTDIR
    static std::string prefix;   // stage + "/usr"

    static void SetUpTestSuite()
    {
        scratch = makescratchdir();
        stage = scratch + "/stage";
        prefix = stage + "/usr";
        // DESTDIR is put in front of the absolute prefix, so bin/kelvane lands in stage +
        // "/usr/bin/kelvane". The programs thus run from a place other than the /usr they were
        // installed for, and have to find their data from there.
        runresult r = runprogram(KELVANE_CMAKE, {"--install", KELVANE_BINDIR, "--prefix", "/usr"}, "",
                                 {"DESTDIR=" + stage});
        ASSERT_EQ(r.status, 0) << r.output << r.errors;
    }
    static void TearDownTestSuite()
    {
        // With an error_code, remove_all reports a failure through ec instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    std::string at(const std::string &rel) const { return prefix + "/" + rel; }

    // Runs an installed program from an empty directory with the caption spy
    // preloaded, ends it once it waits for input and returns the captions it set.
    std::vector<std::string> captionsof(const std::string &program, const std::vector<std::string> &args,
                                        const std::string &cwd, int *status)
    {
        std::string log = scratch + "/captions-" + std::to_string(counter++);
        // The status comes from a program ended by SIGTERM. The callers expect 0, which means that
        // it took the signal as a request to quit and left in the normal way.
        runresult r = runprogramsignal(at("bin/" + program), args, cwd,
                                       userenv({"LD_PRELOAD=" KELVANE_CAPTIONSPY, "KELVANE_CAPTIONLOG=" + log}),
                                       SIGTERM);
        *status = r.status;
        EXPECT_EQ(r.output, "") << program;
        // One line of the log is one caption, oldest first, so back() in a caller is the title the
        // window had at the end.
        return splitlines(readall(log));
    }
    // Gives successive runs within a test a log file of their own, so the captions of one case do
    // not mix with those of the next.
    int counter = 0;
};

std::string Install::scratch, Install::stage, Install::prefix;

TEST_F(Install, TreeHoldsEveryFileAndNothingElse)
{
    std::set<std::string> expected;
    for (const entry_t &e : installed) {
        expected.insert(e.path);
        std::string p = at(e.path);
        struct stat st;
        // lstat looks at the link itself. With stat, the font link would fail on a machine where
        // its target is not installed, and S_ISLNK could not be true.
        ASSERT_EQ(lstat(p.c_str(), &st), 0) << e.path;
        switch (e.kind) {
        case LINK: {
            ASSERT_TRUE(S_ISLNK(st.st_mode)) << e.path;
            // The target is compared as text: "kelvane" has to stay relative, so that the viewer
            // link still works below a DESTDIR.
            EXPECT_EQ(fs::read_symlink(p).string(), e.source) << e.path;
            break;
        }
        case PROGRAM:
            EXPECT_TRUE(S_ISREG(st.st_mode)) << e.path;
            EXPECT_EQ(access(p.c_str(), X_OK), 0) << e.path;
            break;
        case REGULAR:
            EXPECT_TRUE(S_ISREG(st.st_mode)) << e.path;
            EXPECT_EQ(st.st_mode & 0777, 0644u) << e.path;
            if (e.source) {
                EXPECT_EQ(readall(p), readall(source(e.source))) << e.path;
            }
            break;
        }
    }
    std::set<std::string> found;
    // The walk starts at stage, not at prefix, so a file installed outside /usr also turns up,
    // with a path such as "../etc/x" that no table row matches. is_directory() follows links,
    // hence the extra is_symlink() test, which keeps a link to a directory in the set. Plain
    // directories are not recorded.
    for (auto it = fs::recursive_directory_iterator(stage); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink())
            found.insert(it->path().lexically_relative(prefix).string());
    EXPECT_EQ(found, expected);
    // The viewer's page only includes the main page, by a path relative to the manual root. That
    // is why the manual page test runs its tools with share/man as working directory.
    EXPECT_EQ(readall(at("share/man/man1/kelvaneview.1")), ".so man1/kelvane.1\n");
}

TEST_F(Install, MenuIconIsTheWindowIconAsPng)
{
    png_image img;
    // libpng's simplified interface requires a zeroed structure with the version filled in, and
    // refuses the image otherwise.
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&img, at("share/icons/hicolor/32x32/apps/kelvane.png").c_str()), 0);
    ASSERT_EQ(img.width, 32u);
    ASSERT_EQ(img.height, 32u);
    // The format is chosen between the two read calls: the first fills in the file's own format,
    // the second converts to the one set here. PNG_IMAGE_SIZE depends on it too, so the buffer can
    // be sized only afterwards: 32 * 32 * 3 = 3072 bytes.
    img.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_NE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr), 0);
    SDL_Surface *bmp = SDL_LoadBMP(source("data/icon.bmp").c_str());
    ASSERT_NE(bmp, nullptr);
    int differ = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            SDL_Color c = readpixel(bmp, x, y);
            // Rows follow each other without padding, three bytes a pixel: x = 1, y = 2 is at (2 *
            // 32 + 1) * 3 = 195.
            const png_byte *p = &rgb[(y * 32 + x) * 3];
            // The comparison yields 0 or 1, so differ counts pixels, not channels.
            differ += p[0] != c.r || p[1] != c.g || p[2] != c.b;
        }
    SDL_FreeSurface(bmp);
    EXPECT_EQ(differ, 0);
}

TEST_F(Install, ExporterFindsItsDataThroughTheInstallation)
{
    std::string cwd = makescratchdir();
    runresult r = runprogram(at("bin/kelvane-export"), {source("data/campus.map"), "campus.svg"}, cwd, userenv());
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    // rfind with position 0 can match only at the start, which makes this a test for the prefix
    // without searching the whole file.
    EXPECT_EQ(readall(cwd + "/campus.svg").rfind("<?xml", 0), 0u);
    // The installed help names that place last in the search.
    r = runprogram(at("bin/kelvane"), {"--help"}, cwd, userenv());
    // The help prints the resolved path, so links in the scratch path have to be resolved here as
    // well before comparing.
    char real[PATH_MAX];
    ASSERT_NE(realpath(at("share/kelvane").c_str(), real), nullptr);
    EXPECT_TRUE(contains(r.output, std::string("and in ") + real + ".\n")) << r.output;
    // Without the installation's data the same run fails, unless a shared
    // directory of another installation serves it.
    struct stat st;
    if (stat("/usr/local/share/kelvane", &st) != 0) {
        // The data directory is moved back right after the run and before any check, since the
        // other tests use the same tree.
        fs::rename(at("share/kelvane"), at("share/kelvane-away"));
        r = runprogram(at("bin/kelvane-export"), {source("data/campus.map"), "again.svg"}, cwd, userenv());
        fs::rename(at("share/kelvane-away"), at("share/kelvane"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors.rfind("Error opening icon.bmp: ", 0), 0u) << r.errors;
    }
    std::error_code ec;
    fs::remove_all(cwd, ec);
}

TEST_F(Install, ProgramAndViewerLinkStartFromAnyDirectory)
{
    struct {
        const char *program;
        const char *caption;
    } cases[] = {
        {"kelvane", "kelvane v1.9c - (no file) "},
        {"kelvaneview", "kelvane viewer v1.9c - (no file) "},
    };
    std::string cwd = makescratchdir();
    for (auto &c : cases) {
        int status = -1;
        std::vector<std::string> captions = captionsof(c.program, {}, cwd, &status);
        EXPECT_EQ(status, 0) << c.program;
        // An empty list would pass the loop below without a single comparison.
        ASSERT_FALSE(captions.empty()) << c.program;
        for (const std::string &cap : captions)
            EXPECT_EQ(cap, c.caption) << c.program;
    }
}

TEST_F(Install, HelpAndVersionAnswerWithoutADisplay)
{
    // A video driver that needs a display, and none: a start must fail.
    std::vector<std::string> nodisplay = userenv({"SDL_VIDEODRIVER=x11", "DISPLAY", "WAYLAND_DISPLAY"});
    std::string cwd = makescratchdir();
    // This run is the control: only because a normal start fails with status 1 in this environment
    // do the successes below show that --help and --version answer before the display is opened.
    runresult r = runprogram(at("bin/kelvane"), {}, cwd, nodisplay);
    ASSERT_EQ(r.status, 1) << r.output;
    struct {
        const char *program, *arg;
    } cases[] = {
        {"kelvane", "--version"}, {"kelvaneview", "--version"}, {"kelvane", "--help"},
        {"kelvane", "-h"},        {"kelvaneview", "--help"},
    };
    for (auto &c : cases) {
        r = runprogram(at(std::string("bin/") + c.program), {c.arg}, cwd, nodisplay);
        EXPECT_EQ(r.status, 0) << c.program << " " << c.arg;
        EXPECT_EQ(r.errors, "") << c.program << " " << c.arg;
        // The version text is the same under both names, so the viewer link also answers "kelvane
        // 1.9c".
        if (std::string(c.arg) == "--version") {
            EXPECT_EQ(r.output, "kelvane 1.9c\n") << c.program;
            continue;
        }
        for (const char *word : {"usage: kelvane [FILE]", "kelvaneview [FILE]", "KELVANEDIR",
                                 "/usr/local/share/kelvane", "man kelvane"})
            EXPECT_TRUE(contains(r.output, word)) << c.program << " " << c.arg << ": no " << word;
    }
}

TEST_F(Install, OtherArgumentsStillNameTheFile)
{
    std::string cwd = makescratchdir();
    std::string campus = readall(source("data/campus.map"));
    // The three files have names that look like options. The cases expect --help to be an option
    // only as the sole argument: "./--help" is a path, and two arguments are joined with a space
    // into one file name, so "--help" and "x" open "--help x".
    writefile(cwd + "/--help", campus);
    writefile(cwd + "/--help x", campus);
    writefile(cwd + "/--version --help", campus);
    struct {
        std::vector<std::string> args;
        const char *caption;
    } cases[] = {
        {{"./--help"}, "kelvane v1.9c - ./--help "},
        {{"--help", "x"}, "kelvane v1.9c - --help x "},
        {{"--version", "--help"}, "kelvane v1.9c - --version --help "},
    };
    for (auto &c : cases) {
        int status = -1;
        std::vector<std::string> captions = captionsof("kelvane", c.args, cwd, &status);
        EXPECT_EQ(status, 0) << c.caption;
        ASSERT_FALSE(captions.empty()) << c.caption;
        // Only the last caption counts here; earlier ones may differ, unlike in
        // ProgramAndViewerLinkStartFromAnyDirectory, where every caption is compared.
        EXPECT_EQ(captions.back(), c.caption);
    }
}

TEST_F(Install, MenuEntryValidatesAndOpensMapFiles)
{
    std::string desktop = at("share/applications/kelvane.desktop");
    runresult r = tool({"desktop-file-validate", desktop});
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    // Not even a hint: one main category, so the program shows once in a menu.
    EXPECT_EQ(r.output + r.errors, "");
    std::vector<std::string> entry = splitlines(readall(desktop));
    // The strings are compared with whole lines, so another category or a changed argument fails
    // the test, while the order of the lines is free. %f hands over a single file per start.
    for (const char *want : {"Exec=kelvane %f", "Categories=Graphics;2DGraphics;VectorGraphics;", "Icon=kelvane",
                             "MimeType=application/x-kelvane-map;", "Type=Application"})
        EXPECT_NE(std::find(entry.begin(), entry.end(), want), entry.end()) << want;
}

TEST_F(Install, MapFileTypeIsKnownByTheTagTheProgramWrites)
{
    // update-mime-database writes its results beside the packages directory, so it works on a
    // copy. Run on the installed tree, it would leave files there that
    // TreeHoldsEveryFileAndNothingElse does not expect.
    std::string mime = scratch + "/mime";
    fs::create_directories(mime + "/packages");
    fs::copy_file(at("share/mime/packages/kelvane.xml"), mime + "/packages/kelvane.xml");
    // Inside the data search path, so that it has nothing to remark.
    runresult r = tool({"update-mime-database", mime}, "", {"XDG_DATA_DIRS=" + scratch});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(fs::exists(mime + "/application/x-kelvane-map.xml"));
    // The magic database: offset 0, a value of 8 bytes, the tag.
    std::string magic = readall(mime + "/magic");
    // The length is two bytes, high byte first: 0x00 0x08 is 8. They are appended as single
    // characters because a zero byte inside a C string literal would end the string there. The 60
    // is the priority of the rule.
    std::string rule = std::string("[60:application/x-kelvane-map]\n>0=") + '\0' + '\x08' + maptag + "\n";
    EXPECT_TRUE(contains(magic, rule));
    // No file name pattern may be registered: the type is recognised by content alone.
    EXPECT_FALSE(contains(readall(mime + "/globs2"), "x-kelvane-map"));
    // A map file written by the installed program starts with that tag.
    std::string cwd = makescratchdir();
    r = runprogram(at("bin/kelvane-export"), {source("data/campus.map"), "copy.map"}, cwd, userenv());
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readall(cwd + "/copy.map").substr(0, 8), maptag);
}

TEST_F(Install, ManualPagesLintCleanAndRender)
{
    std::string man = at("share/man");
    // kelvaneview.1 holds nothing but its include line and is not linted by itself; the two loops
    // below cover it.
    for (const char *page : {"man1/kelvane.1", "man1/kelvane-export.1", "man1/kelvane-import.1", "man5/kelvane-json.5"}) {
        runresult r = tool({"mandoc", "-T", "lint", "-W", "all", page}, man);
        EXPECT_EQ(r.status, 0) << page << r.output << r.errors;
        EXPECT_EQ(r.output + r.errors, "") << page;
    }
    for (const char *page : {"man1/kelvane.1", "man1/kelvaneview.1", "man1/kelvane-export.1", "man1/kelvane-import.1",
                             "man5/kelvane-json.5"}) {
        // -z suppresses the formatted page and -ww turns on all warnings, so whatever is printed
        // is a complaint. The text is checked besides the status because a warning alone does not
        // make groff fail.
        runresult r = tool({"groff", "-ww", "-z", "-t", "-man", page}, man);
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.output + r.errors, "") << page;
    }
    struct {
        const char *page;
        std::vector<const char *> words;
    } cases[] = {
        {"man1/kelvane.1", {"kelvaneview", "KELVANEDIR", "TOOLBOX", "EXIT STATUS", "EXAMPLES", "Ctrl+K"}},
        {"man1/kelvaneview.1", {"KELVANE(1)", "kelvaneview"}},
        {"man1/kelvane-export.1", {"KELVANE-EXPORT(1)", "EXIT STATUS", "EXAMPLES", "diff.kelvane.textconv"}},
        {"man5/kelvane-json.5", {"KELVANE-JSON(5)", "READING", "EXAMPLES", "stacking order"}},
        {"man1/kelvane-import.1",
         {"KELVANE-IMPORT(1)", "INPUTS", "lldpctl -f json", "NetBox", "containerlab", "MAPPING TABLE",
          "access-point", "HIERARCHY", "RE-IMPORT", "status", "EXIT STATUS", "EXAMPLES"}},
    };
    for (auto &c : cases) {
        // The fixed width makes the line breaks the same on every terminal, which matters for
        // phrases such as "stacking order". MAN_KEEP_FORMATTING is to be absent, as it would leave
        // formatting codes between the letters that are searched for.
        runresult r = tool({"man", "-l", c.page}, man, {"MANWIDTH=80", "MAN_KEEP_FORMATTING", "PAGER=cat"});
        EXPECT_EQ(r.status, 0) << c.page;
        EXPECT_EQ(r.errors, "") << c.page;
        for (const char *w : c.words)
            EXPECT_TRUE(contains(r.output, w)) << c.page << ": no " << w;
    }
    // Every option that a program's usage names has its entry.
    struct {
        const char *program, *page;
        std::set<std::string> options;
    } usages[] = {
        {"bin/kelvane-export", "man1/kelvane-export.1",
         {"-a", "-f", "-m", "--site", "--text", "--refresh", "--live", "--interval", "--scale"}},
        {"bin/kelvane-import", "man1/kelvane-import.1", {"--layout", "--types", "--into", "--prune", "--list-types"}},
    };
    for (auto &u : usages) {
        // Without arguments both programs print their usage to the error output and exit with 2;
        // the options are picked out of that text.
        runresult usage = runprogram(at(u.program), {}, "", userenv());
        ASSERT_EQ(usage.status, 2);
        runresult page = tool({"man", "-l", u.page}, man, {"MANWIDTH=80", "PAGER=cat"});
        std::istringstream words(usage.errors);
        std::set<std::string> options;
        for (std::string w; words >> w;) {
            while (w[0] == '[')
                w.erase(0, 1);
            // A word made only of brackets is empty by now; w[0] is then the terminating zero, and
            // the word is skipped like any other that is not an option.
            if (w[0] != '-')
                continue;
            // A word "[-a]" has become "-a]" above and becomes "-a" here. The leading dash ends
            // the loop at the latest, so back() is not called on an empty string.
            while (w.back() == ']')
                w.pop_back();
            options.insert(w);
            // An entry is an option at the start of a line after man's indent of seven columns. A
            // mention in the middle of a sentence does not count, and the space or line end after
            // it keeps a longer option with the same beginning from matching.
            EXPECT_TRUE(contains(page.output, "\n       " + w + " ") || contains(page.output, "\n       " + w + "\n"))
                << u.page << ": no entry for " << w;
        }
        // Equality works both ways: an option added to the usage and one dropped from it both need
        // a change in the list above.
        EXPECT_EQ(options, u.options);
    }
}

TEST_F(Install, ImporterTurnsEveryFixtureIntoAMapTheEditorLoads)
{
    struct {
        std::vector<std::string> inputs;
        std::string report;
    } cases[] = {
        {{"campus-devices.csv", "campus-links.csv"},
         "devices: 22 added, 0 kept, 0 moved by layout, 0 removed\nlinks: 21 added, 0 kept, 0 removed\n"
         "maps: 4 (laid out: Toplevel neato, HQ dot, Lab dot, Dorm dot)\n"},
        {{"core-sw1.json", "dist-sw2.json"},
         "devices: 3 added, 0 kept, 0 moved by layout, 0 removed\nlinks: 2 added, 0 kept, 0 removed\n"
         "maps: 1 (laid out: Toplevel neato)\n"},
        {{"netbox-devices.json", "netbox-cables.json"},
         "devices: 7 added, 0 kept, 0 moved by layout, 0 removed\nlinks: 3 added, 0 kept, 0 removed\n"
         "maps: 3 (laid out: Toplevel neato, Amsterdam dot, Frankfurt neato)\n"},
        {{"spine-leaf.clab.yml"},
         "devices: 7 added, 0 kept, 0 moved by layout, 0 removed\nlinks: 8 added, 0 kept, 0 removed\n"
         "maps: 1 (laid out: Toplevel dot)\n"},
    };
    std::string cwd = makescratchdir();
    for (auto &c : cases) {
        std::vector<std::string> args;
        for (const std::string &in : c.inputs)
            args.push_back(source("tests/import/" + in));
        // The inputs come first and the map to write is the last argument.
        args.push_back("out.map");
        runresult r = runprogram(at("bin/kelvane-import"), args, cwd, userenv());
        EXPECT_EQ(r.status, 0) << c.inputs[0] << r.errors;
        EXPECT_EQ(r.output, c.report) << c.inputs[0];
        // The exporter reads it back as the editor loads it.
        r = runprogram(at("bin/kelvane-export"), {"out.map", "copy.map"}, cwd, userenv());
        EXPECT_EQ(r.status, 0) << c.inputs[0] << r.errors;
        // Reading and writing the map again must reproduce it byte for byte, so the importer has
        // to write just the form that the exporter writes.
        EXPECT_EQ(readall(cwd + "/copy.map"), readall(cwd + "/out.map")) << c.inputs[0];
        EXPECT_EQ(readall(cwd + "/out.map").substr(0, 8), maptag);
        // The next case uses the same name and expects "0 kept" and "0 removed", so it must not
        // find the map of this one.
        unlink((cwd + "/out.map").c_str());
    }
}

TEST_F(Install, PackageHoldsTheSameFilesAndItsDependencies)
{
    std::string out = scratch + "/package";
    runresult r = runprogram(KELVANE_CPACK, {"--config", std::string(KELVANE_BINDIR) + "/CPackConfig.cmake", "-B", out},
                             KELVANE_BINDIR, {});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    std::string arch = tool({"dpkg", "--print-architecture"}).output;
    // dpkg ends its answer with a newline, which would otherwise end up in the file name. With
    // "amd64" the name becomes kelvane_1.9c_amd64.deb.
    while (!arch.empty() && arch.back() == '\n')
        arch.pop_back();
    std::string deb = out + "/kelvane_1.9c_" + arch + ".deb";
    ASSERT_TRUE(fs::exists(deb)) << r.output;

    r = tool({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::set<std::string> files;
    for (const std::string &l : splitlines(r.output)) {
        // "mode owner size date time ./path" or "... ./path -> target"
        size_t dot = l.find(" ./");
        if (dot == std::string::npos || l[0] == 'd')
            continue;
        // Skipping the three characters of " ./" leaves "usr/bin/kelvane", or for a link
        // "usr/bin/kelvaneview -> kelvane", the form in which the expected set is built below.
        files.insert(l.substr(dot + 3));
    }
    std::set<std::string> expected;
    // source is read for links only, because it is null for the programs and the PNG icon.
    for (const entry_t &e : installed)
        expected.insert(std::string("usr/") + e.path + (e.kind == LINK ? std::string(" -> ") + e.source : ""));
    EXPECT_EQ(files, expected);

    struct {
        const char *field, *want;
    } fields[] = {
        {"Package", "kelvane"}, {"Version", "1.9c"}, {"Architecture", arch.c_str()},
        {"Depends", "libsdl1.2debian"}, {"Depends", "libsdl-ttf2.0-0"}, {"Depends", "libpng16-16"},
        {"Depends", "fonts-dejavu-core"}, {"Description", "network diagrams"},
    };
    // The wanted text only has to occur in the field. Several rows can thus test one Depends line,
    // and version conditions after a package name do no harm.
    for (auto &f : fields) {
        r = tool({"dpkg-deb", "-f", deb, f.field});
        EXPECT_TRUE(contains(r.output, f.want)) << f.field << ": " << r.output;
    }
    std::string control = scratch + "/control";
    r = tool({"dpkg-deb", "-e", deb, control});
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const char *script : {"postinst", "postrm"}) {
        std::string p = control + "/" + script;
        EXPECT_EQ(access(p.c_str(), X_OK), 0) << script;
        std::string body = readall(p);
        EXPECT_TRUE(contains(body, "update-desktop-database")) << script;
        EXPECT_TRUE(contains(body, "update-mime-database")) << script;
        // sh -n parses the script without running it, so the databases of the machine are left
        // alone.
        EXPECT_EQ(tool({"sh", "-n", p}).status, 0) << script;
    }
}

TEST_F(Install, UninstallRemovesExactlyWhatWasInstalled)
{
    // A file of someone else's beside ours stays.
    writefile(at("bin/other"), "x");
    runresult r = runprogram(KELVANE_CMAKE, {"-DKELVANE_PREFIX=/usr", "-P", std::string(KELVANE_BINDIR) + "/uninstall.cmake"},
                             "", {"DESTDIR=" + stage});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    for (const entry_t &e : installed) {
        struct stat st;
        // lstat also finds a link whose target is gone. With stat, a kelvaneview left behind after
        // kelvane was removed would look as if it had been deleted.
        EXPECT_NE(lstat(at(e.path).c_str(), &st), 0) << e.path;
    }
    // The program's own data directory has to go too, not just the files in it.
    EXPECT_FALSE(fs::exists(at("share/kelvane")));
    EXPECT_EQ(readall(at("bin/other")), "x");
    // Put the tree back for the other tests of this process.
    fs::remove(at("bin/other"));
    // Setting up again assigns new values to scratch, stage and prefix, so a path taken from at()
    // earlier must not be used after this.
    TearDownTestSuite();
    SetUpTestSuite();
}

}  // namespace
