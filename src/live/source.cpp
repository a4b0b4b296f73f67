/*
 * Watches one chosen source, a status file or a Prometheus server, and feeds what it gives into
 * the live state. setlivesource fixes the kind and place, startlivewatch starts the threads, and
 * livetick then does the work on the caller's thread: it reads or takes new data into incoming,
 * applies it when good and judges staleness. A failed read or round leaves the old data in place
 * but marks it stale through roundfailed. readlivenow takes the same path once, without the
 * threads.
 */
#include "live/source.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "doc/records.h"

#define PROMPREFIX "prometheus:"

int livekind = 0;
char livesource[LIVESOURCELEN];
int liveinterval = DEFAULTINTERVAL;
char livefailure[LIVEMESSAGELEN];

static liveupdate_t incoming;  // an update being read, applied only when whole
static promround_t plan;
static std::thread ticker;
static std::mutex tickerlock;
static std::condition_variable tickerwake;
static bool tickerstop = false;
// Holds the outcome of the last look that brought news, so a failure keeps the data stale through
// the quiet ticks after it.
static int roundfailed = FALSE;

// What was last seen of the status file: a change of any of these reads it again.
struct filestamp_t {
    int exists;
    dev_t dev;
    ino_t ino;
    off_t size;
    long long sec, nsec;
};
static filestamp_t seen;
static int fileread = FALSE;  // the file was looked at once

int setlivesource(const char *arg, char *err, size_t errlen)
{
    size_t n = strlen(PROMPREFIX);
    if (strlen(arg) >= LIVESOURCELEN || !arg[0]) {
        snprintf(err, errlen, "%s", arg[0] ? "live source too long" : "empty live source");
        return -1;
    }
    if (strncmp(arg, PROMPREFIX, n) != 0) {
        livekind = LIVE_FILE;
        snprintf(livesource, sizeof livesource, "%s", arg);
        return 0;
    }
    const char *url = arg + n;
    size_t len = strlen(url);
    while (len > 0 && url[len - 1] == '/')
        len--;  // the query path is added with its own slash
    if ((strncmp(url, "http://", 7) != 0 && strncmp(url, "https://", 8) != 0) || len >= PROMURLLEN ||
        len <= 8) {
        snprintf(err, errlen, "%s", "prometheus: needs an http:// or https:// URL");
        return -1;
    }
    // A '?' or '#' would turn the query path added later into part of a query string or fragment.
    for (size_t i = 0; i < len; i++)
        if ((unsigned char)url[i] <= ' ' || url[i] == '?' || url[i] == '#' || (unsigned char)url[i] >= 0x7f) {
            snprintf(err, errlen, "%s", "prometheus: URL holds a space, control byte, '?' or '#'");
            return -1;
        }
    livekind = LIVE_PROMETHEUS;
    snprintf(livesource, sizeof livesource, "%.*s", (int)len, url);
    return 0;
}

int setliveinterval(const char *arg)
{
    char *end;
    errno = 0;
    long v = strtol(arg, &end, 10);
    // Refuses an empty argument, trailing text such as "15s", and numbers too large for strtol,
    // which show in errno.
    if (!*arg || *end || errno || v < 1 || v > MAXINTERVAL)
        return -1;
    liveinterval = (int)v;
    return 0;
}

// ---- the status file ----

static void stampof(const struct stat *st, filestamp_t *s)
{
    *s = {TRUE, st->st_dev, st->st_ino, st->st_size, (long long)st->st_mtim.tv_sec, (long long)st->st_mtim.tv_nsec};
}

static int samestamp(const filestamp_t *a, const filestamp_t *b)
{
    // Two missing files count as the same, so an absent file is reported once and not at each
    // tick.
    if (!a->exists || !b->exists)
        return a->exists == b->exists;
    // The inode catches a file replaced by a rename even when size and time agree.
    return a->dev == b->dev && a->ino == b->ino && a->size == b->size && a->sec == b->sec && a->nsec == b->nsec;
}

// Reads and parses the status file into `incoming`. 0, or -1 with the message.
static int readstatusfile(long long mtime, char *err, size_t errlen)
{
    FILE *f = fopen(livesource, "rb");
    if (!f) {
        snprintf(err, errlen, "cannot read status file '%.300s' (%s)", livesource, strerror(errno));
        return -1;
    }
    // One byte more than allowed, so that a file over the limit shows as n > MAXSTATUSBYTES
    // instead of being cut silently. Static because it is too big for a stack.
    static char buf[MAXSTATUSBYTES + 1];
    size_t n = fread(buf, 1, sizeof buf, f);
    int bad = ferror(f);
    fclose(f);
    if (bad || n > MAXSTATUSBYTES) {
        snprintf(err, errlen, "cannot read status file '%.300s' (%s)", livesource,
                 bad ? "read error" : "larger than 4 MB");
        return -1;
    }
    char why[LIVEERRLEN];
    if (parsestatus(buf, n, &incoming, why, sizeof why) < 0) {
        snprintf(err, errlen, "status file '%.200s' is malformed (%s)", livesource, why);
        return -1;
    }
    if (!incoming.time)
        incoming.time = mtime;  // the file's own age when it names none
    return 0;
}

// TRUE when the data changed or a read failed (err set).
static int lookatfile(char *err, size_t errlen, int *failed)
{
    *failed = FALSE;
    struct stat st;
    filestamp_t now = {};
    // Taken before the read: if the file is written in between, the stored stamp is already old
    // and the next look reads it again. When stat fails, now stays zeroed and the open below
    // supplies the message.
    if (stat(livesource, &st) == 0)
        stampof(&st, &now);
    if (fileread && samestamp(&now, &seen))
        return FALSE;
    fileread = TRUE;
    // Remembered even if the read then fails, so a malformed file is not parsed again until it
    // changes.
    seen = now;
    if (readstatusfile(now.sec, err, errlen) < 0) {
        *failed = TRUE;
        return TRUE;
    }
    applyliveupdate(&incoming);
    liveupdated = livedata->time;
    return TRUE;
}

// ---- staleness and the field ----

static int judgestale(long long now)
{
    if (!livehave)
        return FALSE;
    if (roundfailed)
        return TRUE;
    // With an interval of 15 seconds, data 45 seconds old is still fresh and data 46 seconds old
    // is stale.
    if (livekind == LIVE_PROMETHEUS)
        return now - liveupdated > (long long)STALEINTERVALS * liveinterval;
    // The file sets its own lifetime in seconds; with a stale of 0 it never expires by age.
    return livedata->stale > 0 && now > livedata->time + livedata->stale;
}

void formatupdated(long long t, long long now, char *out, size_t len)
{
    time_t tt = (time_t)t, tn = (time_t)now;
    struct tm a, b;
    if (!localtime_r(&tt, &a) || !localtime_r(&tn, &b)) {
        snprintf(out, len, "%s", "?");
        return;
    }
    // The day is compared in local time, and the year too, since the same day number comes back
    // each year.
    const char *fmt = a.tm_year == b.tm_year && a.tm_yday == b.tm_yday ? "%H:%M:%S" : "%Y-%m-%d %H:%M:%S";
    if (strftime(out, len, fmt, &a) == 0)
        snprintf(out, len, "%s", "?");
}

void livefield(long long now, char *out, size_t len)
{
    char when[32];
    formatupdated(liveupdated, now, when, sizeof when);
    if (!livehave)
        snprintf(out, len, "%s", "Live data: none yet");
    else if (livestale)
        snprintf(out, len, "Live data is stale (updated %s)", when);
    else
        snprintf(out, len, "Live data updated %s", when);
}

// ---- the running program ----

static int failwith(const char *msg, int *newfailure)
{
    // The same failure round after round raises newfailure once. A success empties livefailure, so
    // the failure is announced anew if it returns.
    if (strcmp(msg, livefailure) != 0) {
        snprintf(livefailure, sizeof livefailure, "%s", msg);
        *newfailure = TRUE;
    }
    return TRUE;
}

static int takeround(int *newfailure)
{
    int failed;
    char msg[LIVEMESSAGELEN];
    if (!takepromresult(&incoming, &failed, msg, sizeof msg))
        return FALSE;
    // Plans afresh after each finished round, on the thread that calls livetick, so edits to the
    // document reach the queries without the query thread reading the document.
    planqueries(&plan);
    setpromround(&plan);
    roundfailed = failed;
    if (!failed) {
        applyliveupdate(&incoming);
        liveupdated = incoming.time;
    }
    // Can hold even when failed is FALSE: a refused query leaves a message while the rest of the
    // round has been applied above.
    if (msg[0])
        return failwith(msg, newfailure);
    livefailure[0] = '\0';
    return TRUE;
}

int livetick(long long now, int *newfailure)
{
    *newfailure = FALSE;
    int changed = FALSE;
    if (livekind == LIVE_FILE) {
        char err[LIVEMESSAGELEN];
        int failed;
        changed = lookatfile(err, sizeof err, &failed);
        if (changed) {
            roundfailed = failed;
            if (failed)
                failwith(err, newfailure);
            else
                livefailure[0] = '\0';
        }
    } else if (livekind == LIVE_PROMETHEUS) {
        changed = takeround(newfailure);
    }
    // Judged at every tick, because data goes stale by the passing of time alone, with nothing new
    // to take.
    int stale = judgestale(now);
    if (stale != livestale) {
        livestale = stale;
        changed = TRUE;
    }
    return changed;
}

int readlivenow(char *err, size_t errlen)
{
    long long now = (long long)time(nullptr);
    if (livekind == LIVE_FILE) {
        int failed;
        // Forces a read even when the file's stamp has not changed.
        fileread = FALSE;
        lookatfile(err, errlen, &failed);
        if (failed)
            return -1;
    } else if (livekind == LIVE_PROMETHEUS) {
        planqueries(&plan);
        int timeout = liveinterval * 1000 < PROMTIMEOUTMS ? liveinterval * 1000 : PROMTIMEOUTMS;
        char msg[LIVEMESSAGELEN];
        // Runs in the calling thread and blocks until each query has been answered or has timed
        // out.
        if (runround(livesource, &plan, timeout, &incoming, msg, sizeof msg) < 0) {
            snprintf(err, errlen, "%s", msg);
            return -1;
        }
        applyliveupdate(&incoming);
        liveupdated = incoming.time;
        if (msg[0])
            fprintf(stderr, "kelvane: live data: %s\n", msg);
    }
    livestale = judgestale(now);
    return 0;
}

// The tick: a thread that sleeps a second between wake-ups of the loop.
// (SDL 1.2's own timers wake every millisecond to look at their list.)
static void runticker()
{
    std::unique_lock<std::mutex> held(tickerlock);
    while (!tickerstop) {
        // The wait gives up tickerlock while it sleeps, so stoplivewatch can set the flag; it
        // returns true only for a stop, and a timeout goes on to push the event.
        if (tickerwake.wait_for(held, std::chrono::milliseconds(LIVETICKMS), [] { return tickerstop; }))
            break;
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_USEREVENT;
        e.user.code = LIVE_EVENT;
        SDL_PushEvent(&e);
    }
}

int startlivewatch(char *err, size_t errlen)
{
    if (!livekind || ticker.joinable())
        return 0;
    tickerstop = false;
    try {
        ticker = std::thread(runticker);
    } catch (const std::system_error &) {
        snprintf(err, errlen, "%s", "cannot start the tick thread");
        return -1;
    }
    // The ticker runs for this kind as well, since staleness must show even when no round
    // finishes. The plan goes in before the thread starts because its first round begins at once.
    if (livekind == LIVE_PROMETHEUS) {
        planqueries(&plan);
        setpromround(&plan);
        if (startpromthread(livesource, liveinterval) < 0) {
            snprintf(err, errlen, "%s", "cannot start the query thread");
            return -1;
        }
    }
    return 0;
}

// Must run before the program's statics are destroyed: a std::thread that is still joinable then
// ends the process. Harmless when nothing was started.
void stoplivewatch()
{
    if (ticker.joinable()) {
        {
            std::lock_guard<std::mutex> held(tickerlock);
            tickerstop = true;
        }
        tickerwake.notify_all();
        ticker.join();
    }
    stoppromthread();
}
