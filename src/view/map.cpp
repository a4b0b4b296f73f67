#include "view/map.h"

#include "app/app.h"
#include "doc/document.h"
#include "panels/statusbar.h"

// Least drawing until the map renderer exists: the background and the bar.
void drawmap(int wantdecs)
{
    if (!screen || !buffer)
        return;
    const SDL_Color &bg = map[curmap].bgcol;
    SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, bg.r, bg.g, bg.b));
    SDL_BlitSurface(buffer, nullptr, screen, nullptr);
    if (wantdecs)
        drawstatusbar();
    SDL_Flip(screen);
}
