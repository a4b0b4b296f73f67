// kelvane-startfloor: the least any program of the project does before it
// reads its first file: SDL's video on the dummy driver, the 900 x 600 window
// and the font opened once. Timed beside kelvane-export as whole processes,
// it shows what the exporter's own start-up adds.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_ttf.h>

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char path[4096];
    const char *dir = getenv("KELVANEDIR");
    if (argc > 1)
        snprintf(path, sizeof path, "%s", argv[1]);
    else
        snprintf(path, sizeof path, "%s/verdana.ttf", dir ? dir : ".");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (!SDL_SetVideoMode(900, 600, 16, SDL_SWSURFACE | SDL_RESIZABLE)) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font *font = TTF_Init() == 0 ? TTF_OpenFont(path, 10) : nullptr;
    if (!font) {
        fprintf(stderr, "Error opening font: %s\n", TTF_GetError());
        return 1;
    }
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
