/*
 * Connects the live data source to the editor: the options choose it, startlive opens the watch,
 * and each later tick asks livetick what changed. None of it runs unless liveon was set from the
 * options. A change that comes in a state other than S_NONE is kept in redrawpending until a tick
 * finds the normal state.
 */
#include "app/livewatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "live/source.h"
#include "live/state.h"
#include "view/liveview.h"

static int redrawpending = FALSE;

static void badoption(const char *what, const char *arg)
{
    printf("kelvane: %s: %s\n", what, arg);
    exit(1);
}

int takeliveoptions(int argc, char **argv)
{
    int i = 1;
    // Options come in pairs ahead of the file name: for "--interval 5 name" the result is 3, the
    // index of the name.
    while (i < argc && (strcmp(argv[i], "--live") == 0 || strcmp(argv[i], "--interval") == 0)) {
        if (i + 1 >= argc)
            badoption("missing argument", argv[i]);
        char err[LIVEMESSAGELEN];
        if (strcmp(argv[i], "--live") == 0 && setlivesource(argv[i + 1], err, sizeof err) < 0)
            badoption(err, argv[i + 1]);
        if (strcmp(argv[i], "--interval") == 0 && setliveinterval(argv[i + 1]) < 0)
            badoption("--interval takes whole seconds from 1 to 86400", argv[i + 1]);
        i += 2;
    }
    liveon = livekind != 0;
    if (liveon)
        uselivesvg();
    return i;
}

// Names a new failure in red and draws what changed.
static void showlive(int changed, int newfailure)
{
    if (newfailure) {
        seterror(255);
        setstatus("Live data: %s.", livefailure);
    }
    if (changed)
        redrawpending = TRUE;
    // A drag keeps the pixels under its shadow: the map is drawn once it ends.
    if (redrawpending && state == S_NONE) {
        redrawpending = FALSE;
        markredraw(R_MAP);
    } else if (newfailure) {
        // The map is unchanged or has to wait, but the message can be shown at once.
        markredraw(R_STATUS);
    }
}

void startlive()
{
    if (!liveon)
        return;
    char err[LIVEMESSAGELEN];
    if (startlivewatch(err, sizeof err) < 0) {
        printf("kelvane: live data: %s\n", err);
        exit(1);
    }
    int newfailure;
    int changed = livetick((long long)time(nullptr), &newfailure);
    showlive(changed, newfailure);
}

void handlelive()
{
    if (!liveon)
        return;
    int newfailure;
    int changed = livetick((long long)time(nullptr), &newfailure);
    showlive(changed, newfailure);
}

void togglelive()
{
    if (!liveon) {
        seterror(255);
        setstatus("%s", "No live data - start the program with --live SOURCE.");
        markredraw(R_STATUS);
        return;
    }
    // Only the display flips; handlelive goes on ticking while the data is hidden.
    liveshown = !liveshown;
    setinfo(255);
    setstatus("%s", liveshown ? "Live data displayed." : "Live data hidden.");
    markredraw(R_MAP);
}
