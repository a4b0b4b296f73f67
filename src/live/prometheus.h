// The Prometheus source: every interval, the queries of the items' live.query,
// live.query.in and live.query.out properties asked of a server's HTTP query
// API through libcurl, in a thread of its own so that the window never waits
// for the network.
#pragma once

#include <cstddef>

#include "doc/props.h"
#include "live/state.h"

#define MAXLIVEQUERIES MAXLIVEENTRIES  // queries of one round
#define PROMURLLEN 256                 // the server's base URL
#define PROMTIMEOUTMS 5000             // one query, connection included; shorter for short intervals
#define LIVEMESSAGELEN 384             // a failure as the status bar names it

#define Q_BOTH 0  // live.query: a device's state, or a link's load both ways
#define Q_IN 1    // live.query.in
#define Q_OUT 2   // live.query.out

struct promjob_t {
    int mapnum, kind, index;  // the item, as the document numbered it when the round was planned
    int which;                // Q_
    char query[PROPVALUELEN];
};

struct promround_t {
    int n;
    promjob_t job[MAXLIVEQUERIES];
};

// The queries of every item of the document, in map and item order.
void planqueries(promround_t *r);
// Asks the server at `base` every query of r and writes what came back into
// u, one entry per item, aimed at the item directly. 0; or -1 when the server
// could not be asked (unreachable, HTTP error), with the message in msg and
// u undefined. A query the server refuses leaves its item out and its
// message in msg, and the round still counts.
int runround(const char *base, const promround_t *r, int timeoutms, liveupdate_t *u, char *msg, size_t msglen);
// The item's query that a direct entry of a round carries as its name (its
// first query in the order of a round: for a link live.query.in, then
// live.query.out, then live.query), or null.
const char *itemquery(int mapnum, int kind, int index);

// The background thread: starts it with a first round at once, asking `base`
// every `interval` seconds; each finished round pushes an SDL_USEREVENT of
// code LIVE_EVENT. 0, or -1 when the thread cannot start.
#define LIVE_EVENT 0x4c56  // user event code of every live wake-up
int startpromthread(const char *base, int interval);
// Hands the thread the queries of its next rounds.
void setpromround(const promround_t *r);
// Takes the result of the last finished round: TRUE with u (and, when not
// empty, the failure in msg; failed TRUE when the round failed as a whole),
// FALSE when no round finished since the last call.
int takepromresult(liveupdate_t *u, int *failed, char *msg, size_t msglen);
// Stops the thread (a request in flight is cut short) and waits for it.
void stoppromthread();
