/*
 * Draws the panel that names the current map and lists its children, on the window surface in
 * point size 10. drawmapbox sets the order: grey background, title, back arrow, then the child
 * rows, with the font height as the row pitch. The children table is refilled on each draw, and
 * drawchildlist then overwrites entries with scroll markers so that the table matches the rows on
 * the window.
 */
#include "panels/mapbox.h"

#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "raster/raster.h"
#include "view/text.h"
#include "view/viewport.h"

#define BOXTEXTSIZE 10

static int textwidth(const char *s)
{
    int tw = 0, th = 0;
    if (fontat(BOXTEXTSIZE))
        TTF_SizeText(fontat(BOXTEXTSIZE), s, &tw, &th);
    return tw;
}

// Each pass drops one character and turns the last two into dots, so "backbone" becomes "backb..",
// then "back..". The loop also ends at the empty string, which is what a width of zero or less
// leads to.
void shortenname(char *s, int w)
{
    size_t len = strnlen(s, TEXTLEN - 1);
    s[len] = '\0';
    while (len > 0 && textwidth(s) >= w) {
        s[--len] = '\0';
        for (size_t i = len >= 2 ? len - 2 : 0; i < len; i++)
            s[i] = '.';
    }
}


static void drawcaret(int cx, int tipy, int basey)
{
    drawline(screen, cx - 3, basey, cx, tipy, white, 1);
    drawline(screen, cx + 3, basey, cx, tipy, white, 1);
}

static void drawtitle(int X, int Y, int w, int h, int th)
{
    char title[TEXTLEN];
    memcpy(title, map[curmap].name, TEXTLEN);
    title[TEXTLEN - 1] = '\0';
    shortenname(title, w);
    drawbox(screen, X, Y, X + w - 2, Y + h, white, nullptr);
    drawbox(screen, X + 1, Y + 1, X + w - 3, Y + th, white, nullptr);
    int tx = (X + 1) + (w - 3) / 2 - textwidth(title) / 2;
    text_t t = {};
    memcpy(t.text, title, TEXTLEN);
    t.x = tx;
    t.y = Y + 1;
    t.h = BOXTEXTSIZE;
    t.c = black;
    t.anchor = -1;
    drawtext(screen, &t, FALSE);
    drawline(screen, X + 1, Y + 1 + th, X + w - 1, Y + 1 + th, white, 1);
}

static void drawbackarrow(int X, int r, int w)
{
    drawline(screen, X + 6, r + 5, X + w - 14, r + 5, white, 1);
    drawline(screen, X + 6, r + 5, X + 16, r + 1, white, 1);
    drawline(screen, X + 6, r + 5, X + 16, r + 9, white, 1);
}

static void drawchildname(int c, int x, int y, int w)
{
    text_t t = {};
    memcpy(t.text, map[c].name, TEXTLEN);
    t.text[TEXTLEN - 1] = '\0';
    shortenname(t.text, w);
    t.x = x;
    t.y = y;
    t.h = BOXTEXTSIZE;
    t.c = isinhistory(c) >= 0 ? cyan : white;
    t.anchor = -1;
    drawtext(screen, &t, FALSE);
}

// The child rows from offset on; the last row that fits turns into the
// scroll-down row when the list is longer. `more` says that children were
// left out of the table, which also ends the list in a scroll-down row.
static void drawchildlist(int X, int Y, int w, int h, int th, int r, int more)
{
    int cx = X + 1 + w / 2;
    // The extra row past the table stands for the children left out; the table is not indexed
    // there.
    int end = numchildren + (more ? 1 : 0);
    for (int i = mapbox.offset; i < end; i++) {
        // In a scrolled list the first row is the scroll-up row and hides the child at offset, so
        // the names start at offset + 1.
        if (i == mapbox.offset && mapbox.offset > 0) {
            if (i < numchildren)
                children[i] = CHILDUP;
            drawcaret(cx, r + th - 7, r + th - 4);
        } else if (r + 10 >= Y + h) {
            // This row does not fit, so the one before it is painted over. With Y 0, h 100 and th
            // 13 the rows start at 28; the sixth, at 93, fails as 103 >= 100, and the caret
            // replaces the fifth.
            r = r - th - 1;
            SDL_Rect f = {(Sint16)(X + 1), (Sint16)r, (Uint16)(w - 3), (Uint16)th};
            SDL_FillRect(screen, &f, SDL_MapRGB(screen->format, grey.r, grey.g, grey.b));
            drawcaret(cx, r + th - 4, r + th - 7);
            if (i > 0)
                children[i - 1] = CHILDDOWN;
            return;
        } else if (i == numchildren) {
            // Room is left but the table is full: a caret with no entry behind it.
            drawcaret(cx, r + th - 4, r + th - 7);
        } else {
            drawchildname(children[i], X + 1, r, w);
        }
        r += th;
    }
}

void drawmapbox()
{
    redrawmask &= ~R_MAPBOX;
    if (!screen)
        return;
    int X = mapbox.x, Y = mapbox.y, w = mapbox.width, h = mapbox.height, W = screen->w;
    int th = fontheight(BOXTEXTSIZE);
    if (mapbox.offset < 0)
        mapbox.offset = 0;
    // A negative height would wrap to a large value in the unsigned field, so it is held to 0.
    SDL_Rect area = {(Sint16)X, (Sint16)Y, (Uint16)(W - X), (Uint16)(h < 0 ? 0 : h)};
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, grey.r, grey.g, grey.b));
    updatewindowrect(X, Y, W - X, h);
    drawtitle(X, Y, w, h, th);
    int r = Y + 2 + th;
    if (numhistory >= 1)
        drawbackarrow(X, r, w);
    r = Y + 2 + 2 * th;
    int total = collectchildren();
    drawchildlist(X, Y, w, h, th, r, total > numchildren);
    updatewindowrect(X, Y, W - X, h + 2);
}
