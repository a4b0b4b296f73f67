// Text items typed, edited, moved and resized through real SDL events in
// the program's dispatcher, the records checked against what the cases
// work out: the grid, the 3-pixel gap under an object, the font's widths.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <SDL_ttf.h>

#include "manip/drag.h"
#include "manip/textdrag.h"
#include "panels/frame.h"
#include "panels/prompts.h"
#include "test_editdoc.h"
#include "view/map.h"
#include "view/text.h"

using namespace editdoc;

namespace {
int widthat(const char *s, int size)
{
    int w = 0, h = 0;
    TTF_SizeText(fontat(size), s, &w, &h);
    return w;
}
int heightat(const char *s, int size)
{
    int w = 0, h = 0;
    TTF_SizeText(fontat(size), s, &w, &h);
    return h;
}

void typed(const char *s)
{
    for (; *s; s++)
        key((SDLKey)(unsigned char)*s, (Uint16)(unsigned char)*s);
}
void ret() { key(SDLK_RETURN, '\r'); }
void ctrlkey(SDLKey sym, Uint16 unicode) { sendevent(keyevent(sym, unicode, KMOD_LCTRL)); }

// A text item whose width is the font's, as the program stores it.
int placetext(const char *s, int x, int y, int size, int anchor = -1)
{
    int i = addtext(s, x, y, size, anchor);
    m()->textob[i].w = widthat(s, size);
    return i;
}
}  // namespace

class TextDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        drawframe(R_MAP);
    }
    void TearDown() override
    {
        state = S_NONE;
        screenx = screeny = 0;
        dropdragsurfaces();
    }
};

TEST_F(TextDrag, NewItemsFreeOrUnderAnObject)
{
    struct {
        int snapping, onobject, clickx, clicky, x, y, anchor;
    } cases[] = {
        {FALSE, FALSE, 100, 50, 100, 50, -1},
        {TRUE, FALSE, 100, 50, 90, 45, -1},
        // Object at (40, 40), 30 high: the text starts at (40, 73), stored
        // as the offset (0, 33), snapped as an offset.
        {FALSE, TRUE, 50, 50, 0, 33, 0},
        {TRUE, TRUE, 50, 50, 0, 30, 0},
    };
    for (auto &c : cases) {
        fresh(c.snapping);
        fgcol = {10, 20, 30, COL_SET | COL_FLOW};
        if (c.onobject)
            addobj(40, 40, 30, 30);
        int before = m()->numthings;
        key(SDLK_t, 't');
        ASSERT_EQ(state, S_ADDTEXT);
        click(c.clickx, c.clicky);
        ASSERT_EQ(state, S_TYPETEXT);
        typed("Hub 7");
        ret();
        EXPECT_EQ(state, S_NONE);
        ASSERT_EQ(m()->numtext, 1);
        const text_t &t = m()->textob[0];
        EXPECT_STREQ(t.text, "Hub 7");
        EXPECT_EQ(t.x, c.x) << c.snapping << c.onobject;
        EXPECT_EQ(t.y, c.y) << c.snapping << c.onobject;
        EXPECT_EQ(t.anchor, c.anchor);
        EXPECT_EQ(t.h, 10);
        EXPECT_EQ(t.w, widthat("Hub 7", 10));
        // The foreground colour without its flow mark.
        EXPECT_EQ(t.c.r, 10);
        EXPECT_EQ(t.c.g, 20);
        EXPECT_EQ(t.c.b, 30);
        EXPECT_EQ(t.c.unused, COL_SET);
        ASSERT_EQ(m()->numthings, before + 1);
        EXPECT_EQ(m()->thing[before].id, 0);
        EXPECT_EQ(m()->thing[before].type, T_TEXT);
        EXPECT_EQ(status(), "Added text object #0: 'Hub 7'.");
        EXPECT_TRUE(modified);
        EXPECT_EQ(bg, nullptr);
    }
}

TEST_F(TextDrag, AnEmptyEntryAddsNothing)
{
    key(SDLK_t, 't');
    click(300, 300);
    ret();
    EXPECT_EQ(state, S_NONE);
    EXPECT_EQ(m()->numtext, 0);
    EXPECT_EQ(m()->numthings, 0);
    EXPECT_EQ(status(), "Text entry aborted.");
    EXPECT_FALSE(modified);
}

TEST_F(TextDrag, TypedTextIsNeverTheFormatOfAMessage)
{
    key(SDLK_t, 't');
    click(300, 300);
    typed("50%s%n%d");
    ret();
    ASSERT_EQ(m()->numtext, 1);
    EXPECT_EQ(status(), "Added text object #0: '50%s%n%d'.");
    m()->selecteditem = 0;
    m()->selecteditemtype = T_TEXT;
    key(SDLK_e, 'e');
    typed("%x");
    ret();
    EXPECT_EQ(status(), "Updated text object #0 to '50%s%n%d%x'");
}

TEST_F(TextDrag, EditingStoresTheTextMeasuredInItsOwnSize)
{
    int t = placetext("ab", 200, 200, 14);
    m()->textob[t].c = {1, 2, 3, COL_SET};
    m()->selecteditem = t;
    m()->selecteditemtype = T_TEXT;
    key(SDLK_e, 'e');
    ASSERT_EQ(state, S_EDITTEXT);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(updateheight, 14);
    typed("cd");
    ret();
    EXPECT_EQ(state, S_NONE);
    const text_t &r = m()->textob[t];
    EXPECT_STREQ(r.text, "abcd");
    EXPECT_EQ(r.w, widthat("abcd", 14));
    EXPECT_EQ(r.h, 14);
    EXPECT_EQ(r.c.b, 3);
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(status(), "Updated text object #0 to 'abcd'");
    EXPECT_TRUE(modified);
}

TEST_F(TextDrag, EditingToNothingChangesNothingAndStaysInTheEdit)
{
    int t = placetext("keep", 200, 200, 10);
    m()->selecteditem = t;
    m()->selecteditemtype = T_TEXT;
    key(SDLK_F2);
    ctrlkey(SDLK_u, 0x15);
    EXPECT_STREQ(text, "");
    ret();
    EXPECT_EQ(state, S_EDITTEXT);
    EXPECT_STREQ(m()->textob[t].text, "keep");
    EXPECT_FALSE(modified);
    key(SDLK_ESCAPE, 27);
    EXPECT_EQ(state, S_NONE);
    EXPECT_STREQ(m()->textob[t].text, "keep");
    EXPECT_EQ(m()->textob[t].w, widthat("keep", 10));
    EXPECT_FALSE(modified);
}

TEST_F(TextDrag, FontLookupsHoldTheSizeButTheStoredSizeStays)
{
    // Sizes a file may hold: measured and echoed at 99 and at 1.
    struct {
        int stored, measured;
    } cases[] = {{150, 99}, {0, 1}, {-7, 1}, {99, 99}};
    for (auto &c : cases) {
        fresh();
        drawframe(R_MAP);
        int t = placetext("x", 100, 100, c.stored);
        m()->selecteditem = t;
        m()->selecteditemtype = T_TEXT;
        key(SDLK_e, 'e');
        ASSERT_EQ(state, S_EDITTEXT);
        ASSERT_NE(bg, nullptr);  // the echo was drawn
        typed("y");
        ret();
        EXPECT_STREQ(m()->textob[t].text, "xy");
        EXPECT_EQ(m()->textob[t].w, widthat("xy", c.measured)) << c.stored;
        EXPECT_EQ(m()->textob[t].h, c.stored);
    }
}

TEST_F(TextDrag, MovesByThePointersTravel)
{
    struct {
        int snapping, anchored;
        int pressx, pressy, relx, rely;
        int x, y;  // stored afterwards (the offset of an attached item)
        int moved;
    } cases[] = {
        {FALSE, FALSE, 205, 203, 255, 243, 250, 240, TRUE},
        // dx 57, dy 48: 257 and 248 lowered to the grid.
        {TRUE, FALSE, 205, 203, 262, 251, 255, 240, TRUE},
        // At x = 0 the move is refused.
        {FALSE, FALSE, 205, 203, 5, 203, 200, 200, FALSE},
        {FALSE, FALSE, 205, 203, 205, 3, 200, 200, FALSE},
        // Attached at (40, 73): the offset (0, 33) moved by (50, 20) and
        // snapped lands on (45, 45).
        {TRUE, TRUE, 45, 76, 95, 96, 45, 45, TRUE},
        {FALSE, TRUE, 45, 76, 95, 96, 50, 53, TRUE},
    };
    for (auto &c : cases) {
        fresh(c.snapping);
        drawframe(R_MAP);
        int t;
        if (c.anchored) {
            addobj(40, 40, 30, 30);
            t = placetext("Uplink", 0, 33, 10, 0);
        } else {
            t = placetext("Uplink", 200, 200, 10);
        }
        press(c.pressx, c.pressy);
        ASSERT_EQ(state, S_MOVETEXT);
        motion((c.pressx + c.relx) / 2, (c.pressy + c.rely) / 2);
        ASSERT_NE(shadow, nullptr);
        motion(c.relx, c.rely);
        release(c.relx, c.rely);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(shadow, nullptr);
        EXPECT_EQ(bg, nullptr);
        const text_t &r = m()->textob[t];
        EXPECT_EQ(r.x, c.x) << c.relx << "," << c.rely;
        EXPECT_EQ(r.y, c.y) << c.relx << "," << c.rely;
        EXPECT_EQ(modified != 0, c.moved != 0);
        if (c.moved) {
            EXPECT_EQ(status(), "Text item #0 moved to (" + std::to_string(c.relx) + "," +
                                    std::to_string(c.rely) + ").");
        }
        if (c.snapping && c.moved) {
            EXPECT_EQ(r.x % 15, 0);
            EXPECT_EQ(r.y % 15, 0);
        }
    }
}

TEST_F(TextDrag, TheMoveShowsItsOutlineWhereTheTextWillGo)
{
    gridsize = 0;
    drawframe(R_MAP);
    int t = placetext("Shadow", 200, 200, 10);
    int fh = fontheight(10), w = m()->textob[t].w;
    press(210, 205);
    motion(310, 305);  // corner (300, 300)
    const SDL_Color &box = m()->boxcol;
    EXPECT_TRUE(pixelis(screen, 300, 300 + fh + 2, box.r, box.g, box.b));
    EXPECT_TRUE(pixelis(screen, 300 + w - 1, 300 + fh + 2, box.r, box.g, box.b));
    // The text rides along half see-through: its darkest pixel is a mid
    // grey, not black, and the map's white shows around the glyphs.
    int darkest = 255;
    for (int y = 301; y < 300 + fh; y++)  // inside the outline
        for (int x = 301; x < 300 + w - 1; x++) {
            SDL_Color c = readpixel(screen, x, y);
            if (c.r < darkest)
                darkest = c.r;
        }
    EXPECT_GT(darkest, 96);
    EXPECT_LT(darkest, 160);
    // Moved on: the old outline is gone.
    motion(410, 305);
    EXPECT_TRUE(pixelis(screen, 300, 300 + fh + 2, 255, 255, 255));
    EXPECT_TRUE(pixelis(screen, 400, 300 + fh + 2, box.r, box.g, box.b));
    release(410, 305);
    EXPECT_EQ(m()->textob[t].x, 400);
}

TEST_F(TextDrag, AReleaseWhereThePressWasSelects)
{
    int t = placetext("pick", 200, 200, 10);
    press(205, 205);
    release(205, 205);
    EXPECT_EQ(m()->selecteditem, t);
    EXPECT_EQ(m()->selecteditemtype, T_TEXT);
    EXPECT_EQ(m()->textob[t].x, 200);
    EXPECT_FALSE(modified);
}

TEST_F(TextDrag, SizeDragOnePointPerPixelHeldTo6And99AndTheMapsEdge)
{
    // Pointer rows in window coordinates; texty in map coordinates.
    struct {
        int size, texty, pressy, rely, want;
        int mapheight, scrolly;  // 0: the map as it starts
    } cases[] = {
        {30, 200, 205, 185, 10, 0, 0},   // up by 20
        {24, 200, 205, 185, 6, 0, 0},    // 4 is raised to 6
        {30, 200, 205, 165, 30, 0, 0},   // no size left over: the size stays
        {20, 200, 205, 235, 50, 0, 0},   // down by 30
        {90, 200, 205, 235, 99, 0, 0},   // never above 99
        // The top 50 pixels above the map's bottom (586): at most 49, the
        // release in the status bar below the map area.
        {10, 536, 540, 595, 49, 0, 0},
        // Three pixels above the bottom of a 1000-high map: the clamp
        // leaves 2, the drag at least 6.
        {10, 997, 500, 506, 6, 1000, 500},
    };
    for (auto &c : cases) {
        fresh();
        if (c.mapheight)
            m()->height = c.mapheight;
        screeny = c.scrolly;
        drawframe(R_MAP);
        int t = placetext("Rack", 200, c.texty, c.size);
        press(205, c.pressy, SDL_BUTTON_RIGHT);
        ASSERT_EQ(state, S_RESIZETEXT) << c.size << " " << c.texty;
        motion(205, (c.pressy + c.rely) / 2);
        motion(205, c.rely);
        release(205, c.rely, SDL_BUTTON_RIGHT);
        EXPECT_EQ(state, S_NONE);
        EXPECT_EQ(bg, nullptr);
        const text_t &r = m()->textob[t];
        EXPECT_EQ(r.h, c.want) << c.size << " " << c.rely;
        EXPECT_EQ(r.w, widthat("Rack", c.want));
        EXPECT_EQ(status(), "Text item #0 resized to " + std::to_string(c.want) + " points (" +
                                std::to_string(widthat("Rack", c.want)) + "x" +
                                std::to_string(heightat("Rack", c.want)) + ").");
        EXPECT_TRUE(modified);
    }
}

TEST_F(TextDrag, SizeDragOnAScrolledViewEndsInMapCoordinatesAlsoBelowTheMapArea)
{
    m()->width = 2000;
    m()->height = 1500;
    screenx = 300;
    screeny = 200;
    drawframe(R_MAP);
    // At map (500, 740), window (200, 540); pressed at map y 745.
    int t = placetext("Core", 500, 740, 20);
    press(205, 545, SDL_BUTTON_RIGHT);
    ASSERT_EQ(state, S_RESIZETEXT);
    motion(205, 570);
    EXPECT_EQ(status(), "Resizing text item #0... (" + std::to_string(widthat("Core", 45)) + "x" +
                            std::to_string(heightat("Core", 45)) + ")");
    // Released on the status bar: map y 795, 50 pixels down.
    release(205, 595, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->textob[t].h, 70);
    EXPECT_EQ(m()->textob[t].w, widthat("Core", 70));
}

TEST_F(TextDrag, TheSizeDragShowsItsOutline)
{
    gridsize = 0;
    drawframe(R_MAP);
    int t = placetext("Outline", 200, 200, 10);
    press(205, 205, SDL_BUTTON_RIGHT);
    motion(205, 225);  // size 30
    const SDL_Color &box = m()->boxcol;
    int w = widthat("Outline", 30), h = heightat("Outline", 30);
    EXPECT_TRUE(pixelis(screen, 200 + w, 200 + h / 2, box.r, box.g, box.b));
    EXPECT_TRUE(pixelis(screen, 200 + w / 2, 200 + h, box.r, box.g, box.b));
    // Smaller again: the larger outline is gone.
    motion(205, 215);  // size 20
    EXPECT_TRUE(pixelis(screen, 200 + w / 2, 200 + h, 255, 255, 255));
    release(205, 215, SDL_BUTTON_RIGHT);
    EXPECT_EQ(m()->textob[t].h, 20);
}
