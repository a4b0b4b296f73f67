// The map file: load and save the whole document; picture exports by ending.
#pragma once

// Writes the document (or exports the current map) under the name in text.
// 0 on success, -1 on failure; leaves its message in statustext.
int savemap();
// Replaces the document with the file named in text. 0 or -1.
int loadmap();
