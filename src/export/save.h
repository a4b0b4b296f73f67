// Saving under a name: the map file, or by the name's ending (.bmp, .png,
// .svg) an export of the current map.
#pragma once

// Writes the document under `name`, or exports the current map when the name
// ends in .bmp, .png or .svg. 0 on success, -1 on failure; leaves its
// message in statustext.
int savemap(const char *name);
