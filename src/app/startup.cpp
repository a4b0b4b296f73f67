#include "app/app.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/loop.h"
#include "app/keepcopy.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/start.h"
#include "doc/undo.h"
#include "io/mapfile.h"
#include "io/safefile.h"
#include "library/deffile.h"
#include "live/source.h"
#include "panels/frame.h"
#include "panels/obox.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "raster/raster.h"
#include "view/iconcache.h"
#include "view/link.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

char text[TEXTLEN];
char *textpos = text;

SDL_Surface *icon = nullptr;
SDL_Cursor *normalmouse = nullptr, *objmouse = nullptr, *textmouse = nullptr;
SDL_Surface *toolhilite = nullptr;

// Appends src to the NUL-terminated out (TEXTLEN bytes), cutting what does not fit.
static void appendcut(char *out, const char *src)
{
    // Stopping at TEXTLEN - 1 keeps the size given to snprintf at 2 or more, so the unsigned
    // subtraction cannot wrap and the result stays terminated.
    size_t used = strlen(out);
    if (used >= TEXTLEN - 1)
        return;
    snprintf(out + used, TEXTLEN - used, "%s", src);
}

// Rebuilds a file name that the shell split at spaces: the arguments "my" and "net.map" give "my
// net.map". `out` must hold TEXTLEN bytes; without arguments it becomes empty and the result is
// FALSE.
int joinargs(int argc, char **argv, char *out)
{
    out[0] = '\0';
    if (argc < 2)
        return FALSE;
    appendcut(out, argv[1]);
    for (int i = 2; i < argc; i++) {
        appendcut(out, " ");
        appendcut(out, argv[i]);
    }
    return TRUE;
}

int isviewername(const char *argv0)
{
    return argv0 && strstr(argv0, "view") ? TRUE : FALSE;
}

// The data directory of the installation this program belongs to: its own
// directory joined with the way from an installation's bin to its data, so
// that a staged (DESTDIR) or moved installation finds its own files too.
static void setprefixdatadir()
{
    char exe[PATHLEN], candidate[PATHLEN];
    // readlink adds no terminator, so one byte is held back for the one written below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        char *slash = strrchr(exe, '/');
        if (slash)
            *slash = '\0';
        // From here `n` is the length the full path needs, which lets the test further down reject
        // a path that was cut.
        n = snprintf(candidate, sizeof candidate, "%s/%s", exe, KELVANE_BINTODATA);
    } else {
        n = snprintf(candidate, sizeof candidate, "%s", KELVANE_PREFIXDATA);
    }
    // Emptied first, so that each early return leaves "", which loadicon, openfonts and
    // commandinfo take to mean there is no such directory.
    prefixdatadir[0] = '\0';
    char real[PATH_MAX];
    // Searched only when it exists, has a name that fits, and is not the
    // shared directory already searched.
    if (n < 0 || n >= (ssize_t)sizeof candidate || !realpath(candidate, real) || strcmp(real, SHAREDIR) == 0)
        return;
    // A path that does not fit is dropped, not cut, since a cut path could name another directory.
    // The extra byte copied is the terminator.
    if (strlen(real) < sizeof prefixdatadir)
        memcpy(prefixdatadir, real, strlen(real) + 1);
}

void setprogdir()
{
    const char *env = getenv("KELVANEDIR");
    snprintf(progdir, sizeof progdir, "%s", env ? env : SHAREDIR);
    setprefixdatadir();
}

void composecaption(char *out)
{
    int n = snprintf(out, CAPTIONLEN, "%s v%s - %s %s", readonly ? PROGNAMEVIEW : PROGNAME, PROGVERSION,
                     currentfilename[0] ? currentfilename : "(no file)", modified ? "*" : "");
    // Any other level than 100 % is shown at the right end.
    if (zoom != ZOOMNORMAL && n >= 0 && n < CAPTIONLEN)
        snprintf(out + n, (size_t)(CAPTIONLEN - n), "%s- %d %%", modified ? " " : "", zoom);
}

void updatewm()
{
    char caption[CAPTIONLEN];
    composecaption(caption);
    SDL_WM_SetCaption(caption, readonly ? PROGNAMEVIEW : PROGNAME);
}

void drawscreen()
{
    // The gaps between the panels show what was there before: black, as on
    // a new window, not the remains of a prompt that covered them.
    if (screen) {
        int x = screen->w - PANELW < 0 ? 0 : screen->w - PANELW;
        SDL_Rect column = {(Sint16)x, 0, (Uint16)(screen->w - x), (Uint16)screen->h};
        SDL_FillRect(screen, &column, SDL_MapRGB(screen->format, 0, 0, 0));
    }
    drawframe(R_MAP | R_TOOLBOX);
    drawobox();
    if (screen)
        SDL_Flip(screen);
}

// Tries the current directory, the shared directory, progdir and the
// installation's own data directory in turn.
static SDL_Surface *loadicon()
{
    char path[PATHLEN];
    // For each try the final 1 makes SDL close the stream itself. A file that cannot be opened
    // yields a null stream, which the loader answers with null, so the search just moves on.
    const char *tries[2] = {"icon.bmp", SHAREDIR "/icon.bmp"};
    for (const char *p : tries)
        if (SDL_Surface *s = SDL_LoadBMP_RW(SDL_RWFromFile(p, "rb"), 1))
            return s;
    snprintf(path, sizeof path, "%s/icon.bmp", progdir);
    SDL_Surface *s = SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
    if (s || !prefixdatadir[0])
        return s;
    // A failure still reports the progdir path, as without an installation.
    char why[PATHLEN];
    // SDL keeps its error text in storage that the next failure overwrites, so the progdir message
    // is copied before the last try.
    snprintf(why, sizeof why, "%s", SDL_GetError());
    snprintf(path, sizeof path, "%s/icon.bmp", prefixdatadir);
    s = SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
    if (!s)
        SDL_SetError("%s", why);
    return s;
}

// Sets pixel (x, y) black in a cursor's data and mask bitmaps.
static void cursorpixel(Uint8 *data, Uint8 *mask, int rowbytes, int x, int y)
{
    // Rows are packed eight pixels to a byte, leftmost pixel in the highest bit. With 2 bytes a
    // row, pixel (10, 10) is byte 10 * 2 + 1 = 21 and bit 0x80 >> 2 = 0x20.
    int i = y * rowbytes + x / 8;
    Uint8 bit = (Uint8)(0x80 >> (x % 8));
    data[i] |= bit;
    mask[i] |= bit;
}

// SDL 1.2's default arrow, 16 x 16 with the hot spot at (0, 0). sdl12-compat
// has no cursor object before one is set, so the arrow is then made from it.
static const Uint8 arrowdata[32] = {
    0x00, 0x00, 0x40, 0x00, 0x60, 0x00, 0x70, 0x00, 0x78, 0x00, 0x7c, 0x00, 0x7e, 0x00, 0x7f, 0x00,
    0x7f, 0x80, 0x7c, 0x00, 0x6c, 0x00, 0x46, 0x00, 0x06, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00};
static const Uint8 arrowmask[32] = {
    0xc0, 0x00, 0xe0, 0x00, 0xf0, 0x00, 0xf8, 0x00, 0xfc, 0x00, 0xfe, 0x00, 0xff, 0x00, 0xff, 0x80,
    0xff, 0xc0, 0xff, 0xe0, 0xfe, 0x00, 0xef, 0x00, 0xcf, 0x00, 0x87, 0x80, 0x07, 0x80, 0x03, 0x00};
static SDL_Cursor *ownarrow = nullptr;  // the arrow made here, freed by cleanup

// Builds the two creation cursors by drawing a small mark to the lower right of the normal arrow:
// a square for objects, a letter A for text. All three keep the hot spot at (0, 0).
static void makecursors()
{
    normalmouse = SDL_GetCursor();
    if (!normalmouse && !ownarrow) {
        // SDL_CreateCursor takes non-const pointers, so it gets copies of the constant tables.
        Uint8 data[sizeof arrowdata], mask[sizeof arrowmask];
        memcpy(data, arrowdata, sizeof data);
        memcpy(mask, arrowmask, sizeof mask);
        ownarrow = SDL_CreateCursor(data, mask, 16, 16, 0, 0);
    }
    if (!normalmouse)
        normalmouse = ownarrow;
    int w = normalmouse ? normalmouse->area.w : 16;
    int h = normalmouse ? normalmouse->area.h : 16;
    // The marks reach column and row 15, so a smaller cursor is widened to hold them.
    if (w < 16) w = 16;
    if (h < 16) h = 16;
    int rowbytes = (w + 7) / 8;
    static Uint8 odata[64 * 64 / 8], omask[64 * 64 / 8], tdata[64 * 64 / 8], tmask[64 * 64 / 8];
    // Each bitmap holds 512 bytes, enough for 64 x 64 pixels. A larger system cursor falls back to
    // 16 x 16, at 2 bytes a row.
    if (rowbytes * h > (int)sizeof odata) {
        w = h = 16;
        rowbytes = 2;
    }
    size_t n = (size_t)rowbytes * h;
    memset(odata, 0, sizeof odata);
    memset(omask, 0, sizeof omask);
    // The arrow is copied only if the size was left alone; otherwise its rows would not line up,
    // and the cursors show just their marks.
    if (normalmouse && normalmouse->area.w == w && normalmouse->area.h == h) {
        memcpy(odata, normalmouse->data, n);
        memcpy(omask, normalmouse->mask, n);
    }
    // Copied before the square is drawn, so that the text cursor does not carry it.
    memcpy(tdata, odata, n);
    memcpy(tmask, omask, n);
    for (int i = 10; i <= 15; i++) {
        cursorpixel(odata, omask, rowbytes, i, 10);
        cursorpixel(odata, omask, rowbytes, i, 15);
        cursorpixel(odata, omask, rowbytes, 10, i);
        cursorpixel(odata, omask, rowbytes, 15, i);
    }
    cursorpixel(tdata, tmask, rowbytes, 12, 9);
    cursorpixel(tdata, tmask, rowbytes, 11, 10);
    cursorpixel(tdata, tmask, rowbytes, 13, 10);
    for (int y = 11; y <= 15; y++) {
        cursorpixel(tdata, tmask, rowbytes, 10, y);
        cursorpixel(tdata, tmask, rowbytes, 14, y);
    }
    for (int x = 10; x <= 14; x++)
        cursorpixel(tdata, tmask, rowbytes, x, 13);
    // The width is given as whole bytes because SDL requires a multiple of 8.
    objmouse = SDL_CreateCursor(odata, omask, rowbytes * 8, h, 0, 0);
    textmouse = SDL_CreateCursor(tdata, tmask, rowbytes * 8, h, 0, 0);
}

static void maketoolhilite()
{
    const SDL_PixelFormat *f = screen->format;
    // With a gridsize of 20 the surface is 23 pixels wide and the light square 21, leaving a
    // 2-pixel edge at the right and bottom. Alpha 128 blends it at about half strength.
    int side = toolbox.gridsize + 3;
    toolhilite = SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, f->BitsPerPixel, f->Rmask, f->Gmask,
                                      f->Bmask, f->Amask);
    if (!toolhilite)
        return;
    SDL_Rect r = {0, 0, (Uint16)(toolbox.gridsize + 1), (Uint16)(toolbox.gridsize + 1)};
    SDL_FillRect(toolhilite, &r, SDL_MapRGB(toolhilite->format, 250, 250, 250));
    SDL_SetAlpha(toolhilite, SDL_SRCALPHA, 128);
}

// Drivers that show no window: SDL 1.2 falls back on a terminal drawn in
// characters when there is no display, SDL 2 under sdl12-compat on an
// off-screen surface. A map drawn so is of no use, so one is taken only when
// SDL_VIDEODRIVER asks for it.
static constexpr const char *textdrivers[] = {"caca", "aalib", "offscreen"};

static int istextdriver(const char *name)
{
    for (const char *d : textdrivers)
        if (strcmp(name, d) == 0)
            return TRUE;
    return FALSE;
}

int initgraphics()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        printf("SDL_Init: %s\n", SDL_GetError());
        exit(1);
    }
    char driver[32] = "";
    const char *asked = getenv("SDL_VIDEODRIVER");
    if (SDL_VideoDriverName(driver, sizeof driver) && istextdriver(driver) && !(asked && asked[0])) {
        // Printed once the terminal is given back: a line written while the
        // driver holds it would vanish with its screen.
        SDL_Quit();
        printf("SDL_Init: No graphical display (only the video driver '%s', which "
               "SDL_VIDEODRIVER=%s would choose)\n", driver, driver);
        exit(1);
    }
    // A write past the file-size limit then fails as any other write does,
    // instead of ending the program with the unsaved document.
    signal(SIGXFSZ, SIG_IGN);
    screen = setvideomode(INITIALW, INITIALH, INITIALBPP);
    if (!screen) {
        printf("SDL_SetVideoMode: %s\n", SDL_GetError());
        return -1;
    }
    if (screen->flags & SDL_DOUBLEBUF) {
        printf("Doublebuf set ok.\n");
        fflush(stdout);
    }
    initvars();
    layoutpanels();
    icon = loadicon();
    if (!icon) {
        printf("Error opening icon.bmp: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_WM_SetIcon(icon, nullptr);
    updatewm();
    if (TTF_Init() < 0 || openfonts() < 0) {
        printf("Error opening font: %s\n", TTF_GetError());
        exit(1);
    }
    initlinemask();
    makecursors();
    updatewm();
    maketoolhilite();
    invalidhook = endinvalidated;
    if (createbuffer() < 0) {
        printf("Cannot create buffer!\n");
        exit(1);
    }
    readobjects();
    readbuttons();
    return 0;
}

int startheadless()
{
    // The 0 keeps a driver already chosen in the environment, whereas startcommandtool forces the
    // dummy one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setprogdir();
    return initgraphics();
}

// Must run before setprogdir, which reads the variable set here. A program in /opt/k gets
// /opt/k/data; an existing KELVANEDIR wins, and a path that was cut is not exported.
void usedatabesideprogram()
{
    if (getenv("KELVANEDIR"))
        return;
    char exe[PATHLEN], dir[PATHLEN];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (slash)
        *slash = '\0';
    n = snprintf(dir, sizeof dir, "%s/data", exe);
    if (n > 0 && n < (ssize_t)sizeof dir)
        setenv("KELVANEDIR", dir, 1);
}

// SDL makes SIGINT and SIGTERM a quit request that a tool never reads: they
// end it at once, taking the half-written output file with it.
static void stoptool(int sig)
{
    const char *tmp = (const char *)opentmpname;
    if (tmp[0])
        unlink(tmp);
    signal(sig, SIG_DFL);
    raise(sig);
}

int startcommandtool()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    setprogdir();
    if (initgraphics() != 0) {
        printf("Error initialising graphics.\n");
        return -1;
    }
    signal(SIGINT, stoptool);
    signal(SIGTERM, stoptool);
    atexit(cleanup);
    return 0;
}

// Start-up left a message of its own (why the file did not load, a new
// file, a recovery copy found), which the welcome must not replace.
static int startnote = FALSE;

void startupload()
{
    startnote = FALSE;
    struct stat st;
    if (autoload && !readonly && text[0] && stat(text, &st) < 0 && errno == ENOENT) {
        // As editors do: the name is kept, and the first save creates it.
        snprintf(currentfilename, sizeof currentfilename, "%s", text);
        setstatus("New file '%s'.", currentfilename);
        startnote = TRUE;
    } else if (autoload && loadmap(text) != 0) {
        startnote = TRUE;
    }
    autoload = FALSE;
    text[0] = '\0';
    textpos = text;
    updatewm();  // the caption names the file from the first frame on
    offerrecovery();
    if (recoveryoffer)
        startnote = TRUE;
}

int commandinfo(int argc, char **argv)
{
    if (argc != 2)
        return FALSE;
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", PROGNAME, PROGVERSION);
        return TRUE;
    }
    if (strcmp(argv[1], "--help") != 0 && strcmp(argv[1], "-h") != 0)
        return FALSE;
    setprogdir();
    const char *env = getenv("KELVANEDIR");
    printf("usage: kelvane [FILE]\n"
           "       kelvaneview [FILE]\n"
           "       kelvane|kelvaneview --live SOURCE [--interval N] [FILE]\n"
           "       kelvane --help | --version\n"
           "\n"
           "Edits the network map FILE (all arguments, joined with spaces, name it).\n"
           "Started as kelvaneview, or under any name containing \"view\", it is a\n"
           "read-only viewer. --live shows the network's state on the map, from a\n"
           "status file or from prometheus:URL (queries every N seconds, default 15);\n"
           "key L shows or hides it.\n"
           "\n"
           "Data files (objects.dat, buttons.dat, icon.bmp, verdana.ttf) are looked for\n"
           "in the current directory (all but the font), in %s,\n", SHAREDIR);
    printf("in $KELVANEDIR (%s)", env ? env : "not set");
    if (prefixdatadir[0])
        printf(" and in %s", prefixdatadir);
    printf(".\n\nThe full reference is the manual page: man kelvane\n");
    return TRUE;
}

// The credit that follows the welcome sentence.
#define CREDIT "By the kelvane developers."

void writewelcome()
{
    if (!startnote)
        setstatus(readonly ? "Welcome to kelvane viewer v%s.  %s" : "Welcome to kelvane v%s.  %s", PROGVERSION,
                  CREDIT);
    startnote = FALSE;
    snprintf(oldstatustext, sizeof oldstatustext, "%s", statustext);
}

void cleanup()
{
    // The query thread pushes events: it ends before SDL does.
    stoplivewatch();
    cleartextcache();
    cleariconcache();
    clearlinkcache();
    if (ownarrow) {
        if (normalmouse == ownarrow)
            normalmouse = nullptr;
        SDL_FreeCursor(ownarrow);
        ownarrow = nullptr;
    }
    if (textmouse) SDL_FreeCursor(textmouse);
    if (objmouse) SDL_FreeCursor(objmouse);
    textmouse = objmouse = nullptr;
    closefonts();
    TTF_Quit();
    SDL_EnableUNICODE(0);
    SDL_Quit();
}
