// Shared set-up of the fuzz targets.
#pragma once

#include <string>

// The program's graphics on SDL's dummy driver, once per process, with the
// data directory next to the fuzz target unless KELVANEDIR names one, and
// diagnostics kept off the fuzzer's output.
void startfuzzgraphics();
// A scratch directory for the run, made once.
const std::string &fuzzdir();
