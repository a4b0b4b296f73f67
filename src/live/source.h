// Where live data comes from (a status file or a Prometheus server), when
// it is looked at again, when it turns stale, and what the status bar says
// about it.
#pragma once

#include <ctime>
#include <cstddef>

#include "live/livejson.h"
#include "live/prometheus.h"

#define LIVE_FILE 1
#define LIVE_PROMETHEUS 2
#define LIVESOURCELEN 512     // the SOURCE argument: a path or "prometheus:" and a URL
#define DEFAULTINTERVAL 15    // seconds between two rounds of queries
#define MAXINTERVAL 86400     // a day
#define STALEINTERVALS 3      // data older than this many intervals is stale
#define LIVETICKMS 1000       // the status file is looked at (and staleness judged) once a second
#define LIVEFIELDLEN 96       // the status bar's live field

extern int livekind;                       // LIVE_FILE, LIVE_PROMETHEUS, or 0 for none
extern char livesource[LIVESOURCELEN];     // the file's path, or the server's base URL
extern int liveinterval;                   // seconds (--interval)
extern char livefailure[LIVEMESSAGELEN];   // the failure named last; empty after a success

// Takes SOURCE from the command line: "prometheus:URL" with an http or
// https URL, else a status file's path. 0, or -1 with the reason in err.
int setlivesource(const char *arg, char *err, size_t errlen);
// The interval from its argument: whole seconds 1..MAXINTERVAL. 0 or -1.
int setliveinterval(const char *arg);
// Reads the source once and waits for it (the exporter): the file, or one
// round of queries. 0; -1 with the message in err when nothing could be read.
int readlivenow(char *err, size_t errlen);
// Starts watching the source from the running program: the once-a-second
// tick and, for Prometheus, the query thread. 0, or -1 with the reason in err.
int startlivewatch(char *err, size_t errlen);
// Stops the tick and the thread.
void stoplivewatch();
// One look at the source at time `now` (seconds since 1970), on the event
// loop's thread: a changed status file is read again, a finished round is
// taken, staleness is judged. TRUE when what the overlay shows changed. A
// new failure is left in livefailure and *newfailure set.
int livetick(long long now, int *newfailure);
// The status bar's live field: when the data was last updated, or that it
// is stale ("Live data is stale (updated %s)"), or that none came yet.
// `now` decides whether the time shows with its date.
void livefield(long long now, char *out, size_t len);
// "14:03:59", or with the date when `t` is not of today.
void formatupdated(long long t, long long now, char *out, size_t len);
