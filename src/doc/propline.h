// An item's properties as one line of text, "name=value; name=value", as the
// properties prompt shows and reads them.
#pragma once

#include <cstddef>

#include "doc/props.h"

// The longest line: every property at its longest, every byte of its
// value escaped, with its separator.
#define PROPLINELEN (MAXPROPS * (PROPNAMELEN - 1 + 1 + 2 * (PROPVALUELEN - 1) + 2) + 1)
#define PROPWHYLEN 128  // the message of a refused line

// The item's properties as a line (n bytes): pairs joined by "; ", and in
// each value a backslash before every ';' and '\' and before a space at
// either end, so that reading the line gives the same properties.
void formatprops(int mapnum, int kind, int index, char *line, size_t n);
// Reads a line into at most MAXPROPS properties. Pairs are separated by
// ';'; spaces around a name and at either end of a value are dropped; a
// backslash takes the next character as it is; empty pairs are skipped.
// 0 and the count, or -1 with the message naming the bad part in `why`.
int parseprops(const char *line, prop_t *out, int *count, char *why);
// Makes the item's properties exactly `props` (count of them). TRUE when
// that changed them, FALSE when they were so already or the item is none.
int storeprops(int mapnum, int kind, int index, const prop_t *props, int count);
