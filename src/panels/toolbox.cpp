#include "panels/toolbox.h"

#include "app/app.h"
#include "view/viewport.h"

// Least drawing until the toolbox exists: its background.
void drawtoolbox()
{
    if (!screen)
        return;
    SDL_Rect r = {(Sint16)toolbox.x, (Sint16)toolbox.y, (Uint16)toolbox.width, (Uint16)toolbox.height};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, 0, 0, 0));
}
