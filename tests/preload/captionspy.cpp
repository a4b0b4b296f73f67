// Preloaded (LD_PRELOAD) into a program that a test starts: each window
// caption the program sets is also appended, one a line, to the file named
// by KELVANE_CAPTIONLOG, so that a test can read what the window shows.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

extern "C" void SDL_WM_SetCaption(const char *title, const char *icon)
{
    using setcaption_t = void (*)(const char *, const char *);
    static setcaption_t real = (setcaption_t)dlsym(RTLD_NEXT, "SDL_WM_SetCaption");
    if (const char *log = getenv("KELVANE_CAPTIONLOG"))
        if (FILE *f = fopen(log, "a")) {
            fprintf(f, "%s\n", title ? title : "");
            fclose(f);
        }
    if (real)
        real(title, icon);
}
