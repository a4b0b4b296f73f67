// PNG writing read back with libpng, and the picture exports of the map.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/document.h"
#include "export/png.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "view/viewport.h"

namespace {

// Carries one decoded PNG from readpng to the checks as plain copies, so it outlives libpng's own
// structures. The tests export a surface or the map to a file in the scratch directory, read that
// file back into this struct and compare its header, palette and raw rows with values worked out
// by hand. ok stays false if the file can't be opened or libpng reports an error, so each test
// asserts it before indexing rows.
struct pngimage_t {
    bool ok = false;
    int width = 0, height = 0, colortype = -1, bitdepth = 0;
    std::vector<std::vector<Uint8>> rows;
    std::vector<png_color> palette;
    std::vector<Uint8> trans;  // empty when there is no tRNS chunk
};

// Fills img from an open file; the jump buffer returns here on a libpng error.
bool readpngfrom(FILE *f, pngimage_t *img)
{
    // Without handlers of its own, libpng reports an error by jumping to the buffer that is set
    // just below. The jump buffer must therefore be armed before the first read call.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    // The identity transform leaves samples as the file stores them: palette indices are not
    // expanded to colours and depths are not changed, so the tests see what was really written.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    img->width = (int)png_get_image_width(png, info);
    img->height = (int)png_get_image_height(png, info);
    img->colortype = png_get_color_type(png, info);
    img->bitdepth = png_get_bit_depth(png, info);
    // The row pointers belong to info and die with it, so each row is copied into img before the
    // structures are destroyed.
    png_bytepp rows = png_get_rows(png, info);
    size_t rowbytes = png_get_rowbytes(png, info);
    for (int y = 0; y < img->height; y++)
        img->rows.emplace_back(rows[y], rows[y] + rowbytes);
    png_colorp pal;
    int npal;
    // pal and npal are set only when the file has a palette; otherwise img->palette stays empty.
    if (png_get_PLTE(png, info, &pal, &npal))
        img->palette.assign(pal, pal + npal);
    png_bytep trans;
    int ntrans;
    png_color_16p transcol;
    // For a palette picture this is one alpha value per entry, counted from index 0. The table may
    // be shorter than the palette, and entries past its end are opaque.
    if (png_get_tRNS(png, info, &trans, &ntrans, &transcol))
        img->trans.assign(trans, trans + ntrans);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

pngimage_t readpng(const std::string &path)
{
    pngimage_t img;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return img;
    // A libpng error lands inside readpngfrom and comes back as false, so the fclose below runs on
    // both outcomes.
    img.ok = readpngfrom(f, &img);
    fclose(f);
    return img;
}

// A 16-bit surface widens to its 24-bit copy either by shifting (SDL 1.2.15:
// white becomes 248, 252, 248) or by repeating the top bits (sdl12-compat:
// 255, 255, 255); both keep the 16-bit value, so such pictures are compared
// by the bits the source had: channel i of each pixel keeps bits[i] bits.
std::vector<Uint8> narrowed(const std::vector<Uint8> &px, const std::vector<int> &bits)
{
    std::vector<Uint8> out;
    // Byte i belongs to channel i % bits.size(), so px must start at a pixel boundary and bits
    // must not be empty. With bits565 a green byte shifts by 2: 252 and 255 both give 63. A red
    // byte shifts by 3: 248 and 255 both give 31.
    for (size_t i = 0; i < px.size(); i++)
        out.push_back((Uint8)(px[i] >> (8 - bits[i % bits.size()])));
    return out;
}
const std::vector<int> bits565 = {5, 6, 5};  // the window's format
// A single entry serves every channel, so it fits three-byte and four-byte pixels alike; the shift
// is 0 and the bytes stay as they are.
const std::vector<int> bits888 = {8};

// A software surface whose pixels are given value by value.
SDL_Surface *makesurface(int w, int h, int bpp, Uint32 rm, Uint32 gm, Uint32 bm, Uint32 am)
{
    // The caller owns the surface and frees it. Zero masks go with the palette depths; the direct
    // formats give one mask per channel.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, rm, gm, bm, am);
    EXPECT_NE(s, nullptr);
    return s;
}

void setpixel(SDL_Surface *s, int x, int y, Uint32 v)
{
    // Rows are stepped by pitch, not by width, because SDL pads them: three 24-bit pixels take 9
    // bytes but the next row starts at 12. The pixel must fill whole bytes, so the 1-bit test
    // writes its rows itself.
    Uint8 *p = (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: *p = (Uint8)v; break;
    case 2: *(Uint16 *)p = (Uint16)v; break;
    // Low byte first, as a little-endian machine reads the masks: 0x302010 is stored as 10, 20, 30
    // hex, and a red mask of 0xff finds 0x10.
    case 3: p[0] = (Uint8)v; p[1] = (Uint8)(v >> 8); p[2] = (Uint8)(v >> 16); break;
    default: *(Uint32 *)p = v; break;
    }
}

std::vector<Uint8> bytes(std::initializer_list<int> v) { return std::vector<Uint8>(v.begin(), v.end()); }

// Runs freshdocument before each test because the export tests change globals such as map, screenx
// and text and do not put them back. dir holds the scratch directory that the test's files go
// into.
class Png : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        dir = makescratchdir();
    }
    std::string dir;
};

}  // namespace

TEST_F(Png, PaletteSurfaceWithColourKeyGetsTransparencyTable)
{
    SDL_Surface *s = makesurface(4, 2, 8, 0, 0, 0, 0);
    SDL_Color cols[5] = {{0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {255, 1, 2, 0}};
    SDL_SetColors(s, cols, 0, 5);
    // Indices 0 to 4 repeat over eight pixels, so the rows differ: the first is 0, 1, 2, 3, and
    // pixel 4 opens the second with index 4 before the count starts again at 0.
    for (int i = 0; i < 8; i++)
        setpixel(s, i % 4, i / 4, (Uint32)(i % 5));
    // On a palette surface the key is an index. Entry 3 becomes transparent, so the table can end
    // there with 255, 255, 255, 0; entry 4 is opaque by being left out.
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, 3);
    std::string path = dir + "/pal.png";
    ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0) << SDL_GetError();
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.colortype, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(img.bitdepth, 8);
    // The whole palette of the surface is expected in the file, not just the five colours set
    // above.
    ASSERT_EQ(img.palette.size(), (size_t)s->format->palette->ncolors);
    EXPECT_EQ(img.palette[1].red, 10);
    EXPECT_EQ(img.palette[1].green, 20);
    EXPECT_EQ(img.palette[1].blue, 30);
    EXPECT_EQ(img.palette[4].red, 255);
    EXPECT_EQ(img.trans, bytes({255, 255, 255, 0}));
    EXPECT_EQ(img.rows[0], bytes({0, 1, 2, 3}));
    EXPECT_EQ(img.rows[1], bytes({4, 0, 1, 2}));
    SDL_FreeSurface(s);
}

TEST_F(Png, PaletteSurfaceWithoutKeyHasNoTransparency)
{
    SDL_Surface *s = makesurface(2, 1, 8, 0, 0, 0, 0);
    std::string path = dir + "/pal.png";
    ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0);
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.colortype, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(img.trans.empty());
    SDL_FreeSurface(s);
}

TEST_F(Png, DirectAndConvertedFormats)
{
    struct {
        const char *what;
        int bpp;
        Uint32 rm, gm, bm, am;
        // The masks pick the channels out of this value: 0x80302010 under the RGBA masks gives red
        // 0x10, green 0x20, blue 0x30 and alpha 0x80.
        Uint32 pixel;           // one value for every pixel
        int colortype;
        std::vector<Uint8> px;  // the pixel as written, by hand
        std::vector<int> bits;  // the bits of each channel that the source had
    } cases[] = {
        {"24-bit RGB", 24, 0xff, 0xff00, 0xff0000, 0, 0x302010, PNG_COLOR_TYPE_RGB, bytes({0x10, 0x20, 0x30}),
         bits888},
        {"32-bit RGBA", 32, 0xff, 0xff00, 0xff0000, 0xff000000, 0x80302010, PNG_COLOR_TYPE_RGB_ALPHA,
         bytes({0x10, 0x20, 0x30, 0x80}), bits888},
        {"32-bit XRGB", 32, 0xff0000, 0xff00, 0xff, 0, 0x00102030, PNG_COLOR_TYPE_RGB, bytes({0x10, 0x20, 0x30}),
         bits888},
        {"24-bit BGR", 24, 0xff0000, 0xff00, 0xff, 0, 0x102030, PNG_COLOR_TYPE_RGB, bytes({0x10, 0x20, 0x30}),
         bits888},
        // 5/6/5 bits: 31 and 63 read back with their low bits clear, 248 and 252
        {"16-bit 565", 16, 0xf800, 0x07e0, 0x001f, 0, 0xffff, PNG_COLOR_TYPE_RGB, bytes({248, 252, 248}), bits565},
        {"16-bit 565 red", 16, 0xf800, 0x07e0, 0x001f, 0, 0xf800, PNG_COLOR_TYPE_RGB, bytes({248, 0, 0}), bits565},
        // 4 bits each with alpha: 15 reads back as 240, 8 as 128
        {"16-bit 4444", 16, 0x0f00, 0x00f0, 0x000f, 0xf000, 0x8f0f, PNG_COLOR_TYPE_RGB_ALPHA,
         bytes({240, 0, 240, 128}), {4, 4, 4, 4}},
    };
    for (const auto &c : cases) {
        // Three pixels make a 24-bit row of 9 bytes with padding after it, so the check of the
        // second row also proves that the writer steps by pitch.
        SDL_Surface *s = makesurface(3, 2, c.bpp, c.rm, c.gm, c.bm, c.am);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                setpixel(s, x, y, c.pixel);
        std::string path = dir + "/direct.png";
        ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0) << c.what << ": " << SDL_GetError();
        pngimage_t img = readpng(path);
        ASSERT_TRUE(img.ok) << c.what;
        EXPECT_EQ(img.width, 3) << c.what;
        EXPECT_EQ(img.height, 2) << c.what;
        EXPECT_EQ(img.colortype, c.colortype) << c.what;
        EXPECT_EQ(img.bitdepth, 8) << c.what;
        std::vector<Uint8> row;
        for (int x = 0; x < 3; x++)
            row.insert(row.end(), c.px.begin(), c.px.end());
        // Both sides are narrowed, so 255 read from the file still equals the 248 in the table:
        // each becomes 31.
        EXPECT_EQ(narrowed(img.rows[0], c.bits), narrowed(row, c.bits)) << c.what;
        EXPECT_EQ(narrowed(img.rows[1], c.bits), narrowed(row, c.bits)) << c.what;
        SDL_FreeSurface(s);
    }
}

TEST_F(Png, PerSurfaceAlphaIsOffForTheCopyAndKeptAfterwards)
{
    SDL_Surface *s = makesurface(2, 2, 24, 0xff0000, 0xff00, 0xff, 0);
    for (int i = 0; i < 4; i++)
        setpixel(s, i % 2, i / 2, 0xc08040);
    // A blit with this setting would mix the pixels at 100/255: over black, 0xc0 (192) would come
    // out near 75. The file must hold 192, and the caller's surface must still have its flag and
    // value after the export.
    SDL_SetAlpha(s, SDL_SRCALPHA, 100);
    std::string path = dir + "/alpha.png";
    ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0);
    EXPECT_TRUE(s->flags & SDL_SRCALPHA);
    EXPECT_EQ(s->format->alpha, 100);
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.rows[0], bytes({0xc0, 0x80, 0x40, 0xc0, 0x80, 0x40}));  // not blended
    SDL_FreeSurface(s);
}

TEST_F(Png, CompressionLevels)
{
    SDL_Surface *s = makesurface(4, 2, 24, 0xff, 0xff00, 0xff0000, 0);
    // With these masks pixel v, counted from 1, has red 3v, green 2v and blue v. The largest is 8,
    // giving 24, 16, 8, so no channel carries into the next.
    for (int i = 0; i < 8; i++)
        setpixel(s, i % 4, i / 4, (Uint32)(0x010203 * (i + 1)));
    // Each level has its own file, and a second call at the same level overwrites it. The whole
    // file is returned, so equal strings mean identical output.
    auto written = [&](int level) {
        std::string path = dir + "/level" + std::to_string(level) + ".png";
        EXPECT_EQ(SavePNG(path.c_str(), s, level), 0);
        return readall(path);
    };
    // Levels past either end count as the nearest accepted one: 12 writes the same file as 9, and
    // -5 the same as -1. The third check shows that the level has an effect at all.
    EXPECT_EQ(written(12), written(9));
    EXPECT_EQ(written(-5), written(-1));
    EXPECT_NE(written(0), written(9));
    // Stored blocks: each row appears as the filter byte 0 and its raw pixels.
    std::string raw;
    for (int y = 0; y < 2; y++) {
        raw.push_back('\0');
        for (int x = 0; x < 4; x++) {
            int v = y * 4 + x + 1;
            raw.push_back((char)(3 * v));
            raw.push_back((char)(2 * v));
            raw.push_back((char)(1 * v));
        }
    }
    // Both rows must appear back to back, 2 * (1 + 12) = 26 bytes. They can be found in the file
    // only if level 0 neither compresses nor filters them.
    EXPECT_NE(written(0).find(raw), std::string::npos);
    pngimage_t img = readpng(dir + "/level0.png");
    ASSERT_TRUE(img.ok);
    // The file is left from the calls above. Its second row starts at v = 5, that is 15, 10, 5,
    // and ends at v = 8.
    EXPECT_EQ(img.rows[1], bytes({15, 10, 5, 18, 12, 6, 21, 14, 7, 24, 16, 8}));
    SDL_FreeSurface(s);
}

TEST_F(Png, MissingStreamOrSurfaceAndUnopenableFile)
{
    SDL_Surface *s = makesurface(2, 2, 24, 0xff, 0xff00, 0xff0000, 0);
    EXPECT_EQ(SavePNG_RW(nullptr, s, -1), -1);
    SDL_RWops *rw = SDL_RWFromFile((dir + "/x.png").c_str(), "wb");
    EXPECT_EQ(SavePNG_RW(rw, nullptr, -1), -1);
    // The test closes the stream itself here, so a failing SavePNG_RW must leave the caller's
    // stream open. The same holds for the memory stream in the next test.
    SDL_RWclose(rw);
    // Clears messages left by the calls above, so the text checked below has to come from the
    // failed open.
    SDL_ClearError();
    EXPECT_EQ(SavePNG("/nonexistent-dir/x.png", s, -1), -1);
    EXPECT_STRNE(SDL_GetError(), "");
    SDL_FreeSurface(s);
}

TEST_F(Png, ErrorsInsideTheLibraryEndTheExport)
{
    // A zero-sized image is refused by libpng's header check.
    SDL_Surface *empty = makesurface(0, 0, 24, 0xff, 0xff00, 0xff0000, 0);
    std::string path = dir + "/empty.png";
    EXPECT_EQ(SavePNG(path.c_str(), empty, -1), -1);
    SDL_FreeSurface(empty);
    // A stream that takes only 20 bytes makes a write come up short.
    SDL_Surface *s = makesurface(16, 16, 24, 0xff, 0xff00, 0xff0000, 0);
    // The PNG signature takes 8 bytes and the header chunk 25, so the space runs out before the
    // header is complete.
    char small[20];
    SDL_RWops *rw = SDL_RWFromMem(small, sizeof small);
    EXPECT_EQ(SavePNG_RW(rw, s, -1), -1);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
}

TEST_F(Png, PictureExportIsTheWholeMapFromItsCorner)
{
    std::string path = dir + "/map.png";
    // The file name goes in through the global text buffer, and its ending selects the format:
    // .png, .bmp and .svg are used in these tests.
    snprintf(text, sizeof text, "%s", path.c_str());
    ASSERT_EQ(savemap(text), 0) << statustext;
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 586);
    EXPECT_EQ(img.colortype, PNG_COLOR_TYPE_RGB);
    // white in the window's 16 bits: 31, 63, 31 read back as 248, 252, 248
    EXPECT_EQ(narrowed(std::vector<Uint8>(img.rows[585].end() - 3, img.rows[585].end()), bits565),
              narrowed(bytes({248, 252, 248}), bits565));

    // A map larger than the window, scrolled: the picture is still all of it.
    map[0].width = 1300;
    map[0].height = 900;
    // Blue tells this picture from the white one before it, since the second export writes to the
    // same path.
    map[0].bgcol = SDL_Color{0, 0, 255, 0};
    // The scroll position, grid and selection are set to values that the checks below can
    // recognise: the export may change them while it draws but has to put them back.
    screenx = 300;
    screeny = 200;
    gridsizeindex = 3;
    gridsize = 20;
    map[0].selecteditem = 0;
    map[0].selecteditemtype = T_OBJECT;
    // Unlike the view settings, the state is not restored: a successful export leaves S_NONE.
    state = S_SAVE;
    ASSERT_EQ(savemap(text), 0) << statustext;
    img = readpng(path);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.width, 1300);
    EXPECT_EQ(img.height, 900);
    // The last three bytes of row 899 are pixel (1299, 899), the far corner of the map. The first
    // three of row 0 are its origin, although the view is scrolled to (300, 200).
    EXPECT_EQ(narrowed(std::vector<Uint8>(img.rows[899].end() - 3, img.rows[899].end()), bits565),
              narrowed(bytes({0, 0, 248}), bits565));
    EXPECT_EQ(narrowed(std::vector<Uint8>(img.rows[0].begin(), img.rows[0].begin() + 3), bits565),
              narrowed(bytes({0, 0, 248}), bits565));
    EXPECT_EQ(screenx, 300);
    EXPECT_EQ(screeny, 200);
    EXPECT_EQ(gridsize, 20);
    EXPECT_EQ(gridsizeindex, 3);
    EXPECT_EQ(map[0].selecteditem, 0);
    EXPECT_EQ(map[0].selecteditemtype, T_OBJECT);
    EXPECT_EQ(state, S_NONE);
    // The drawing buffer has its window size again, not the 1300 of the exported map.
    EXPECT_EQ(buffer->w, 800);
}

TEST_F(Png, BmpExportHasTheMapsSize)
{
    std::string path = dir + "/map.bmp";
    snprintf(text, sizeof text, "%s", path.c_str());
    // Wider than the 800 pixels of map that the window shows, so a picture of the visible part
    // alone would fail the width check.
    map[0].width = 900;
    ASSERT_EQ(savemap(text), 0) << statustext;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and ignores what follows the sentence.
    EXPECT_EQ(std::string(statustext).rfind("Successfully exported map to Microsoft BMP file '" + path + "'.", 0), 0u)
        << statustext;
    SDL_Surface *back = SDL_LoadBMP(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 900);
    EXPECT_EQ(back->h, 586);
    SDL_FreeSurface(back);
}

TEST_F(Png, OversizedMapIsNotExported)
{
    std::string path = dir + "/huge.png";
    snprintf(text, sizeof text, "%s", path.c_str());
    // Far too wide for an SDL 1.2 surface, whose 16-bit pitch ends at 65535 bytes.
    map[0].width = 100000;
    EXPECT_EQ(savemap(text), -1);
    EXPECT_EQ(std::string(statustext).rfind("ERROR: Could not export to PNG file '" + path + "'.", 0), 0u) << statustext;
}

TEST_F(Png, PictureShowsItemsBeyondTheWindowWithoutSelectionMarks)
{
    // Type 0 becomes a red square, outline and fill alike.
    vectorimg_t &v = objtype[0].vimg;
    v.w = v.h = 10;
    v.vnum = 1;
    v.vector[0] = vector_t{V_BOX, 0, 0, 10, 10, SDL_Color{255, 0, 0, 1}, SDL_Color{255, 0, 0, 1}};
    // Type 0 has to be within the count of known types; a larger count is kept.
    if (numobjtypes < 1)
        numobjtypes = 1;
    map_t *m = &map[0];
    // The object covers x 1000 to 1040 and y 650 to 690, outside the 800 x 586 map area of the
    // window even when it is scrolled to (300, 200) horizontally or not at all.
    m->obj[0] = mapobject_t{0, 1000, 650, 40, 40, -1, SDL_Color{0, 0, 0, 0}};
    m->numobjects = 1;
    // The list of things refers to the object by index and type, so both arrays and both counts
    // have to be filled before setmod works out the extent.
    m->thing[0] = thing_t{0, T_OBJECT};
    m->numthings = 1;
    m->bgcol = SDL_Color{0, 0, 255, 0};
    setmod(TRUE);  // extent: 1040 + 200 by 690 + 200
    m->selecteditem = 0;
    m->selecteditemtype = T_OBJECT;
    screenx = 300;  // the view's scroll position does not move the picture
    screeny = 200;
    std::string path = dir + "/far.png";
    snprintf(text, sizeof text, "%s", path.c_str());
    ASSERT_EQ(savemap(text), 0) << statustext;
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    ASSERT_EQ(img.width, 1240);
    ASSERT_EQ(img.height, 890);
    // Reads three bytes at column 3 * x, which relies on an RGB picture; the size assertions above
    // keep the indices used below inside the rows.
    auto px = [&](int x, int y) {
        return narrowed(std::vector<Uint8>(&img.rows[y][3 * x], &img.rows[y][3 * x] + 3), bits565);
    };
    auto window = [](std::initializer_list<int> v) { return narrowed(bytes(v), bits565); };
    EXPECT_EQ(px(1020, 670), window({248, 0, 0}));
    EXPECT_EQ(px(1000, 650), window({248, 0, 0}));  // a selection mark would be black here
    EXPECT_EQ(px(0, 0), window({0, 0, 248}));        // no grid line
    EXPECT_EQ(px(1239, 889), window({0, 0, 248}));
    // Scrolled by (300, 200) the object would start at (700, 450), so red here would mean that the
    // scroll position had moved the picture.
    EXPECT_EQ(px(720, 450), window({0, 0, 248}));  // where the scrolled view shows the object
    EXPECT_EQ(px(850, 10), window({0, 0, 248}));   // where the window has its toolbox
    EXPECT_EQ(px(10, 592), window({0, 0, 248}));   // and its status bar
}

TEST_F(Png, OneBitSurfaceIsWrittenThroughTheCopy)
{
    // Eight pixels to a byte: rows are far shorter than one byte per pixel.
    SDL_Surface *s = makesurface(100, 2, 1, 0, 0, 0, 0);
    // SDL may give another depth than the one asked for, and the bit patterns below make sense
    // only at 1 bit per pixel.
    if (s->format->BitsPerPixel != 1) {
        // sdl12-compat makes every palette surface 8 bits deep.
        SDL_FreeSurface(s);
        GTEST_SKIP() << "this SDL makes no 1-bit surfaces";
    }
    SDL_Color cols[2] = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    SDL_SetColors(s, cols, 0, 2);
    Uint8 *p = (Uint8 *)s->pixels;
    memset(p, 0xaa, (size_t)s->pitch);      // row 0: 1, 0, 1, 0, ... from the high bit
    memset(p + s->pitch, 0, (size_t)s->pitch);  // row 1: all 0
    std::string path = dir + "/bits.png";
    ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0) << SDL_GetError();
    pngimage_t img = readpng(path);
    ASSERT_TRUE(img.ok);
    // The source has a palette but the file is RGB, which shows that the pixels went through a
    // converted copy.
    EXPECT_EQ(img.colortype, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(img.width, 100);
    std::vector<Uint8> row0, row1;
    for (int x = 0; x < 100; x++) {
        // The pattern starts with a set bit, so even columns have colour 1 and odd columns colour
        // 0.
        std::vector<Uint8> c = x % 2 == 0 ? bytes({200, 100, 50}) : bytes({10, 20, 30});
        row0.insert(row0.end(), c.begin(), c.end());
        row1.insert(row1.end(), {10, 20, 30});
    }
    EXPECT_EQ(img.rows[0], row0);
    EXPECT_EQ(img.rows[1], row1);
    SDL_FreeSurface(s);
}

TEST_F(Png, FourBitSurfaceThatCannotBeCopiedIsRefused)
{
    SDL_Surface *s = makesurface(100, 4, 4, 0, 0, 0, 0);
    if (s->format->BitsPerPixel != 4) {
        SDL_FreeSurface(s);
        GTEST_SKIP() << "this SDL makes no 4-bit surfaces";
    }
    std::string path = dir + "/nibbles.png";
    EXPECT_EQ(SavePNG(path.c_str(), s, -1), -1);
    // The exact text shows that the refusal comes from the failed copy and not, for example, from
    // opening the file.
    EXPECT_STREQ(SDL_GetError(), "Couldn't blit surface to temp surface");
    SDL_FreeSurface(s);
}

TEST_F(Png, SuccessfulExportsGiveTheirMessagesAndGreenNotice)
{
    struct {
        const char *name, *message;
    } cases[] = {
        {"/ok.png", "Successfully exported map to PNG file '%s'.\n"},
        {"/ok.bmp", "Successfully exported map to Microsoft BMP file '%s'.\n"},
        {"/ok.svg", "Successfully exported map to Scalable Vector Graphics file '%s'.\n"},
    };
    for (const auto &c : cases) {
        std::string path = dir + c.name;
        char want[TEXTLEN * 2];
        snprintf(want, sizeof want, c.message, path.c_str());
        // Both counters start at the opposite of what is expected, so the export must set one and
        // clear the other to pass.
        errorflash = 255;
        infoflash = 0;
        snprintf(text, sizeof text, "%s", path.c_str());
        ASSERT_EQ(savemap(text), 0) << statustext;
        // Must run before the comparison, which adds back the newline that drawing takes off.
        redrawmarked();
        // Drawing the bar drops the message's trailing newline.
        EXPECT_EQ(std::string(statustext) + "\n", want);
        EXPECT_EQ(infoflash, 255) << c.name;
        EXPECT_EQ(errorflash, 0) << c.name;
    }
}

TEST_F(Png, DirectFormatsAreWrittenStraightFromTheirPixels)
{
    // A copy would leave the colour-keyed pixels out (black); the direct rows keep them.
    struct {
        const char *what;
        int bpp;
        // The key is compared as a whole pixel value, so the 32-bit case includes its alpha byte:
        // 0xff302010.
        Uint32 am, key;
        std::vector<Uint8> px;
    } cases[] = {
        {"24-bit RGB", 24, 0, 0x302010, bytes({0x10, 0x20, 0x30})},
        {"32-bit RGBA", 32, 0xff000000, 0xff302010, bytes({0x10, 0x20, 0x30, 0xff})},
    };
    for (const auto &c : cases) {
        SDL_Surface *s = makesurface(2, 1, c.bpp, 0xff, 0xff00, 0xff0000, c.am);
        setpixel(s, 0, 0, c.key);
        setpixel(s, 1, 0, c.key);
        // Both pixels have the key's value, so a keyed blit would copy nothing at all and the
        // whole row would be wrong.
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, c.key);
        std::string path = dir + "/keyed.png";
        ASSERT_EQ(SavePNG(path.c_str(), s, -1), 0) << c.what;
        pngimage_t img = readpng(path);
        ASSERT_TRUE(img.ok) << c.what;
        std::vector<Uint8> row = c.px;
        row.insert(row.end(), c.px.begin(), c.px.end());
        EXPECT_EQ(img.rows[0], row) << c.what;
        SDL_FreeSurface(s);
    }
}
