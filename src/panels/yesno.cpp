#include <SDL_ttf.h>

#include <cstdio>

#include "app/app.h"
#include "doc/document.h"
#include "panels/prompts.h"
#include "raster/raster.h"
#include "view/text.h"
#include "view/viewport.h"

// Draws `word` in point size `size` centred on x = cx. Drawn as a text item
// so that a position left of the window is kept, not taken for centring.
static void drawcentredword(const char *word, int size, int cx, int y)
{
    text_t t;
    snprintf(t.text, sizeof t.text, "%s", word);
    int tw = 0, th = 0;
    if (fontat(size))
        TTF_SizeText(fontat(size), t.text, &tw, &th);
    t.x = cx - tw / 2;
    t.y = y;
    t.w = tw;
    t.h = size;
    t.c = blue;
    t.anchor = -1;
    drawtext(screen, &t, FALSE);
}

void drawyn(const char *prompt)
{
    if (!screen)
        return;
    int w = screen->w, h = screen->h;
    SDL_Rect r = {0, 0, (Uint16)(w - 1), (Uint16)(h - 1)};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, 255, 0, 0));
    drawbox(screen, 0, YNBOXTOP, w / 2 - 1, YNBOXBOTTOM, blue, nullptr);
    drawbox(screen, w / 2, YNBOXTOP, w - 1, YNBOXBOTTOM, blue, nullptr);
    drawtextat(screen, -1, 100, prompt, 40, blue);
    int quarter = (w - PANELW) / 4;
    drawcentredword("Yes", 99, quarter, 300);
    drawcentredword("No", 99, 3 * quarter, 300);
    SDL_Flip(screen);
}

int getyn(int x, int y)
{
    int w = windoww();
    if (y < YNBOXTOP || y > YNBOXBOTTOM || x < 0 || x > w - 1)
        return -1;
    return x <= w / 2 - 1 ? 1 : 0;
}
