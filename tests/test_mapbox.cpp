#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "app/app.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "panels/mapbox.h"
#include "support/fixture.h"
#include "view/text.h"
#include "view/viewport.h"

// On the 900 x 600 window the box spans x 800 .. 899, y 210 .. 420 (height
// 210); with th = 13 the title row ends at 223, the separator is row 224,
// the back-arrow row starts at 225 and the list at r = 238, 13 rows apart.
static const int X = 800, Y = 210, TH = 13, LIST = Y + 2 + 2 * TH, CX = X + 1 + 50;
static const SDL_Color GREY = {90, 90, 90, 0};

static bool is(int x, int y, SDL_Color c) { return pixelis(screen, x, y, c.r, c.g, c.b); }

// Pixels of row band [y, y + 13) of the list exactly in colour c.
static int countin(int y, SDL_Color c)
{
    int n = 0;
    for (int yy = y; yy < y + TH; yy++)
        for (int x = X + 1; x < X + 98; x++)
            n += is(x, yy, c);
    return n;
}

class MapBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        numhistory = 0;
        ASSERT_EQ(fontheight(10), TH);
        ASSERT_EQ(mapbox.y, Y);
        ASSERT_EQ(mapbox.height, 210);
    }
    void TearDown() override
    {
        numhistory = 0;
        freshdocument();
    }
    // Maps 1 .. n named by `name(k)`, each the child of object k - 1 of map 0.
    template <class F> void makechildren(int n, F name)
    {
        nummaps = n + 1;
        map_t *m = &map[0];
        m->numobjects = n;
        for (int k = 1; k <= n; k++) {
            snprintf(map[k].name, TEXTLEN, "%s", name(k).c_str());
            m->obj[k - 1] = {};
            m->obj[k - 1].w = m->obj[k - 1].h = 20;
            m->obj[k - 1].child = k;
        }
    }
    // "Child 01" ... : names in the same order as the map numbers.
    void numberedchildren(int n)
    {
        makechildren(n, [](int k) {
            char s[32];
            snprintf(s, sizeof s, "Child %02d", k);
            return std::string(s);
        });
    }
};

TEST_F(MapBox, FrameTitleRowAndSeparator)
{
    drawmapbox();
    EXPECT_TRUE(is(X, Y, white) && is(X, Y + 100, white) && is(X + 98, Y + 100, white));
    EXPECT_TRUE(is(X + 50, Y + 210, white));  // bottom edge at Y + h
    EXPECT_TRUE(is(X + 99, Y + 100, GREY));   // the fill reaches the window's edge
    EXPECT_TRUE(is(X + 1, Y + 5, white) && is(X + 97, Y + 5, white) && is(X + 5, Y + 1, white) &&
                is(X + 5, Y + 13, white));    // title box (X+1, Y+1) - (X+97, Y+13)
    EXPECT_TRUE(is(X + 98, Y + 14, white) && is(X + 50, Y + 14, white));  // separator to X + 99
    EXPECT_TRUE(is(X + 99, Y + 14, white));
    EXPECT_TRUE(is(X + 50, Y + 15, GREY));
}

TEST_F(MapBox, TitleCentredInBlack)
{
    snprintf(map[0].name, TEXTLEN, "%s", "IIII");
    drawmapbox();
    int tw = 0, th = 0;
    TTF_SizeText(fontat(10), "IIII", &tw, &th);
    int left = X + 1 + 97 / 2 - tw / 2;
    int first = -1, last = -1;
    for (int x = X + 2; x < X + 97; x++)
        for (int y = Y + 2; y < Y + 13; y++)
            if (is(x, y, black)) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0);
    EXPECT_GE(first, left);
    EXPECT_LT(last, left + tw);
}

TEST_F(MapBox, BackArrowOnlyWithAHistory)
{
    numberedchildren(1);
    drawmapbox();
    int r = Y + 2 + TH;
    EXPECT_TRUE(is(X + 40, r + 5, GREY));
    EXPECT_TRUE(is(X + 6, r + 5, GREY));
    // The list starts below the empty row all the same.
    EXPECT_GT(countin(LIST, white), 0);
    EXPECT_EQ(countin(r, white), 0);

    numhistory = 1;
    history[0] = 1;
    drawmapbox();
    EXPECT_TRUE(is(X + 6, r + 5, white) && is(X + 40, r + 5, white) && is(X + 86, r + 5, white));
    EXPECT_TRUE(is(X + 87, r + 5, GREY));
    EXPECT_TRUE(is(X + 16, r + 1, white) && is(X + 16, r + 9, white));
    EXPECT_GT(countin(LIST, cyan), 0);  // child 1 is on the history
}

TEST_F(MapBox, ChildrenSortedByteOrderWithoutDuplicates)
{
    const char *names[] = {"Core", "access", "Branch"};
    makechildren(3, [&](int k) { return std::string(names[k - 1]); });
    // Two more objects leading to Core, and references that name no map.
    map_t *m = &map[0];
    m->numobjects = 7;
    m->obj[3] = m->obj[0];
    m->obj[4] = m->obj[0];
    m->obj[5] = m->obj[0];
    m->obj[5].child = 57;
    m->obj[6] = m->obj[0];
    m->obj[6].child = -7;
    EXPECT_EQ(collectchildren(), 3);
    ASSERT_EQ(numchildren, 3);
    EXPECT_EQ(children[0], 3);  // Branch
    EXPECT_EQ(children[1], 1);  // Core
    EXPECT_EQ(children[2], 2);  // access
}

TEST_F(MapBox, EqualNamesKeepTheirOrder)
{
    makechildren(3, [](int k) { return std::string(k == 2 ? "A" : "B"); });
    map[0].obj[0].child = 3;
    map[0].obj[2].child = 1;  // objects lead to 3, 2, 1: B, A, B
    collectchildren();
    ASSERT_EQ(numchildren, 3);
    EXPECT_EQ(children[0], 2);
    EXPECT_EQ(children[1], 3);
    EXPECT_EQ(children[2], 1);
}

TEST_F(MapBox, FourteenChildrenFitWithoutArrow)
{
    numberedchildren(14);
    drawmapbox();
    ASSERT_EQ(numchildren, 14);
    for (int i = 0; i < 14; i++) {
        EXPECT_EQ(children[i], i + 1);
        EXPECT_GT(countin(LIST + TH * i, white), 0) << "row " << i;
    }
    // No caret: the tip of a down caret would be at (CX, 406 + 9).
    EXPECT_FALSE(is(CX, LIST + 13 * TH - 1 + TH - 4, white) && is(CX - 3, LIST + 13 * TH - 1 + TH - 7, white));
}

TEST_F(MapBox, TwentyChildrenEndInTheScrollDownRow)
{
    numberedchildren(20);
    drawmapbox();
    ASSERT_EQ(numchildren, 20);
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(children[i], i + 1);
    EXPECT_EQ(children[13], CHILDDOWN);
    EXPECT_EQ(children[14], 15);
    // Row 14 (r = 420) has no room: r goes back to 420 - 14 = 406, is greyed,
    // and the caret runs from (CX-3, 412) and (CX+3, 412) down to (CX, 415).
    int r = 406;
    for (int k = 0; k <= 3; k++) {
        EXPECT_TRUE(is(CX - 3 + k, r + TH - 7 + k, white)) << k;
        EXPECT_TRUE(is(CX + 3 - k, r + TH - 7 + k, white)) << k;
    }
    EXPECT_TRUE(is(CX, r + TH - 7, GREY));
    EXPECT_TRUE(is(CX, r + TH - 3, GREY));
    // The 14th name is gone apart from the caret; the 13th is there.
    EXPECT_EQ(countin(r, white), 7);
    EXPECT_GT(countin(LIST + 12 * TH, white), 0);
}

TEST_F(MapBox, ScrolledListStartsWithTheUpCaret)
{
    numberedchildren(20);
    drawmapbox();
    mapbox.offset = 1;  // one scroll down
    drawmapbox();
    EXPECT_EQ(children[0], 1);
    EXPECT_EQ(children[1], CHILDUP);
    EXPECT_EQ(children[14], CHILDDOWN);
    // Up caret in the first row: (CX-3, 247) and (CX+3, 247) up to (CX, 244).
    for (int k = 0; k <= 3; k++) {
        EXPECT_TRUE(is(CX - 3 + k, LIST + TH - 4 - k, white)) << k;
        EXPECT_TRUE(is(CX + 3 - k, LIST + TH - 4 - k, white)) << k;
    }
    EXPECT_EQ(countin(LIST, white), 7);
    // The caret row holds nothing else; names follow in the next row.
    EXPECT_GT(countin(LIST + TH, white), 0);
}

TEST_F(MapBox, ScrolledRowShowsTheThirdChild)
{
    numberedchildren(20);
    numhistory = 1;
    history[0] = 3;  // the third child is drawn in cyan
    drawmapbox();
    EXPECT_EQ(countin(LIST + 2 * TH, cyan) > 0, true);
    EXPECT_EQ(countin(LIST + TH, cyan), 0);
    mapbox.offset = 1;
    drawmapbox();
    EXPECT_GT(countin(LIST + TH, cyan), 0);
    EXPECT_EQ(countin(LIST + TH, white), 0);
    EXPECT_EQ(countin(LIST + 2 * TH, cyan), 0);
    EXPECT_GT(countin(LIST + 2 * TH, white), 0);
}

TEST_F(MapBox, MoreThanThirtyChildrenKeepTheFirstThirty)
{
    nummaps = 40;
    map_t *m = &map[0];
    m->numobjects = 39;
    for (int k = 1; k < 40; k++) {
        // Reverse names, so that sorting matters: map 39 is "Child 01".
        snprintf(map[k].name, TEXTLEN, "Child %02d", 40 - k);
        m->obj[k - 1] = {};
        m->obj[k - 1].child = k;
    }
    EXPECT_EQ(collectchildren(), 39);
    ASSERT_EQ(numchildren, MAXCHILDREN);
    for (int i = 0; i < MAXCHILDREN; i++)
        EXPECT_EQ(children[i], 39 - i);
    drawmapbox();
    EXPECT_EQ(children[13], CHILDDOWN);
    // Scrolled to the end of the table: 12 names after the up caret, and a
    // down caret in the next row says that the list goes on.
    mapbox.offset = 17;
    drawmapbox();
    EXPECT_EQ(children[17], CHILDUP);
    for (int i = 18; i < MAXCHILDREN; i++)
        EXPECT_EQ(children[i], 39 - i);
    int r = LIST + 13 * TH;
    EXPECT_TRUE(is(CX, r + TH - 4, white) && is(CX - 3, r + TH - 7, white) && is(CX + 3, r + TH - 7, white));
}

TEST_F(MapBox, ShorteningEndsInTwoDots)
{
    char s[TEXTLEN];
    snprintf(s, sizeof s, "%s", "Backbone");
    shortenname(s, 1000);
    EXPECT_STREQ(s, "Backbone");
    // The first step turns Backbone into Backb..
    int w = 0, h = 0;
    TTF_SizeText(fontat(10), "Backbone", &w, &h);
    shortenname(s, w);
    EXPECT_STREQ(s, "Backb..");
    int w2 = 0;
    TTF_SizeText(fontat(10), "Backb..", &w2, &h);
    snprintf(s, sizeof s, "%s", "Backbone");
    shortenname(s, w2);
    EXPECT_STREQ(s, "Back..");
    snprintf(s, sizeof s, "%s", "Backbone");
    shortenname(s, 0);
    EXPECT_STREQ(s, "");
}

TEST_F(MapBox, LongNamesFitThePanel)
{
    makechildren(1, [](int) { return std::string("A child map with a name far too long for the panel"); });
    snprintf(map[0].name, TEXTLEN, "%s", "A top-level map with a name far too long for the panel");
    drawmapbox();
    // The shortened name is drawn in the first row.
    EXPECT_EQ(countin(LIST, white) > 0, true);
    char s[TEXTLEN];
    snprintf(s, sizeof s, "%s", map[1].name);
    shortenname(s, 100);
    int w = 0, h = 0;
    TTF_SizeText(fontat(10), s, &w, &h);
    EXPECT_LT(w, 100);
    EXPECT_EQ(std::string(s).substr(std::string(s).size() - 2), "..");
}

// What the rows must show for a name too long for the panel: the longest
// of the name's beginnings that, with two dots in place of its last two
// characters, is narrower than the panel.
static std::string shortened(const std::string &name, int w)
{
    int tw = 0, th = 0;
    TTF_SizeText(fontat(10), name.c_str(), &tw, &th);
    if (tw < w)
        return name;
    for (size_t n = name.size() - 1; n >= 2; n--) {
        std::string s = name.substr(0, n - 2) + "..";
        TTF_SizeText(fontat(10), s.c_str(), &tw, &th);
        if (tw < w)
            return s;
    }
    return "";
}

// The pixels of rows [y1, y2) of the panel.
static std::vector<Uint32> band(int y1, int y2)
{
    std::vector<Uint32> v;
    for (int y = y1; y < y2; y++)
        for (int x = X; x < 900; x++)
            v.push_back(pixelvalue(screen, x, y));
    return v;
}

TEST_F(MapBox, LongNamesAreDrawnShortenedToThePanel)
{
    const std::string child = "A child map with a name far too long for the panel";
    const std::string title = "A top-level map with a name far too long for the panel";
    const std::string shortchild = shortened(child, 100), shorttitle = shortened(title, 100);
    ASSERT_LT(shortchild.size(), child.size());
    ASSERT_LT(shorttitle.size(), title.size());
    makechildren(1, [&](int) { return child; });
    snprintf(map[0].name, TEXTLEN, "%s", title.c_str());
    drawmapbox();
    std::vector<Uint32> titlerow = band(Y + 1, Y + 1 + TH), childrow = band(LIST, LIST + TH);
    EXPECT_GT(countin(LIST, white), 0);
    // The same rows drawn from names that need no shortening.
    snprintf(map[1].name, TEXTLEN, "%s", shortchild.c_str());
    snprintf(map[0].name, TEXTLEN, "%s", shorttitle.c_str());
    drawmapbox();
    EXPECT_TRUE(titlerow == band(Y + 1, Y + 1 + TH)) << shorttitle;
    EXPECT_TRUE(childrow == band(LIST, LIST + TH)) << shortchild;
}

TEST(History, HighestMatchingIndex)
{
    numhistory = 4;
    int h[4] = {0, 3, 5, 3};
    memcpy(history, h, sizeof h);
    EXPECT_EQ(isinhistory(3), 3);
    EXPECT_EQ(isinhistory(0), 0);
    EXPECT_EQ(isinhistory(5), 2);
    EXPECT_EQ(isinhistory(7), -1);
    numhistory = 2;
    EXPECT_EQ(isinhistory(3), 1);
    EXPECT_EQ(isinhistory(5), -1);
    numhistory = 0;
    EXPECT_EQ(isinhistory(0), -1);
}
