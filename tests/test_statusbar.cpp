/*
 * Tests the status bar with its fading red and green notices, and the blue highlight over a search
 * result. Setting a notice stores its strength and a start tick; stepnotices() then takes the
 * current time and lowers the strength by one when enough milliseconds have passed. The tests pass
 * made-up times counted from the stored tick, so they need not wait. Results are read from the
 * strength globals and from single pixels of the screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "view/text.h"

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
    // A pixel of the bar away from the text, the blue top line and the markers.
    bool baris(Uint8 r, Uint8 g, Uint8 b) { return pixelis(screen, 700, screen->h - 2, r, g, b); }
};

TEST_F(StatusBar, RedNoticeFadesStepByStepToWhite)
{
    seterror(255);
    // The tick stored by seterror() is the base for the times below. It must be read before the
    // first step.
    Uint32 t = (Uint32)olderrorticks;
    drawstatusbar();
    EXPECT_TRUE(baris(255, 0, 0));
    // A step needs more than 4 ms since the last one.
    stepnotices(t + 4);
    EXPECT_EQ(errorflash, 255);
    for (int i = 1; i <= 128; i++)
        stepnotices(t + 5 * i);
    // 128 steps take 255 down to 127. Red stays full while green and blue rise to 255 - 127 = 128,
    // which gives the pink checked next.
    EXPECT_EQ(errorflash, 127);
    EXPECT_TRUE(baris(255, 128, 128));
    for (int i = 129; i <= 255; i++)
        stepnotices(t + 5 * i);
    EXPECT_EQ(errorflash, 0);
    drawstatusbar();
    EXPECT_TRUE(baris(255, 255, 255));
    // No component can exceed 255, so this sum is reached only when all three are full.
    EXPECT_EQ(statusbarcolour.r + statusbarcolour.g + statusbarcolour.b, 3 * 255);
}

TEST_F(StatusBar, GreenNoticeFadesThroughLightGreen)
{
    setinfo(255);
    Uint32 t = (Uint32)oldinfoticks;
    drawstatusbar();
    EXPECT_TRUE(baris(0, 255, 0));
    // Green fades faster than red: a step needs more than 1 ms, so t + 1 does nothing and t + 2 is
    // the first to count.
    stepnotices(t + 1);
    EXPECT_EQ(infoflash, 255);
    for (int i = 1; i <= 128; i++)
        stepnotices(t + 2 * i);
    EXPECT_EQ(infoflash, 127);
    EXPECT_TRUE(baris(128, 255, 128));
}

TEST_F(StatusBar, PickingModesHoldTheGreenNotice)
{
    for (int s : {S_MATCHSIZE, S_MATCHX, S_MATCHY, S_MAPLINK, S_CHANGETYPE, S_FLOWS}) {
        state = s;
        setinfo(255);
        Uint32 t = (Uint32)oldinfoticks;
        // Outside these modes 50 such steps would bring the notice down to 205; here it must stay
        // at full strength while the user is still choosing.
        for (int i = 1; i <= 50; i++)
            stepnotices(t + 2 * i);
        EXPECT_EQ(infoflash, 255) << s;
    }
    state = S_NONE;
    // The tick is read again, so the next step is timed correctly whether or not the held steps
    // moved it.
    Uint32 t = (Uint32)oldinfoticks;
    stepnotices(t + 2);
    EXPECT_EQ(infoflash, 254);
}

TEST_F(StatusBar, NoticesCancelEachOther)
{
    seterror(255);
    setinfo(255);
    // Setting one notice clears the other, so the bar never has two colours to choose from and the
    // latest notice wins.
    EXPECT_EQ(errorflash, 0);
    EXPECT_EQ(infoflash, 255);
    seterror(255);
    EXPECT_EQ(infoflash, 0);
    EXPECT_EQ(errorflash, 255);
}

TEST_F(StatusBar, TrailingNewlineIsDroppedAndPercentKeptLiterally)
{
    setstatus("Object #%d moved to (%d,%d).\n", 3, 40, 50);
    drawstatusbar();
    EXPECT_STREQ(statustext, "Object #3 moved to (40,50).");
    // The text comes in as an argument, not as the format, so its percent signs are plain
    // characters. Comparing after the drawing shows that drawing leaves them alone as well.
    setstatus("%s", "Saved '100%s%d%n.map'");
    drawstatusbar();
    EXPECT_STREQ(statustext, "Saved '100%s%d%n.map'");
}

TEST_F(StatusBar, OverlongMessageIsCutToTheBuffer)
{
    std::string name(2000, 'f');
    setstatus("ERROR: Could not open '%s'.\n", name.c_str());
    // The cut takes the end of the message: the closing quote, the full stop and the newline are
    // lost, and 511 characters remain before the terminating zero.
    EXPECT_EQ(strlen(statustext), 511u);
    EXPECT_EQ(std::string(statustext).rfind("ERROR: Could not open 'fff", 0), 0u);
}

TEST_F(StatusBar, BarHasABlueTopLineAndMarkers)
{
    int h = screen->h, w = screen->w;
    setmod(FALSE);
    readonly = FALSE;
    drawstatusbar();
    EXPECT_TRUE(pixelis(screen, 0, h - 14, 0, 0, 255));
    // The line runs from x = 0 to w - 101, which is 799 in a window 900 wide, and so ends where
    // the toolbox begins.
    EXPECT_TRUE(pixelis(screen, w - 101, h - 14, 0, 0, 255));
    // No marker: the left edge of the marker box stays background.
    EXPECT_TRUE(pixelis(screen, w - 133, h - 8, 255, 255, 255));
    setmod(TRUE);
    drawstatusbar();
    EXPECT_TRUE(pixelis(screen, w - 133, h - 8, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, w - 133, h - 13, 0, 0, 255));
    setmod(FALSE);
    readonly = TRUE;
    drawstatusbar();
    EXPECT_TRUE(pixelis(screen, w - 133, h - 8, 0, 0, 255));
    readonly = FALSE;
}

TEST_F(StatusBar, SearchHighlightCoversAnAnchoredItemWhereItIsDrawn)
{
    map_t *m = &map[curmap];
    m->numobjects = 1;
    // The text below is anchored to this object, so its own x and y are offsets: 200 + 5 = 205 and
    // 100 + 24 = 124 give the place where it is drawn.
    m->obj[0] = {0, 200, 100, 40, 40, -1, {0, 0, 0, 0}};
    m->numtext = 1;
    text_t &t = m->textob[0];
    snprintf(t.text, sizeof t.text, "%s", "core");
    t.x = 5;
    t.y = 24;
    t.w = 30;
    t.h = 10;
    t.anchor = 0;
    m->numthings = 2;
    m->thing[0] = {0, T_OBJECT};
    m->thing[1] = {0, T_TEXT};
    // The index counts within the array for the selected type. Here 0 means textob[0], although
    // thing[0] is the object.
    m->selecteditem = 0;
    m->selecteditemtype = T_TEXT;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    setsearchflash(255);
    searchflash = 255;
    drawsearchflash();
    // Opaque blue veil over (205, 124) .. (234, 124 + line height - 1), nothing outside.
    EXPECT_TRUE(pixelis(screen, 205, 124, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, 234, 125, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, 235, 125, 255, 255, 255));
    EXPECT_TRUE(pixelis(screen, 204, 125, 255, 255, 255));
    // This is where the veil would start if the offsets were taken as map positions.
    EXPECT_TRUE(pixelis(screen, 5, 24, 255, 255, 255));
    ASSERT_NE(searchbg, nullptr);
    // Strength 0 ends the highlight and must also give up the saved background.
    setsearchflash(0);
    EXPECT_EQ(searchbg, nullptr);
}

namespace {
// A selected, unanchored text item at window (100, 50), 40 wide, size 10.
void selectedtext()
{
    map_t *m = &map[curmap];
    m->numtext = 1;
    text_t &t = m->textob[0];
    snprintf(t.text, sizeof t.text, "%s", "hub");
    t.x = 100;
    t.y = 50;
    t.w = 40;
    t.h = 10;
    t.c = {0, 0, 0, 0};
    // With -1 there is no anchor, and x and y are used as they are.
    t.anchor = -1;
    m->numthings = 1;
    m->thing[0] = {0, T_TEXT};
    m->selecteditem = 0;
    m->selecteditemtype = T_TEXT;
}
}  // namespace

TEST_F(StatusBar, SearchHighlightStepsEveryFiveMillisecondsAndSkipsPromptStates)
{
    selectedtext();
    for (int s : {S_SAVE, S_LOAD, S_PICKFGCOL, S_RENAMEMAP, S_MAPLINK, S_CONFIRMQUIT, S_PICKFILLCOL, S_SEARCH}) {
        state = s;
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
        setsearchflash(255);
        Uint32 t = (Uint32)oldsearchticks;
        stepnotices(t + 4);
        // The highlight steps at 5 ms, not before. The strength goes on falling in these states
        // even though nothing is drawn, so the highlight does not wait for the prompt to close.
        EXPECT_EQ(searchflash, 255) << s;
        stepnotices(t + 5);
        EXPECT_EQ(searchflash, 254) << s;
        // The prompt covers the map: no veil, and no saved background.
        EXPECT_TRUE(pixelis(screen, 110, 55, 255, 255, 255)) << s;
        EXPECT_EQ(searchbg, nullptr) << s;
    }
    state = S_NONE;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    setsearchflash(255);
    Uint32 t = (Uint32)oldsearchticks;
    stepnotices(t + 5);
    EXPECT_EQ(searchflash, 254);
    // The pixels under the veil are saved in a surface exactly as large as the text: its width by
    // the line height of its font.
    ASSERT_NE(searchbg, nullptr);
    EXPECT_EQ(searchbg->w, 40);
    EXPECT_EQ(searchbg->h, fontheight(10));
    // Alpha 254 of pure blue over white leaves at most one step of white.
    SDL_Color c = readpixel(screen, 110, 55);
    EXPECT_LE(c.r, 8);
    EXPECT_GE(c.b, 248);
    // The veil covers x = 100 to 139, so 140 on the right and 99 on the left must be untouched.
    EXPECT_TRUE(pixelis(screen, 140, 55, 255, 255, 255));
    EXPECT_TRUE(pixelis(screen, 99, 55, 255, 255, 255));
    EXPECT_TRUE(pixelis(screen, 110, 50 + fontheight(10), 255, 255, 255));
    // Later steps put the saved pixels back first: at strength 10 the veil is faint.
    for (int i = 2; i <= 245; i++)
        stepnotices(t + 5 * i);
    EXPECT_EQ(searchflash, 10);
    c = readpixel(screen, 110, 55);
    EXPECT_GE(c.r, 230);
    EXPECT_GE(c.b, 248);
    setsearchflash(0);
}

TEST_F(StatusBar, ViewerMarkerIsBoxedToItsOwnWidth)
{
    int h = screen->h, w = screen->w;
    int modw = 0, row = 0, th = 0;
    // The box width follows the text, so it is measured with the marker's own font. Both calls
    // write th, and both give the height of that font.
    TTF_SizeText(fontat(9), "MOD", &modw, &th);
    TTF_SizeText(fontat(9), "RO", &row, &th);
    // With equal widths the two right edges would coincide and the checks below could not tell the
    // boxes apart.
    ASSERT_GT(modw, row);
    struct {
        int mod, ro;
        int right;  // right edge of the box drawn last: W - 129 + tw
    } cases[] = {{TRUE, FALSE, w - 129 + modw}, {FALSE, TRUE, w - 129 + row}};
    for (auto &c : cases) {
        setmod(c.mod);
        readonly = c.ro;
        drawstatusbar();
        // The first two points are the upper and lower right corners of the box; the third, one
        // pixel further right, must not be blue.
        EXPECT_TRUE(pixelis(screen, c.right, h - 13, 0, 0, 255)) << c.mod;
        EXPECT_TRUE(pixelis(screen, c.right, h - 12 + th - 1, 0, 0, 255)) << c.mod;
        EXPECT_FALSE(pixelis(screen, c.right + 1, h - 10, 0, 0, 255)) << c.mod;
    }
    // Both set: "RO" is drawn over "MOD", whose wider box still shows.
    setmod(TRUE);
    readonly = TRUE;
    drawstatusbar();
    EXPECT_TRUE(pixelis(screen, w - 129 + modw, h - 10, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, w - 129 + row, h - 10, 0, 0, 255));
    readonly = FALSE;
    setmod(FALSE);
}

TEST_F(StatusBar, MessageIsDrawnInBlackAfterTheBlueLine)
{
    setstatus("%s", "");
    drawstatusbar();
    int h = screen->h;
    bool dark = false;
    // The rows start at h - 13, just under the blue line at h - 14, and the columns at 2, where
    // the text begins. An empty message must leave all of it white.
    for (int y = h - 13; y < h; y++)
        for (int x = 2; x < 40; x++)
            dark = dark || !pixelis(screen, x, y, 255, 255, 255);
    EXPECT_FALSE(dark);
    setstatus("%s", "%%%%");
    drawstatusbar();
    for (int y = h - 13; y < h; y++)
        for (int x = 2; x < 40; x++)
            {
                SDL_Color c = readpixel(screen, x, y);
                // Smoothed letters have grey edges, so a pixel counts as text only when all three
                // components are below 100.
                dark = dark || (c.r < 100 && c.g < 100 && c.b < 100);
            }
    EXPECT_TRUE(dark);
    EXPECT_STREQ(statustext, "%%%%");
}

TEST_F(StatusBar, PercentSignsAreDrawnAsWritten)
{
    // The bar's text band as drawn, left of the markers.
    auto textband = [] {
        // The band leaves out the blue line and stops at w - 140, short of the marker box that
        // begins at w - 133, so the two pictures can differ only in their text.
        std::vector<Uint32> v;
        for (int y = screen->h - 13; y < screen->h; y++)
            for (int x = 0; x < screen->w - 140; x++)
                v.push_back(pixelvalue(screen, x, y));
        return v;
    };
    const char *literal = "Saved '100%%.map'";
    setstatus("%s", literal);
    drawstatusbar();
    std::vector<Uint32> drawn = textband();
    // The same characters drawn as plain text on an empty bar.
    setstatus("%s", "");
    drawstatusbar();
    std::vector<Uint32> empty = textband();
    // The same place, size and colour as the bar's own text, so equal pixels mean that both
    // percent signs were drawn.
    drawtextat(screen, 2, screen->h - 12, literal, 10, black);
    EXPECT_TRUE(drawn == textband());
    // Two blank bands would also be equal, so the drawn text must differ from the empty bar.
    EXPECT_FALSE(drawn == empty);
}
