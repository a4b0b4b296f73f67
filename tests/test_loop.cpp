// The event loop with real SDL events: the queue is filled, then the real
// loop runs until the program would end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

class Loop : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    static SDL_Event quitevent()
    {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_QUIT;
        return e;
    }
    static SDL_Event button(Uint8 type, Uint8 which, int x, int y) { return mousebutton(type, which, x, y); }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
};

TEST_F(Loop, QuitWithNothingUnsavedEndsTheLoop)
{
    push(quitevent());
    runloop();
    EXPECT_EQ(done, TRUE);
}

TEST_F(Loop, QuitWithUnsavedChangesAsksFirst)
{
    setmod(TRUE);
    sendevent(quitevent());
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(state, S_CONFIRMQUIT);
    EXPECT_STREQ(text, "Changes not saved - really quit?");
    // A second request leaves the prompt as it is.
    sendevent(quitevent());
    EXPECT_EQ(state, S_CONFIRMQUIT);
    EXPECT_EQ(done, FALSE);
}

TEST_F(Loop, QuitPromptIsAnsweredInsideItsDrawnBoxes)
{
    // Window 900 x 600: Yes is the box (0, 200)-(449, 500), No the box
    // (450, 200)-(899, 500); a click outside both leaves the question open.
    enum { YES, NO, OPEN };
    struct {
        int x, y;
        int answer;
    } cases[] = {
        {0, 200, YES}, {420, 300, YES}, {449, 500, YES}, {450, 300, NO}, {899, 200, NO},
        {850, 450, NO}, {300, 199, OPEN}, {300, 501, OPEN}, {600, 100, OPEN}, {400, 580, OPEN},
    };
    for (auto &c : cases) {
        freshdocument();
        setmod(TRUE);
        sendevent(quitevent());
        sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y));
        sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.x, c.y));
        EXPECT_EQ(done != FALSE, c.answer == YES) << c.x << "," << c.y;
        EXPECT_EQ(state, c.answer == NO ? S_NONE : S_CONFIRMQUIT) << c.x << "," << c.y;
        EXPECT_EQ(modified, TRUE);
    }
}

TEST_F(Loop, QuitPromptKeysAnswerIt)
{
    struct {
        SDLKey k;
        Uint16 c;
        int yes;
    } cases[] = {{SDLK_y, 'y', TRUE}, {SDLK_RETURN, 13, TRUE}, {SDLK_n, 'n', FALSE}, {SDLK_ESCAPE, 27, FALSE}};
    for (auto &c : cases) {
        freshdocument();
        setmod(TRUE);
        sendevent(quitevent());
        ASSERT_EQ(state, S_CONFIRMQUIT);
        sendkey(c.k, c.c);
        EXPECT_EQ(done, c.yes ? TRUE : FALSE) << c.c;
        EXPECT_EQ(state, c.yes ? S_CONFIRMQUIT : S_NONE) << c.c;
    }
}

TEST_F(Loop, NoToTheQuitPromptRepaintsTheWholeWindow)
{
    // The red question covered the toolbox and the palette as well: after
    // the answer every pixel is as the full redraw before it left them.
    setmod(TRUE);
    drawscreen();
    std::vector<Uint32> before;
    for (int y = 0; y < screen->h - 1; y++)
        for (int x = 0; x < screen->w - 1; x++)
            before.push_back(pixelvalue(screen, x, y));
    sendevent(quitevent());
    ASSERT_TRUE(pixelis(screen, 850, 590, 255, 0, 0));
    sendkey(SDLK_n, 'n');
    ASSERT_EQ(state, S_NONE);
    int differ = 0;
    size_t i = 0;
    for (int y = 0; y < screen->h - 1; y++)
        for (int x = 0; x < screen->w - 1; x++)
            differ += pixelvalue(screen, x, y) != before[i++];
    EXPECT_EQ(differ, 0);
}

TEST_F(Loop, YesInTheRealLoopEndsIt)
{
    setmod(TRUE);
    push(quitevent());
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 300));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 300));
    runloop();
    EXPECT_EQ(done, TRUE);
}

TEST_F(Loop, ResizeIsHeldToAtLeast100By100)
{
    struct {
        int w, h, gotw, goth;
    } cases[] = {{50, 50, 100, 100}, {1200, 800, 1200, 800}, {100, 700, 100, 700}, {640, 20, 640, 100}};
    for (auto &c : cases) {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_VIDEORESIZE;
        e.resize.w = c.w;
        e.resize.h = c.h;
        sendevent(e);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, c.gotw);
        EXPECT_EQ(screen->h, c.goth);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->w, c.gotw - 100);
        EXPECT_EQ(buffer->h, c.goth - 14);
        EXPECT_EQ(buffer->format->BitsPerPixel, screen->format->BitsPerPixel);
        // The empty map never measures less than the map area.
        EXPECT_GE(map[curmap].width, c.gotw - 100);
        EXPECT_EQ(toolbox.x, c.gotw - 100);
        EXPECT_EQ(toolbox.height, c.goth / 3);
    }
}

TEST_F(Loop, ExposeRedrawsTheWindow)
{
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEOEXPOSE;
    sendevent(e);
    // The map area shows the map's white background again.
    EXPECT_TRUE(pixelis(screen, 400, 300, 255, 255, 255));
}

TEST_F(Loop, DoubleClickIsAtMost450Milliseconds)
{
    EXPECT_EQ(isdoubleclick(1450, 1000), TRUE);
    EXPECT_EQ(isdoubleclick(1451, 1000), FALSE);
    EXPECT_EQ(isdoubleclick(1000, 1000), TRUE);
    // The tick counter wraps: unsigned arithmetic still sees 20 ms.
    EXPECT_EQ(isdoubleclick(10, 0xfffffff6u), TRUE);
}

TEST_F(Loop, LeftReleasesSetTheDoubleClickFlag)
{
    oldticks = SDL_GetTicks();
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    EXPECT_EQ(doubleclick, TRUE);
    oldticks = SDL_GetTicks() - 5000;
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    EXPECT_EQ(doubleclick, FALSE);
    // The right button does not take part.
    Uint32 before = oldticks = SDL_GetTicks() - 5000;
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_EQ(oldticks, before);
}

TEST_F(Loop, MouseButtonsEndTheSearchHighlightKeysDoNot)
{
    searchflash = 200;
    sendevent(keyevent(SDLK_a));
    EXPECT_EQ(searchflash, 200);
    sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_EQ(searchflash, 0);
    searchflash = 200;
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 10, 10));
    EXPECT_EQ(searchflash, 0);
}

TEST_F(Loop, EventsAreHandledWhileANoticeFades)
{
    seterror(255);
    setmod(TRUE);
    push(quitevent());
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 700, 300));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 300));
    looppass();
    // All events were taken in the one pass, without waiting.
    EXPECT_EQ(state, S_NONE);
    EXPECT_GT(errorflash, 0);
}

namespace {
// Blue pixels of the window inside [x0, x1] x [y0, y1].
int bluein(int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += pixelis(screen, x, y, 0, 0, 255);
    return n;
}
}  // namespace

TEST_F(Loop, QuitPromptCoversTheWindowButItsLastRowAndColumn)
{
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 0));
    drawyn("Changes not saved - really quit?");
    EXPECT_TRUE(pixelis(screen, 5, 5, 255, 0, 0));
    EXPECT_TRUE(pixelis(screen, 898, 598, 255, 0, 0));
    EXPECT_TRUE(pixelis(screen, 899, 100, 0, 255, 0));
    EXPECT_TRUE(pixelis(screen, 899, 300, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, 300, 599, 0, 255, 0));
    // The two boxes: (0, 200)-(449, 500) and (450, 200)-(899, 500).
    EXPECT_TRUE(pixelis(screen, 449, 350, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, 450, 350, 0, 0, 255));
    EXPECT_TRUE(pixelis(screen, 451, 350, 255, 0, 0));
    EXPECT_TRUE(pixelis(screen, 100, 500, 0, 0, 255));
    // "Yes" about x = 200, "No" about x = 600, the question about y = 100.
    EXPECT_GT(bluein(120, 280, 300, 420), 0);
    EXPECT_GT(bluein(540, 660, 300, 420), 0);
    EXPECT_EQ(bluein(290, 440, 300, 420), 0);
    EXPECT_GT(bluein(0, 799, 100, 150), 0);
}

TEST_F(Loop, QuitPromptWordsStayCentredOnTheirHalvesInANarrowWindow)
{
    resizewindow(400, 560);
    drawyn("Quit?");
    // "Yes" (about 161 pixels at 99 points) centred on x = 75 starts left of
    // the window; it must not be moved to the middle of the map area.
    EXPECT_GT(bluein(2, 60, 310, 420), 0);
    resizewindow(INITIALW, INITIALH);
}

TEST_F(Loop, ResizeWithAnOddDepthFromAFileKeepsAWindow)
{
    for (int bpp : {12345, -3, 0, 17}) {
        map[curmap].bpp = bpp;
        resizewindow(640, 480);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, 640);
        EXPECT_EQ(screen->format->BitsPerPixel, 16);
    }
    map[curmap].bpp = 16;
    resizewindow(INITIALW, INITIALH);
}

TEST_F(Loop, SearchHighlightAloneTakesOneEventAPass)
{
    // Polled, not waited for, but the inner loop stops after one event: the
    // quit queued behind the expose waits for the next pass.
    searchflash = 100;
    oldsearchticks = (int)SDL_GetTicks();
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEOEXPOSE;
    push(e);
    push(quitevent());
    looppass();
    EXPECT_EQ(done, FALSE);
    looppass();
    EXPECT_EQ(done, TRUE);
    searchflash = 0;
}

TEST_F(Loop, GreenNoticeKeepsTheInnerLoopTaking)
{
    setinfo(255);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEOEXPOSE;
    push(e);
    push(quitevent());
    looppass();
    EXPECT_EQ(done, TRUE);
    infoflash = 0;
}

TEST_F(Loop, CtrlLeftReleaseIsNoDoubleClickAndNoQuitAnswer)
{
    setmod(TRUE);
    sendevent(quitevent());
    SDL_SetModState(KMOD_LCTRL);
    Uint32 before = oldticks = SDL_GetTicks() - 5000;
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 300));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(oldticks, before);
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(state, S_CONFIRMQUIT);
    // Outside the map area the quit prompt takes no answer.
    sendevent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 850, 300));
    EXPECT_EQ(state, S_CONFIRMQUIT);
    EXPECT_EQ(done, FALSE);
}

TEST_F(Loop, EveryPressCapturesTheModifiersWhereverItLands)
{
    // Mouse events carry no modifiers: each press reads them as it is
    // handled, on the map in any state and on the panels alike.
    state = S_CONFIRMQUIT;
    mod = 0;
    SDL_SetModState(KMOD_LSHIFT);
    sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300));
    EXPECT_NE(mod & 3, 0);
    SDL_SetModState(KMOD_NONE);
    sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 850, 300));
    EXPECT_EQ(mod, 0);
    SDL_SetModState(KMOD_LCTRL);
    sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 850, 550));
    EXPECT_NE(mod & KMOD_CTRL, 0);
    SDL_SetModState(KMOD_NONE);
    state = S_NONE;
}

TEST_F(Loop, PressOnAFarScrolledMapKeepsTheEventInWindowCoordinates)
{
    // 10 + 70000 does not fit the event's 16-bit field; the map point is
    // passed on as int and the event is left as it came.
    map[curmap].width = 200000;
    screenx = 70000;
    sendevent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    EXPECT_EQ(event.button.x, 10);
    EXPECT_EQ(event.button.y, 20);
    screenx = 0;
}
