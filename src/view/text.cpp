#include "view/text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/geometry.h"
#include "view/viewport.h"
#include "view/zoom.h"

int textsize(const text_t *t)
{
    return t->h < 1 ? 1 : t->h > NUMFONTS - 1 ? NUMFONTS - 1 : t->h;
}

int fontheight(int size)
{
    if (size < 1) size = 1;
    if (size > NUMFONTS - 1) size = NUMFONTS - 1;
    return fontat(size) ? TTF_FontHeight(fontat(size)) : 0;
}

int viewcache = TRUE;

#define TEXTSLOTS 2048                // open-addressed table, kept at most half full
#define TEXTPIXELS (4 * 1024 * 1024)  // pixels kept in all renderings together
#define TEXTMAXPIXELS (256 * 1024)    // larger renderings are made afresh every time

// A rendering depends only on the font, the string and the colour, so a
// kept one blends exactly as a new one would.
struct textslot_t {
    int used;
    TTF_Font *f;
    Uint8 r, g, b;
    unsigned hash;
    char text[TEXTLEN];
    SDL_Surface *s;
};

static textslot_t textslots[TEXTSLOTS];
static int numtextslots = 0;
static long textpixels = 0;

void cleartextcache()
{
    for (textslot_t &e : textslots) {
        if (e.used)
            SDL_FreeSurface(e.s);
        e.used = FALSE;
    }
    numtextslots = 0;
    textpixels = 0;
}

static unsigned hashtext(const char *str, TTF_Font *f, SDL_Color c)
{
    unsigned h = 2166136261u;
    for (const unsigned char *p = (const unsigned char *)str; *p; p++)
        h = (h ^ *p) * 16777619u;
    h ^= (unsigned)(uintptr_t)f * 2654435761u;
    h ^= (unsigned)(c.r << 16 | c.g << 8 | c.b) * 40503u;
    return h;
}

// The blended rendering of str, kept for reuse when it is small enough;
// *owned tells the caller to free it.
static SDL_Surface *rendertext(TTF_Font *f, const char *str, SDL_Color c, int *owned)
{
    *owned = TRUE;
    if (!viewcache)
        return TTF_RenderText_Blended(f, str, c);
    unsigned h = hashtext(str, f, c);
    unsigned i = h % TEXTSLOTS;
    for (; textslots[i].used; i = (i + 1) % TEXTSLOTS) {
        const textslot_t &e = textslots[i];
        if (e.hash == h && e.f == f && e.r == c.r && e.g == c.g && e.b == c.b && strcmp(e.text, str) == 0) {
            *owned = FALSE;
            return e.s;
        }
    }
    SDL_Surface *s = TTF_RenderText_Blended(f, str, c);
    if (!s)
        return nullptr;
    long px = (long)s->w * s->h;
    if (px > TEXTMAXPIXELS)
        return s;
    if (numtextslots >= TEXTSLOTS / 2 || textpixels + px > TEXTPIXELS) {
        cleartextcache();
        i = h % TEXTSLOTS;
    }
    textslot_t *e = &textslots[i];
    e->used = TRUE;
    e->f = f, e->r = c.r, e->g = c.g, e->b = c.b, e->hash = h;
    snprintf(e->text, sizeof e->text, "%s", str);
    e->s = s;
    numtextslots++;
    textpixels += px;
    *owned = FALSE;
    return s;
}

void drawtext(SDL_Surface *dest, const text_t *t, int adjust)
{
    // A record read from a file need not end in a NUL inside its array.
    if (!dest || !memchr(t->text, '\0', TEXTLEN) || t->text[0] == '\0')
        return;
    // A map item is drawn at the level, in the point size it has there.
    TTF_Font *f = fontat(adjust ? zoomfont(textsize(t)) : textsize(t));
    if (!f)
        return;
    long long x, y;
    textcorner(t, &x, &y);
    if (adjust) {
        x = viewx(x);
        y = viewy(y);
    }
    // Wholly right of or below the surface: nothing of it can show.
    if (x >= dest->w || y >= dest->h)
        return;
    SDL_Color c = {t->c.r, t->c.g, t->c.b, 0};
    int owned;
    SDL_Surface *s = rendertext(f, t->text, c, &owned);
    if (!s)
        return;
    // Left of or above it likewise; the rest fits the blit's 16-bit rectangle.
    if (x + s->w > 0 && y + s->h > 0) {
        SDL_Rect r = {(Sint16)x, (Sint16)y, 0, 0};
        SDL_BlitSurface(s, nullptr, dest, &r);
    }
    if (owned)
        SDL_FreeSurface(s);
}

void drawtextat(SDL_Surface *dest, int x, int y, const char *str, int size, SDL_Color c)
{
    text_t t;
    size_t n = strnlen(str, TEXTLEN - 1);
    memcpy(t.text, str, n);
    t.text[n] = '\0';
    if (size < 1) size = 1;
    if (size > NUMFONTS - 1) size = NUMFONTS - 1;
    int tw = 0, th = 0;
    if (fontat(size))
        TTF_SizeText(fontat(size), t.text, &tw, &th);
    t.w = tw;
    t.h = size;
    t.x = x < 0 ? mapareaw() / 2 - tw / 2 : x;
    t.y = y < 0 ? mapareah() / 2 - th / 2 : y;
    t.c = c;
    t.anchor = -1;
    drawtext(dest, &t, FALSE);
}
