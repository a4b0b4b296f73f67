#include "panels/prompts.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "manip/drag.h"
#include "raster/raster.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

int maplistpos = 0;
int startx = 0, starty = 0;
int updateheight = 10;
SDL_Surface *bg = nullptr;
int bgx = 0, bgy = 0;

struct prompttitle_t {
    int state;
    const char *title;
};
static constexpr prompttitle_t prompttitles[] = {
    {S_SAVE, "Enter save filename:"},
    {S_LOAD, "Enter load filename:"},
    {S_RENAMEMAP, "Enter new map name:"},
    {S_SEARCH, "Enter search string:"},
    {S_PROPS, "Enter properties (name=value; name=value):"},
};

static const char *prompttitle(int s)
{
    for (const prompttitle_t &p : prompttitles)
        if (p.state == s)
            return p.title;
    return "";
}

// Measuring and drawing both pass through this limit, so they agree on the font; a size of 0 is
// treated as 1 in both.
static int clampsize(int size) { return size < 1 ? 1 : size > NUMFONTS - 1 ? NUMFONTS - 1 : size; }

static void measure(const char *s, int size, int *w, int *h)
{
    *w = *h = 0;
    if (fontat(clampsize(size)))
        TTF_SizeText(fontat(clampsize(size)), s, w, h);
}

// Draws `s` with its corner exactly at (x, y): no centring for a negative x.
static void drawliteral(SDL_Surface *dest, int x, int y, const char *s, int size, SDL_Color c)
{
    text_t t = {};
    snprintf(t.text, sizeof t.text, "%s", s);
    t.x = x;
    t.y = y;
    t.h = clampsize(size);
    t.c = c;
    t.anchor = -1;
    drawtext(dest, &t, FALSE);
}

// Offset of the entry cursor in the entry; the end when textpos is not inside it.
static size_t cursoroffset()
{
    const char *e = entrybuffer();
    size_t len = strnlen(e, entrysize() - 1);
    if (!textpos || textpos < e || textpos > e + len)
        return len;
    return (size_t)(textpos - e);
}

// The part of the entry that is drawn: from its start, unless the cursor
// would then lie beyond `width` (a long properties line): then from a
// point that leaves the cursor in view.
static const char *shownentry(int size, int width)
{
    const char *e = entrybuffer();
    size_t pos = cursoroffset(), span = width > 0 ? (size_t)width / 4 : 0;
    size_t from = pos > span ? pos - span : 0;
    for (;; from += 4) {
        char part[TEXTLEN];
        size_t n = pos - from < TEXTLEN - 1 ? pos - from : TEXTLEN - 1;
        memcpy(part, e + from, n);
        part[n] = '\0';
        int w, h;
        measure(part, size, &w, &h);
        if (w <= width - 4 * ENDCURSORW || from + 4 > pos)
            return e + from;
    }
}

// The blue block under the character at the cursor (ENDCURSORW wide at the
// end of the text), for the entry drawn from `shown` (a point inside
// it) in point size `size`: the width sw and height sh of the part before
// the cursor and the width cw of the block.
static void cursorspan(int size, const char *shown, int *sw, int *sh, int *cw)
{
    char prefix[TEXTLEN];
    const char *e = entrybuffer();
    size_t pos = cursoroffset(), skip = shown >= e && (size_t)(shown - e) <= pos ? (size_t)(shown - e) : 0;
    size_t n = pos - skip < TEXTLEN - 1 ? pos - skip : TEXTLEN - 1;
    memcpy(prefix, e + skip, n);
    prefix[n] = '\0';
    int ch;
    *cw = ENDCURSORW;
    measure(prefix, size, sw, sh);
    if (pos < strnlen(e, entrysize() - 1)) {
        char under[2] = {e[pos], '\0'};
        measure(under, size, cw, &ch);
    }
}

static int drawcursorblock(SDL_Surface *dest, int x, int y, int size, const char *shown)
{
    int sw, sh, cw;
    cursorspan(size, shown, &sw, &sh, &cw);
    if (cw >= 1)
        for (int row = y; row < y + sh; row++)
            drawline(dest, x + sw + 1, row, x + sw + cw, row, blue, 1);
    return cw;
}

// How far an entry drawn from x is moved left so that the cursor block
// ends inside the field whose right edge is at `right`: 0 while it fits.
static int entryscroll(int x, int right, int size, const char *shown)
{
    int sw, sh, cw;
    cursorspan(size, shown, &sw, &sh, &cw);
    int over = x + sw + cw + 1 - (right - 1);
    return over > 0 ? over : 0;
}

// A map not shown since its file was loaded may have any extent, even a
// negative one: none of it is visible then.
int visiblew()
{
    int w = map[curmap].width, a = mapareaw();
    return w < 0 ? 0 : w < a ? w : a;
}

int visibleh()
{
    int h = map[curmap].height, a = mapareah();
    return h < 0 ? 0 : h < a ? h : a;
}

void openprompt(int s)
{
    startx = 1;
    // A window height of 768 and a status bar of 14 give 375. showfiledialog places the field box
    // by the same formula, so the two have to change together or the text leaves its box.
    starty = (windowh() - STATUSBARH) / 2 - 2;
    freebg();
    if (s == S_SAVE || s == S_LOAD)
        snprintf(text, sizeof text, "%s", currentfilename);
    else if (s == S_RENAMEMAP)
        snprintf(text, sizeof text, "%.*s", TEXTLEN - 1, map[curmap].name);
    else
        text[0] = '\0';
    // Set only after text has its new contents, whose length fixes the end position.
    textpos = text + strlen(text);
    changestate(s);
}

void startprompt(int s)
{
    openprompt(s);
    markredraw(R_MAP);
}

int showfiledialog()
{
    if (!screen || !buffer)
        return 0;
    const map_t *m = &map[curmap];
    int W = screen->w, H = screen->h;
    SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, m->bgcol.r, m->bgcol.g, m->bgcol.b));
    const char *title = prompttitle(state);
    int tw, th;
    measure(title, PROMPTSIZE, &tw, &th);
    int titley = visibleh() / 4;
    drawtextat(buffer, -1, titley, title, PROMPTSIZE, black);
    if (state == S_SAVE)
        drawtextat(buffer, -1, titley + 2 * th, "(use extension of SVG/PNG/BMP to export)", PROMPTSIZE,
                   black);
    drawbox(buffer, 0, 0, W - PANELW, H - STATUSBARH, blue, nullptr);
    int fieldy = (H - STATUSBARH) / 2 - 2, fieldright = W - PANELW - 1;
    drawbox(buffer, 0, fieldy, fieldright, fieldy + th + 4, blue, nullptr);
    if (state == S_PROPS)
        drawtextat(buffer, -1, titley + 2 * th, propsubject(), PROMPTSIZE, black);
    // A properties line is longer than one text can be drawn: from near the cursor.
    const char *shown = state == S_PROPS ? shownentry(PROMPTSIZE, fieldright - startx) : text;
    int x = startx - entryscroll(startx, fieldright, PROMPTSIZE, shown);
    drawcursorblock(buffer, x, starty, PROMPTSIZE, shown);
    drawliteral(buffer, x, starty, shown, PROMPTSIZE, black);
    if (x != startx)
        drawbox(buffer, 0, fieldy, fieldright, fieldy + th + 4, blue, nullptr);
    SDL_BlitSurface(buffer, nullptr, screen, nullptr);
    updatewindowrect(0, 0, W - PANELW, H - STATUSBARH);
    return 0;
}

int updatetextcursor()
{
    if (state == S_SAVE || state == S_LOAD || state == S_RENAMEMAP || state == S_SEARCH || state == S_PROPS)
        return showfiledialog();
    if (!screen)
        return 0;
    // A text far out on a wide map lies off the window; its echo then draws nothing.
    int X = viewx(startx), Y = viewy(starty);
    // Echoed in the size the text will have on the map as shown.
    int size = zoomfont(clampsize(updateheight));
    putbackbg();
    freebg();
    int tw, th;
    measure(text, size, &tw, &th);
    takebg(X, Y, (long long)tw + 9, th);
    int cw = drawcursorblock(screen, X, Y, size, text);
    drawliteral(screen, X, Y, text, size, fgcol);
    updatewindowrect(X, Y, tw + cw + 3, th);
    return 0;
}

void drawmaplist(SDL_Surface *dest)
{
    if (!dest)
        return;
    const map_t *m = &map[curmap];
    int W = windoww(), H = windowh();
    SDL_Rect area = {0, 0, (Uint16)mapareaw(), (Uint16)mapareah()};
    SDL_FillRect(dest, &area, SDL_MapRGB(dest->format, m->bgcol.r, m->bgcol.g, m->bgcol.b));
    drawliteral(dest, 10, 10, "Select map to link to:", 20, black);
    drawbox(dest, 10, 50, W - PANELW - 1, 70, blue, nullptr);
    drawliteral(dest, 11, 51, "(none)", 18, blue);
    int n = nummaps > MAXMAPS ? MAXMAPS : nummaps;
    // scrollmaplist can leave -1 here when there are no maps, which counts as the top of the list.
    int first = maplistpos < 0 ? 0 : maplistpos;
    // With first at 3, map 3 fills the row from y 70 to 90 and map 4 the one below. Rows stop at
    // the last map or at the window's bottom.
    for (int i = first, y = 70; i < n && y < H; i++, y += 20) {
        drawbox(dest, 10, y, W - PANELW - 1, y + 20, blue, nullptr);
        char name[TEXTLEN];
        memcpy(name, map[i].name, TEXTLEN);
        name[TEXTLEN - 1] = '\0';
        drawliteral(dest, 11, y + 1, name, 18, blue);
    }
    if (dest == screen)
        SDL_Flip(screen);
}

void scrollmaplist(int amt)
{
    maplistpos += amt;
    if (amt < 0 && maplistpos < 0)
        maplistpos = 0;
    // With 10 maps and position 8, a step of 5 stops at 9, so the last map stays in view as the
    // only row under "(none)".
    if (amt > 0 && maplistpos > nummaps - 1)
        maplistpos = nummaps - 1;
    drawmaplist(screen);
}

// Steps c to the colour of the next chart cell; FALSE after the last.
// The ramp runs blue fastest through 11 values per component, then greys.
static int nextchartcolour(int c[3], int *greys)
{
    if (*greys) {
        // The greys run from 231 down in steps of 24 to 15, ten in all; at 15 another step would
        // go below 0, so the chart ends.
        if (c[0] <= 24 || c[1] <= 24 || c[2] <= 24)
            return FALSE;
        for (int k = 0; k < 3; k++)
            c[k] -= 24;
        return TRUE;
    }
    c[2] += 24;
    // The components carry like the digits of a counter: blue past its top value returns to 0 and
    // raises green, and green does the same to red.
    if (c[2] > 255) {
        c[2] = 0;
        c[1] += 24;
        if (c[1] > 255) {
            c[1] = 0;
            c[0] += 24;
            if (c[0] > 255) {
                *greys = TRUE;
                c[0] = c[1] = c[2] = 231;
                return TRUE;
            }
        }
    }
    // Steps of 24 reach 240, not 255; lifting it makes full intensity the eleventh value. That
    // gives 11 * 11 * 11 = 1331 ramp colours before the greys.
    for (int k = 0; k < 3; k++)
        if (c[k] > 239)
            c[k] = 255;
    return TRUE;
}

void drawcolorchart(SDL_Surface *dest)
{
    if (!dest)
        return;
    int c[3] = {0, 0, 0}, greys = FALSE, more = TRUE;
    int w = visiblew(), h = visibleh();
    // Only cells that end inside the visible area are drawn: a width of 200 gives 11 per row, the
    // last at x 180. Colours that find no room are left out.
    for (int y = 0; more && y < h - CHARTCELL; y += CHARTCELL)
        for (int x = 0; more && x < w - CHARTCELL; x += CHARTCELL) {
            // COL_SET goes in the unused byte as the mark of a colour that is present, the flag
            // the toolbox tests on objfillcol.
            SDL_Color fill = {(Uint8)c[0], (Uint8)c[1], (Uint8)c[2], COL_SET};
            drawbox(dest, x, y, x + CHARTCELL - 1, y + CHARTCELL - 1, black, &fill);
            more = nextchartcolour(c, &greys);
        }
    if (dest == screen)
        SDL_Flip(screen);
}
