#include "panels/obox.h"

#include "app/app.h"
#include "view/viewport.h"

// Least drawing until the palette exists: its background.
void drawobox()
{
    if (!screen)
        return;
    SDL_Rect r = {(Sint16)obox.x, (Sint16)obox.y, (Uint16)obox.width, (Uint16)obox.height};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, 0, 0, 0));
}
