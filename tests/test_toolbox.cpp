#include <gtest/gtest.h>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "panels/toolbox.h"
#include "raster/raster.h"
#include "support/fixture.h"
#include "view/viewport.h"

// Cells lie on a 33-pixel pitch from the toolbox's corner (800, 0) of the
// 900 x 600 window; a cell is 31 pixels square, the picture area starts 2 in.
static int cellx(int i) { return 800 + 33 * (i % 3); }
static int celly(int i) { return 33 * (i / 3); }

static const SDL_Color HIGH = {255, 255, 255, 0}, MIDDLE = {90, 90, 90, 0}, LOW = {50, 50, 50, 0};

static bool is(int x, int y, SDL_Color c) { return pixelis(screen, x, y, c.r, c.g, c.b); }

// The toolbox drawn over pictures of our own: black (transparent) squares
// the size the button reader makes, restored afterwards.
class Toolbox : public ::testing::Test {
protected:
    SDL_Surface *saved[MAXBUTTONS] = {};
    SDL_Surface *pictures[MAXBUTTONS] = {};
    int savednumbuttons = 0;

    void SetUp() override
    {
        freshdocument();
        savednumbuttons = numbuttons;
        const SDL_PixelFormat *f = screen->format;
        for (int i = 0; i < MAXBUTTONS; i++) {
            saved[i] = button[i].img;
            pictures[i] = SDL_CreateRGBSurface(SDL_SWSURFACE, 28, 28, f->BitsPerPixel, f->Rmask, f->Gmask,
                                               f->Bmask, f->Amask);
            SDL_FillRect(pictures[i], nullptr, SDL_MapRGB(pictures[i]->format, 0, 0, 0));
            button[i].img = pictures[i];
        }
        numbuttons = MAXBUTTONS;
        oldselection = -1;
        dontpaste = FALSE;
        defthickness = 1;
        defstyle = 0;
        defarrow = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < MAXBUTTONS; i++) {
            button[i].img = saved[i];
            SDL_FreeSurface(pictures[i]);
        }
        numbuttons = savednumbuttons;
        oldselection = -1;
        dontpaste = FALSE;
        freshdocument();
    }
    // A white square outline in picture i from (3, 3) to (14, 14): the fills
    // of buttons 6 and 7 start at (5, 5) of the picture area, inside it.
    void outlinepicture(int i) { drawbox(pictures[i], 3, 3, 14, 14, white, nullptr); }
};

TEST_F(Toolbox, BevelOfAnUnframedCell)
{
    drawtoolbox();
    int x = cellx(4), y = celly(4);
    EXPECT_EQ(x, 833);
    EXPECT_EQ(y, 33);
    struct {
        int dx, dy;
        SDL_Color c;
    } cases[] = {
        {0, 0, HIGH},     {15, 1, HIGH},    {30, 0, HIGH},   // top rows; the corner stays light
        {30, 1, LOW},     {29, 15, LOW},    {30, 30, LOW},   // right columns over the top row
        {0, 30, HIGH},    {1, 29, HIGH},    {0, 15, HIGH},   // left columns over the bottom rows
        {15, 30, LOW},    {1, 30, LOW},                      // bottom row; x + 1 ends one row higher
        {15, 29, MIDDLE}, {2, 2, MIDDLE},   {15, 15, MIDDLE}, {28, 29, MIDDLE},  // face, last bevel row too
        {31, 15, black},  {32, 15, black},  {15, 31, black},  {15, 32, black},   // the gaps between cells
    };
    for (auto &c : cases)
        EXPECT_TRUE(is(x + c.dx, y + c.dy, c.c)) << c.dx << "," << c.dy;
}

TEST_F(Toolbox, PictureKeyedOnBlackAtThePictureArea)
{
    drawpixel(pictures[3], 0, 0, green);
    drawpixel(pictures[3], 20, 10, red);
    drawtoolbox();
    int x = cellx(3), y = celly(3);
    EXPECT_TRUE(is(x + 2, y + 2, green));
    EXPECT_TRUE(is(x + 22, y + 12, red));
    EXPECT_TRUE(is(x + 3, y + 3, MIDDLE));  // black is transparent
}

// A cell is there when its bevel is: light second row, dark second column
// from the right (no state frame in S_DRAWLINK).
static bool drawn(int i) { return is(cellx(i) + 15, celly(i) + 1, HIGH) && is(cellx(i) + 29, celly(i) + 15, LOW); }

TEST_F(Toolbox, AllEighteenButtonsOnA600HighWindow)
{
    state = S_DRAWLINK;
    drawtoolbox();
    for (int i = 0; i < MAXBUTTONS; i++)
        EXPECT_TRUE(drawn(i)) << i;
}

TEST_F(Toolbox, FifteenButtonsOnA585HighWindow)
{
    screen = setvideomode(900, 585, INITIALBPP);
    createbuffer();
    calcmapdimensions();
    ASSERT_EQ(toolbox.height, 195);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 0, 200));
    state = S_DRAWLINK;
    drawtoolbox();
    for (int i = 0; i < 15; i++)
        EXPECT_TRUE(drawn(i)) << i;
    // Row 5 would end at y = 195: it is left as panel background.
    for (int i = 15; i < MAXBUTTONS; i++)
        EXPECT_TRUE(is(cellx(i) + 15, celly(i) + 1, black) && is(cellx(i) + 15, celly(i) + 15, black)) << i;
}

struct framecase {
    int state;
    int button;  // -1: nothing framed
    bool blue;
};

TEST_F(Toolbox, FrameOfTheModesButton)
{
    const framecase cases[] = {
        {S_NONE, 0, false},       {S_ADDOBJ, 1, false},   {S_CHANGETYPE, 1, true}, {S_ADDTEXT, 2, false},
        {S_SAVE, 17, false},      {S_LOAD, 16, false},    {S_MATCHSIZE, 9, false}, {S_MATCHX, 10, false},
        {S_MATCHY, 10, false},    {S_MAPLINK, 13, false}, {S_FLOWS, 11, false},    {S_DRAWLINK, -1, false},
        {S_PICKFGCOL, -1, false}, {S_TYPETEXT, -1, false},
    };
    for (const framecase &c : cases) {
        state = c.state;
        drawtoolbox();
        for (int i = 0; i < MAXBUTTONS; i++) {
            int x = cellx(i), y = celly(i);
            if (i == c.button) {
                SDL_Color f = c.blue ? blue : red;
                // The frame's eight lines: two rows and two columns at each edge.
                EXPECT_TRUE(is(x + 15, y, f) && is(x + 15, y + 1, f) && is(x + 15, y + 29, f) &&
                            is(x + 15, y + 30, f) && is(x, y + 15, f) && is(x + 1, y + 15, f) &&
                            is(x + 29, y + 15, f) && is(x + 30, y + 15, f))
                    << "state " << c.state << " button " << i;
                EXPECT_TRUE(is(x + 15, y + 15, MIDDLE));
            } else {
                EXPECT_TRUE(is(x + 15, y + 1, HIGH) && is(x + 29, y + 15, LOW))
                    << "state " << c.state << " button " << i;
            }
        }
    }
}

TEST_F(Toolbox, SelectorFramesAnyCellAndSpansTheFullColumns)
{
    drawtoolbox();
    drawtoolboxselector(7, 0);
    int x = cellx(7), y = celly(7);
    EXPECT_TRUE(is(x + 1, y + 30, red));   // the bevel's x + 1 column stops a row short; the frame's does not
    EXPECT_TRUE(is(x + 30, y, red));
    EXPECT_TRUE(is(x + 31, y, black));
    drawtoolboxselector(7, 1);
    EXPECT_TRUE(is(x + 1, y + 30, blue));
}

TEST_F(Toolbox, ForegroundButtonFilledFromInsideItsPicture)
{
    outlinepicture(6);
    fgcol = {200, 40, 80, 1};
    drawtoolbox();
    int x = cellx(6), y = celly(6);
    // The outline sits at x + 5 .. x + 16 of the window; the seed at x + 7.
    EXPECT_TRUE(is(x + 5, y + 5, white));
    EXPECT_TRUE(is(x + 7, y + 7, fgcol));
    EXPECT_TRUE(is(x + 15, y + 15, fgcol));
    EXPECT_TRUE(is(x + 17, y + 17, MIDDLE));  // outside the outline: no fill
}

TEST_F(Toolbox, FillButtonShowsTheFillColour)
{
    outlinepicture(7);
    objfillcol = {10, 120, 240, COL_SET};
    drawtoolbox();
    int x = cellx(7), y = celly(7);
    EXPECT_TRUE(is(x + 10, y + 10, objfillcol));
    EXPECT_TRUE(is(x + 15, y + 11, objfillcol));
    EXPECT_TRUE(is(x + 20, y + 20, MIDDLE));
}

TEST_F(Toolbox, FillButtonWithoutFillIsBlackWithAWhiteCross)
{
    outlinepicture(7);
    objfillcol = {10, 120, 240, 0};
    drawtoolbox();
    int x = cellx(7), y = celly(7);
    // cx = x + 2 + 13, cy = y + 2 + 13: strokes (cx-3, cy-7)-(cx+3, cy-1) and (cx+3, cy-7)-(cx-3, cy-1).
    int cx = x + 15, cy = y + 15;
    for (int k = 0; k <= 6; k++) {
        EXPECT_TRUE(is(cx - 3 + k, cy - 7 + k, white)) << k;
        EXPECT_TRUE(is(cx + 3 - k, cy - 7 + k, white)) << k;
    }
    EXPECT_TRUE(is(x + 7, y + 14, black));
    EXPECT_TRUE(is(x + 7, y + 7, black));
    EXPECT_TRUE(is(cx, cy, black));   // below the cross, still inside the outline
    EXPECT_TRUE(is(x + 22, y + 22, MIDDLE));
}

struct lampcase {
    int button;
    int gridon, flowson, state;
    SDL_Color left, right;
};

TEST_F(Toolbox, LampsOfGridAndFlows)
{
    const lampcase cases[] = {
        {5, TRUE, FALSE, S_NONE, black, green},  {5, FALSE, FALSE, S_NONE, red, black},
        {5, TRUE, TRUE, S_FLOWS, black, yellow}, {11, FALSE, TRUE, S_NONE, black, green},
        {11, TRUE, FALSE, S_NONE, red, black},   {11, FALSE, TRUE, S_FLOWS, black, yellow},
        {5, FALSE, TRUE, S_FLOWS, red, black},
    };
    for (const lampcase &c : cases) {
        grid = c.gridon;
        showflows = c.flowson;
        state = c.state;
        drawtoolbox();
        // Picture area at (x + 2, y + 2), 26 square: left lamp x + 7 .. x + 13,
        // right lamp x + 14 .. x + 21, both on rows y + 22 and y + 23.
        int x = cellx(c.button), y = celly(c.button);
        std::string what = "button " + std::to_string(c.button) + " state " + std::to_string(c.state);
        EXPECT_TRUE(is(x + 7, y + 22, c.left) && is(x + 13, y + 23, c.left)) << what;
        EXPECT_TRUE(is(x + 14, y + 22, c.right) && is(x + 21, y + 23, c.right)) << what;
        EXPECT_TRUE(is(x + 6, y + 22, MIDDLE) && is(x + 22, y + 22, MIDDLE)) << what;
        EXPECT_TRUE(is(x + 10, y + 21, MIDDLE) && is(x + 10, y + 24, MIDDLE)) << what;
    }
}

TEST_F(Toolbox, LineButtonSamplesTheDefaults)
{
    drawtoolbox();
    int x = cellx(8), y = celly(8);
    int ax = x + 2, ay = y + 2;
    // Thickness 1: row ay + 5 from ax + 5 to ax + 26 - 1 - 5.
    EXPECT_TRUE(is(ax + 5, ay + 5, white));
    EXPECT_TRUE(is(ax + 20, ay + 5, white));
    EXPECT_TRUE(is(ax + 21, ay + 5, MIDDLE));
    EXPECT_TRUE(is(ax + 10, ay + 4, MIDDLE));
    EXPECT_TRUE(is(ax + 10, ay + 6, MIDDLE));
    // Solid style sample at ay + 15 and plain arrow sample at ay + 24, to ax + 21.
    EXPECT_TRUE(is(ax + 6, ay + 15, white) && is(ax + 21, ay + 15, white));
    EXPECT_TRUE(is(ax + 6, ay + 24, white) && is(ax + 21, ay + 24, white));
    EXPECT_TRUE(is(ax + 20, ay + 23, MIDDLE) && is(ax + 20, ay + 25, MIDDLE));
}

TEST_F(Toolbox, ThickerDefaultMovesTheTopSampleUp)
{
    defthickness = 5;
    drawtoolbox();
    int ax = cellx(8) + 2, ay = celly(8) + 2;
    // From (ax + 5, ay + 3) to (ax + 16, ay + 3), a 5-pixel pen growing right and down.
    EXPECT_TRUE(is(ax + 5, ay + 3, white));
    EXPECT_TRUE(is(ax + 20, ay + 7, white));
    EXPECT_TRUE(is(ax + 21, ay + 3, MIDDLE));
    EXPECT_TRUE(is(ax + 10, ay + 2, MIDDLE));
    EXPECT_TRUE(is(ax + 10, ay + 8, MIDDLE));
}

TEST_F(Toolbox, DottedStyleAndEndArrowSamples)
{
    defstyle = 1;
    defarrow = 2;
    drawtoolbox();
    int ax = cellx(8) + 2, ay = celly(8) + 2;
    EXPECT_TRUE(is(ax + 5, ay + 15, white));
    EXPECT_TRUE(is(ax + 6, ay + 15, MIDDLE));
    EXPECT_TRUE(is(ax + 7, ay + 15, white));
    // The head at the end point (ax + 21, ay + 24): wings back up and down to the left.
    EXPECT_TRUE(is(ax + 20, ay + 23, white));
    EXPECT_TRUE(is(ax + 20, ay + 25, white));
}

TEST_F(Toolbox, RedrawMakesTheSavedHighlightStale)
{
    oldselection = 3;
    dontpaste = FALSE;
    drawtoolbox();
    EXPECT_TRUE(dontpaste);
    oldselection = -1;
    dontpaste = FALSE;
    drawtoolbox();
    EXPECT_FALSE(dontpaste);
}
