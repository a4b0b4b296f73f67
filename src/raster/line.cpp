#include "raster/raster.h"
#include "raster/walk.h"

int linemask[NUMLINEMASKS][LINEMASKLEN];

static constexpr int masks[NUMLINEMASKS][LINEMASKLEN] = {
    {1, -1},
    {1, 0, 1, 0, -1},
    {1, 1, 1, 0, 0, 0, -1},
    {1, 1, 0, 0, 0, 1, 0, 0, 0, -1},
};

void initlinemask()
{
    for (int i = 0; i < NUMLINEMASKS; i++)
        for (int j = 0; j < LINEMASKLEN; j++)
            linemask[i][j] = masks[i][j];
}

void drawpixel(SDL_Surface *screen, int x, int y, SDL_Color c)
{
    Uint32 v = SDL_MapRGB(screen->format, c.r, c.g, c.b);
    if (x < 0 || y < 0 || x >= screen->w || y >= screen->h)
        return;
    Uint8 *row = (Uint8 *)screen->pixels + y * screen->pitch;
    switch (screen->format->BytesPerPixel) {
    case 1:
        row[x] = (Uint8)v;
        break;
    case 2:
        ((Uint16 *)row)[x] = (Uint16)v;
        break;
    case 3:
        row[3 * x] = (Uint8)v;
        row[3 * x + 1] = (Uint8)(v >> 8);
        row[3 * x + 2] = (Uint8)(v >> 16);
        break;
    case 4:
        ((Uint32 *)row)[x] = v;
        break;
    }
}

void drawline(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, int linestyle)
{
    int thickness = STYLE_THICKNESS(linestyle);
    int style = STYLE_PATTERN(linestyle);
    int arrow = STYLE_ARROW(linestyle);
    if (thickness == 0)
        return;
    // No pattern beyond dash-dot exists; draw such lines solid.
    if (style >= NUMLINEMASKS)
        style = 0;
    int maskindex = 0, maskcount = 0;
    walkline(x1, y1, x2, y2, [&](int x, int y) {
        if (linemask[style][maskindex] == 1)
            for (int i = 0; i < thickness; i++)
                for (int j = 0; j < thickness; j++)
                    drawpixel(screen, x + i, y + j, c);
        if (++maskcount == thickness) {
            maskcount = 0;
            if (++maskindex == LINEMASKLEN || linemask[style][maskindex] == -1)
                maskindex = 0;
        }
    });
    if (arrow == 1 || arrow == 3)
        drawarrowhead(screen, x1, y1, x2, y2, c, linestyle, 1);
    if (arrow == 2 || arrow == 3)
        drawarrowhead(screen, x1, y1, x2, y2, c, linestyle, 2);
}
