// Live data in the running program: the command-line options, the first
// look, and each wake-up of the live tick or the query thread.
#pragma once

// Takes the leading --live SOURCE and --interval N options off the command
// line (argv[1..]); returns the index of the first other argument. A bad
// option prints one line and exits with status 1.
int takeliveoptions(int argc, char **argv);
// After start-up: the first look at the source, then the watch. A watch that
// cannot start prints one line and exits with status 1.
void startlive();
// An SDL_USEREVENT of the live code: looks at the source, names a new
// failure in red, redraws the map when the overlay changed (at once in the
// normal state, else at the first wake-up back in it).
void handlelive();
// Key L: shows or hides the overlay.
void togglelive();
