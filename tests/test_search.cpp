// The text search over all maps, through the keys "/" (with Return) and "n":
// the wrap, a last match that was deleted or whose map went, a search after
// a load, the highlight of the found item. Every search must end, so each
// test runs under an alarm that ends a hanging process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/search.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "support/navfixture.h"
#include "view/viewport.h"

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshnavigation();
        alarm(60);
    }
    void TearDown() override { alarm(0); }
    static void find(const char *s)
    {
        sendkey(SDLK_SLASH, '/');
        typetext(s);
        sendkey(SDLK_RETURN, 13);
    }
    static void next() { sendkey(SDLK_n, 'n'); }
    // The found item as (map, index) of the current map's selection.
    static void expectfound(int m, int t)
    {
        EXPECT_EQ(curmap, m);
        EXPECT_EQ(map[m].selecteditemtype, T_TEXT);
        EXPECT_EQ(map[m].selecteditem, t);
        EXPECT_EQ(searchmap, m);
        EXPECT_EQ(searchtob, t);
    }
};

// Maps 0..3 named m0..m3; "ring" in map 0 item 2 and map 3 item 0.
static void fourmaps()
{
    addmaps(3);
    for (int i = 0; i < 4; i++)
        snprintf(map[i].name, TEXTLEN, "m%d", i);
    puttext("alpha", 10, 10);
    puttext("beta", 10, 40);
    puttext("the ring road", 100, 100);
    curmap = 1;
    puttext("core", 10, 10);
    curmap = 3;
    puttext("ring 2", 10, 10);
    puttext("Ring", 10, 40);
    curmap = 0;
}

TEST_F(Search, NextRunsOnAndWrapsAround)
{
    fourmaps();
    find("ring");
    expectfound(0, 2);
    EXPECT_STREQ(statustext, "Found 'ring' in text object #2 (map 'm0')");
    struct {
        int m, t, wrap;
        const char *status;
    } rounds[] = {
        {3, 0, FALSE, "Foundnext 'ring' in text object #0 (map 'm3')"},
        {0, 2, TRUE, "Foundnext (wrapped) 'ring' in text object #2 (map 'm0')"},
        // After the wrap the search runs on without one: no "(wrapped)".
        {3, 0, FALSE, "Foundnext 'ring' in text object #0 (map 'm3')"},
    };
    for (auto &r : rounds) {
        next();
        expectfound(r.m, r.t);
        EXPECT_EQ(searchwrap, r.wrap);
        EXPECT_STREQ(statustext, r.status);
    }
}

TEST_F(Search, TheOnlyMatchIsNotFoundAgain)
{
    fourmaps();
    find("core");
    expectfound(1, 0);
    next();
    EXPECT_EQ(curmap, 1);
    EXPECT_STREQ(statustext, "Not foundnext: 'core'");
}

TEST_F(Search, CaseMatters)
{
    fourmaps();
    find("Ring");
    expectfound(3, 1);
    find("RING");
    EXPECT_STREQ(statustext, "Not found: 'RING'");
}

TEST_F(Search, EmptyStringMatchesTheFirstItem)
{
    fourmaps();
    curmap = 3;
    find("");
    expectfound(0, 0);
}

TEST_F(Search, OnlyAMatchOnAnotherMapGoesOnTheHistory)
{
    // Backspace then leads back to where the search began, never to the
    // map already shown.
    fourmaps();
    find("beta");
    expectfound(0, 1);
    EXPECT_EQ(numhistory, 0);
    curmap = 2;
    find("beta");
    expectfound(0, 1);
    EXPECT_EQ(numhistory, 1);
    EXPECT_EQ(history[0], 2);
}

TEST_F(Search, NoTextsNoMatch)
{
    addmaps(2);
    EXPECT_EQ(dosearch(text), -1);
    EXPECT_EQ(dosearchnext(), -1);
    next();
    EXPECT_EQ(curmap, 0);
}

TEST_F(Search, LastMatchDeletedStillEnds)
{
    fourmaps();
    curmap = 3;
    for (const char *s : {"c", "d", "e"})
        puttext(s, 10, 100);
    int last = puttext("unique", 10, 200);
    curmap = 0;
    find("unique");
    expectfound(3, last);
    sendkey(SDLK_DELETE, 127);  // the found item is selected: it goes
    ASSERT_EQ(map[3].numtext, last);
    // The start lies past the map's texts: one cycle, then nothing.
    EXPECT_EQ(dosearchnext(), -1);
    next();
    EXPECT_STREQ(statustext, "Not foundnext: 'unique'");
    // With another match elsewhere the cycle finds it.
    curmap = 1;
    puttext("unique too", 10, 50);
    next();
    expectfound(1, 1);
    EXPECT_EQ(searchwrap, TRUE);
}

TEST_F(Search, StartPastAMapsTextsSearchesThatMapLast)
{
    fourmaps();
    searchmap = 0;
    searchtob = 40;  // past map 0's three texts
    snprintf(searchtext, sizeof searchtext, "%s", "alpha");
    EXPECT_EQ(dosearchnext(), 0);
    expectfound(0, 0);
    EXPECT_EQ(searchwrap, TRUE);
    searchtob = 40;
    snprintf(searchtext, sizeof searchtext, "%s", "nowhere");
    EXPECT_EQ(dosearchnext(), -1);
}

TEST_F(Search, MapOfTheLastMatchDeletedStillEnds)
{
    fourmaps();
    find("Ring");
    expectfound(3, 1);
    numhistory = 1;
    history[0] = 0;
    holdshift(true);
    sendevent(mousebutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, toolx(14), tooly(14)));
    sendevent(mousebutton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toolx(14), tooly(14)));
    holdshift(false);
    ASSERT_EQ(nummaps, 3);
    EXPECT_EQ(searchmap, 3);
    EXPECT_EQ(dosearchnext(), -1);
    snprintf(searchtext, sizeof searchtext, "%s", "ring");
    EXPECT_EQ(dosearchnext(), 0);  // begins at map 0, as a wrap does
    expectfound(0, 2);
    EXPECT_EQ(searchwrap, TRUE);
}

TEST_F(Search, SearchAfterALoad)
{
    std::string dir = makescratchdir();
    std::string small = dir + "/small.map";
    // A document of two maps, one text in map 1.
    addmaps(1);
    curmap = 1;
    puttext("found me", 10, 10);
    curmap = 0;
    snprintf(text, sizeof text, "%s", small.c_str());
    ASSERT_EQ(savemap(text), 0);

    freshnavigation();
    fourmaps();
    addmaps(2);
    curmap = 5;
    puttext("x1", 1, 1);
    puttext("x2", 1, 20);
    puttext("x3 found", 1, 40);
    curmap = 0;
    find("found");
    expectfound(5, 2);
    snprintf(text, sizeof text, "%s", small.c_str());
    ASSERT_EQ(loadmap(text), 0);
    ASSERT_EQ(nummaps, 2);
    next();
    expectfound(1, 0);
    next();
    EXPECT_STREQ(statustext, "Not foundnext: 'found'");
}

TEST_F(Search, ClearingResetsThePosition)
{
    fourmaps();
    find("Ring");
    holdshift(true);
    sendevent(mousebutton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toolx(15), tooly(15)));
    holdshift(false);
    EXPECT_EQ(searchmap, 0);
    EXPECT_EQ(searchtob, 0);
    EXPECT_EQ(dosearchnext(), -1);
}

TEST_F(Search, FoundItemIsVeiledInBlue)
{
    fourmaps();
    find("ring");
    ASSERT_EQ(searchflash, 255);
    drawsearchflash();
    // The item lies at (100, 100) and the view is not scrolled.
    SDL_Color c = readpixel(screen, 101, 101);
    EXPECT_LT(c.r, 40);
    EXPECT_LT(c.g, 40);
    EXPECT_GT(c.b, 200);
    // A press ends it.
    sendevent(mousebutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 500));
    EXPECT_EQ(searchflash, 0);
}
