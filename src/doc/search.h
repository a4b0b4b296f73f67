// Text search over the text items of all maps.
#pragma once

// Searches for `what` (kept as searchtext) from the first map on: 0 when a
// match was found and selected, -1 when none exists.
int dosearch(const char *what);
// 0 when a further match was found and selected, -1 otherwise.
int dosearchnext();
