// Shared set-up of the benchmarks.
#pragma once

// The program's graphics on SDL's dummy driver, once per process, with the
// data directory next to the benchmark program unless KELVANEDIR names one.
void startbenchgraphics();
