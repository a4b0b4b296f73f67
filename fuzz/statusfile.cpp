// Fuzz target: any bytes read as a status file and as a query answer. A
// refused file says why; an accepted one holds only entries that fit their
// records (names and texts ended inside their buffers, states and loads in
// range), and applied to the campus example it matches without going out
// of the tables and draws.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "doc/document.h"
#include "live/livejson.h"
#include "live/state.h"
#include "support.h"
#include "view/example.h"
#include "view/map.h"

static void die(const char *what, const char *why)
{
    fprintf(stderr, "%s: %s\n", what, why);
    abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzgraphics();
    buildcampus();
    liveon = liveshown = TRUE;
    return 0;
}

static int ended(const char *s, size_t len) { return memchr(s, '\0', len) != nullptr; }

static void checkentry(const liveentry_t *e)
{
    if (e->kind != LE_DEVICE && e->kind != LE_LINK)
        die("accepted status file", "an entry of no kind");
    if (!ended(e->name, sizeof e->name) || !ended(e->to, sizeof e->to) || !ended(e->text, sizeof e->text))
        die("accepted status file", "a name or text not ended in its buffer");
    for (const char *p = e->text; *p; p++)
        if ((unsigned char)*p < 0x20)
            die("accepted status file", "a control character in a text");
    if (e->state < LS_NONE || e->state >= NUMLIVESTATES || e->has & ~(LOAD_IN | LOAD_OUT) || e->mapnum != -1)
        die("accepted status file", "a state, load mark or target out of range");
    for (double v : {e->in, e->out})
        if (!std::isfinite(v) || v < 0 || v > MAXLIVELOAD)
            die("accepted status file", "a load out of range");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static liveupdate_t u;
    char err[LIVEERRLEN] = "";
    double v;
    if (parsepromanswer((const char *)data, size, &v, err, sizeof err) < 0 && !err[0])
        die("refused answer", "no reason given");
    err[0] = '\0';
    if (parsestatus((const char *)data, size, &u, err, sizeof err) < 0) {
        if (!err[0])
            die("refused status file", "no reason given");
        return 0;
    }
    if (u.n < 0 || u.n > MAXLIVEENTRIES)
        die("accepted status file", "an entry count out of range");
    for (int i = 0; i < u.n; i++)
        checkentry(&u.e[i]);
    if (applyliveupdate(&u) > u.n)
        die("applied status file", "more entries ignored than read");
    drawmap();
    return 0;
}
