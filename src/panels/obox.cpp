/*
 * Draws a scrollable grid of object types as small previews and marks the selected one. obox.pos
 * counts rows of three, so drawobox starts at type pos * 3, and scrollobox changes pos within
 * limits taken from oboxvisible before drawing again. Cells wrap at the window's right edge while
 * the red frame is placed from obox.gridrowlen, so the panel's geometry has to give both the same
 * row length.
 */
#include "panels/obox.h"

#include <cstdio>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "library/vector.h"
#include "view/viewport.h"
#include "raster/raster.h"
#include "view/viewport.h"

// Whole cells per row times whole rows: width 120, height 117 and gridsize 40 give 3 * 3 = 9. The
// early return also keeps a gridsize of 0 out of the divisions.
int oboxvisible()
{
    if (obox.gridsize < 1)
        return 0;
    return (obox.width / obox.gridsize) * ((obox.height + 3) / obox.gridsize);
}

// One-pixel square from the corner (x, y) to (x + s, y + s).
static void drawsquare(int x, int y, int s, SDL_Color tl, SDL_Color br)
{
    drawline(screen, x, y, x + s, y, tl, 1);
    drawline(screen, x, y, x, y + s, tl, 1);
    drawline(screen, x, y + s, x + s, y + s, br, 1);
    drawline(screen, x + s, y, x + s, y + s, br, 1);
}

// The digit of shortcut key k on a yellow patch at the cell's bottom left.
static void drawshortcutlabel(int k, int x, int y, int s)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", k);
    if (!fontat(10))
        return;
    SDL_Surface *label = TTF_RenderText_Blended(fontat(10), digits, blue);
    if (!label)
        return;
    int tw = label->w;
    // The patch's height follows the label's width.
    drawbox(screen, x + 2, y + s - 12, x + 2 + tw, y + s - 10 + tw, yellow, &yellow);
    SDL_Rect d = {(Sint16)(x + 3), (Sint16)(y + s - 14), 0, 0};
    SDL_BlitSurface(label, nullptr, screen, &d);
    SDL_FreeSurface(label);
}

static void drawcell(int n, int x, int y, int s)
{
    drawsquare(x, y, s, gridhigh, gridlow);
    const SDL_Color &face = obox.gridbgcol;
    SDL_Rect r = {(Sint16)(x + 1), (Sint16)(y + 1), (Uint16)(s - 1), (Uint16)(s - 1)};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, face.r, face.g, face.b));
    mapobject_t o = {};
    o.type = n;
    o.x = x + 1;
    o.y = y + 1;
    o.w = o.h = s - 2;
    o.child = -1;
    drawobject(screen, &o, TRUE, FALSE);
    int keys = shortcutnum > SHORTCUTS ? SHORTCUTS : shortcutnum;
    for (int k = 0; k < keys; k++)
        if (shortcut[k] == n)
            drawshortcutlabel(k, x, y, s);
}

void drawobox()
{
    if (!screen)
        return;
    SDL_Rect r = {(Sint16)obox.x, (Sint16)obox.y, (Uint16)obox.width, (Uint16)obox.height};
    const SDL_Color &bg = obox.bgcol;
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, bg.r, bg.g, bg.b));
    int s = obox.gridsize, W = screen->w, H = screen->h;
    int ntypes = numobjtypes > MAXOBJTYPES ? MAXOBJTYPES : numobjtypes;
    // Multiplied as long long and then capped at ntypes, so a very large pos gives an empty grid
    // instead of a wrapped index.
    long long first = obox.pos > 0 ? obox.pos * 3LL : 0;
    int x = obox.x, y = obox.y;
    for (int n = (int)(first < ntypes ? first : ntypes); n < ntypes; n++) {
        if (x + s >= W) {
            x = obox.x;
            if (y + s >= H)
                break;
            y += s + 3;
        }
        drawcell(n, x, y, s);
        x += s + 3;
    }
    int rowlen = obox.gridrowlen;
    // selectedtype comes with the map's file: wide, so that it cannot wrap.
    long long sel = map[curmap].selectedtype - (obox.pos > 0 ? obox.pos : 0) * 3LL;
    // Selected type 7 with pos 1 and rowlen 3 gives sel 4: column 1 of row 1, both counted from 0.
    // A type scrolled off above gives a negative sel and gets no frame.
    if (rowlen > 0 && sel >= 0 && sel < oboxvisible())
        drawsquare(obox.x + (sel % rowlen) * (s + 3), obox.y + (sel / rowlen) * (s + 3), s, red, red);
}

void scrollobox(int amt)
{
    if (amt < 0) {
        obox.pos += amt;
        if (obox.pos < 0)
            obox.pos = 0;
        drawobox();
    } else if (amt > 0) {
        int v = oboxvisible();
        // With 20 types, 9 visible cells and pos 2, a request for 5 rows shrinks to 2, as (2 + 2)
        // * 3 + 9 = 21 is within 22. The extra 2 lets a partly filled last row come into view.
        while (amt > 0 && (obox.pos + amt) * 3 + v > numobjtypes + 2)
            amt--;
        obox.pos += amt;
        drawobox();
    }
    updatewindowrect(obox.x, obox.y, obox.width, obox.height);
}
