// Consistency of the document, for the fuzz targets, the storm and the tests.
#pragma once

#include <cstddef>

#include "doc/records.h"

// 0 when the document is consistent: map count and current map in range,
// every count inside its table, every name and text ended inside its buffer,
// every stacking entry of an item type naming an existing item and every
// item named by exactly one entry, link ends, points, anchors and children
// naming what exists, and the selections, the history and the copy source
// naming existing maps and items. Otherwise -1 and the first fault in `why`
// (n bytes).
int checkdocument(char *why, size_t n);
// 0 when maps a[0 .. count-1] and b[0 .. count-1] agree in every field a map
// file holds (items up to their counts, texts and names up to their NUL);
// otherwise -1 and the first difference in `why`.
int comparemaps(const map_t *a, const map_t *b, int count, char *why, size_t n);
