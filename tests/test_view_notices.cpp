// The search highlight of a text item near or far beyond the window's edges.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "panels/statusbar.h"
#include "test_viewdoc.h"

using namespace viewdoc;

class Notices : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    }
    void TearDown() override
    {
        setsearchflash(0);
        freshdocument();
    }
    // Selects a new 50-pixel wide text item at (x, y) and draws the first,
    // opaque step of its highlight.
    static void highlight(int x, int y)
    {
        int t = addtext("found", x, y, 10);
        m()->textob[t].w = 50;
        m()->selecteditem = t;
        m()->selecteditemtype = T_TEXT;
        setsearchflash(255);
        drawsearchflash();
    }
};

TEST_F(Notices, HighlightCutAtTheWindowEdges)
{
    int lh = TTF_FontHeight(fontat(10));
    ASSERT_GT(lh, 2);
    highlight(-20, 100);  // covers x -20 .. 29
    EXPECT_TRUE(is(screen, 0, 100, blue) && is(screen, 29, 100 + lh - 1, blue));
    EXPECT_TRUE(is(screen, 30, 100, white) && is(screen, 0, 100 + lh, white) && is(screen, 0, 99, white));
    setsearchflash(0);
    m()->numtext = 0;
    m()->numthings = 0;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    highlight(880, 300);  // covers x 880 .. 929 of a window 900 wide
    EXPECT_TRUE(is(screen, 880, 300, blue) && is(screen, 899, 300 + lh - 1, blue));
    EXPECT_TRUE(is(screen, 879, 300, white));
}

// A position beyond the 16-bit range of SDL's rectangles is off the window:
// nothing is veiled, also not where the position would wrap to.
TEST_F(Notices, HighlightFarOffTheWindowDrawsNothing)
{
    struct { int x, y; } cases[] = {{65536 + 100, 100}, {100, 65536 + 100}, {-65536 + 100, 100}};
    for (auto &c : cases) {
        m()->numtext = 0;
        m()->numthings = 0;
        highlight(c.x, c.y);
        EXPECT_EQ(count(screen, 0, 0, screen->w - 1, screen->h - 1, blue), 0) << c.x << "," << c.y;
        setsearchflash(0);
    }
}
