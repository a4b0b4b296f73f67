// Shared set-up of the benchmarks.
#pragma once

#include <SDL.h>

#include <string>

// The program's graphics on SDL's dummy driver, once per process, with the
// data directory next to the benchmark program unless KELVANEDIR names one.
void startbenchgraphics();

// Synthetic input for the real dispatcher. A motion event holds `button`.
SDL_Event keyevent(SDLKey sym, Uint16 unicode);
SDL_Event mouseevent(Uint8 type, int button, int x, int y);
void dispatch(const SDL_Event &e);
// One mouse event through the dispatcher; no release of a benchmark pairs
// with an earlier one into a double click.
void sendmouse(Uint8 type, int button, int x, int y);

// One scratch directory in /tmp for the run, made on first use and removed
// with everything in it when the run ends.
std::string benchdir();
