#include "app/app.h"

int main(int argc, char **argv)
{
    // --help and --version answer without a window, so also without a display.
    if (commandinfo(argc, argv))
        return 0;
    return SDL_main(argc, argv);
}
