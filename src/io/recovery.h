// The recovery copy: the document written now and then while it has unsaved
// changes, so that a crash or a killed session loses little of the work.
#pragma once

#include <cstddef>

#include "doc/records.h"

#define RECOVERYSUFFIX ".recover"  // after the copy's name: never taken for a JSON or picture name

extern int recoveryon;  // copies are kept and removed; off for the tools and the tests that need none

// Where the copy of the document named `file` (empty: the document has no
// file yet) lives: $XDG_STATE_HOME/kelvane/ (~/.local/state/kelvane/ when
// that is unset or not absolute), named after the file's absolute path with
// every '/' as '%', or "unnamed". 0, or -1 when no directory can be named or
// the path does not fit in `outlen` bytes.
int recoverypath(const char *file, char *out, size_t outlen);
// Writes the whole document as the copy for `file`, through the same safe
// path as a save, making the directory when needed. Touches neither the
// modified flag nor the status line. 0, or -1 with errno set.
int writerecovery(const char *file);
// Removes the copy for `file`, when there is one and copies are kept.
void removerecovery(const char *file);
// TRUE when a copy for `file` exists and is newer than the file, or the file
// does not exist (nor is named).
int recoverynewer(const char *file);
// Replaces the document with the copy for `file`, keeping `file` as its
// name and marking it modified. 0, or -1 with loadmap's message.
int loadrecovery(const char *file);
