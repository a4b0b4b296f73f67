/*
 * Sets the viewer flag, file name and modified mark by hand, then compares the caption and icon
 * title that SDL holds with the expected text. redrawmarked has to run between the two, as it
 * brings the caption up to date. The state is global, so tests begin with freshdocument, and
 * readonly is put back after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/loop.h"
#include "doc/document.h"
#include "doc/start.h"
#include "support/fixture.h"

namespace {
std::string windowcaption()
{
    char *title = nullptr, *icontitle = nullptr;
    SDL_WM_GetCaption(&title, &icontitle);
    // The text belongs to SDL, so it is copied; a null title reads as empty.
    return title ? title : "";
}
std::string icontitle()
{
    char *title = nullptr, *ic = nullptr;
    SDL_WM_GetCaption(&title, &ic);
    return ic ? ic : "";
}
}  // namespace

TEST(Caption, ShowsProgramVersionFileAndModifiedMark)
{
    // An unmodified caption still ends in a space. The last name must appear literally, its %s and
    // %d not read as a format.
    struct {
        int viewer;
        const char *file;
        int mod;
        const char *caption;
        const char *icon;
    } cases[] = {
        {FALSE, "", FALSE, "kelvane v1.9c - (no file) ", "kelvane"},
        {FALSE, "", TRUE, "kelvane v1.9c - (no file) *", "kelvane"},
        {FALSE, "net.map", FALSE, "kelvane v1.9c - net.map ", "kelvane"},
        {TRUE, "net.map", TRUE, "kelvane viewer v1.9c - net.map *", "kelvane viewer"},
        {FALSE, "100%s%d.map", FALSE, "kelvane v1.9c - 100%s%d.map ", "kelvane"},
    };
    for (auto &c : cases) {
        freshdocument();
        readonly = c.viewer;
        snprintf(currentfilename, sizeof currentfilename, "%s", c.file);
        setmod(c.mod);
        redrawmarked();
        EXPECT_EQ(windowcaption(), c.caption);
        EXPECT_EQ(icontitle(), c.icon);
    }
    readonly = FALSE;
}

TEST(Caption, LongestFileNameIsShownWhole)
{
    freshdocument();
    // With its terminator the name takes 512 bytes, so a smaller currentfilename would cut it.
    std::string name(511, 'n');
    snprintf(currentfilename, sizeof currentfilename, "%s", name.c_str());
    setmod(TRUE);
    redrawmarked();
    EXPECT_EQ(windowcaption(), "kelvane v1.9c - " + name + " *");
}

TEST(Caption, FreshDocumentIsUnmodifiedWithoutFile)
{
    freshdocument();
    setmod(TRUE);
    initvars();
    redrawmarked();
    EXPECT_EQ(modified, FALSE);
    EXPECT_EQ(windowcaption(), "kelvane v1.9c - (no file) ");
}
