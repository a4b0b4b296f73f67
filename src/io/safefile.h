// Output files that replace their target only once they are complete, so a
// failed save never destroys the file that was there before.
#pragma once

#include <cstdio>

#include <limits.h>

struct safefile_t {
    FILE *f;                  // the stream to write
    char tmpname[PATH_MAX];   // temporary file beside the target; empty when writing in place
    char target[PATH_MAX];    // the regular file that the temporary file replaces
    int oldmode;              // permission bits the result gets
};

// The temporary file of the stream open last, while it is open (empty
// otherwise), so that a signal handler can remove it with unlink.
extern volatile const char *opentmpname;

// Opens a stream for `filename`. A regular file (or one reached through a
// symbolic link) is written as a temporary file in the same directory;
// anything else that exists (a device, a pipe) is written in place.
// 0, or -1 when no stream could be opened.
int opensafe(safefile_t *sf, const char *filename);
// Flushes and closes the stream and, when every write succeeded, renames the
// temporary file over the target. 0, or -1 with the target left as it was.
int commitsafe(safefile_t *sf);
// Every failure leaves its reason in errno.
// Closes the stream and removes the temporary file; the target is untouched
// (errno is kept).
void abandonsafe(safefile_t *sf);
