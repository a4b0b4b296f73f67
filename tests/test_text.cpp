/*
 * Draws text items and plain strings onto off-screen canvases and checks the pixels. Most tests
 * draw the same thing in two ways and expect equal pictures, for example a scrolled item against a
 * shifted one, or an oversized font against the largest allowed. Others only ask where ink
 * appears, by looking for pixels that differ from the white background. Equality alone would also
 * hold for two blank canvases, so several tests add a check that something was drawn. The drawing
 * code reads shared globals such as the map, the scroll offsets and the cache switch, which the
 * tests set directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"
#include "view/text.h"
#include "view/viewport.h"

namespace {

// A white surface of the window's format, freed with the test.
struct canvas {
    // Owned by the canvas and freed by its destructor, so a canvas must not be copied; the helpers
    // are handed this pointer instead.
    SDL_Surface *s;
    canvas(int w = 400, int h = 200)
    {
        // Takes the window's pixel format, so the window has to exist before a canvas is made.
        const SDL_PixelFormat *f = screen->format;
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                 f->Amask);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    }
    ~canvas() { SDL_FreeSurface(s); }
};

// Non-white bounding box of a surface; false when all white.
bool inkbox(SDL_Surface *s, int *l, int *t, int *r, int *b)
{
    *l = *t = 1 << 30;
    *r = *b = -1;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (!pixelis(s, x, y, 255, 255, 255)) {
                // Four separate tests, without else, because the first pixel found must set both
                // edges of each axis.
                if (x < *l) *l = x;
                if (x > *r) *r = x;
                if (y < *t) *t = y;
                if (y > *b) *b = y;
            }
    return *r >= 0;
}

// Compares a at (x, y) with b at (x + dx, y + dy). Positions outside b count as white, so shifted
// pictures can be compared up to the edges. Only a's pixels are visited; ink in b beyond the
// shifted area goes unnoticed.
bool samepixels(SDL_Surface *a, SDL_Surface *b, int dx = 0, int dy = 0)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) {
            int bx = x + dx, by = y + dy;
            Uint32 av = pixelvalue(a, x, y);
            Uint32 bv = (bx >= 0 && by >= 0 && bx < b->w && by < b->h) ? pixelvalue(b, bx, by)
                                                                         : SDL_MapRGB(b->format, 255, 255, 255);
            if (av != bv)
                return false;
        }
    return true;
}

// Builds a record that is not entered in the map; the tests pass it straight to drawtext.
text_t item(const char *str, int x, int y, int size, int anchor = -1)
{
    text_t t;
    memset(&t, 0, sizeof t);
    snprintf(t.text, sizeof t.text, "%s", str);
    t.x = x;
    t.y = y;
    t.h = size;
    t.c = black;
    t.anchor = anchor;
    return t;
}

}  // namespace

class Text : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
};

TEST_F(Text, InkStaysInsideTheMeasuredBox)
{
    canvas c;
    text_t t = item("Router 7", 30, 40, 14);
    drawtext(c.s, &t, FALSE);
    int tw = 0, th = 0;
    // Measured with the font drawtext should use. The box is half open: ink may reach column 30 +
    // tw - 1 but not 30 + tw.
    TTF_SizeText(fontat(14), "Router 7", &tw, &th);
    int l, tp, r, b;
    ASSERT_TRUE(inkbox(c.s, &l, &tp, &r, &b));
    EXPECT_GE(l, 30);
    EXPECT_LT(r, 30 + tw);
    EXPECT_GE(tp, 40);
    EXPECT_LT(b, 40 + th);
    // Black text: its darkest pixels are black.
    bool black_seen = false;
    for (int y = tp; y <= b && !black_seen; y++)
        for (int x = l; x <= r; x++)
            if (pixelis(c.s, x, y, 0, 0, 0)) black_seen = true;
    EXPECT_TRUE(black_seen);
}

TEST_F(Text, EmptyTextDrawsNothing)
{
    canvas c;
    text_t t = item("", 10, 10, 20);
    drawtext(c.s, &t, FALSE);
    int l, tp, r, b;
    EXPECT_FALSE(inkbox(c.s, &l, &tp, &r, &b));
}

TEST_F(Text, AdjustSubtractsTheScrollOffsets)
{
    canvas a, b;
    text_t t = item("Switch", 130, 90, 12);
    drawtext(a.s, &t, FALSE);
    // Set after the first drawing, so only the second, which passes TRUE, is meant to depend on
    // them.
    screenx = 100;
    screeny = 50;
    drawtext(b.s, &t, TRUE);
    // b shows at (30, 40) what a shows at (130, 90).
    EXPECT_TRUE(samepixels(b.s, a.s, 100, 50));
}

TEST_F(Text, SizeAbove99IsDrawnAt99AndBelow1At1)
{
    canvas a(700, 200), b(700, 200);
    text_t big = item("Wg", 5, 5, 120), top = item("Wg", 5, 5, 99);
    drawtext(a.s, &big, FALSE);
    drawtext(b.s, &top, FALSE);
    EXPECT_TRUE(samepixels(a.s, b.s));
    int l, tp, r, bt;
    // Without this, two blank canvases would pass as equal.
    ASSERT_TRUE(inkbox(a.s, &l, &tp, &r, &bt));
    EXPECT_GT(bt - tp, 50);  // really large
    canvas z, one;
    text_t neg = item("Wg", 5, 5, -7), small = item("Wg", 5, 5, 1);
    drawtext(z.s, &neg, FALSE);
    drawtext(one.s, &small, FALSE);
    EXPECT_TRUE(samepixels(z.s, one.s));
}

TEST_F(Text, AnchoredTextMovesWithItsObject)
{
    map_t *m = &map[curmap];
    // Makes index 3 a valid anchor; only that object is filled in, as the text refers to no other.
    m->numobjects = 4;
    m->obj[3] = {0, 100, 60, 20, 20, -1, {0, 0, 0, 0}};
    canvas a, b;
    text_t t = item("Core", 5, 24, 10, 3);
    drawtext(a.s, &t, FALSE);
    // The anchored offset worked out by hand: 100 + 5 = 105 and 60 + 24 = 84.
    text_t plain = item("Core", 105, 84, 10);
    canvas p;
    drawtext(p.s, &plain, FALSE);
    EXPECT_TRUE(samepixels(a.s, p.s));
    // The record t is untouched, so the text can follow only if the object's position is read at
    // each drawing.
    m->obj[3].x += 10;
    drawtext(b.s, &t, FALSE);
    EXPECT_TRUE(samepixels(a.s, b.s, 10, 0));
    // Shows that the picture really moved and is not blank.
    EXPECT_FALSE(samepixels(a.s, b.s));
}

TEST_F(Text, AnchorNamingNoObjectCountsAsNone)
{
    map[curmap].numobjects = 2;
    canvas a, b;
    // With two objects, anchor 7 is past the end. The text must then use (20, 30) as map
    // coordinates, as with -1; the -5 below tries the other side.
    text_t bad = item("Lost", 20, 30, 10, 7), none = item("Lost", 20, 30, 10);
    drawtext(a.s, &bad, FALSE);
    drawtext(b.s, &none, FALSE);
    EXPECT_TRUE(samepixels(a.s, b.s));
    bad.anchor = -5;
    canvas c;
    drawtext(c.s, &bad, FALSE);
    EXPECT_TRUE(samepixels(c.s, b.s));
}

TEST_F(Text, UnterminatedRecordDrawsNothing)
{
    canvas c;
    text_t t = item("", 10, 10, 10);
    // Fills the array to its last byte, leaving no terminator. The drawing code must notice this
    // before it treats the array as a string.
    memset(t.text, 'A', sizeof t.text);
    drawtext(c.s, &t, FALSE);
    int l, tp, r, b;
    EXPECT_FALSE(inkbox(c.s, &l, &tp, &r, &b));
}

TEST_F(Text, FarOutsideDrawsNothingAndDoesNotWrap)
{
    canvas c;
    // 70000 would wrap to 4464 in a 16-bit rectangle.
    text_t t = item("Far", 70000, 10, 10);
    drawtext(c.s, &t, FALSE);
    // Cut to 16 bits this is 20, inside the canvas, so a wrapped position would leave visible ink.
    t.x = -65536 + 20;
    drawtext(c.s, &t, FALSE);
    int l, tp, r, b;
    EXPECT_FALSE(inkbox(c.s, &l, &tp, &r, &b));
}

TEST_F(Text, DrawtextatCentresInTheMapArea)
{
    // 900 wide window: map area 800 wide, 586 high.
    const char *s = "Centre me";
    int tw = 0, th = 0;
    TTF_SizeText(fontat(16), s, &tw, &th);
    canvas a(900, 600), b(900, 600);
    drawtextat(a.s, -1, -1, s, 16, black);
    // -1 asks for centring on that axis: half of 800 and of 586, less half the text's size, with
    // integer division. A text 75 wide would start at 400 - 37 = 363.
    drawtextat(b.s, 400 - tw / 2, 293 - th / 2, s, 16, black);
    EXPECT_TRUE(samepixels(a.s, b.s));
    int l, tp, r, bt;
    ASSERT_TRUE(inkbox(a.s, &l, &tp, &r, &bt));
    EXPECT_GE(l, 400 - tw / 2);
    EXPECT_LT(r, 400 - tw / 2 + tw);
    // Only one axis centred.
    canvas c(900, 600), d(900, 600);
    drawtextat(c.s, -1, 7, s, 16, black);
    drawtextat(d.s, 400 - tw / 2, 7, s, 16, black);
    EXPECT_TRUE(samepixels(c.s, d.s));
}

TEST_F(Text, PercentSignIsDrawnLiterally)
{
    canvas a, b, c;
    drawtextat(a.s, 10, 10, "50%d %s", 12, black);
    SDL_Color k = {0, 0, 0, 0};
    // The reference comes straight from SDL_ttf, which does no formatting, so a string used as a
    // format would differ from it.
    SDL_Surface *ref = TTF_RenderText_Blended(fontat(12), "50%d %s", k);
    ASSERT_NE(ref, nullptr);
    SDL_Rect r = {10, 10, 0, 0};
    SDL_BlitSurface(ref, nullptr, b.s, &r);
    SDL_FreeSurface(ref);
    EXPECT_TRUE(samepixels(a.s, b.s));
    // Also rules out that the text was merely cut at the percent sign.
    drawtextat(c.s, 10, 10, "50", 12, black);
    EXPECT_FALSE(samepixels(a.s, c.s));
}

TEST_F(Text, DrawtextatCutsAt511Bytes)
{
    static char longtext[2000];
    // The last byte keeps the zero of static storage and ends the string; the same holds for
    // cut[511] below.
    for (size_t i = 0; i + 1 < sizeof longtext; i++)
        longtext[i] = (char)('a' + i % 26);
    static char cut[512];
    memcpy(cut, longtext, 511);
    canvas a(300, 40), b(300, 40);
    // Centred on purpose: the start then depends on the measured width, so measuring the whole
    // string would shift the picture. From a fixed left edge, the canvas would show the same
    // letters either way.
    drawtextat(a.s, -1, 0, longtext, 8, black);
    drawtextat(b.s, -1, 0, cut, 8, black);
    EXPECT_TRUE(samepixels(a.s, b.s));
    int l, tp, r, bt;
    EXPECT_TRUE(inkbox(a.s, &l, &tp, &r, &bt));
}

// Renderings kept for reuse are told apart by string, size and colour.
TEST_F(Text, KeptRenderingsKeepTheirKeys)
{
    SDL_Color r = {255, 0, 0, 1}, r2 = {255, 0, 0, 3};
    canvas a, b, c, d, e;
    // The first round makes the renderings and the second can reuse them, so a mix-up of keys
    // shows up as a wrong picture.
    for (int i = 0; i < 2; i++) {
        drawtextat(a.s, 10, 10, "Key", 14, black);
        drawtextat(b.s, 10, 10, "Key", 14, r);
        drawtextat(c.s, 10, 10, "Key", 15, black);
        drawtextat(d.s, 10, 10, "Kez", 14, black);
        drawtextat(e.s, 10, 10, "Key", 14, r2);  // the flag byte is not part of the picture
    }
    EXPECT_FALSE(samepixels(a.s, b.s));
    EXPECT_FALSE(samepixels(a.s, c.s));
    EXPECT_FALSE(samepixels(a.s, d.s));
    EXPECT_TRUE(samepixels(b.s, e.s));
    bool reddish = false;
    for (int y = 0; y < b.s->h && !reddish; y++)
        for (int x = 0; x < b.s->w; x++) {
            SDL_Color p = readpixel(b.s, x, y);
            // The limits leave room for smoothed edges, which blend red with white.
            if (p.r > 200 && p.g < 60 && p.b < 60) reddish = true;
        }
    EXPECT_TRUE(reddish);
    // Drawn afresh the same (twice over, as b was).
    viewcache = FALSE;
    canvas f;
    drawtextat(f.s, 10, 10, "Key", 14, r);
    // Drawn twice because smoothed edges grow stronger when painted over, and b was painted twice.
    drawtextat(f.s, 10, 10, "Key", 14, r);
    viewcache = TRUE;
    EXPECT_TRUE(samepixels(b.s, f.s));
}
