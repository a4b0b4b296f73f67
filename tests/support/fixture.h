// Shared set-up of the tests: the real program state on SDL's dummy video
// driver, and running the built programs as child processes.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

// Starts SDL and the program's graphics once per test process (dummy video
// driver, data from the build's data directory). Safe to call repeatedly.
void startgraphics();
// Resets the document and interaction state to a fresh start.
void freshdocument();

// Path of a built program of the project.
std::string programpath(const std::string &name);
// Data file of the build's data directory.
std::string datapath(const std::string &name);

struct runresult {
    int status;          // exit status, or -1 when killed by a signal
    std::string output;  // standard output
    std::string errors;  // standard error
};
// Runs `program` with `args` in directory `cwd`; `env` entries ("NAME=value",
// or "NAME" alone to remove it) change the inherited environment.
runresult runprogram(const std::string &program, const std::vector<std::string> &args,
                     const std::string &cwd, const std::vector<std::string> &env);
// Starts `program` like runprogram, waits until it is ready for `signo`
// (it catches the signal and sleeps waiting for input, or has ended), sends
// it and collects the program; a program still running 20 s later is killed.
runresult runprogramsignal(const std::string &program, const std::vector<std::string> &args,
                           const std::string &cwd, const std::vector<std::string> &env, int signo);
// A new empty directory below the system's temporary directory.
std::string makescratchdir();
// kelvane-export of the build with `args` in `cwd`, on the build's data.
runresult runexporter(const std::vector<std::string> &args, const std::string &cwd);
// The lines of `s`, without their line ends.
std::vector<std::string> splitlines(const std::string &s);
// The whole content of the file at `path`; empty when it cannot be read.
std::string readall(const std::string &path);
// The document as the map file holds it (empty when it cannot be written).
std::string documentbytes();
// Writes `content` to `path`.
void writefile(const std::string &path, const std::string &content);

// The raw pixel value at (x, y), to compare with SDL_MapRGB of the same format.
Uint32 pixelvalue(SDL_Surface *s, int x, int y);
// TRUE when the pixel at (x, y) is exactly the colour (r, g, b) mapped in s's format.
bool pixelis(SDL_Surface *s, int x, int y, Uint8 r, Uint8 g, Uint8 b);
// Reads the pixel at (x, y) of a surface as RGB.
SDL_Color readpixel(SDL_Surface *s, int x, int y);
// A window resize request of w x h, handled as the loop handles it.
void sendresize(int w, int h);
// Posts an event and lets the program's dispatcher handle it.
void sendevent(const SDL_Event &e);
