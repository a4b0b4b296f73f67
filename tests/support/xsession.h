// Whole sessions of the built editor on a real X server (Xvfb), driven
// through the XTest extension: what SDL's own event queue cannot show —
// the key translation with Shift and Ctrl, modifiers read at the event,
// the timing of a double click.
//
// Writing a session:
//
//   TEST(XSessions, TypesALabel)
//   {
//       xsession s;
//       ASSERT_TRUE(s.start()) << s.why;       // Xvfb on a free display, then
//                                             // the build's kelvane in a new
//                                             // temporary directory (s.dir)
//       s.key("t");                           // text creation mode
//       s.click(200, 100);                    // window coordinates of the map area
//       s.type("Hello");                      // characters; capitals with Shift
//       s.key("Return");                      // X keysym names; "ctrl+u", "shift+1"
//       ASSERT_TRUE(s.waitcaption("*")) << s.caption();
//       s.key("s");                           // save prompt opens with the file name
//       s.type("a.map");
//       s.key("Return");
//       ASSERT_TRUE(s.waitfile("a.map")) << s.why;
//       ASSERT_TRUE(s.loadsaved("a.map")) << s.why;   // into this process's document
//       EXPECT_STREQ(map[0].textob[0].text, "Hello");
//   }
//
// Rules that keep sessions fast and steady:
// - Never sleep for a fixed time: wait on what the program shows, the window
//   caption (waitcaption) or a file it writes (waitfile). X keeps the order
//   of the input, so one wait after many keys is enough.
// - SDL reads the modifiers of a mouse button, and times a double click, as
//   it handles the button: key() with Ctrl or Shift, hold() and letgo() wait
//   until a click sent before them was handled (waitidle), and left clicks
//   are spaced from when the last one was handled.
// - The caption ends in " *" while there are unsaved changes and names the
//   file after a save or load: that is the usual thing to wait on.
// - Each xsession has its own server and directory; sessions may run in
//   parallel. The destructor ends the program and the server.
// - start() fails (never skips) when the server or the program cannot start.
// - Pointer positions are window coordinates of the editor's 900 x 600 window.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

class xsession {
public:
    xsession();
    ~xsession();
    xsession(const xsession &) = delete;
    xsession &operator=(const xsession &) = delete;

    // Starts the server and the program (`program` is a built program of the
    // project, "kelvane" or "kelvaneview") with `args` in the directory dir.
    // FALSE with the reason in why when either does not come up.
    bool start(const std::vector<std::string> &args = {}, const std::string &program = "kelvane");
    // Starts only the server (for a session that starts the program itself
    // later with startprogram, e.g. after writing files into dir).
    bool startserver();
    bool startprogram(const std::vector<std::string> &args = {}, const std::string &program = "kelvane");

    // Keyboard. `name` is an X keysym name ("a", "Return", "BackSpace",
    // "Delete", "Home", "End", "Prior", "Next", "Left", "F2", "bracketright",
    // "slash", ...), optionally preceded by "ctrl+" and / or "shift+".
    void key(const std::string &name);
    // Types each character of `s` with Shift where the keyboard needs it.
    void type(const std::string &s);

    // Pointer, in window coordinates. Buttons: 1 left, 2 middle, 3 right,
    // 4 / 5 the wheel. A key sent after a move is handled where the move
    // left the pointer (a digit over the palette): X keeps the order.
    void move(int x, int y);
    void press(int button);
    void release(int button);
    void click(int x, int y, int button = 1);
    // Two left clicks at (x, y) with no gap: a double click to the program.
    void doubleclick(int x, int y);
    // A press at (x1, y1), motion in `steps` steps to (x2, y2), the release.
    void drag(int x1, int y1, int x2, int y2, int button = 1, int steps = 8);
    // Holds or lets go a modifier key ("Shift_L", "Control_L") around clicks.
    void hold(const std::string &keysym);
    void letgo(const std::string &keysym);
    // Waits `ms` between the last event and the next (for a double click
    // apart, not as a way to wait for the program).
    void pause(int ms);
    // Saves through the save prompt under `name`: the prompt opens holding
    // the current file name, which Ctrl + U clears.
    void saveas(const std::string &name);
    // Ends the program with signal `signo` (SIGKILL: no clean-up of its own)
    // and waits until it and its window are gone; startprogram may follow.
    void killprogram(int signo);
    // The close button: a WM_DELETE_WINDOW message to the window.
    void closewindow();

    // The window caption as the program last set it.
    std::string caption();
    // Waits until the caption contains `part` (or, with `absent`, no longer
    // does). FALSE on timeout.
    bool waitcaption(const std::string &part, int timeoutms = 10000, bool absent = false);
    // Waits until the window pixel at (x, y) reads `rgb` (as pixel() gives
    // it). FALSE on timeout.
    bool waitpixel(int x, int y, long rgb, int timeoutms = 5000);
    // Waits until dir/name exists and its size holds still. FALSE on timeout.
    bool waitfile(const std::string &name, int timeoutms = 10000);
    // Waits until the program has ended; its exit status, or -1 on timeout
    // or a signal.
    int waitexit(int timeoutms = 10000);
    // TRUE while the program runs.
    bool running();
    // The program's process id, or -1 before it started.
    pid_t programpid() const { return program; }
    // Loads dir/name (a map file) into this test process's document with the
    // program's own loader. FALSE with the reason in why.
    bool loadsaved(const std::string &name);
    // Writes the window's pixels to a PNG file. FALSE on failure.
    bool screenshot(const std::string &path);
    // The window pixel at (x, y) as 0xRRGGBB, its low bits cleared to the
    // program's 5-6-5 value, or -1 when it cannot be read.
    long pixel(int x, int y);
    // The pixels of the window rectangle (x, y, w, h), row by row, each as
    // pixel() gives it; empty when they cannot be read.
    std::vector<long> pixels(int x, int y, int w, int h);
    // Sends nothing further until the server has handled all input so far.
    void sync();
    // Waits until the program has handled every event sent so far: its main
    // thread asleep in the event loop's idle wait, having looked at its queue
    // after the input came. FALSE on timeout (the loop polls without sleeping
    // while a notice fades). Keys with Ctrl or Shift, hold and letgo wait so
    // after a button, and a left click after a left release.
    bool waitidle(int timeoutms = 5000);
    // Processor time the program has used so far (user and system), in
    // seconds; -1 when it cannot be read.
    double cputime();

    std::string dir;      // the program's working directory
    std::string why;      // why the last start or wait failed
    std::string output;   // the program's standard output, after waitexit
    int displaynum = -1;

private:
    void keysym(unsigned long sym, bool down);
    // Holds a left click back until the program cannot take it and the last
    // one for a double click.
    void spaceleftclick();
    bool findwindow(int timeoutms);
    bool lookforwindow(int timeoutms);
    void settle();

    _XDisplay *dpy = nullptr;
    pid_t server = -1, program = -1;
    unsigned long window = 0;  // the top-level window with the caption
    unsigned long inner = 0;   // SDL's drawing window inside it
    int winx = 0, winy = 0;    // inner window's corner on the root
    int status = -1;
};
