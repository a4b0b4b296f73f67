#include "xsession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include "app/app.h"
#include "export/png.h"
#include "fixture.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"

namespace {
long long nowms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Two left releases closer than this would be a double click to the program
// (450 ms, measured when it handles them); keep a margin for its lag.
constexpr int SINGLECLICKGAPMS = 700;
long long lastleftrelease = 0;
// SDL takes a release and a press of the same key less than 2 ms apart for
// the keyboard's auto-repeat and drops both: a key pressed again right
// after itself is held back this long by the server.
constexpr unsigned long REPEATGAPMS = 5;
// After the program has handled a left release, the next one comes no
// sooner than this (its double-click time, 450 ms, and a margin).
constexpr int HANDLEDCLICKGAPMS = 550;
// A button was sent since the program was last seen to have handled
// everything: a modifier pressed now could count for it.
bool buttonsent = false;
// sdl12-compat (SDL 2's X11 input) loses the second press of a key when
// other keys come in the same millisecond: each press comes a little later.
constexpr int KEYGAPMS = 5;
unsigned lastkeycode = 0;
// sdl12-compat replaces its window while it sets the video mode, so a window
// found a moment ago can be gone by the next request about it: such errors
// are counted here (Xlib's own handler would end the test) and the lookup
// that met one starts again.
int xerrors = 0;
int countxerror(Display *, XErrorEvent *)
{
    xerrors++;
    return 0;
}
}  // namespace

xsession::xsession() {}

xsession::~xsession()
{
    if (program > 0) {
        int st;
        if (waitpid(program, &st, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, &st, 0);
        }
    }
    if (dpy)
        XCloseDisplay(dpy);
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    if (!dir.empty() && dir.rfind("/tmp/", 0) == 0) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

bool xsession::startserver()
{
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for the display number";
        return false;
    }
    server = fork();
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        char fdarg[16];
        snprintf(fdarg, sizeof fdarg, "%d", fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fdarg, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    if (server < 0) {
        close(fds[0]);
        why = "cannot fork the X server";
        return false;
    }
    // The server writes its display number once it accepts clients.
    std::string num;
    long long until = nowms() + 15000;
    while (nowms() < until) {
        struct pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0)
            break;
        if (c == '\n')
            break;
        num += c;
    }
    close(fds[0]);
    if (num.empty()) {
        why = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    displaynum = atoi(num.c_str());
    std::string name = ":" + num;
    dpy = XOpenDisplay(name.c_str());
    if (!dpy) {
        why = "cannot open display " + name;
        return false;
    }
    XSetErrorHandler(countxerror);
    int ev, er, maj, min;
    if (!XTestQueryExtension(dpy, &ev, &er, &maj, &min)) {
        why = "the X server has no XTest extension";
        return false;
    }
    dir = makescratchdir();
    return true;
}

bool xsession::startprogram(const std::vector<std::string> &args, const std::string &name)
{
    std::string path = programpath(name);
    std::string disp = ":" + std::to_string(displaynum);
    std::string out = dir + "/.stdout";
    program = fork();
    if (program == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        setenv("DISPLAY", disp.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("KELVANEDIR", KELVANE_DATADIR, 1);
        // Recovery copies stay in the session's own directory.
        setenv("XDG_STATE_HOME", (dir + "/.state").c_str(), 1);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(path.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    if (program < 0) {
        why = "cannot fork " + path;
        return false;
    }
    if (!findwindow(15000))
        return false;
    settle();
    return true;
}

bool xsession::start(const std::vector<std::string> &args, const std::string &name)
{
    return startserver() && startprogram(args, name);
}

static std::string windowname(Display *dpy, Window w)
{
    XTextProperty p;
    std::string s;
    if (XGetWMName(dpy, w, &p) && p.value) {
        s.assign((const char *)p.value, p.nitems);
        XFree(p.value);
    }
    return s;
}

// A window of the starting program may go between the listing of the
// windows and a question about it: the error is passed over and the search
// goes on, instead of the default handler ending the test.
static int passover(Display *, XErrorEvent *) { return 0; }

bool xsession::findwindow(int timeoutms)
{
    XErrorHandler was = XSetErrorHandler(passover);
    bool found = lookforwindow(timeoutms);
    XSync(dpy, False);
    XSetErrorHandler(was);
    return found;
}

bool xsession::lookforwindow(int timeoutms)
{
    long long until = nowms() + timeoutms;
    Window root = DefaultRootWindow(dpy);
    while (nowms() < until) {
        if (!running()) {
            why = "the program ended at start-up: " + readall(dir + "/.stdout");
            return false;
        }
        Window r, parent, *kids = nullptr;
        unsigned int n = 0;
        int errors = xerrors;
        window = 0;
        if (XQueryTree(dpy, root, &r, &parent, &kids, &n)) {
            for (unsigned int i = 0; i < n && !window; i++)
                if (windowname(dpy, kids[i]).rfind("kelvane", 0) == 0)
                    window = kids[i];
            if (kids)
                XFree(kids);
        }
        if (window) {
            XWindowAttributes a;
            Window *inside = nullptr;
            unsigned int m = 0;
            inner = window;
            if (XQueryTree(dpy, window, &r, &parent, &inside, &m)) {
                if (m > 0)
                    inner = inside[0];
                if (inside)
                    XFree(inside);
            }
            if (XGetWindowAttributes(dpy, inner, &a) && a.map_state == IsViewable && a.width >= 900) {
                Window child;
                XTranslateCoordinates(dpy, inner, root, 0, 0, &winx, &winy, &child);
                XSync(dpy, False);
                if (xerrors == errors)
                    return true;
            }
        }
        sleepms(20);
    }
    why = "no window of the program appeared";
    return false;
}

void xsession::settle()
{
    // Without a window manager the keyboard follows the pointer; set the
    // focus as well so that keys never land on the root.
    move(450, 300);
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    XSync(dpy, False);
    // The first screen is drawn just before the loop starts; the window is
    // black until then. The map area shows first, the toolbox after it.
    long long until = nowms() + 5000;
    while (pixel(400, 300) <= 0 && pixel(850, 50) <= 0 && nowms() < until)
        sleepms(10);
}

void xsession::keysym(unsigned long sym, bool down)
{
    KeyCode kc = XKeysymToKeycode(dpy, (KeySym)sym);
    if (kc)
        XTestFakeKeyEvent(dpy, kc, down, kc == lastkeycode && down ? REPEATGAPMS : 0);
    lastkeycode = kc;
}

void xsession::key(const std::string &combo)
{
    std::string name = combo;
    bool ctrl = false, shift = false;
    for (;;) {
        if (name.rfind("ctrl+", 0) == 0) {
            ctrl = true;
            name = name.substr(5);
        } else if (name.rfind("shift+", 0) == 0) {
            shift = true;
            name = name.substr(6);
        } else {
            break;
        }
    }
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol && name.size() == 1)
        sym = (KeySym)(unsigned char)name[0];
    KeyCode kc = XKeysymToKeycode(dpy, sym);
    if (!kc)
        return;
    // A symbol on the shifted level of its key (A, !, ...) needs Shift.
    if (XkbKeycodeToKeysym(dpy, kc, 0, 0) != sym && XkbKeycodeToKeysym(dpy, kc, 0, 1) == sym)
        shift = true;
    XSync(dpy, False);
    sleepms(KEYGAPMS);
    // SDL reads a button's modifiers as it handles it, after fetching every
    // event queued so far: a Ctrl or Shift right behind a click would count
    // for the click.
    if ((ctrl || shift) && buttonsent)
        waitidle();
    if (ctrl)
        keysym(XK_Control_L, true);
    if (shift)
        keysym(XK_Shift_L, true);
    XTestFakeKeyEvent(dpy, kc, True, kc == lastkeycode && !ctrl && !shift ? REPEATGAPMS : 0);
    XTestFakeKeyEvent(dpy, kc, False, 0);
    lastkeycode = kc;
    if (shift)
        keysym(XK_Shift_L, false);
    if (ctrl)
        keysym(XK_Control_L, false);
    XFlush(dpy);
}

void xsession::type(const std::string &s)
{
    for (unsigned char c : s) {
        if (c == '\n')
            key("Return");
        else if (c >= 32 && c < 127)
            key(std::string(1, (char)c));
    }
}

void xsession::move(int x, int y)
{
    XTestFakeMotionEvent(dpy, -1, winx + x, winy + y, 0);
    XFlush(dpy);
    lastkeycode = 0;
}


void xsession::press(int button)
{
    XTestFakeButtonEvent(dpy, (unsigned)button, True, 0);
    XFlush(dpy);
    buttonsent = true;
}

void xsession::release(int button)
{
    XTestFakeButtonEvent(dpy, (unsigned)button, False, 0);
    XFlush(dpy);
    buttonsent = true;
    if (button == 1)
        lastleftrelease = nowms();
}

void xsession::spaceleftclick()
{
    long long gap = nowms() - lastleftrelease;
    if (gap >= SINGLECLICKGAPMS)
        return;
    // The program times the releases as it handles them: a lag under load
    // must not eat the margin.
    waitidle();
    long long until = nowms() + HANDLEDCLICKGAPMS;
    if (until < lastleftrelease + SINGLECLICKGAPMS)
        until = lastleftrelease + SINGLECLICKGAPMS;
    sleepms((int)(until - nowms()));
}

void xsession::click(int x, int y, int button)
{
    if (button == 1)
        spaceleftclick();
    move(x, y);
    press(button);
    release(button);
}

void xsession::doubleclick(int x, int y)
{
    click(x, y);
    press(1);
    release(1);
}

void xsession::drag(int x1, int y1, int x2, int y2, int button, int steps)
{
    if (button == 1)
        spaceleftclick();
    move(x1, y1);
    press(button);
    for (int i = 1; i <= steps; i++)
        move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    release(button);
}

void xsession::hold(const std::string &name)
{
    if (buttonsent)
        waitidle();
    keysym(XStringToKeysym(name.c_str()), true);
    XFlush(dpy);
}

void xsession::letgo(const std::string &name)
{
    if (buttonsent)
        waitidle();
    keysym(XStringToKeysym(name.c_str()), false);
    XFlush(dpy);
}

void xsession::pause(int ms) { sleepms(ms); }

void xsession::sync() { XSync(dpy, False); }

// A line "name:  value" of /proc/<pid>/task/<pid>/status; -1 when unread.
static long taskstatus(pid_t pid, const char *name)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/status", (int)pid, (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long v = -1;
    size_t n = strlen(name);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, name, n) == 0 && line[n] == ':') {
            v = atol(line + n + 1);
            break;
        }
    fclose(f);
    return v;
}

// Where the main thread sleeps in the kernel ("hrtimer_nanosleep", ...;
// "0" while it runs); empty when the system does not tell.
static std::string taskwchan(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/wchan", (int)pid, (int)pid);
    return readall(path);
}

bool xsession::waitidle(int timeoutms)
{
    // Twice: the server hands the fake input to the program before it
    // answers the next request.
    XSync(dpy, False);
    XSync(dpy, False);
    if (program <= 0)
        return false;
    // Asleep in the loop's idle wait after going to sleep at least once more
    // since the flush: the look at its queue before that sleep came after
    // the input had arrived, and found nothing left to handle. While a
    // notice fades (or a picking mode keeps it lit) the loop polls without
    // sleeping, but waits on the server for every redraw of the status bar:
    // BUSYPASSES such waits since the flush are passes of the loop that
    // took the input in.
    const long BUSYPASSES = 12;
    long before = taskstatus(program, "voluntary_ctxt_switches");
    long long until = nowms() + timeoutms;
    while (nowms() < until && running()) {
        long now = taskstatus(program, "voluntary_ctxt_switches");
        std::string where = taskwchan(program);
        bool asleep = !where.empty() && where.find("nanosleep") != std::string::npos;
        if (before >= 0 && ((now > before && asleep) || now >= before + BUSYPASSES)) {
            buttonsent = false;
            return true;
        }
        sleepms(1);
    }
    return false;
}

void xsession::killprogram(int signo)
{
    if (program <= 0)
        return;
    kill(program, signo);
    waitexit();
    // The server drops the window once it has seen the connection close.
    long long until = nowms() + 5000;
    Window root = DefaultRootWindow(dpy);
    while (nowms() < until) {
        Window r, parent, *kids = nullptr;
        unsigned int n = 0;
        bool left = false;
        if (XQueryTree(dpy, root, &r, &parent, &kids, &n)) {
            for (unsigned int i = 0; i < n; i++)
                left = left || kids[i] == window;
            if (kids)
                XFree(kids);
        }
        if (!left)
            break;
        sleepms(20);
    }
    window = inner = 0;
}

void xsession::saveas(const std::string &name)
{
    key("s");
    key("ctrl+u");
    type(name);
    key("Return");
}

void xsession::closewindow()
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, window, False, NoEventMask, &e);
    XFlush(dpy);
}

std::string xsession::caption()
{
    if (!dpy || !window)
        return std::string();
    int errors = xerrors;
    std::string s = windowname(dpy, window);
    // The window was replaced since it was found: ask the new one.
    if (xerrors != errors && findwindow(2000))
        s = windowname(dpy, window);
    return s;
}

bool xsession::waitcaption(const std::string &part, int timeoutms, bool absent)
{
    long long until = nowms() + timeoutms;
    do {
        bool has = caption().find(part) != std::string::npos;
        if (has != absent)
            return true;
        sleepms(10);
    } while (nowms() < until);
    why = "caption \"" + caption() + "\" " + (absent ? "still holds \"" : "never held \"") + part + "\"";
    return false;
}

bool xsession::waitfile(const std::string &name, int timeoutms)
{
    std::string path = dir + "/" + name;
    long long until = nowms() + timeoutms;
    off_t last = -1;
    do {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            if (st.st_size == last && st.st_size > 0)
                return true;
            last = st.st_size;
        }
        sleepms(30);
    } while (nowms() < until);
    why = path + " was never written";
    return false;
}

bool xsession::running()
{
    if (program <= 0)
        return false;
    int st;
    pid_t r = waitpid(program, &st, WNOHANG);
    if (r == 0)
        return true;
    if (r == program) {
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        program = -1;
        output = readall(dir + "/.stdout");
    }
    return false;
}

int xsession::waitexit(int timeoutms)
{
    long long until = nowms() + timeoutms;
    while (running()) {
        if (nowms() > until)
            return -1;
        sleepms(10);
    }
    return status;
}

bool xsession::loadsaved(const std::string &name)
{
    startgraphics();
    std::string path = dir + "/" + name;
    snprintf(text, sizeof text, "%s", path.c_str());
    textpos = text;
    if (loadmap(text) != 0) {
        why = std::string("loading failed: ") + statustext;
        return false;
    }
    return true;
}

// The whole drawing window as an image, or null.
static XImage *grab(Display *dpy, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a))
        return nullptr;
    return XGetImage(dpy, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
}

// Shift that brings the lowest set bit of mask to bit 0.
static int maskshift(unsigned long mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

static long rgbof(XImage *img, int x, int y)
{
    unsigned long p = XGetPixel(img, x, y);
    unsigned long r = (p & img->red_mask) >> maskshift(img->red_mask);
    unsigned long g = (p & img->green_mask) >> maskshift(img->green_mask);
    unsigned long b = (p & img->blue_mask) >> maskshift(img->blue_mask);
    return (long)((r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff));
}

bool xsession::waitpixel(int x, int y, long rgb, int timeoutms)
{
    long long until = nowms() + timeoutms;
    while (pixel(x, y) != rgb) {
        if (nowms() >= until || !running())
            return false;
        sleepms(5);
    }
    return true;
}

double xsession::cputime()
{
    std::string stat = readall("/proc/" + std::to_string(program) + "/stat");
    // The fields after the command name, which may hold spaces: state is the
    // first, user and system time the 12th and 13th.
    size_t close = stat.rfind(')');
    if (program <= 0 || close == std::string::npos)
        return -1;
    unsigned long long utime, stime;
    if (sscanf(stat.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
               &stime) != 2)
        return -1;
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

long xsession::pixel(int x, int y)
{
    XImage *img = XGetImage(dpy, inner, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img)
        return -1;
    long v = rgbof(img, 0, 0);
    XDestroyImage(img);
    // The program draws in 5-6-5 bits. SDL 1.2 widens them for the X window
    // by shifting (white 248, 252, 248), sdl12-compat by its own tables
    // (255, 254, 255): the 16-bit value is the pixel, shown as SDL 1.2 shows it.
    return v & 0xf8fcf8;
}

std::vector<long> xsession::pixels(int x, int y, int w, int h)
{
    std::vector<long> v;
    XImage *img = XGetImage(dpy, inner, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img)
        return v;
    v.reserve((size_t)w * h);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            v.push_back(rgbof(img, i, j) & 0xf8fcf8);
    XDestroyImage(img);
    return v;
}

bool xsession::screenshot(const std::string &path)
{
    XImage *img = grab(dpy, inner);
    if (!img)
        return false;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, img->width, img->height, 32, 0xff0000, 0xff00,
                                          0xff, 0);
    bool ok = false;
    if (s) {
        for (int y = 0; y < img->height; y++) {
            Uint32 *row = (Uint32 *)((Uint8 *)s->pixels + y * s->pitch);
            for (int x = 0; x < img->width; x++)
                row[x] = (Uint32)rgbof(img, x, y);
        }
        ok = SavePNG(path.c_str(), s, PNGDEFAULTLEVEL) == 0;
        SDL_FreeSurface(s);
    }
    XDestroyImage(img);
    return ok;
}
