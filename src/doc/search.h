// Text search over the text items and the property values of all maps.
#pragma once

#include <cstddef>

#include "doc/props.h"

// Name of the property the last match was found in; empty for a text item.
extern char searchpropname[PROPNAMELEN];

// Searches for `what` (kept as searchtext) from the first map on: 0 when a
// match was found and selected (a text item, or the object or link whose
// property matched), -1 when none exists.
int dosearch(const char *what);
// 0 when a further match was found and selected, -1 otherwise.
int dosearchnext();
// What the last match is, for the found messages: "text object #3", or
// "property 'ip' of object #2" (n bytes).
void describematch(char *buf, size_t n);
