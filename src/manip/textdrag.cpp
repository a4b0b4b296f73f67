/*
 * Handles typing, editing, moving and resizing text items on the current map. Typed text is
 * collected in the shared buffer text, and endtext() makes a new item from it while endtextedit()
 * writes it back to the selected one. Moves and resizes start by recording the press point and
 * saving window pixels with takebg(), redraw their feedback at each pointer step, and change the
 * item only in their end function. A text's h serves as its point size and its w as the measured
 * width, so a change of wording or size has to measure again.
 */
#include "manip/textdrag.h"

#include <climits>
#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/items.h"
#include "manip/drag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "raster/raster.h"
#include "view/map.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

// Set from the item by startedittext() and handed to createtext() by endtext().
int textanchor = -1;

#define MINTEXTSIZE 6     // smallest size a size drag leaves
#define MAXTEXTSIZE (NUMFONTS - 1)

void measuretext(const char *s, int size, int *w, int *h)
{
    *w = *h = 0;
    TTF_Font *f = fontat(size < 1 ? 1 : size > MAXTEXTSIZE ? MAXTEXTSIZE : size);
    if (f && s)
        TTF_SizeText(f, s, w, h);
}

static text_t *textitem(int i)
{
    map_t *m = &map[curmap];
    return i >= 0 && i < m->numtext && i < MAXTEXT ? &m->textob[i] : nullptr;
}

// The entry's saved pixels back on the window, then released.
static void dropecho()
{
    // The order matters: freebg() also clears the saved size, after which nothing could be put
    // back.
    putbackbg();
    freebg();
}

int endtext()
{
    dropecho();
    map_t *m = &map[curmap];
    if (text[0] == '\0') {
        setstatus("%s", "Text entry aborted.");
        changestate(S_NONE);
        markredraw(R_MAP);
        return -1;
    }
    // Both tables are checked before createtext(), whose result is used as an index below without
    // a further check.
    if (m->numtext >= MAXTEXT || m->numthings >= MAXTHINGS) {
        seterror(255);
        if (m->numtext >= MAXTEXT)
            setstatus("ERROR: Maximum text count (%d) exceeded.", MAXTEXT);
        else
            setstatus("ERROR: Maximum item count (%d) exceeded.", MAXTHINGS);
        changestate(S_NONE);
        markredraw(R_MAP);
        return -1;
    }
    int w, h;
    measuretext(text, NEWTEXTSIZE, &w, &h);
    // startx and starty hold the place where the entry began, and the width is measured at the
    // size that new items get.
    int n = createtext(text, startx, starty, textanchor, w);
    const text_t *t = &m->textob[n];
    setstatus("Added text object #%d: '%s'.", n, t->text);
    drawstatusbar();
    changestate(S_NONE);
    markredraw(R_MAP);
    return 0;
}

// Fills the window rectangle (x, y, w, h), held inside the map area, with
// the map's background.
static void blankmaparea(long long x, long long y, long long w, long long h)
{
    if (!screen)
        return;
    // Drawn before the fill, because a redraw still pending would paint over the blanked
    // rectangle.
    drawframe(0);
    long long l = x < 0 ? 0 : x, t = y < 0 ? 0 : y;
    long long r = x + w > mapareaw() ? mapareaw() : x + w, b = y + h > mapareah() ? mapareah() : y + h;
    if (r <= l || b <= t)
        return;
    const SDL_Color &c = map[curmap].bgcol;
    SDL_Rect d = {(Sint16)l, (Sint16)t, (Uint16)(r - l), (Uint16)(b - t)};
    SDL_FillRect(screen, &d, SDL_MapRGB(screen->format, c.r, c.g, c.b));
    updatewindowrect((int)l, (int)t, (int)(r - l), (int)(b - t));
}

void startedittext(int o)
{
    text_t *t = textitem(o);
    if (!t || readonly)
        return;
    map_t *m = &map[curmap];
    m->selecteditem = o;
    m->selecteditemtype = T_TEXT;
    long long ax, ay;
    textcorner(t, &ax, &ay);
    startx = clampint(ax);
    starty = clampint(ay);
    textanchor = textanchorobj(t);
    // A record read from a file need not end inside its array.
    size_t len = strnlen(t->text, TEXTLEN - 1);
    memcpy(text, t->text, len);
    text[len] = '\0';
    // Typing goes on after the last character of the existing text.
    textpos = text + len;
    freebg();
    updateheight = t->h;
    // Blanks the old wording so that it doesn't show behind the entry. The stored item itself is
    // unchanged until endtextedit().
    blankmaparea(viewx(ax), viewy(ay), zoomedside(t->w), fontheight(zoomfont(textsize(t))));
    updatetextcursor();
    changestate(S_EDITTEXT);
}

int endtextedit()
{
    dropecho();
    // Empty text doesn't end the edit: the state stays S_EDITTEXT and the item keeps its old
    // wording. The echo was removed above, so it has to be drawn again here.
    if (text[0] == '\0') {
        updatetextcursor();  // the entry stays on show while it is being edited
        return -1;
    }
    map_t *m = &map[curmap];
    // The item is found again through the selection; if that no longer names a text, the edit ends
    // and the typed words are dropped.
    text_t *t = m->selecteditemtype == T_TEXT ? textitem(m->selecteditem) : nullptr;
    if (!t) {
        changestate(S_NONE);
        markredraw(R_MAP);
        return -1;
    }
    snprintf(t->text, sizeof t->text, "%s", text);
    int w, h;
    // The stored copy is measured, not the buffer, so the width is right even if the text was cut
    // to fit. The point size stays as it was.
    measuretext(t->text, t->h, &w, &h);
    t->w = w;
    setmod(TRUE);
    setstatus("Updated text object #%d to '%s'\n", m->selecteditem, t->text);
    drawstatusbar();
    changestate(S_NONE);
    markredraw(R_MAP);
    return 0;
}

// The translucent picture of t: its text on white, white see-through,
// half opaque; held to the window's size.
static void makeshadow(const text_t *t, int fh)
{
    freeshadow();
    if (!screen || t->w < 0)
        return;
    long long w = (long long)t->w + 3, h = (long long)fh + 3;
    // The picture is cut to the window's size, as no more of it could be seen at once.
    if (w > screen->w) w = screen->w;
    if (h > screen->h) h = screen->h;
    const SDL_PixelFormat *f = screen->format;
    shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)w, (int)h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                  f->Bmask, f->Amask);
    if (!shadow)
        return;
    // White serves as the see-through colour, so it is mapped in the picture's own format and
    // fills it before the text is drawn.
    Uint32 white = SDL_MapRGB(shadow->format, 255, 255, 255);
    SDL_FillRect(shadow, nullptr, white);
    text_t at = *t;
    // The copy sits at the origin without an anchor, so that the text lands in the picture's
    // corner and not at its place on the map.
    at.x = at.y = 0;
    at.anchor = -1;
    drawtext(shadow, &at, FALSE);
    SDL_SetColorKey(shadow, SDL_SRCCOLORKEY | SDL_RLEACCEL, white);
    SDL_SetAlpha(shadow, SDL_SRCALPHA, 128);
}

// t as it is drawn at the level: its width and point size there.
static text_t drawnat(const text_t *t)
{
    text_t d = *t;
    d.w = zoomedside(t->w);
    // Here h is a point size and goes through zoomfont(), while the width is a length and goes
    // through zoomedside().
    d.h = zoomfont(textsize(t));
    return d;
}

int starttextmove(int x, int y)
{
    text_t *t = textitem(map[curmap].curtext);
    if (!t || readonly)
        return 0;
    long long ax, ay;
    textcorner(t, &ax, &ay);
    text_t d = drawnat(t);
    int fh = fontheight(d.h);
    // The shadow follows the pointer on the window: window pixels.
    xoff = clampint((long long)viewx(ax) - viewx(x));
    // With the text's corner at window position 100 and the press at 112 the offset is -12, so a
    // pointer at 150 puts the corner at 138.
    yoff = clampint((long long)viewy(ay) - viewy(y));
    startx = x;
    starty = y;
    changestate(S_MOVETEXT);
    freebg();
    // The window shows the map shifted by the scroll offsets.
    takebg(viewx(ax), viewy(ay), d.w, (long long)fh + 5);
    // Gets the copy already scaled, so the picture has the size the text has on the window.
    makeshadow(&d, fh);
    return 0;
}

int updatetextshadow(int x, int y)
{
    const map_t *m = &map[curmap];
    const text_t *t = textitem(m->curtext);
    if (!t || !screen)
        return 0;
    text_t d = drawnat(t);
    int fh = fontheight(d.h);
    long long nx = (long long)xoff + x, ny = (long long)yoff + y;
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    // Restores the last step's rectangle before takebg() reads the window, or the old outline
    // would be saved as background.
    putbackbg();
    nx = snapview(clampint(nx));
    ny = snapview(clampint(ny));
    takebg(nx, ny, d.w, (long long)fh + 5);
    // A corner held at 0 fails this test, so the text then moves without outline or picture; its
    // rectangle has been saved all the same.
    if (nx > 0 && ny > 0 && nx + d.w - 1 < zoomedwidth() && ny + zoomed(t->h) - 1 < zoomedheight()) {
        drawbox(screen, (int)nx, (int)ny, (int)(nx + d.w - 1), (int)(ny + fh + 2), m->boxcol, nullptr);
        if (shadow) {
            // This d hides the text_t d within the block; the update after it uses the outer one's
            // width again.
            SDL_Rect d = {(Sint16)nx, (Sint16)ny, 0, 0};
            SDL_BlitSurface(shadow, nullptr, screen, &d);
        }
    }
    updatewindowrect((int)nx, (int)ny, clampint((long long)d.w + 3), fh + 5);
    return 0;
}

int endtextmove(int x, int y)
{
    putbackbg();
    freeshadow();
    freebg();
    map_t *m = &map[curmap];
    text_t *t = textitem(m->curtext);
    if (!t)
        return -1;
    long long dx = (long long)x - startx, dy = (long long)y - starty;
    long long ax, ay;
    textcorner(t, &ax, &ay);
    long long nx = ax + dx, ny = ay + dy;
    // The whole text must lie strictly inside the map. On a map 640 wide, a text 100 wide may
    // start at 1 to 539; elsewhere the item stays where it was.
    if (!(nx > 0 && nx < (long long)m->width - t->w && ny > 0 && ny < (long long)m->height - t->h))
        return -1;
    // The stored value (the offset of an attached item) lands on the grid.
    if (grid && gridsize != 0) {
        // The step is shortened toward zero to a multiple of the grid: x = 13 moved by 20 gives
        // 33, 3 too far, so dx becomes 17 and x 30. For a negative offset the remainder is
        // negative too: -13 moved by -10 ends at -20.
        dx -= ((long long)t->x + dx) % gridsize;
        dy -= ((long long)t->y + dy) % gridsize;
    }
    t->x = clampint(t->x + dx);
    t->y = clampint(t->y + dy);
    setmod(TRUE);
    return 0;
}

int startresizetext(int x, int y)
{
    map_t *m = &map[curmap];
    text_t *t = textitem(m->curtext);
    if (!t || readonly)
        return 0;
    startx = x;
    starty = y;
    changestate(S_RESIZETEXT);
    int tw, th;
    // Measured at the stored size, so the first message gives map pixels; the updates measure at
    // the zoomed size.
    measuretext(t->text, t->h, &tw, &th);
    setstatus("Resizing text item #%d... (%dx%d)", m->curtext, tw, th);
    drawstatusbar();
    freebg();
    long long ax, ay;
    textcorner(t, &ax, &ay);
    // What the outline can cover lies inside the window.
    takebg(viewx(ax), viewy(ay), zoomedwidth(), zoomedheight());
    return 0;
}

int updateresizetextshadow(int x, int y)
{
    map_t *m = &map[curmap];
    text_t *t = textitem(m->curtext);
    if (!t || !screen)
        return 0;
    (void)x;
    // starty is a map coordinate, so the pointer's window position is converted first. Each map
    // pixel downward adds one point: size 12 dragged 8 down gives 20.
    long long s = (long long)t->h + ((long long)mapy(y) - starty);
    if (s > MAXTEXTSIZE) s = MAXTEXTSIZE;
    if (s <= 5) s = MINTEXTSIZE;
    int w, h;
    measuretext(t->text, zoomfont((int)s), &w, &h);
    putbackbg();
    long long ax, ay;
    textcorner(t, &ax, &ay);
    long long X = viewx(ax), Y = viewy(ay);
    long long bw = (long long)w + 2, bh = (long long)h + 4;
    // Limits the width of the saved rectangle to 100 pixels for each character of the text; the
    // minimum of 6 then applies even to an empty one.
    long long most = 100LL * (long long)strnlen(t->text, TEXTLEN - 1);
    if (bw > most) bw = most;
    if (bw < 6) bw = 6;
    if (bh < 6) bh = 6;
    takebg(X, Y, bw, bh);
    // Keeps the corner far from the limits of int, so that adding the width and height below can't
    // overflow.
    if (X > -INT_MAX / 2 && X < INT_MAX / 2 && Y > -INT_MAX / 2 && Y < INT_MAX / 2) {
        drawbox(screen, (int)X, (int)Y, (int)X + w, (int)Y + h, m->boxcol, nullptr);
        updatewindowrect((int)X, (int)Y, w + 1, h + 1);
    }
    setstatus("Resizing text item #%d... (%dx%d)", m->curtext, w, h);
    drawstatusbar();
    return 0;
}

int endtextresize(int x, int y)
{
    (void)x;
    putbackbg();
    freebg();
    map_t *m = &map[curmap];
    text_t *t = textitem(m->curtext);
    if (!t)
        return 0;
    long long ax, ay;
    textcorner(t, &ax, &ay);
    long long grow = (long long)y - starty;
    // A drag that would leave no size at all keeps the old one, while a small result is raised:
    // from size 12, a grow of -12 gives 12 again, but -8 gives 4 and then MINTEXTSIZE.
    long long s = (long long)t->h + grow > 0 ? (long long)t->h + grow : t->h;
    if (s <= 5) s = MINTEXTSIZE;
    if (s > MAXTEXTSIZE) s = MAXTEXTSIZE;
    // Kept inside the map's bottom edge, but never below the smallest size.
    if (ay + s >= m->height)
        s = (long long)m->height - ay - 1;
    if (s < MINTEXTSIZE)
        s = MINTEXTSIZE;
    // Measured without zoom, since the stored width is in map pixels. This comes after the last
    // change to s, so that width and size belong together.
    int w, h;
    measuretext(t->text, (int)s, &w, &h);
    // Only the stored width is cut at the right edge, not the wording: on a map 640 wide, a text
    // at 600 that measures 60 gets 39.
    if (ax + w >= m->width)
        w = clampint((long long)m->width - ax - 1);
    // A text whose corner already lies beyond the right edge would get a negative width, and
    // makeshadow() refuses those.
    if (w < 0)
        w = 0;
    t->w = w;
    t->h = (int)s;
    setmod(TRUE);
    setstatus("Text item #%d resized to %d points (%dx%d).", m->curtext, (int)s, w, h);
    markredraw(R_MAP);
    return 0;
}
