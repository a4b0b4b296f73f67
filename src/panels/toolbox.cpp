/*
 * Paints the toolbox straight onto the window surface. A redraw fills the panel's background, then
 * builds the cells one by one: bevel, picture, and on top the decoration that reflects current
 * colours, line defaults and switches. The mode's frame comes last, found from the state through a
 * table. No covered pixels are saved here, so a frame goes away when its cell is drawn again.
 */
#include "panels/toolbox.h"

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "raster/raster.h"
#include "view/viewport.h"

int oldselection = -1;
int dontpaste = FALSE;
SDL_Surface *toolbg = nullptr;

// Which button shows the mode of a state, and whether in the blue frame.
struct selector_t {
    int state;
    int button;
    int alt;
};
// Several states may share a button, and the alt flag can tell them apart by colour. A state with
// no entry gets no frame.
static constexpr selector_t selectors[] = {
    {S_NONE, B_SELECT, FALSE},     {S_ADDOBJ, B_ADDOBJ, FALSE},     {S_CHANGETYPE, B_ADDOBJ, TRUE},
    {S_ADDTEXT, B_ADDTEXT, FALSE}, {S_SAVE, B_SAVE, FALSE},         {S_LOAD, B_LOAD, FALSE},
    {S_MATCHSIZE, B_MATCHSIZE, FALSE}, {S_MATCHX, B_MATCHPOS, FALSE}, {S_MATCHY, B_MATCHPOS, FALSE},
    {S_MAPLINK, B_MAPLINK, FALSE}, {S_FLOWS, B_FLOWS, FALSE},
};

// *alt is written before the search, so it is FALSE on a miss too; the pointer must not be null.
int selectorbutton(int s, int *alt)
{
    *alt = FALSE;
    for (const selector_t &sel : selectors)
        if (sel.state == s) {
            *alt = sel.alt;
            return sel.button;
        }
    return -1;
}

static void hline(int x1, int x2, int y, SDL_Color c) { drawline(screen, x1, y, x2, y, c, 1); }
static void vline(int x, int y1, int y2, SDL_Color c) { drawline(screen, x, y1, x, y2, c, 1); }

// The raised cell: light top and left, dark bottom and right, grey face.
static void drawbevel(int x, int y, int s)
{
    hline(x, x + s, y, gridhigh);
    hline(x, x + s, y + 1, gridhigh);
    hline(x, x + s, y + s - 1, gridlow);
    hline(x, x + s, y + s, gridlow);
    // Later strokes win at the corners: this one turns the bottom left pixel light again, while
    // the dark right edge starts at y + 1 and leaves the top right one light.
    vline(x, y, y + s, gridhigh);
    vline(x + 1, y, y + s - 1, gridhigh);
    vline(x + s, y + 1, y + s, gridlow);
    vline(x + s - 1, y + 1, y + s, gridlow);
    for (int row = y + 2; row <= y + s - 1; row++)
        hline(x + 2, x + s - 2, row, gridmiddle);
}

// Two lamp halves: off shows red-left, on shows green-right (yellow while
// flows are being defined).
static void drawlamp(const SDL_Rect &a, int on)
{
    SDL_Color left = on ? black : red;
    SDL_Color right = on ? (state == S_FLOWS ? yellow : green) : black;
    // The halves meet without overlap: with a.w 36 the left spans offsets 5 to 21 and the right 22
    // to 29.
    drawbox(screen, a.x + 5, a.y + 20, a.x + a.w - 15, a.y + a.h - 5, left, &left);
    drawbox(screen, a.x + a.w - 14, a.y + 20, a.x + a.w - 7, a.y + a.h - 5, right, &right);
}

// The fill button without a fill colour: black with a white cross.
static void drawnofill(const SDL_Rect &a)
{
    floodfill(screen, a.x + 5, a.y + 5, black);
    int cx = a.x + a.w / 2, cy = a.y + a.h / 2;
    drawline(screen, cx - 3, cy - 7, cx + 3, cy - 1, white, 1);
    drawline(screen, cx + 3, cy - 7, cx - 3, cy - 1, white, 1);
}

// Samples of the default thickness, dash pattern and arrowhead.
static void drawlinesamples(const SDL_Rect &a)
{
    // A thicker sample starts higher and ends sooner: t = 6 gives row a.y + 2 and right end a.x +
    // a.w - 11. The other two samples keep thickness 1, so each shows one setting.
    int t = defthickness;
    int ty = a.y + 5 - t / 2;
    drawline(screen, a.x + 5, ty, a.x + a.w - t - 5, ty, white, MAKESTYLE(t, 0, 0));
    drawline(screen, a.x + 5, a.y + 15, a.x + a.w - 5, a.y + 15, white, MAKESTYLE(1, defstyle, 0));
    drawline(screen, a.x + 5, a.y + 24, a.x + a.w - 5, a.y + 24, white, MAKESTYLE(1, 0, defarrow));
}

static void drawdecoration(int i, const SDL_Rect &a)
{
    switch (i) {
    case B_FGCOL:
        // The fill spreads over the seed pixel's colour until another colour stops it, so the
        // picture must already be in place to bound it.
        floodfill(screen, a.x + 5, a.y + 5, fgcol);
        break;
    case B_FILLCOL:
        if (objfillcol.unused & COL_SET)
            floodfill(screen, a.x + 5, a.y + 5, objfillcol);
        else
            drawnofill(a);
        break;
    case B_GRID:
        drawlamp(a, grid);
        break;
    case B_FLOWS:
        drawlamp(a, showflows);
        break;
    case B_LINESTYLE:
        drawlinesamples(a);
        break;
    }
}

static void drawbutton(int i, int x, int y, int s)
{
    drawbevel(x, y, s);
    SDL_Rect a = {(Sint16)(x + 2), (Sint16)(y + 2), (Uint16)(s - 4), (Uint16)(s - 4)};
    if (SDL_Surface *img = button[i].img) {
        SDL_SetColorKey(img, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(img->format, 0, 0, 0));
        // SDL_BlitSurface writes the clipped rectangle back into its argument; the copy keeps `a`
        // whole for the decoration.
        SDL_Rect d = a;
        SDL_BlitSurface(img, nullptr, screen, &d);
    }
    drawdecoration(i, a);
}

void drawtoolbox()
{
    redrawmask &= ~R_TOOLBOX;
    if (!screen)
        return;
    if (oldselection >= 0)
        dontpaste = TRUE;
    SDL_Rect r = {(Sint16)toolbox.x, (Sint16)toolbox.y, (Uint16)toolbox.width, (Uint16)toolbox.height};
    const SDL_Color &bg = toolbox.bgcol;
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, bg.r, bg.g, bg.b));
    int s = toolbox.gridsize, x = toolbox.x, y = toolbox.y;
    int n = numbuttons > MAXBUTTONS ? MAXBUTTONS : numbuttons;
    for (int i = 0; i < n; i++) {
        // Cells wrap at the window's right edge, while the frame is placed by gridrowlen, so the
        // two must agree. With x 700, s 40 and a window 800 wide, cells start at 700 and 743, and
        // gridrowlen must be 2.
        if (x + s >= screen->w) {
            y += s + 3;
            x = toolbox.x;
            if (y + s >= toolbox.height)
                break;
        }
        drawbutton(i, x, y, s);
        updatewindowrect(x, y, s + 3, s + 3);
        x += s + 3;
    }
    int alt;
    int b = selectorbutton(state, &alt);
    if (b >= 0)
        drawtoolboxselector(b, alt);
}

void drawtoolboxselector(int buttonid, int altcolour)
{
    // A row length below 1 would make the division and remainder below fail.
    if (!screen || buttonid < 0 || toolbox.gridrowlen < 1)
        return;
    int s = toolbox.gridsize;
    int x = toolbox.x + (buttonid % toolbox.gridrowlen) * (s + 3);
    int y = toolbox.y + (buttonid / toolbox.gridrowlen) * (s + 3);
    SDL_Color c = altcolour ? blue : red;
    hline(x, x + s, y, c);
    hline(x, x + s, y + 1, c);
    hline(x, x + s, y + s - 1, c);
    hline(x, x + s, y + s, c);
    vline(x, y, y + s, c);
    vline(x + 1, y, y + s, c);
    vline(x + s - 1, y, y + s, c);
    vline(x + s, y, y + s, c);
    updatewindowrect(x, y, s + 3, s + 3);
}
