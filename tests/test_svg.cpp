// SVG export: the text written for maps, objects, links and text items.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "export/svg.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace {

// Exact bytes expected ahead of the root element: the XML declaration, the doctype and a blank
// line. body() compares the start of each exported file with this text, so a changed space in the
// exporter's prologue shows up in the tests that call it.
const char *const HEAD =
    "<?xml version=\"1.0\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "\n";
// The leading newline is the blank line before the closing tag. Since body() cuts it off with the
// tag, the text it returns ends with the newline of the last element, or is empty for a map that
// draws nothing.
const char *const TAIL = "\n</svg>\n";

std::string root(int w, int h)
{
    return "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" version=\"1.1\">\n";
}

// The last argument goes into the colour's fourth member, which carries marks rather than opacity.
// For a box or ellipse, 0 there means "fill:none" and 1 a real fill; the flow tests use 2 and 3.
// The casts are needed because brace initialisation refuses to narrow an int to Uint8.
SDL_Color rgb(int r, int g, int b, int f = 1) { return SDL_Color{(Uint8)r, (Uint8)g, (Uint8)b, (Uint8)f}; }

// The test's own picture in type slot 0, in a 10 x 10 space.
void settype(std::initializer_list<vector_t> prims)
{
    // This is the program's global type table, so the picture stays until the next settype() call.
    // Resetting vnum replaces the old picture instead of adding to it.
    vectorimg_t &v = objtype[0].vimg;
    v.w = v.h = 10;
    v.vnum = 0;
    for (const vector_t &p : prims)
        v.vector[v.vnum++] = p;
    // The count is raised but never lowered here; a test that needs exactly one type has to set it
    // itself.
    if (numobjtypes < 1)
        numobjtypes = 1;
}

// What the four numbers mean depends on the type: two ends for V_LINE and V_POLY, two corners for
// V_BOX, centre and radii for V_CIRCLE, and four packed points for V_BEZIER. The default fc has 0
// in its fourth member, so a shape made without it has no fill of its own.
vector_t prim(int type, int x1, int y1, int x2, int y2, SDL_Color c, SDL_Color fc = SDL_Color{0, 0, 0, 0})
{
    return vector_t{type, x1, y1, x2, y2, c, fc};
}

// Puts an object of type 0 into the current map and returns its index in obj, which is what
// addlink() takes as an end and addtext() as an anchor.
int addobject(int x, int y, int w, int h, SDL_Color fill = SDL_Color{0, 0, 0, 0})
{
    map_t *m = &map[curmap];
    int i = m->numobjects++;
    m->obj[i] = mapobject_t{0, x, y, w, h, -1, fill};
    // The export follows the thing list, not the obj array. A test can therefore set numthings to
    // 0 and still have the objects there for links and texts to refer to.
    m->thing[m->numthings++] = thing_t{i, T_OBJECT};
    return i;
}

// With anchor -1, x and y are map coordinates. With an object's index they are an offset from that
// object's corner: (5, 24) on an object at (300, 200) is the point (305, 224).
int addtext(const char *s, int x, int y, int size, SDL_Color c, int anchor = -1)
{
    return buildtext(&map[curmap], s, x, y, size, c, anchor);
}

// The offsets count from each object's corner, while the points are map coordinates. In style the
// low byte is the thickness, the next byte the dash pattern and the third the arrowheads: 0x010002
// is a solid link of thickness 2 with an arrow at its start, and 0x030001 one of thickness 1 with
// arrows at both ends.
int addlink(int src, int sx, int sy, int dst, int dx, int dy, std::initializer_list<xy_t> points, SDL_Color c,
            int style)
{
    map_t *m = &map[curmap];
    int i = m->numlinks++;
    link_t &l = m->olink[i];
    // Clears whatever the slot held; the loop below appends at npoints and relies on it starting
    // from zero.
    l = link_t{};
    l.srcobj = src;
    l.srcxoff = sx;
    l.srcyoff = sy;
    l.dstobj = dst;
    l.dstxoff = dx;
    l.dstyoff = dy;
    for (const xy_t &p : points)
        l.point[l.npoints++] = p;
    l.col = c;
    l.style = style;
    m->thing[m->numthings++] = thing_t{i, T_LINK};
    return i;
}

// Gives each case an empty document, a scratch file and a group counter at zero. Cases build a map
// with the helpers above, then compare body() with the exact text, so the order of elements is
// tested along with their content.
class Svg : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        path = makescratchdir() + "/map.svg";
        // The exporter keeps counting groups from one export to the next, so without this reset
        // the expected ids would depend on which tests ran before.
        gnum = 0;
    }
    // Runs a real export and reads the file back. The check does not end the test, so a failed
    // export is reported here and probably again by the caller's comparison.
    std::string exported()
    {
        EXPECT_EQ(drawSVG(path.c_str()), 0);
        return readall(path);
    }
    // The elements between the root's opening line and the trailer.
    std::string body()
    {
        // Each call exports again and so advances gnum; a second call in one test sees higher
        // group ids if the first wrote any groups.
        std::string all = exported();
        // The expected root is built from the map's size at the time of the call, so it follows a
        // map that has been resized.
        std::string head = std::string(HEAD) + root(map[curmap].width, map[curmap].height);
        EXPECT_EQ(all.substr(0, head.size()), head);
        EXPECT_GE(all.size(), head.size() + strlen(TAIL));
        EXPECT_EQ(all.substr(all.size() - strlen(TAIL)), TAIL);
        return all.substr(head.size(), all.size() - head.size() - strlen(TAIL));
    }
    // The same file serves all exports of a test, and each one replaces the content of the one
    // before.
    std::string path;
};

}  // namespace

// Uses exported() rather than body() to pin down the whole file, including 800 x 586 as the size
// of a fresh map.
TEST_F(Svg, EmptyMapIsHeaderRootBlankLineAndClosingTag)
{
    EXPECT_EQ(exported(), std::string(HEAD) + "<svg width=\"800\" height=\"586\" version=\"1.1\">\n\n</svg>\n");
}

TEST_F(Svg, UnopenableFileFails)
{
    EXPECT_EQ(drawSVG("/nonexistent-dir/x.svg"), -1);
}

// The id is a running number, not the object's index. The first export uses 0 and 1; the second
// writes only object 0 of the map, yet names it object2, which leaves the counter at 3.
TEST_F(Svg, GroupNumbersContinueFromExportToExport)
{
    settype({});
    addobject(10, 10, 20, 20);
    addobject(50, 10, 20, 20);
    EXPECT_EQ(body(), "<g id=\"object0\" >\n</g>\n<g id=\"object1\" >\n</g>\n");
    // Cuts the list to its first entry; both objects stay in the obj array.
    map[0].numthings = 1;
    EXPECT_EQ(body(), "<g id=\"object2\" >\n</g>\n");
    EXPECT_EQ(gnum, 3);
}

// Scale is the object's size over the picture's. The second box has corners (1, 1) and (3, 4), so
// it starts at (100 + 1*2, 50 + 1*4) = (102, 54) and measures 2*2 by 3*4. Ellipse radii are scaled
// per axis as well: 2 and 3 become 4 and 12.
TEST_F(Svg, LinesBoxesAndEllipsesAreScaledIntoTheObject)
{
    settype({prim(V_LINE, 0, 0, 10, 5, rgb(1, 2, 3)),
             prim(V_BOX, 0, 0, 10, 10, rgb(4, 5, 6)),
             prim(V_BOX, 1, 1, 3, 4, rgb(4, 5, 6), rgb(7, 8, 9)),
             prim(V_CIRCLE, 5, 5, 2, 3, rgb(10, 11, 12))});
    addobject(100, 50, 20, 40);  // x scale 2, y scale 4
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<line x1=\"100\" y1=\"50\" x2=\"120\" y2=\"70\" style=\"stroke:rgb(1,2,3);stroke-width:1\"/>\n"
              "<rect x=\"100\" y=\"50\" width=\"20\" height=\"40\" style=\"fill:none;stroke-width:1;stroke:rgb(4,5,6)\"/>\n"
              "<rect x=\"102\" y=\"54\" width=\"4\" height=\"12\" style=\"fill:rgb(7,8,9);stroke-width:1;stroke:rgb(4,5,6)\"/>\n"
              "<ellipse cx=\"110\" cy=\"70\" rx=\"4\" ry=\"12\" style=\"fill:none;stroke-width:1;stroke:rgb(10,11,12)\"/>\n"
              "</g>\n");
}

// The object's own fill wins over the picture's: the first object's ellipse gets 200,100,50
// although its sub-object says 7,7,7. The second object has no fill, so its box, which stands
// before the V_SUBOBJ, stays empty while the ellipse takes the sub-object's colour.
TEST_F(Svg, ObjectFillColourFillsEveryBoxAndSubObjectEllipse)
{
    settype({prim(V_BOX, 0, 0, 10, 10, rgb(1, 2, 3)),
             prim(V_SUBOBJ, 0, 0, 0, 0, rgb(0, 0, 0), rgb(7, 7, 7)),
             prim(V_CIRCLE, 5, 5, 2, 3, rgb(4, 4, 4)),
             prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0))});
    addobject(100, 50, 20, 20, rgb(200, 100, 50, 1));
    addobject(0, 0, 10, 10);
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<rect x=\"100\" y=\"50\" width=\"20\" height=\"20\" style=\"fill:rgb(200,100,50);stroke-width:1;stroke:rgb(1,2,3)\"/>\n"
              "<ellipse cx=\"110\" cy=\"60\" rx=\"4\" ry=\"6\" style=\"fill:rgb(200,100,50);stroke-width:1;stroke:rgb(4,4,4)\"/>\n"
              "</g>\n"
              "<g id=\"object1\" >\n"
              "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" style=\"fill:none;stroke-width:1;stroke:rgb(1,2,3)\"/>\n"
              "<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"3\" style=\"fill:rgb(7,7,7);stroke-width:1;stroke:rgb(4,4,4)\"/>\n"
              "</g>\n");
}

// Segments are gathered until a V_FILL writes them as one path: M with the first segment's start,
// then L with the end of each. The stroke comes from the first segment, 9,9,9, not from the later
// 8,8,8. The fill colour counts here even with 0 in its fourth member. The last segment has no
// V_FILL after it and leaves no text.
TEST_F(Svg, PolygonsCloseAtTheirFillAndUnclosedOnesAreDropped)
{
    settype({prim(V_POLY, 0, 0, 10, 0, rgb(9, 9, 9)),
             prim(V_POLY, 10, 0, 10, 10, rgb(8, 8, 8)),
             prim(V_POLY, 10, 10, 0, 0, rgb(8, 8, 8)),
             prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0), rgb(1, 1, 1, 0)),
             prim(V_POLY, 0, 0, 5, 5, rgb(9, 9, 9))});
    addobject(100, 50, 20, 20);
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<path d=\"M100 50 L120 50 L120 70 L100 50 \" style=\"fill:rgb(1,1,1);stroke:rgb(9,9,9);stroke-width:1\"/>\n"
              "</g>\n");
}

TEST_F(Svg, BezierCurvesAloneAndInsideAGroup)
{
    // One primitive has only four ints for four points, so each int carries two coordinates, the
    // earlier point in the high 16 bits. With ax = 1 and bx = 3, x1 is 1 << 16 | 3, which comes
    // out as "M1 ..." followed by "C3 ...".
    auto packed = [](int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, SDL_Color c) {
        return prim(V_BEZIER, ax << 16 | bx, ay << 16 | by, cx << 16 | dx, cy << 16 | dy, c);
    };
    // Three situations in one picture: a curve outside any sub-object is a path of its own without
    // fill; two curves between V_SUBOBJ and V_FILL join into one path with the first curve's
    // stroke; a single curve in a sub-object that no V_FILL ends is still written, with the
    // sub-object's fill. The differing order of stroke and stroke-width in the expected styles
    // tells the joined form from the single one.
    settype({packed(1, 2, 3, 4, 5, 6, 7, 8, rgb(1, 1, 1)),
             prim(V_SUBOBJ, 0, 0, 0, 0, rgb(0, 0, 0), rgb(20, 30, 40)),
             packed(0, 0, 1, 1, 2, 2, 3, 3, rgb(2, 2, 2)),
             packed(3, 3, 4, 4, 5, 5, 6, 6, rgb(3, 3, 3)),
             prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0)),
             prim(V_SUBOBJ, 0, 0, 0, 0, rgb(0, 0, 0), rgb(50, 60, 70)),
             packed(9, 9, 8, 8, 7, 7, 6, 6, rgb(5, 5, 5))});
    addobject(0, 0, 10, 10);
    addobject(100, 50, 20, 40);  // every point at (100 + 2x, 50 + 4y)
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<path d=\"M1 2 C3 4 5 6 7 8\" style=\"fill:none;stroke-width:1;stroke:rgb(1,1,1)\"/>\n"
              "<path d=\"M0 0 C1 1 2 2 3 3 C4 4 5 5 6 6\" style=\"fill:rgb(20,30,40);stroke:rgb(2,2,2);stroke-width:1\"/>\n"
              "<path d=\"M9 9 C8 8 7 7 6 6\" style=\"fill:rgb(50,60,70);stroke-width:1;stroke:rgb(5,5,5)\"/>\n"
              "</g>\n"
              "<g id=\"object1\" >\n"
              "<path d=\"M102 58 C106 66 110 74 114 82\" style=\"fill:none;stroke-width:1;stroke:rgb(1,1,1)\"/>\n"
              "<path d=\"M100 50 C102 54 104 58 106 62 C108 66 110 70 112 74\" style=\"fill:rgb(20,30,40);stroke:rgb(2,2,2);stroke-width:1\"/>\n"
              "<path d=\"M118 86 C116 82 114 78 112 74\" style=\"fill:rgb(50,60,70);stroke-width:1;stroke:rgb(5,5,5)\"/>\n"
              "</g>\n");
}

// SVG places text by its baseline, so the size is added to y: 20 + 12 = 32, and for the anchored
// text 200 + 24 + 10 = 234. The apostrophe stays as it is, and the empty text writes no element at
// all.
TEST_F(Svg, TextIsEscapedAndSitsOnItsBaseline)
{
    addobject(300, 200, 20, 20);
    settype({});
    addtext("a<b & \"c\"", 10, 20, 12, rgb(1, 2, 3));
    addtext("it's", 5, 24, 10, rgb(4, 5, 6), 0);
    addtext("", 1, 1, 10, rgb(0, 0, 0));
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n</g>\n"
              "<text x=\"10\" y=\"32\" font-family=\"Verdana\" font-size=\"12\" fill=\"rgb(1,2,3)\" xml:space=\"preserve\">"
              "a&lt;b &amp; &quot;c&quot;</text>\n"
              "<text x=\"305\" y=\"234\" font-family=\"Verdana\" font-size=\"10\" fill=\"rgb(4,5,6)\" xml:space=\"preserve\">"
              "it's</text>\n");
}

TEST_F(Svg, FixforhtmlEscapesTheFourCharactersAndFitsSixfold)
{
    // The caller supplies the buffer. A quote grows to six characters, the longest of the
    // replacements, so a full text of TEXTLEN - 1 quotes is the worst case that FIXEDLEN has to
    // hold, terminator included.
    static char out[FIXEDLEN];
    EXPECT_STREQ(fixforhtml("\"a<b & c>\" 'd'", out), "&quot;a&lt;b &amp; c&gt;&quot; 'd'");
    std::string quotes(TEXTLEN - 1, '"');
    fixforhtml(quotes.c_str(), out);
    EXPECT_EQ(strlen(out), (size_t)6 * (TEXTLEN - 1));
    EXPECT_EQ(std::string(out, 12), "&quot;&quot;");
}

// A solid link has no dash text, but its separators are still written, hence "; ;" at the end of
// the style. The ends are object corner plus offset: (0 + 10, 0 + 10) and (100 + 10, 0 + 10).
TEST_F(Svg, SolidLinkWithoutPointsIsOneLineWithEmptyDashText)
{
    settype({});
    addobject(0, 0, 20, 20);
    addobject(100, 0, 20, 20);
    addlink(0, 10, 10, 1, 10, 10, {}, rgb(9, 8, 7), 3);
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n</g>\n<g id=\"object1\" >\n</g>\n"
              "<line x1=\"10\" y1=\"10\" x2=\"110\" y2=\"10\" style=\"stroke:rgb(9,8,7);stroke-width:3; ;\"/>\n");
}

// The same pattern at two thicknesses shows the scaling: pattern 2 gives 3,3 at thickness 1 and
// 6,6 at thickness 2. Pattern 3 at thickness 2 gives 4,6,2,6, that is 2,3,1,3 doubled.
TEST_F(Svg, DashTextsFollowThePatternsTimesThickness)
{
    struct {
        int style;
        const char *dash;
    } cases[] = {
        {0x0201, "stroke-dasharray:3,3"},
        {0x0102, "stroke-dasharray:2,2,2,2"},
        {0x0202, "stroke-dasharray:6,6"},
        {0x0302, "stroke-dasharray:4,6,2,6"},
    };
    for (const auto &c : cases) {
        // Starts over for each case, because addobject() and addlink() append and the link refers
        // to objects 0 and 1.
        freshdocument();
        settype({});
        addobject(0, 0, 20, 20);
        addobject(100, 0, 20, 20);
        map[0].numthings = 0;  // only the link
        // The bend at (50, 50) splits the link into two lines, and both must carry the dash text.
        addlink(0, 0, 0, 1, 0, 0, {xy_t{50, 50}}, rgb(0, 0, 0), c.style);
        int t = c.style & 0xff;
        std::string style = "style=\"stroke:rgb(0,0,0);stroke-width:" + std::to_string(t) + "; " + c.dash + ";\"/>\n";
        EXPECT_EQ(body(), "<line x1=\"0\" y1=\"0\" x2=\"50\" y2=\"50\" " + style +
                          "<line x1=\"50\" y1=\"50\" x2=\"100\" y2=\"0\" " + style) << c.dash;
    }
}

// On a link with a bend, the start barbs follow the first segment, while the end barbs come before
// the last one. The comparison is exact, so this order is part of what is tested.
TEST_F(Svg, ArrowheadsAtBothEndsOfALinkWithOnePoint)
{
    settype({});
    addobject(50, 90, 20, 20);
    addobject(180, 150, 20, 20);
    map[0].numthings = 0;
    // Attach points outside the boxes stay where they are: start (40, 100), end (170, 140).
    addlink(0, -10, 10, 1, -10, -10, {xy_t{140, 100}}, rgb(0, 0, 0), 0x030001);
    // Barbs have no dash field, so their style ends after one semicolon, unlike that of the
    // segments.
    const char *barb = " style=\"stroke:rgb(0,0,0);stroke-width:1; \"/>\n";
    const char *seg = " style=\"stroke:rgb(0,0,0);stroke-width:1; ;\"/>\n";
    // start: angle 0, L = 3: barbs to (+3, -3) and (+3, +3).
    // end: the segment runs (30, 40) to its tip; barbs trunc(-4.2), trunc(-0.6) and trunc(0.6).
    EXPECT_EQ(body(), std::string("<line x1=\"40\" y1=\"100\" x2=\"140\" y2=\"100\"") + seg +
                      "<line x1=\"40\" y1=\"100\" x2=\"43\" y2=\"97\"" + barb +
                      "<line x1=\"40\" y1=\"100\" x2=\"43\" y2=\"103\"" + barb +
                      "<line x1=\"170\" y1=\"140\" x2=\"166\" y2=\"140\"" + barb +
                      "<line x1=\"170\" y1=\"140\" x2=\"170\" y2=\"136\"" + barb +
                      "<line x1=\"140\" y1=\"100\" x2=\"170\" y2=\"140\"" + seg);
}

// Barb length grows with thickness: 4 here for thickness 2, against 3 for thickness 1, so the
// barbs end at (44, 96) and (44, 104). Without bends the only segment comes after the barbs.
TEST_F(Svg, ThickArrowheadWithoutPointsComesBeforeItsSegment)
{
    settype({});
    addobject(50, 90, 20, 20);
    addobject(300, 90, 20, 20);
    map[0].numthings = 0;
    addlink(0, -10, 10, 1, 30, 10, {}, rgb(1, 2, 3), 0x010002);  // thickness 2, start arrow
    const char *barb = " style=\"stroke:rgb(1,2,3);stroke-width:2; \"/>\n";
    EXPECT_EQ(body(), std::string("<line x1=\"40\" y1=\"100\" x2=\"44\" y2=\"96\"") + barb +
                      "<line x1=\"40\" y1=\"100\" x2=\"44\" y2=\"104\"" + barb +
                      "<line x1=\"40\" y1=\"100\" x2=\"330\" y2=\"100\" style=\"stroke:rgb(1,2,3);stroke-width:2; ;\"/>\n");
}

// Bit 2 in the fourth colour member marks a flow item: in the fill of an object, in the colour of
// a text. The object is stacked first, yet comes after the plain text because flow items are
// written after all the others.
TEST_F(Svg, FlowItemsComeLastAndOnlyWhileShown)
{
    settype({});
    addobject(10, 10, 20, 20, rgb(0, 0, 0, 2));
    addtext("plain", 0, 0, 10, rgb(0, 0, 0));
    addtext("flow", 0, 50, 10, rgb(0, 0, 0, 3));
    const std::string plain =
        "<text x=\"0\" y=\"10\" font-family=\"Verdana\" font-size=\"10\" fill=\"rgb(0,0,0)\" xml:space=\"preserve\">plain</text>\n";
    showflows = FALSE;
    EXPECT_EQ(body(), plain);
    // The export before this one skipped the object and so used up no group number, which is why
    // the group below is still object0.
    showflows = TRUE;
    EXPECT_EQ(body(), plain + "<g id=\"object0\" >\n</g>\n"
                      "<text x=\"0\" y=\"60\" font-family=\"Verdana\" font-size=\"10\" fill=\"rgb(0,0,0)\" xml:space=\"preserve\">flow</text>\n");
}

// Flow display is switched on so that the plain and the flow items are both written; even then
// each bad entry may be reported only once.
TEST_F(Svg, UnknownStackingEntryWarnsOnceAndIsSkipped)
{
    // Each warning names the entry's place in the list, not the number it holds.
    map[0].thing[map[0].numthings++] = thing_t{0, 7};
    map[0].thing[map[0].numthings++] = thing_t{4, 6};
    showflows = TRUE;
    // The warnings go to standard output during the export, so the capture has to surround the
    // body() call.
    testing::internal::CaptureStdout();
    std::string b = body();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(b, "");
    EXPECT_EQ(out, "WARNING: Thing #0 has unknown type 7!\nWARNING: Thing #1 has unknown type 6!\n");
}

// The line between the two curves cannot be written while the path's d attribute is still open. It
// is held back until V_FILL has closed the path, and the two curves still join into one. The line
// after V_FILL follows in its normal place.
TEST_F(Svg, ElementsInsideAnOpenCurvePathFollowItsClosingText)
{
    auto packed = [](int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, SDL_Color c) {
        return prim(V_BEZIER, ax << 16 | bx, ay << 16 | by, cx << 16 | dx, cy << 16 | dy, c);
    };
    settype({prim(V_SUBOBJ, 0, 0, 0, 0, rgb(0, 0, 0), rgb(20, 30, 40)),
             packed(0, 0, 1, 1, 2, 2, 3, 3, rgb(2, 2, 2)),
             prim(V_LINE, 1, 1, 2, 2, rgb(6, 6, 6)),
             packed(3, 3, 4, 4, 5, 5, 6, 6, rgb(3, 3, 3)),
             prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0)),
             prim(V_LINE, 3, 3, 4, 4, rgb(7, 7, 7))});
    addobject(0, 0, 10, 10);
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<path d=\"M0 0 C1 1 2 2 3 3 C4 4 5 5 6 6\" style=\"fill:rgb(20,30,40);stroke:rgb(2,2,2);stroke-width:1\"/>\n"
              "<line x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\" style=\"stroke:rgb(6,6,6);stroke-width:1\"/>\n"
              "<line x1=\"3\" y1=\"3\" x2=\"4\" y2=\"4\" style=\"stroke:rgb(7,7,7);stroke-width:1\"/>\n"
              "</g>\n");
}

// V_FILL has to finish two open paths here, the curve first and then the polygon. Both get the
// sub-object's fill, and both get the polygon's stroke 5,5,5: the polygon started later, and its
// colour replaced the curve's 2,2,2.
TEST_F(Svg, CurvePathAndPolygonInOneGroupAreBothClosed)
{
    settype({prim(V_SUBOBJ, 0, 0, 0, 0, rgb(0, 0, 0), rgb(20, 30, 40)),
             prim(V_BEZIER, 0 << 16 | 1, 0 << 16 | 1, 2 << 16 | 3, 2 << 16 | 3, rgb(2, 2, 2)),
             prim(V_POLY, 3, 3, 0, 0, rgb(5, 5, 5)),
             prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0))});
    addobject(0, 0, 10, 10);
    EXPECT_EQ(body(),
              "<g id=\"object0\" >\n"
              "<path d=\"M0 0 C1 1 2 2 3 3\" style=\"fill:rgb(20,30,40);stroke:rgb(5,5,5);stroke-width:1\"/>\n"
              "<path d=\"M3 3 L0 0 \" style=\"fill:rgb(20,30,40);stroke:rgb(5,5,5);stroke-width:1\"/>\n"
              "</g>\n");
}

TEST_F(Svg, ArrowTipsMoveOntoTheObjectsOutlines)
{
    // A red square filling the whole 20 x 20 box: the walk leaves an object
    // at the first point past its box, x + w + 1 (boxes include both edges).
    settype({prim(V_BOX, 0, 0, 10, 10, rgb(255, 0, 0), rgb(255, 0, 0))});
    addobject(0, 0, 20, 20);
    addobject(200, 60, 20, 20);
    // Start (10, 10), bend (150, 10), end (210, 70): the last segment runs at 45 degrees.
    addlink(0, 10, 10, 1, 10, 10, {xy_t{150, 10}}, rgb(0, 0, 0), 0x030001);
    // The end of the rect and of its group, the same for both objects.
    const std::string group = "style=\"fill:rgb(255,0,0);stroke-width:1;stroke:rgb(255,0,0)\"/>\n</g>\n";
    const char *barb = " style=\"stroke:rgb(0,0,0);stroke-width:1; \"/>\n";
    const char *seg = " style=\"stroke:rgb(0,0,0);stroke-width:1; ;\"/>\n";
    // start tip (21, 10), angle 0, L = 3: barbs to (24, 7) and (24, 13).
    // end: walking back from (210, 70) along the diagonal, (199, 59) is the
    // first point outside; angle 45 degrees plus pi: A = trunc(-3 * 1.414) = -4,
    // B and C are |x| < 1 and truncate to 0.
    EXPECT_EQ(body(), "<g id=\"object0\" >\n<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" " + group +
                      "<g id=\"object1\" >\n<rect x=\"200\" y=\"60\" width=\"20\" height=\"20\" " + group +
                      "<line x1=\"10\" y1=\"10\" x2=\"150\" y2=\"10\"" + seg +
                      "<line x1=\"21\" y1=\"10\" x2=\"24\" y2=\"7\"" + barb +
                      "<line x1=\"21\" y1=\"10\" x2=\"24\" y2=\"13\"" + barb +
                      "<line x1=\"199\" y1=\"59\" x2=\"195\" y2=\"59\"" + barb +
                      "<line x1=\"199\" y1=\"59\" x2=\"199\" y2=\"55\"" + barb +
                      "<line x1=\"150\" y1=\"10\" x2=\"199\" y2=\"59\"" + seg);
}

// Unlike a link with bends, the single segment starts at the moved start tip as well. All four
// barbs are written before it, those of the start first.
TEST_F(Svg, ArrowheadsAtBothEndsOfALinkWithoutPoints)
{
    settype({prim(V_BOX, 0, 0, 10, 10, rgb(255, 0, 0), rgb(255, 0, 0))});
    addobject(0, 0, 20, 20);
    addobject(100, 100, 20, 20);
    addlink(0, 10, 10, 1, 10, 10, {}, rgb(0, 0, 0), 0x030001);
    const std::string group = "style=\"fill:rgb(255,0,0);stroke-width:1;stroke:rgb(255,0,0)\"/>\n</g>\n";
    const char *barb = " style=\"stroke:rgb(0,0,0);stroke-width:1; \"/>\n";
    // Along the diagonal from (10, 10) to (110, 110) the start tip is the
    // first point past the first box, (21, 21); walking back from (110, 110)
    // towards that tip, (99, 99) is the first point outside the second.
    // Start: angle 45 degrees, A = trunc(3 * 1.414) = 4, B and C truncate
    // to 0; end: angle plus pi, A = -4. The one segment joins the two tips.
    EXPECT_EQ(body(), "<g id=\"object0\" >\n<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" " + group +
                      "<g id=\"object1\" >\n<rect x=\"100\" y=\"100\" width=\"20\" height=\"20\" " + group +
                      "<line x1=\"21\" y1=\"21\" x2=\"25\" y2=\"21\"" + barb +
                      "<line x1=\"21\" y1=\"21\" x2=\"21\" y2=\"25\"" + barb +
                      "<line x1=\"99\" y1=\"99\" x2=\"95\" y2=\"99\"" + barb +
                      "<line x1=\"99\" y1=\"99\" x2=\"99\" y2=\"95\"" + barb +
                      "<line x1=\"21\" y1=\"21\" x2=\"99\" y2=\"99\" style=\"stroke:rgb(0,0,0);stroke-width:1; ;\"/>\n");
}

// The attach points lie inside filled boxes, which would move the tip of an ordinary link to (21,
// 10). A flow link keeps (10, 10), so its barbs end at (13, 7) and (13, 13).
TEST_F(Svg, FlowLinkKeepsItsAttachPointsAsTips)
{
    settype({prim(V_BOX, 0, 0, 10, 10, rgb(255, 0, 0), rgb(255, 0, 0))});
    addobject(0, 0, 20, 20);
    addobject(100, 0, 20, 20);
    // Leaves the boxes out of the export but in the map, so they are still there for the link's
    // ends.
    map[0].numthings = 0;
    addlink(0, 10, 10, 1, 10, 10, {}, rgb(0, 0, 0, 3), 0x010001);
    showflows = TRUE;
    const char *barb = " style=\"stroke:rgb(0,0,0);stroke-width:1; \"/>\n";
    EXPECT_EQ(body(), std::string("<line x1=\"10\" y1=\"10\" x2=\"13\" y2=\"7\"") + barb +
                      "<line x1=\"10\" y1=\"10\" x2=\"13\" y2=\"13\"" + barb +
                      "<line x1=\"10\" y1=\"10\" x2=\"110\" y2=\"10\" style=\"stroke:rgb(0,0,0);stroke-width:1; ;\"/>\n");
}

// A negative type still gets its group, and its number, but no shapes. A type past the end is
// drawn as the last one in the library: with one type loaded, 7 becomes 0.
TEST_F(Svg, ObjectTypesOutsideTheLibraryAsOnTheScreen)
{
    settype({prim(V_LINE, 0, 0, 10, 10, rgb(1, 2, 3))});
    // The type count is global and settype() never lowers it, so the old value is put back at the
    // end for the tests that follow.
    int keep = numobjtypes;
    numobjtypes = 1;
    addobject(0, 0, 10, 10);
    map[0].obj[0].type = -3;  // no picture
    addobject(0, 0, 10, 10);
    map[0].obj[1].type = 7;   // the last type of the library
    EXPECT_EQ(body(), "<g id=\"object0\" >\n</g>\n"
                      "<g id=\"object1\" >\n"
                      "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" style=\"stroke:rgb(1,2,3);stroke-width:1\"/>\n"
                      "</g>\n");
    numobjtypes = keep;
}

// The text's x is INT_MAX - 5 + 10 = 2147483652, more than an int holds, and is written in full.
// Both link ends, at offsets 10 and 20, are held at INT_MAX instead and so fall on the same point.
TEST_F(Svg, PositionsNearTheIntRangeDoNotOverflow)
{
    // Values a file may hold: the sums are written whole or held at the range's end.
    settype({prim(V_LINE, 0, 0, 10, 10, rgb(1, 2, 3))});
    addobject(INT_MAX - 5, 0, 10, 10);
    map[0].numthings = 0;  // the group is checked below on its own
    addtext("far", 10, 20, 10, rgb(0, 0, 0), 0);
    addlink(0, 10, 0, 0, 20, 0, {}, rgb(0, 0, 0), 1);
    EXPECT_EQ(body(),
              "<text x=\"2147483652\" y=\"30\" font-family=\"Verdana\" font-size=\"10\" fill=\"rgb(0,0,0)\" xml:space=\"preserve\">"
              "far</text>\n"
              "<line x1=\"2147483647\" y1=\"0\" x2=\"2147483647\" y2=\"0\" style=\"stroke:rgb(0,0,0);stroke-width:1; ;\"/>\n");
    // In single precision INT_MAX - 5 is 2^31, past the int range: held at INT_MAX.
    map[0].thing[map[0].numthings++] = thing_t{0, T_OBJECT};
    // The text and the link are exported again along with the object, so the line is searched for
    // rather than the whole body compared.
    std::string b = body();
    EXPECT_NE(b.find("<line x1=\"2147483647\" y1=\"0\" x2=\"2147483647\" y2=\"10\" style=\"stroke:rgb(1,2,3);stroke-width:1\"/>\n"),
              std::string::npos) << b;
}

// At scale 1 the corners are (110, 58) and (102, 53). A rect needs its upper left corner and a
// width and height that are not negative, so the smaller coordinates become x and y and the
// differences 8 and 5 the size.
TEST_F(Svg, BoxGivenByItsLowerRightCornerFirstIsTurnedRound)
{
    settype({prim(V_BOX, 10, 8, 2, 3, rgb(1, 1, 1))});
    addobject(100, 50, 10, 10);
    EXPECT_EQ(body(), "<g id=\"object0\" >\n"
                      "<rect x=\"102\" y=\"53\" width=\"8\" height=\"5\" style=\"fill:none;stroke-width:1;stroke:rgb(1,1,1)\"/>\n"
                      "</g>\n");
}

TEST_F(Svg, ImageWithoutCoordinateSpaceWritesNoShapes)
{
    settype({prim(V_LINE, 0, 0, 10, 10, rgb(1, 2, 3))});
    // Has to follow settype(), which sets w to 10. The scale is the object's size over w, so with
    // 0 there is none to draw with; the group is written without shapes.
    objtype[0].vimg.w = 0;
    addobject(100, 50, 10, 10);
    EXPECT_EQ(body(), "<g id=\"object0\" >\n</g>\n");
}

TEST_F(Svg, LongPolygonPathIsWrittenWhole)
{
    // 118 segments and the fill fill the image's 119 usable slots; far out on
    // the map every segment takes 23 characters, thousands in all.
    vectorimg_t &v = objtype[0].vimg;
    // Fills the slots directly, since settype() takes a list spelled out in the source and these
    // segments are made in a loop.
    v.w = v.h = 10;
    v.vnum = 0;
    for (int i = 0; i < 118; i++)
        v.vector[v.vnum++] = prim(V_POLY, i % 2, 0, (i + 1) % 2, 1, rgb(9, 9, 9));
    v.vector[v.vnum++] = prim(V_FILL, 0, 0, 0, 0, rgb(0, 0, 0), rgb(1, 2, 3));
    if (numobjtypes < 1)
        numobjtypes = 1;
    addobject(1000000000, 1000000000, 0, 0);  // scale 0: every point is the corner
    // This local hides the fixture's path member inside the test; body() still exports to the
    // member.
    std::string path = "<path d=\"M1000000000 1000000000 ";
    for (int i = 0; i < 118; i++)
        path += "L1000000000 1000000000 ";
    path += "\" style=\"fill:rgb(1,2,3);stroke:rgb(9,9,9);stroke-width:1\"/>\n";
    // Makes sure the case stays a long one: 118 segments of 23 characters are already 2714.
    ASSERT_GT(path.size(), 2700u);
    EXPECT_EQ(body(), "<g id=\"object0\" >\n" + path + "</g>\n");
}
