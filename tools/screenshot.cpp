// Renders the bundled campus example as the program shows it at start and
// saves the window as a BMP picture: kelvane-screenshot OUTPUT.bmp [MAP]
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "view/example.h"

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s OUTPUT.bmp [MAP]\n", argv[0]);
        return 2;
    }
    if (startheadless() != 0)
        return 1;
    buildcampus();
    if (argc == 3) {
        int n = atoi(argv[2]);
        if (n < 0 || n >= nummaps) {
            fprintf(stderr, "%s: no map %s\n", argv[0], argv[2]);
            return 2;
        }
        curmap = n;
        setmod(FALSE);
    }
    setstatus("Welcome to %s v%s.", PROGNAME, PROGVERSION);
    drawscreen();
    if (SDL_SaveBMP(screen, argv[1]) != 0) {
        fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], SDL_GetError());
        return 1;
    }
    cleanup();
    return 0;
}
