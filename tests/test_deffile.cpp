// What the definition file reader stores for sound files, and the library
// that ships with the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "library/deffile.h"
#include "library/vector.h"
#include "support/fixture.h"
#include "view/viewport.h"

namespace {

// Each test reads its own files from a scratch working directory; the
// library of the build is read back afterwards for the other tests.
class DefFile : public ::testing::Test {
protected:
    // Graphics must be running first, because the button reader makes its pictures in the screen's
    // pixel format.
    void SetUp() override
    {
        startgraphics();
        ASSERT_NE(getcwd(olddir, sizeof olddir), nullptr);
        dir = makescratchdir();
    }
    // The reader fills global tables, so the shipped library is loaded again before other tests
    // use them. The scratch directory is removed only after the working directory is back at the
    // old one.
    void TearDown() override
    {
        ASSERT_EQ(chdir(KELVANE_DATADIR), 0);
        readobjects();
        readbuttons();
        ASSERT_EQ(chdir(olddir), 0);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // The reader looks for objects.dat in the working directory, so that is switched to the
    // scratch directory just for the call and then restored.
    void readobjectsfrom(const std::string &content)
    {
        writefile(dir + "/objects.dat", content);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        readobjects();
        ASSERT_EQ(chdir(olddir), 0);
    }
    void readbuttonsfrom(const std::string &content)
    {
        writefile(dir + "/buttons.dat", content);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        readbuttons();
        ASSERT_EQ(chdir(olddir), 0);
    }
    char olddir[PATH_MAX];
    std::string dir;
};

void expectvector(const vector_t &v, int type, int x1, int y1, int x2, int y2)
{
    EXPECT_EQ(v.type, type);
    EXPECT_EQ(v.x1, x1);
    EXPECT_EQ(v.y1, y1);
    EXPECT_EQ(v.x2, x2);
    EXPECT_EQ(v.y2, y2);
}

// The flag is SDL_Color's unused byte. In a fill colour the reader stores 1 there when a fill was
// given and 0 when not; line colours carry 0.
void expectcolour(const SDL_Color &c, int r, int g, int b, int flag)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.unused, flag);
}

}  // namespace

TEST(AddVector, StoresTheLineColourWithoutFlagAndTheFillAsGiven)
{
    static vectorimg_t img;
    // The image is static and keeps its contents, but resetting the count is enough: entries are
    // written from 0 again.
    img.vnum = 0;
    SDL_Color c = {10, 20, 30, 7}, fc = {40, 50, 60, 3};
    EXPECT_EQ(addvector(&img, V_BOX, 1, 2, 3, 4, &c, &fc), 0);
    EXPECT_EQ(addvector(&img, V_LINE, 5, 6, 7, 8, &c, nullptr), 0);
    EXPECT_EQ(img.vnum, 2);
    expectvector(img.vector[0], V_BOX, 1, 2, 3, 4);
    expectcolour(img.vector[0].c, 10, 20, 30, 0);
    expectcolour(img.vector[0].fc, 40, 50, 60, 3);
    // A null fill pointer is allowed and is stored as an all-zero colour, flag included, meaning
    // no fill.
    expectcolour(img.vector[1].fc, 0, 0, 0, 0);
}

TEST(AddVector, AcceptsThe119thPrimitiveAndRefusesThe120th)
{
    static vectorimg_t img;
    img.vnum = 0;
    SDL_Color c = {1, 2, 3, 0};
    for (int i = 0; i < 119; i++)
        ASSERT_EQ(addvector(&img, V_LINE, i, 0, 0, 0, &c, nullptr), 0) << i;
    // Marks the slot behind the last accepted entry. The refused call must return -1 without
    // touching this slot or the count.
    img.vector[119].x1 = -77;
    EXPECT_EQ(addvector(&img, V_LINE, 500, 0, 0, 0, &c, nullptr), -1);
    EXPECT_EQ(img.vnum, 119);
    EXPECT_EQ(img.vector[119].x1, -77);
}

TEST_F(DefFile, HeaderSetsNameSizeAndDefaults)
{
    readobjectsfrom("object router 120 80\nend\nobject hub 10 20 extra tokens\nend\n");
    ASSERT_EQ(numobjtypes, 2);
    EXPECT_STREQ(objtype[0].name, "router");
    EXPECT_EQ(objtype[0].vimg.w, 120);
    EXPECT_EQ(objtype[0].vimg.h, 80);
    EXPECT_EQ(objtype[0].vimg.vnum, 0);
    EXPECT_EQ(objtype[0].canscale, TRUE);
    // The default size does not come from the header: it is 20 by 20 although the router's drawing
    // space is 120 by 80. Tokens after the height, as in the second header, are ignored.
    EXPECT_EQ(objtype[0].defw, 20);
    EXPECT_EQ(objtype[0].defh, 20);
    EXPECT_STREQ(objtype[1].name, "hub");
    EXPECT_EQ(objtype[1].vimg.h, 20);
}

// A line starting with # adds no primitive even when a drawing word follows directly. Repeated
// spaces count as one separator, and words after the last colour component are ignored.
TEST_F(DefFile, CommentsAreSkippedAlsoInsideASection)
{
    readobjectsfrom("# library\nobject a 10 10\nline 1 2 3 4 5 6 7\n#line 9 9 9 9 9 9 9\n"
                    "circle 5  5 2 3   9 8 7 ignored\nend\n");
    ASSERT_EQ(numobjtypes, 1);
    ASSERT_EQ(objtype[0].vimg.vnum, 2);
    expectvector(objtype[0].vimg.vector[0], V_LINE, 1, 2, 3, 4);
    expectcolour(objtype[0].vimg.vector[0].c, 5, 6, 7, 0);
    expectcolour(objtype[0].vimg.vector[0].fc, 0, 0, 0, 0);
    expectvector(objtype[0].vimg.vector[1], V_CIRCLE, 5, 5, 2, 3);
    expectcolour(objtype[0].vimg.vector[1].c, 9, 8, 7, 0);
}

// A fill starting with n means none. Its colour is stored as 0 0 0, the same as black, so only the
// flag tells the two apart.
TEST_F(DefFile, BoxFillNoneOrThreeComponents)
{
    readobjectsfrom("object a 100 100\nbox 0 0 100 100 0 0 0 n\nbox 0 0 100 100 0 0 0 255 255 0\n"
                    "box 1 2 3 4 5 6 7 none\nend\n");
    const vectorimg_t &v = objtype[0].vimg;
    ASSERT_EQ(v.vnum, 3);
    expectvector(v.vector[0], V_BOX, 0, 0, 100, 100);
    expectcolour(v.vector[0].fc, 0, 0, 0, 0);
    expectcolour(v.vector[1].fc, 255, 255, 0, 1);
    expectcolour(v.vector[2].c, 5, 6, 7, 0);
    expectcolour(v.vector[2].fc, 0, 0, 0, 0);
}

// Values wrap modulo 256: 256 gives 0, -1 and 511 give 255, 300 gives 44, 257 gives 1 and -2 gives
// 254. Words that are not numbers count as 0.
TEST_F(DefFile, ColourComponentsKeepTheirLowEightBits)
{
    readobjectsfrom("object a 10 10\nline 0 0 1 1 256 -1 511\nbox 0 0 1 1 x 300 0 257 -2 abc\nend\n");
    const vectorimg_t &v = objtype[0].vimg;
    expectcolour(v.vector[0].c, 0, 255, 255, 0);
    expectcolour(v.vector[1].c, 0, 44, 0, 0);
    expectcolour(v.vector[1].fc, 1, 254, 0, 1);
}

TEST_F(DefFile, PolyAppendsOneSegmentPerPointAndAFill)
{
    readobjectsfrom("object a 100 100\npoly 0 0 0 p 0 0 10 0 , 10 10 0 10 f n\n"
                    "poly 1 2 3 pts 5 6 ,x 7 8 fill 9 10 11\npoly 4 4 4 p 1 1 f 300 2 3\nend\n");
    const vectorimg_t &v = objtype[0].vimg;
    // The points of a poly line give one segment fewer than there are points, and its fill adds
    // one more entry. Four points make 3 + 1, two points 1 + 1, and a single point only the fill.
    // No segment is stored from the last point back to the first.
    ASSERT_EQ(v.vnum, 4 + 2 + 1);
    expectvector(v.vector[0], V_POLY, 0, 0, 10, 0);
    expectvector(v.vector[1], V_POLY, 10, 0, 10, 10);
    expectvector(v.vector[2], V_POLY, 10, 10, 0, 10);
    expectvector(v.vector[3], V_FILL, 0, 0, 0, 0);
    expectcolour(v.vector[3].c, 0, 0, 0, 0);
    expectcolour(v.vector[3].fc, 0, 0, 0, 0);
    // Tokens are told by their first letter; the segment keeps the outline colour.
    expectvector(v.vector[4], V_POLY, 5, 6, 7, 8);
    expectcolour(v.vector[4].c, 1, 2, 3, 0);
    expectcolour(v.vector[4].fc, 0, 0, 0, 0);
    expectcolour(v.vector[5].c, 9, 10, 11, 0);
    expectcolour(v.vector[5].fc, 9, 10, 11, 1);
    // An `f` right after the first point gives the fill alone.
    expectvector(v.vector[6], V_FILL, 0, 0, 0, 0);
    expectcolour(v.vector[6].fc, 44, 2, 3, 1);
}

// A subobj line stores an entry with its colour as both line and fill, and endsub stores a V_FILL
// entry without a fill colour. Two pairs and the circle therefore make five entries.
TEST_F(DefFile, SubObjectsAndTheirEnds)
{
    readobjectsfrom("object a 10 10\nsubobj 1 2 3\ncircle 5 5 4 4 0 0 0\nendsub\nsubobj n\nendsub\nend\n");
    const vectorimg_t &v = objtype[0].vimg;
    ASSERT_EQ(v.vnum, 5);
    expectvector(v.vector[0], V_SUBOBJ, 0, 0, 0, 0);
    expectcolour(v.vector[0].c, 1, 2, 3, 0);
    expectcolour(v.vector[0].fc, 1, 2, 3, 1);
    expectvector(v.vector[2], V_FILL, 0, 0, 0, 0);
    expectcolour(v.vector[2].fc, 0, 0, 0, 0);
    expectvector(v.vector[3], V_SUBOBJ, 0, 0, 0, 0);
    expectcolour(v.vector[3].fc, 0, 0, 0, 0);
    EXPECT_EQ(v.vector[4].type, V_FILL);
}

TEST_F(DefFile, BezierPointsArePackedInPairs)
{
    readobjectsfrom("object a 10 10\nbezier 1 2 3 4 5 6 7 8 0 0 0\nbezier 65535 0 0 65535 9 9 9 9 1 1 1\nend\n");
    const vectorimg_t &v = objtype[0].vimg;
    // Four points fit into four ints, two coordinates in each, the first in the upper 16 bits. x1
    // holds the x of points one and two, 1 * 65536 + 3 = 65539; y1 holds their y, 2 * 65536 + 4 =
    // 131076. x2 and y2 do the same for points three and four.
    expectvector(v.vector[0], V_BEZIER, 65539, 131076, 327687, 393224);
    // 65535 in the upper half sets the sign bit, so the value is made unsigned before the shift; a
    // signed shift would normally give -1.
    EXPECT_EQ((unsigned)v.vector[1].x1 >> 16, 65535u);
    EXPECT_EQ(v.vector[1].x1 & 65535, 0);
    EXPECT_EQ(v.vector[1].y1, 65535);
    EXPECT_EQ(v.vector[1].x2, 9 * 65536 + 9);
}

TEST_F(DefFile, ASectionHolds119Primitives)
{
    std::string f = "object a 10 10\n";
    // The running number goes into x1, so the last entry shows that none was lost or moved.
    for (int i = 0; i < 119; i++)
        f += "line " + std::to_string(i) + " 0 0 0 0 0 0\n";
    readobjectsfrom(f + "end\n");
    ASSERT_EQ(numobjtypes, 1);
    EXPECT_EQ(objtype[0].vimg.vnum, 119);
    EXPECT_EQ(objtype[0].vimg.vector[118].x1, 118);
}

TEST_F(DefFile, FiftyObjectTypesLoad)
{
    std::string f;
    for (int i = 0; i < 50; i++)
        f += "object t" + std::to_string(i) + " 10 10\nend\n";
    readobjectsfrom(f);
    EXPECT_EQ(numobjtypes, 50);
    EXPECT_STREQ(objtype[49].name, "t49");
}

// A line counts only once its newline has been read. The last "end" has none, so section b stays
// open and is not counted.
TEST_F(DefFile, FinalLineWithoutNewlineIsLost)
{
    readobjectsfrom("object a 10 10\nend\nobject b 10 10\nline 0 0 1 1 0 0 0\nend");
    EXPECT_EQ(numobjtypes, 1);
    // The entry is filled while its section is read, and only "end" raises the count. Data of an
    // unfinished section can therefore stand behind numobjtypes and must not be taken for a type.
    EXPECT_STREQ(objtype[1].name, "b");
    EXPECT_EQ(objtype[1].vimg.vnum, 1);
}

TEST_F(DefFile, SectionCutByTheEndOfTheFileIsNotCounted)
{
    readobjectsfrom("object a 10 10\nend\nobject b 10 10\nline 0 0 1 1 0 0 0\n");
    EXPECT_EQ(numobjtypes, 1);
    EXPECT_STREQ(objtype[0].name, "a");
}

// The library was loaded before, so a count of 0 shows that reading starts the table afresh
// instead of adding to it.
TEST_F(DefFile, EmptyFileGivesNoTypes)
{
    readobjectsfrom("");
    EXPECT_EQ(numobjtypes, 0);
}

TEST_F(DefFile, LongNameIsKeptWhole)
{
    // "object ", the name and " 10 10" make 7 + 495 + 6 = 508 characters, 509 with the newline.
    std::string name(495, 'n');  // the line stays within 511 characters
    readobjectsfrom("object " + name + " 10 10\nend\n");
    ASSERT_EQ(numobjtypes, 1);
    EXPECT_EQ(std::string(objtype[0].name), name);
}

TEST_F(DefFile, ButtonsGetAPictureOfTheCellSize)
{
    readbuttonsfrom("# two\nbutton first 28 28\nline 0 0 5 5 255 255 255\nend\nbutton second 14 14\n"
                    "box 0 0 1 1 1 2 3\nend\nbutton cut 28 28\n");
    ASSERT_EQ(numbuttons, 2);
    EXPECT_STREQ(button[0].name, "first");
    EXPECT_STREQ(button[1].name, "second");
    // The section cut by the end of the file has its surface but is not counted.
    EXPECT_STREQ(button[2].name, "cut");
    for (int i = 0; i < 3; i++) {
        ASSERT_NE(button[i].img, nullptr);
        // The picture is two pixels smaller than the toolbox cell in each direction, whatever size
        // the header names; that size only sets the scale of the drawing.
        EXPECT_EQ(button[i].img->w, toolbox.gridsize - 2);
        EXPECT_EQ(button[i].img->h, toolbox.gridsize - 2);
        // Pictures share the screen's depth and masks, so they can be blitted without converting
        // pixels.
        EXPECT_EQ(button[i].img->format->BitsPerPixel, screen->format->BitsPerPixel);
        EXPECT_EQ(button[i].img->format->Rmask, screen->format->Rmask);
    }
    // A new picture starts out all 0. The cut button has no drawing, and the first button's line
    // ends far from 20,20, so both pixels must still be 0.
    EXPECT_EQ(pixelvalue(button[2].img, 10, 10), 0u);
    EXPECT_EQ(pixelvalue(button[0].img, 20, 20), 0u);
}

TEST_F(DefFile, ButtonPictureIsScaledToTheCellOnePixelIn)
{
    // A 14-unit space on a 28-pixel picture: x = 5 lands on pixel 1 + 10.
    readbuttonsfrom("button b 14 14\nline 5 2 5 12 255 255 255\nbox 0 0 13 13 255 0 0\nend\n");
    ASSERT_EQ(numbuttons, 1);
    SDL_Surface *img = button[0].img;
    // The scale is 28 / 14 = 2 with one pixel added: the line from y 2 to 12 covers 5 to 25, and
    // the box from 0 to 13 covers 1 to 27. Strokes stay one pixel wide, which leaves x = 12 empty.
    EXPECT_TRUE(pixelis(img, 11, 10, 255, 255, 255));
    EXPECT_TRUE(pixelis(img, 11, 25, 255, 255, 255));
    EXPECT_EQ(pixelvalue(img, 12, 10), 0u);
    EXPECT_TRUE(pixelis(img, 1, 1, 255, 0, 0));
    EXPECT_TRUE(pixelis(img, 27, 1, 255, 0, 0));
    EXPECT_EQ(pixelvalue(img, 0, 0), 0u);
    // The box line names no fill, so only its outline is drawn.
    EXPECT_EQ(pixelvalue(img, 5, 5), 0u);
}

TEST(Library, ShippedFilesHoldTheTypesAndAllButtons)
{
    startgraphics();
    EXPECT_GE(numobjtypes, 20);
    EXPECT_EQ(numbuttons, MAXBUTTONS);
    for (int i = 0; i < numobjtypes; i++) {
        EXPECT_GT(objtype[i].vimg.vnum, 0) << objtype[i].name;
        // The header is split at spaces, so a type name has to be a single word.
        EXPECT_EQ(strchr(objtype[i].name, ' '), nullptr);
    }
    // The types the digit keys pick by default.
    EXPECT_STREQ(objtype[0].name, "router");
    EXPECT_STREQ(objtype[1].name, "switch");
}

TEST(Library, ShippedPicturesFillInsideTheirOutlines)
{
    // A fill seeded outside its outline floods the whole scratch surface,
    // whose far corner no stroke reaches; that corner must stay untouched.
    startgraphics();
    // Square, odd and uneven sizes round the scaled coordinates differently, which can move a
    // fill's starting point onto or across an outline.
    const int sizes[][2] = {{20, 20}, {33, 33}, {40, 40}, {60, 60}, {80, 80}, {100, 100}, {80, 40}, {40, 80}};
    for (const auto &sz : sizes) {
        int w = sz[0], h = sz[1];
        // The surface is 3 pixels larger than the drawn size, leaving a margin on the right and
        // below where a runaway fill shows up.
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w + 3, h + 3, screen->format->BitsPerPixel,
                                              screen->format->Rmask, screen->format->Gmask,
                                              screen->format->Bmask, screen->format->Amask);
        ASSERT_NE(s, nullptr);
        for (int t = 0; t < numobjtypes; t++) {
            // White is restored for every type, so a flooded surface is blamed only on the type
            // that caused it.
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
            drawvector(s, &objtype[t].vimg, 0, 0, w, h, nullptr, nullptr);
            EXPECT_TRUE(pixelis(s, w + 2, h + 2, 255, 255, 255)) << objtype[t].name << " at " << w << "x" << h;
            // A second corner, for a flood that the strokes keep away from the first one.
            EXPECT_TRUE(pixelis(s, w + 2, 0, 255, 255, 255)) << objtype[t].name << " at " << w << "x" << h;
        }
        SDL_FreeSurface(s);
    }
}
