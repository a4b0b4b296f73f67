// What every drag shares: ending one that an action cuts short.
#pragma once

// TRUE while a drag runs (states 1, 2, 3, 5, 6, 7, 10, 11, 14, 27, 28).
int isdragstate(int s);
// Ends a running drag without applying it: the window pixels under its
// feedback restored, its surfaces freed, changestate(0). Nothing otherwise.
void abandondrag();
