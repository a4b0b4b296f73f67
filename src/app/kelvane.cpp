#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/livewatch.h"
#include "app/loop.h"
#include "doc/document.h"
#include "io/recovery.h"
#include "panels/statusbar.h"

int SDL_main(int argc, char **argv)
{
    mod = 0;
    oldticks = 0;
    int first = takeliveoptions(argc, argv);
    // The file name is what follows the options; argv[0] stays the program's name.
    argv[first - 1] = argv[0];
    autoload = joinargs(argc - first + 1, argv + first - 1, text);
    setprogdir();
    if (isviewername(argc > 0 ? argv[0] : nullptr))
        readonly = TRUE;
    if (initgraphics() != 0) {
        printf("Error initialising graphics.\n");
        exit(1);
    }
    atexit(cleanup);
    // A long load or save shows its message at once.
    painthook = drawstatusbar;
    SDL_EnableUNICODE(1);
    // The viewer neither writes nor removes recovery copies.
    recoveryon = !readonly;
    startupload();
    writewelcome();
    startlive();
    drawscreen();
    runloop();
    // A normal quit: what was not saved was given up.
    removerecovery(currentfilename);
    return 0;
}
