#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/loop.h"
#include "panels/statusbar.h"

int SDL_main(int argc, char **argv)
{
    mod = 0;
    oldticks = 0;
    autoload = joinargs(argc, argv, text);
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
    startupload();
    writewelcome();
    drawscreen();
    runloop();
    return 0;
}
