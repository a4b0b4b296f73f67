#include "view/text.h"

#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "view/items.h"
#include "view/viewport.h"

int textsize(const text_t *t)
{
    return t->h < 1 ? 1 : t->h > NUMFONTS - 1 ? NUMFONTS - 1 : t->h;
}

int fontheight(int size)
{
    if (size < 1) size = 1;
    if (size > NUMFONTS - 1) size = NUMFONTS - 1;
    return font[size] ? TTF_FontHeight(font[size]) : 0;
}

void cleartextcache() {}

void drawtext(SDL_Surface *dest, const text_t *t, int adjust)
{
    // A record read from a file need not end in a NUL inside its array.
    if (!dest || !memchr(t->text, '\0', TEXTLEN) || t->text[0] == '\0')
        return;
    TTF_Font *f = font[textsize(t)];
    if (!f)
        return;
    int x, y;
    textcorner(t, &x, &y);
    if (adjust) {
        x -= screenx;
        y -= screeny;
    }
    // Wholly right of or below the surface: nothing of it can show.
    if (x >= dest->w || y >= dest->h)
        return;
    SDL_Color c = {t->c.r, t->c.g, t->c.b, 0};
    SDL_Surface *s = TTF_RenderText_Blended(f, t->text, c);
    if (!s)
        return;
    // Left of or above it likewise; the rest fits the blit's 16-bit rectangle.
    if (x + s->w > 0 && y + s->h > 0) {
        SDL_Rect r = {(Sint16)x, (Sint16)y, 0, 0};
        SDL_BlitSurface(s, nullptr, dest, &r);
    }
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
    if (font[size])
        TTF_SizeText(font[size], t.text, &tw, &th);
    t.w = tw;
    t.h = size;
    t.x = x < 0 ? mapareaw() / 2 - tw / 2 : x;
    t.y = y < 0 ? mapareah() / 2 - th / 2 : y;
    t.c = c;
    t.anchor = -1;
    drawtext(dest, &t, FALSE);
}
