#include "panels/statusbar.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "doc/props.h"
#include "live/source.h"
#include "live/state.h"
#include "raster/raster.h"
#include "view/liveview.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

SDL_Surface *searchbg = nullptr;

// A boxed marker ("MOD", "RO") near the bar's right end.
static void drawmarker(const char *label, int w, int h)
{
    int tw = 0, th = 0;
    if (fontat(9))
        TTF_SizeText(fontat(9), label, &tw, &th);
    drawbox(screen, w - 133, h - 13, w - 129 + tw, h - 12 + th, blue, nullptr);
    drawtextat(screen, w - 130, h - 12, label, 9, blue);
}

// The live field: right-aligned before the markers, over the message's end.
static void drawlivefield(int w, int h)
{
    char field[LIVEFIELDLEN];
    livefield((long long)time(nullptr), field, sizeof field);
    int tw = 0, th = 0;
    if (!fontat(9) || TTF_SizeText(fontat(9), field, &tw, &th) != 0)
        return;
    int right = w - 140, left = right - tw - 6;
    if (left < 0)
        return;
    SDL_Rect r = {(Sint16)left, (Sint16)(h - STATUSBARH + 1), (Uint16)(tw + 6), STATUSBARH - 1};
    SDL_Color c = livestale ? stalecolour : white;
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, c.r, c.g, c.b));
    drawtextat(screen, left + 3, h - 12, field, 9, livestale ? white : blue);
}

// Advance of each byte in the bar's point size, taken once per font: the
// summary below is cut by adding these up instead of measuring it again
// and again.
static int advanceof(unsigned char c)
{
    static int advance[256];
    static TTF_Font *from = nullptr;
    TTF_Font *f = fontat(10);
    if (f != from) {
        for (int i = 0; i < 256; i++) {
            int minx, maxx, miny, maxy, adv = 0;
            advance[i] = TTF_GlyphMetrics(f, (Uint16)(i ? i : ' '), &minx, &maxx, &miny, &maxy, &adv) == 0 ? adv : 0;
        }
        from = f;
    }
    return advance[c];
}

// Appends s to the summary while its width stays below `room`; FALSE once
// something did not fit.
static int fitappend(char *out, size_t *n, size_t cap, int *width, int room, const char *s)
{
    for (; *s; s++) {
        int a = advanceof((unsigned char)*s);
        if (*n + 1 >= cap || *width + a > room)
            return FALSE;
        out[(*n)++] = *s;
        *width += a;
    }
    out[*n] = '\0';
    return TRUE;
}

// The selected object's or link's first properties, after the message in
// blue as far as they fit before the markers: "[name=core-1; ip=10.0.0.1]".
static void drawselectedprops(int msgw, int w, int h)
{
    const map_t *m = &map[curmap];
    int kind = m->selecteditemtype == T_LINKPOINT ? T_LINK : m->selecteditemtype;
    int count = propcount(curmap, kind, m->selecteditem);
    if (count == 0 || !fontat(10))
        return;
    int x = 2 + msgw + 12, room = w - 140 - x - 3 * advanceof('.') - advanceof(']');
    if (room < 40)
        return;
    char shown[TEXTLEN];
    size_t n = 0;
    int width = 0, whole = fitappend(shown, &n, sizeof shown - 8, &width, room, "[");
    for (int i = 0; whole && i < count; i++) {
        const prop_t *p = propat(curmap, kind, m->selecteditem, i);
        whole = (i == 0 || fitappend(shown, &n, sizeof shown - 8, &width, room, "; ")) &&
                fitappend(shown, &n, sizeof shown - 8, &width, room, p->name) &&
                fitappend(shown, &n, sizeof shown - 8, &width, room, "=") &&
                fitappend(shown, &n, sizeof shown - 8, &width, room, p->value);
    }
    snprintf(shown + n, sizeof shown - n, "%s", whole ? "]" : "...]");
    drawtextat(screen, x, h - 12, shown, 10, blue);
}

void drawstatusbar()
{
    if (!screen)
        return;
    int w = screen->w, h = screen->h;
    if (errorflash) {
        Uint8 e = (Uint8)errorflash;
        statusbarcolour.r = 255;
        statusbarcolour.g = statusbarcolour.b = (Uint8)(255 - e);
    } else if (infoflash) {
        Uint8 i = (Uint8)infoflash;
        statusbarcolour.g = 255;
        statusbarcolour.r = statusbarcolour.b = (Uint8)(255 - i);
    }
    int barw = w - PANELW < 0 ? 0 : w - PANELW;
    SDL_Rect r = {0, (Sint16)(h - STATUSBARH), (Uint16)barw, STATUSBARH};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, statusbarcolour.r, statusbarcolour.g, statusbarcolour.b));
    if (errorflash || infoflash)
        statusbarcolour.r = statusbarcolour.g = statusbarcolour.b = 255;
    drawline(screen, 0, h - STATUSBARH, w - PANELW, h - STATUSBARH, blue, 1);
    size_t len = strlen(statustext);
    if (len > 0 && statustext[len - 1] == '\n')
        statustext[len - 1] = '\0';
    // A long message stops at the bar's end instead of running over the palette.
    SDL_Rect keep;
    SDL_GetClipRect(screen, &keep);
    SDL_SetClipRect(screen, &r);
    drawtextat(screen, 2, h - 12, statustext, 10, black);
    int msgw = 0, msgh = 0;
    if (statustext[0] && fontat(10))
        TTF_SizeText(fontat(10), statustext, &msgw, &msgh);
    drawselectedprops(msgw, w, h);
    SDL_SetClipRect(screen, &keep);
    if (liveon)
        drawlivefield(w, h);
    if (modified)
        drawmarker("MOD", w, h);
    if (readonly)
        drawmarker("RO", w, h);
    SDL_UpdateRect(screen, 0, h - STATUSBARH, barw, STATUSBARH);
    redrawmask &= ~R_STATUS;
}

void setsearchflash(int num)
{
    searchflash = num;
    oldsearchticks = (int)SDL_GetTicks();
    // The saved pixels belong to the previous highlight; dropping them makes the next
    // drawsearchflash save the new place afresh.
    if (searchbg) {
        SDL_FreeSurface(searchbg);
        searchbg = nullptr;
    }
}

// The window rectangle of the selected text item, cut to the window;
// FALSE when none is selected or nothing of it is on the window. What lies
// off the window cannot be veiled, so the cut changes no pixel.
static int searchrect(SDL_Rect *r)
{
    const map_t *m = &map[curmap];
    int sel = m->selecteditem;
    if (m->selecteditemtype != T_TEXT || sel < 0 || sel >= m->numtext || sel >= MAXTEXT)
        return FALSE;
    const text_t *t = &m->textob[sel];
    long long left, top;
    textcorner(t, &left, &top);
    long long x1 = viewx(left), y1 = viewy(top);
    long long x2 = x1 + zoomedside(t->w), y2 = y1 + fontheight(zoomfont(textsize(t)));
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > screen->w) x2 = screen->w;
    if (y2 > screen->h) y2 = screen->h;
    if (x2 <= x1 || y2 <= y1)
        return FALSE;
    r->x = (Sint16)x1;
    r->y = (Sint16)y1;
    r->w = (Uint16)(x2 - x1);
    r->h = (Uint16)(y2 - y1);
    return TRUE;
}

void drawsearchflash()
{
    SDL_Rect r;
    if (!searchflash || !screen || !searchrect(&r))
        return;
    const SDL_PixelFormat *f = screen->format;
    if (!searchbg) {
        searchbg = SDL_CreateRGBSurface(SDL_SWSURFACE, r.w, r.h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                        f->Bmask, f->Amask);
        if (!searchbg)
            return;
        SDL_Rect src = r;
        SDL_BlitSurface(screen, &src, searchbg, nullptr);
    } else {
        // Putting the clean pixels back first keeps the veils from piling up; each step then shows
        // one veil at the present strength. The view must not shift between steps unless searchbg
        // is dropped first.
        SDL_Rect dst = r;
        SDL_BlitSurface(searchbg, nullptr, screen, &dst);
    }
    SDL_Surface *veil = SDL_CreateRGBSurface(SDL_SWSURFACE, r.w, r.h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                             f->Bmask, f->Amask);
    if (veil) {
        SDL_FillRect(veil, nullptr, SDL_MapRGB(veil->format, 0, 0, 255));
        SDL_SetColorKey(veil, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(veil->format, 255, 255, 255));
        SDL_SetAlpha(veil, SDL_SRCALPHA, (Uint8)searchflash);
        SDL_Rect dst = r;
        SDL_BlitSurface(veil, nullptr, screen, &dst);
        SDL_FreeSurface(veil);
    }
    updatewindowrect(r.x, r.y, r.w, r.h);
}

// Milliseconds from `since` until a step of period `period` is due at `now`.
static Uint32 untilstep(Uint32 now, int since, Uint32 period)
{
    Uint32 gone = now - (Uint32)since;
    return gone >= period ? 0 : period - gone;
}

Uint32 noticewait(Uint32 now)
{
    Uint32 wait = HELDNOTICEMS;
    if (searchflash > 0)
        wait = SDL_min(wait, untilstep(now, oldsearchticks, 5));
    if (errorflash > 0)
        wait = SDL_min(wait, untilstep(now, olderrorticks, 5));
    if (infoflash > 0 && !ispickingstate(state))
        wait = SDL_min(wait, untilstep(now, oldinfoticks, 2));
    return wait;
}

void stepnotices(Uint32 now)
{
    if (searchflash > 0 && now - (Uint32)oldsearchticks > 4) {
        searchflash--;
        if (!ispromptstate(state))
            drawsearchflash();
        oldsearchticks = (int)now;
    }
    if (errorflash > 0 && now - (Uint32)olderrorticks > 4) {
        errorflash--;
        drawstatusbar();
        olderrorticks = (int)now;
    }
    if (infoflash > 0 && now - (Uint32)oldinfoticks > 1) {
        // A picking mode holds the notice: the bar it would draw is the one
        // on the window, and drawing it again costs a present under SDL 2.
        if (!ispickingstate(state)) {
            infoflash--;
            drawstatusbar();
        }
        oldinfoticks = (int)now;
    }
}
