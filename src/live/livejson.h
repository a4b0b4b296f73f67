// The JSON of live sources, read through the distribution's JSON library:
// status files and the answers of a Prometheus server's query API. Both are
// untrusted: sizes are bounded, names are kept only when they fit, and
// nothing read is ever used as a format string or a path.
#pragma once

#include <cstddef>

#include "live/state.h"

#define MAXSTATUSBYTES (4 << 20)  // a status file: 4096 entries of about 1 KB
#define MAXANSWERBYTES (1 << 20)  // one query answer
#define LIVEERRLEN 256            // a message naming the place and the reason

// Reads status file text `text` (len bytes) into u. 0, or -1 with what is
// wrong and where in err ("byte 12: ...", "links[3]: ..."), u then undefined.
int parsestatus(const char *text, size_t len, liveupdate_t *u, char *err, size_t errlen);
// Reads the answer of /api/v1/query: the value of its first sample into *v.
// 1 when the answer holds a value, 0 when it holds no sample, -1 with the
// reason in err (malformed answer, or the server's own error).
int parsepromanswer(const char *text, size_t len, double *v, char *err, size_t errlen);
