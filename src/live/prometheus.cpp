/*
 * Turns item properties into a flat list of query jobs, asks them in turn over one curl handle and
 * folds the answers into one update. planqueries reads the document, while runround works from the
 * job list alone, so a round can run off the main thread. The thread copies the plan, runs the
 * round, publishes the result and wakes the event loop; plan and result cross between threads as
 * copies made under one mutex. Call setpromround before startpromthread, or the first round may
 * find no queries. The atomic stop flag ends the wait, the round and a transfer in flight.
 */
#include "live/prometheus.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <curl/curl.h>

#include "doc/document.h"
#include "live/livejson.h"

static constexpr const char *queryprops[3] = {"live.query", "live.query.in", "live.query.out"};

const char *itemquery(int mapnum, int kind, int index)
{
    if (kind == T_LINK) {
        if (const char *q = getprop(mapnum, kind, index, queryprops[Q_IN]))
            return q;
        if (const char *q = getprop(mapnum, kind, index, queryprops[Q_OUT]))
            return q;
    }
    return getprop(mapnum, kind, index, queryprops[Q_BOTH]);
}

static void planitem(promround_t *r, int m, int kind, int i)
{
    // A link's two directions win over its one query; a device has only the one.
    int first = kind == T_LINK && (getprop(m, kind, i, queryprops[Q_IN]) || getprop(m, kind, i, queryprops[Q_OUT]))
                    ? Q_IN : Q_BOTH;
    int last = first == Q_IN ? Q_OUT : Q_BOTH;
    // A link with just live.query.out starts at Q_IN, skips that missing query and adds one job
    // for Q_OUT. Once the plan is full, the items that come later go unasked.
    for (int w = first; w <= last && r->n < MAXLIVEQUERIES; w++) {
        const char *q = getprop(m, kind, i, queryprops[w]);
        if (!q || !q[0])
            continue;
        promjob_t *j = &r->job[r->n++];
        j->mapnum = m;
        j->kind = kind;
        j->index = i;
        j->which = w;
        snprintf(j->query, sizeof j->query, "%s", q);
    }
}

void planqueries(promround_t *r)
{
    r->n = 0;
    int maps = nummaps < 0 ? 0 : nummaps > MAXMAPS ? MAXMAPS : nummaps;
    for (int m = 0; m < maps; m++) {
        for (int i = 0; i < map[m].numobjects && i < MAXOBJECTS; i++)
            planitem(r, m, T_OBJECT, i);
        for (int i = 0; i < map[m].numlinks && i < MAXLINKS; i++)
            planitem(r, m, T_LINK, i);
    }
}

// ---- HTTP ----

static std::atomic<int> stopping(FALSE);

struct answer_t {
    std::string body;
    int toolarge;
};

static size_t takebody(char *data, size_t size, size_t n, void *user)
{
    answer_t *a = (answer_t *)user;
    // Tested before the append, so body never grows past MAXANSWERBYTES. Taking fewer bytes than
    // were offered makes curl give up with a write error, and toolarge lets askone name the real
    // cause.
    if (a->body.size() + size * n > MAXANSWERBYTES) {
        a->toolarge = TRUE;
        return 0;
    }
    a->body.append(data, size * n);
    return size * n;
}

// Curl's progress callback: a nonzero return aborts the transfer, which keeps the join in
// stoppromthread from waiting out a whole timeout.
static int cutshort(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return stopping ? 1 : 0; }

static CURL *openhandle(int timeoutms)
{
    CURL *c = curl_easy_init();
    if (!c)
        return nullptr;
    // Without this, curl may use signals to time out name lookups, which does not work well in a
    // program with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, (long)timeoutms);
    // Connecting gets at most 2 seconds of the total: a 5000 ms limit leaves 2000 for it, a 1000
    // ms limit all 1000.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, (long)(timeoutms < 2000 ? timeoutms : 2000));
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, (long)(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, takebody);
    // Curl calls the progress callback only when NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, cutshort);
    return c;
}

// One query: 1 with *v, 0 without a sample, -1 when the server could not be
// asked (*fatal) or refused the query; the message in msg.
static int askone(CURL *c, const char *base, const char *query, double *v, int *fatal, char *msg, size_t msglen)
{
    *fatal = FALSE;
    char *q = curl_easy_escape(c, query, 0);
    if (!q) {
        snprintf(msg, msglen, "%s", "out of memory");
        return *fatal = TRUE, -1;
    }
    // The escaped query can hold '&', '+' or braces without breaking the URL; base must come
    // without a trailing slash, which setlivesource sees to.
    std::string url = std::string(base) + "/api/v1/query?query=" + q;
    curl_free(q);
    answer_t a = {std::string(), FALSE};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // The handle is reused between queries, so it must be pointed at this call's own answer each
    // time.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &a);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        snprintf(msg, msglen, "cannot reach %s (%s)", base, a.toolarge ? "answer too large" : curl_easy_strerror(rc));
        return *fatal = TRUE, -1;
    }
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    char why[LIVEERRLEN];
    // The body is parsed before the HTTP status is judged, because Prometheus sends a refused
    // query as an error status with a JSON explanation. Such a "query error" concerns one query
    // and lets the round go on; another bad status, or a body that cannot be understood, ends it.
    int got = parsepromanswer(a.body.data(), a.body.size(), v, why, sizeof why);
    if (code != 200 && (got >= 0 || strncmp(why, "query error", 11) != 0)) {
        snprintf(msg, msglen, "%s answered HTTP %ld", base, code);
        return *fatal = TRUE, -1;
    }
    if (got < 0) {
        snprintf(msg, msglen, "query '%.60s' failed (%s)", query, why);
        *fatal = strncmp(why, "query error", 11) != 0;
    }
    return got;
}

// The entry of job j's item: the last one when it is the same item.
static liveentry_t *entryfor(liveupdate_t *u, const promjob_t *j)
{
    // Looking at the last entry is enough because planitem puts the jobs of one item next to each
    // other. Reordering the jobs would split a link into two entries.
    if (u->n > 0) {
        liveentry_t *e = &u->e[u->n - 1];
        if (e->mapnum == j->mapnum && e->index == j->index && e->kind == (j->kind == T_LINK ? LE_LINK : LE_DEVICE))
            return e;
    }
    if (u->n >= MAXLIVEENTRIES)
        return nullptr;
    liveentry_t *e = &u->e[u->n++];
    *e = liveentry_t{};
    e->kind = j->kind == T_LINK ? LE_LINK : LE_DEVICE;
    e->mapnum = j->mapnum;
    e->index = j->index;
    snprintf(e->name, sizeof e->name, "%s", j->query);
    return e;
}

static void store(liveupdate_t *u, const promjob_t *j, int got, double v)
{
    liveentry_t *e = entryfor(u, j);
    if (!e)
        return;
    if (e->kind == LE_DEVICE) {
        // For a device, any nonzero sample means up and zero means down; an answer without a
        // sample gives unknown.
        e->state = got == 1 ? (v != 0 ? LS_UP : LS_DOWN) : LS_UNKNOWN;
        return;
    }
    if (got != 1)
        return;
    if (v < 0)
        v = 0;
    e->state = LS_UP;
    // A Q_BOTH job passes both tests and fills both directions; Q_IN and Q_OUT fill one each. A
    // sample of 0.4 for Q_IN sets in to 0.4 and leaves the out bit to the next job.
    if (j->which != Q_OUT)
        e->in = v, e->has |= LOAD_IN;
    if (j->which != Q_IN)
        e->out = v, e->has |= LOAD_OUT;
}

int runround(const char *base, const promround_t *r, int timeoutms, liveupdate_t *u, char *msg, size_t msglen)
{
    msg[0] = '\0';
    u->n = 0;
    u->time = (long long)time(nullptr);
    u->stale = 0;
    CURL *c = openhandle(timeoutms);
    if (!c) {
        snprintf(msg, msglen, "%s", "cannot start an HTTP request");
        return -1;
    }
    int result = 0;
    // A stop leaves the loop with a partial update and result 0, so runthread checks the flag
    // again before it publishes.
    for (int i = 0; i < r->n && !stopping; i++) {
        double v = 0;
        int fatal;
        char why[LIVEMESSAGELEN];
        int got = askone(c, base, r->job[i].query, &v, &fatal, why, sizeof why);
        if (got < 0 && fatal) {
            snprintf(msg, msglen, "%s", why);
            result = -1;
            break;
        }
        if (got < 0) {
            // The first refusal is the one reported; later ones do not overwrite it.
            if (!msg[0])
                snprintf(msg, msglen, "%s", why);
            continue;
        }
        store(u, &r->job[i], got, v);
    }
    curl_easy_cleanup(c);
    return result;
}

// ---- the thread ----

static std::mutex lock;
static std::condition_variable wake;
static std::thread worker;
static char promurl[PROMURLLEN];
static int prominterval = 15;
static promround_t planned, running;  // planned: the main thread's; running: the thread's copy
static liveupdate_t finished, working;
static int haveresult = FALSE, resultfailed = FALSE;
static char resultmsg[LIVEMESSAGELEN];

static void pushwake()
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_USEREVENT;
    e.user.code = LIVE_EVENT;
    SDL_PushEvent(&e);
}

static void runthread()
{
    // The limit holds for each query, not for the round: an interval of 3 seconds gives 3000 ms,
    // one of 15 gives PROMTIMEOUTMS.
    int timeout = prominterval * 1000 < PROMTIMEOUTMS ? prominterval * 1000 : PROMTIMEOUTMS;
    // A deadline that has already come makes the first wait return at once.
    auto next = std::chrono::steady_clock::now();
    while (!stopping) {
        {
            std::unique_lock<std::mutex> held(lock);
            wake.wait_until(held, next, [] { return stopping.load() != 0; });
            if (stopping)
                break;
            // Copied under the lock and then used without it, so setpromround never has to wait
            // for the network.
            running.n = planned.n;
            memcpy(running.job, planned.job, sizeof planned.job[0] * (size_t)planned.n);
        }
        // Counted from the start of the round, so its length does not add to the interval; a round
        // that overruns is followed by the next at once.
        next = std::chrono::steady_clock::now() + std::chrono::seconds(prominterval);
        char msg[LIVEMESSAGELEN];
        int failed = runround(promurl, &running, timeout, &working, msg, sizeof msg) < 0;
        if (stopping)
            break;
        {
            std::lock_guard<std::mutex> held(lock);
            finished.n = working.n;
            finished.time = working.time;
            finished.stale = 0;
            memcpy(finished.e, working.e, sizeof working.e[0] * (size_t)working.n);
            haveresult = TRUE;
            resultfailed = failed;
            snprintf(resultmsg, sizeof resultmsg, "%s", msg);
        }
        pushwake();
    }
}

int startpromthread(const char *base, int interval)
{
    if (worker.joinable())
        return 0;
    // These are written before the thread exists and left alone while it runs, which is why it
    // reads them without the lock.
    snprintf(promurl, sizeof promurl, "%s", base);
    prominterval = interval < 1 ? 1 : interval;
    stopping = FALSE;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    try {
        worker = std::thread(runthread);
    } catch (const std::system_error &) {
        return -1;
    }
    return 0;
}

void setpromround(const promround_t *r)
{
    std::lock_guard<std::mutex> held(lock);
    planned.n = r->n;
    memcpy(planned.job, r->job, sizeof r->job[0] * (size_t)r->n);
}

int takepromresult(liveupdate_t *u, int *failed, char *msg, size_t msglen)
{
    std::lock_guard<std::mutex> held(lock);
    if (!haveresult)
        return FALSE;
    // Each result is handed out once. If two rounds finish between calls, the later one has
    // replaced the earlier.
    haveresult = FALSE;
    u->n = finished.n;
    u->time = finished.time;
    u->stale = 0;
    memcpy(u->e, finished.e, sizeof finished.e[0] * (size_t)finished.n);
    *failed = resultfailed;
    snprintf(msg, msglen, "%s", resultmsg);
    return TRUE;
}

void stoppromthread()
{
    if (!worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> held(lock);
        // Set under the lock so that it cannot fall between the thread's test of the flag and its
        // going to sleep, where the notify would be lost.
        stopping = TRUE;
    }
    wake.notify_all();
    worker.join();
}
