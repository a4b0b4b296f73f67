// Contact sheet of the icon library: every object type of objects.dat at
// 20x20, 40x40 and 80x80 with its name, and the toolbox button pictures,
// saved as one BMP.
//
//   kelvane-icons OUT.bmp

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "app/app.h"
#include "doc/document.h"
#include "library/vector.h"
#include "raster/raster.h"
#include "view/text.h"
#include "view/viewport.h"

static const int sizes[] = {20, 40, 80};
#define NUMSIZES 3
#define MARGIN 10
#define GAP 8          // between the sizes of one type
#define NAMEH 16       // room for the name under the icons
#define CELLW (MARGIN + 20 + 3 + GAP + 40 + 3 + GAP + 80 + 3 + MARGIN)
#define CELLH (MARGIN + 80 + 3 + NAMEH + MARGIN)
#define COLUMNS 5
#define BUTTONROWH 60  // label and the row of button pictures

static const SDL_Color framecol = {215, 215, 215, 1};
static const SDL_Color labelcol = {0, 0, 0, 1};

// One type's three sizes, bottom-aligned, with the name below; each icon's
// w x h box is outlined faintly underneath it.
static void drawtype(SDL_Surface *sheet, int type, int cx, int cy)
{
    int x = cx + MARGIN;
    int base = cy + MARGIN + 80;
    for (int i = 0; i < NUMSIZES; i++) {
        int s = sizes[i];
        mapobject_t o = {type, x, base - s, s, s, -1, {0, 0, 0, 0}};
        drawbox(sheet, o.x - 1, o.y - 1, o.x + s, o.y + s, framecol, nullptr);
        drawobject(sheet, &o, TRUE, FALSE);
        x += s + 3 + GAP;
    }
    char label[TEXTLEN + 16];
    snprintf(label, sizeof label, "%d %s", type, objtype[type].name);
    drawtextat(sheet, cx + MARGIN, base + 5, label, 10, labelcol);
}

static void drawbuttons(SDL_Surface *sheet, int y)
{
    drawtextat(sheet, MARGIN, y, "buttons", 10, labelcol);
    int x = MARGIN;
    for (int i = 0; i < numbuttons && i < MAXBUTTONS; i++) {
        SDL_Surface *img = button[i].img;
        if (!img)
            continue;
        drawbox(sheet, x - 1, y + 17, x + img->w, y + 18 + img->h, framecol, nullptr);
        SDL_Rect r = {(Sint16)x, (Sint16)(y + 18), 0, 0};
        SDL_BlitSurface(img, nullptr, sheet, &r);
        x += img->w + 6;
    }
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUT.bmp\n", argv[0]);
        return 2;
    }
    if (startheadless() != 0) {
        fprintf(stderr, "%s: cannot start the graphics\n", argv[0]);
        return 1;
    }
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    int rows = (types + COLUMNS - 1) / COLUMNS;
    int width = COLUMNS * CELLW;
    int buttonsw = MARGIN + MAXBUTTONS * (toolbox.gridsize + 4);
    if (buttonsw > width)
        width = buttonsw;
    int height = BUTTONROWH + rows * CELLH + MARGIN;
    const SDL_PixelFormat *f = screen->format;
    SDL_Surface *sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask,
                                              f->Gmask, f->Bmask, f->Amask);
    if (!sheet) {
        fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    const SDL_Color &bg = map[curmap].bgcol;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, bg.r, bg.g, bg.b));
    drawbuttons(sheet, MARGIN);
    for (int t = 0; t < types; t++)
        drawtype(sheet, t, (t % COLUMNS) * CELLW, BUTTONROWH + (t / COLUMNS) * CELLH);
    int status = 0;
    if (SDL_SaveBMP(sheet, argv[1]) < 0) {
        fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], SDL_GetError());
        status = 1;
    } else {
        printf("%d object types, %d buttons -> %s\n", types, numbuttons, argv[1]);
    }
    SDL_FreeSurface(sheet);
    cleanup();
    return status;
}
