// Text search over the text items of all maps.
#pragma once

// 0 when a match was found and selected, -1 when none exists.
int dosearch();
// 0 when a further match was found and selected, -1 otherwise.
int dosearchnext();
