// The example's SVG drawn by real renderers (rsvg-convert, and the site's
// page in headless Chromium) looks like the editor's PNG export of the same
// map: nothing the editor leaves light comes out dark.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "doc/geometry.h"

namespace {

#define NEAR 2        // pixels a stroke may move between rasterisers
#define LIGHT 160     // luma of a light pixel in the editor's picture
#define DARK 80       // luma of a dark pixel in a rendering
#define TEXTMARGIN 6  // glyphs of another renderer stray this far from the text's box

struct picture_t {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    int luma(int x, int y) const
    {
        const unsigned char *p = &rgb[3 * ((size_t)y * w + x)];
        return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
    }
};

bool readpng(const std::string &path, picture_t *p)
{
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return false;
    img.format = PNG_FORMAT_RGB;
    p->w = (int)img.width, p->h = (int)img.height;
    p->rgb.resize(PNG_IMAGE_SIZE(img));
    // Transparent pixels of a rendering show the page white.
    png_color white = {255, 255, 255};
    return png_image_finish_read(&img, &white, p->rgb.data(), 0, nullptr) != 0;
}

// The part of a picture from (x0, y0), w x h.
picture_t crop(const picture_t &p, int x0, int y0, int w, int h)
{
    picture_t c;
    c.w = w, c.h = h;
    c.rgb.assign((size_t)3 * w * h, 255);
    for (int y = 0; y < h && y0 + y < p.h; y++)
        for (int x = 0; x < w && x0 + x < p.w; x++)
            for (int k = 0; k < 3; k++)
                c.rgb[3 * ((size_t)y * w + x) + k] = p.rgb[3 * ((size_t)(y0 + y) * p.w + x0 + x) + k];
    return c;
}

struct box_t {
    int left, top, right, bottom;
};

// TRUE when every pixel within NEAR of (x, y) is light in the editor's picture.
bool lightaround(const picture_t &editor, int x, int y)
{
    for (int dy = -NEAR; dy <= NEAR; dy++)
        for (int dx = -NEAR; dx <= NEAR; dx++) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < editor.w && py < editor.h && editor.luma(px, py) < LIGHT)
                return false;
        }
    return true;
}

// TRUE when (x, y) and its eight neighbours are dark in the rendering: a
// patch, not a dot that a dash pattern on a slant put elsewhere.
bool darkpatch(const picture_t &shown, int x, int y)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= shown.w || py >= shown.h || shown.luma(px, py) >= DARK)
                return false;
        }
    return true;
}

// Dark patches in the rendering where the editor's picture is light all
// around, outside the text boxes.
int darkwherelight(const picture_t &editor, const picture_t &shown, const std::vector<box_t> &texts,
                   std::string *where)
{
    int bad = 0;
    for (int y = 0; y < editor.h && y < shown.h; y++)
        for (int x = 0; x < editor.w && x < shown.w; x++) {
            if (!darkpatch(shown, x, y) || !lightaround(editor, x, y))
                continue;
            bool intext = false;
            for (const box_t &b : texts)
                intext = intext || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
            if (intext)
                continue;
            if (bad++ < 5)
                *where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return bad;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makescratchdir();
        example = datapath("campus.map");
        ASSERT_EQ(run({example, "campus.png"}).status, 0);
        ASSERT_TRUE(readpng(dir + "/campus.png", &editor));
        // The text items' boxes, as the editor lays them out.
        freshdocument();
        ASSERT_EQ(loadmap(example.c_str()), 0) << statustext;
        const map_t *m = &map[0];
        for (int i = 0; i < m->numtext; i++) {
            long long x, y;
            textcorner(&m->textob[i], &x, &y);
            int w = m->textob[i].w, h = m->textob[i].h;
            texts.push_back(box_t{(int)x - TEXTMARGIN, (int)y - TEXTMARGIN, (int)x + w + w / 4 + TEXTMARGIN,
                                  (int)y + 2 * h + TEXTMARGIN});
        }
        bg = m->bgcol;
        freshdocument();
    }
    runresult run(const std::vector<std::string> &args)
    {
        return runprogram(programpath("kelvane-export"), args, dir, {"KELVANEDIR=" KELVANE_DATADIR});
    }
    std::string dir, example;
    picture_t editor;
    std::vector<box_t> texts;
    SDL_Color bg;
};

TEST_F(Render, RsvgShowsNoDarkWhereTheEditorIsLight)
{
    ASSERT_EQ(run({example, "campus.svg"}).status, 0);
    char colour[32];
    snprintf(colour, sizeof colour, "rgb(%d,%d,%d)", bg.r, bg.g, bg.b);
    runresult r = runprogram("/usr/bin/rsvg-convert", {"-b", colour, "-o", "rsvg.png", "campus.svg"}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    picture_t shown;
    ASSERT_TRUE(readpng(dir + "/rsvg.png", &shown));
    EXPECT_EQ(shown.w, editor.w);
    EXPECT_EQ(shown.h, editor.h);
    std::string where;
    EXPECT_EQ(darkwherelight(editor, shown, texts, &where), 0) << "dark at" << where;
}

// The map's frame on the page: the first row of a border pixel followed by
// a run of them as wide as the map.
bool findframe(const picture_t &page, int mapw, int *x0, int *y0)
{
    auto border = [&](int x, int y) {
        const unsigned char *p = &page.rgb[3 * ((size_t)y * page.w + x)];
        return p[0] == 0x66 && p[1] == 0x66 && p[2] == 0x66;
    };
    for (int y = 0; y < page.h; y++)
        for (int x = 0; x + mapw + 2 <= page.w; x++) {
            if (!border(x, y))
                continue;
            int n = 0;
            while (n < mapw + 2 && border(x + n, y))
                n++;
            if (n == mapw + 2) {
                *x0 = x + 1, *y0 = y + 1;
                return true;
            }
            x += n;
        }
    return false;
}

TEST_F(Render, SitePageInChromiumShowsNoDarkWhereTheEditorIsLight)
{
    ASSERT_EQ(run({"--site", "site", example}).status, 0);
    std::string size = "--window-size=" + std::to_string(editor.w + 100) + "," + std::to_string(editor.h + 250);
    runresult r = runprogram("/usr/bin/chromium",
                             {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                              "--user-data-dir=" + dir + "/profile", "--screenshot=" + dir + "/page.png", size,
                              "file://" + dir + "/site/index.html"},
                             dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    picture_t page;
    ASSERT_TRUE(readpng(dir + "/page.png", &page));
    int x0, y0;
    ASSERT_TRUE(findframe(page, editor.w, &x0, &y0));
    picture_t shown = crop(page, x0, y0, editor.w, editor.h);
    std::string where;
    EXPECT_EQ(darkwherelight(editor, shown, texts, &where), 0) << "dark at" << where;
}

}  // namespace
