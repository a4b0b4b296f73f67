// Zoom levels: the arithmetic between map and window coordinates, the
// gestures of the map area at 50 % and 200 % through the real dispatcher
// (their records compared with the same gestures at 100 %), the keys, the
// views kept per map, and the drawing at a level against the drawing at
// 100 % enlarged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "app/loop.h"
#include "raster/raster.h"
#include "test_editdoc.h"
#include "doc/change.h"
#include "doc/hierarchy.h"
#include "doc/start.h"
#include "panels/frame.h"
#include "view/map.h"
#include "view/zoom.h"

using namespace editdoc;

namespace {
// The current map shown at level z from its top-left corner.
void showat(int z)
{
    zoomto(z, 0, 0);
    screenx = screeny = 0;
    drawframe(R_MAP);
}

// Window coordinates of a map point at the current level.
int wx(int mx) { return viewx(mx); }
int wy(int my) { return viewy(my); }

void typechars(const char *s)
{
    for (; *s; s++)
        key((SDLKey)*s, (Uint16)*s);
}
}  // namespace

class Zoom : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override
    {
        zoom = ZOOMNORMAL;
        library();
    }
};

TEST_F(Zoom, MapAndWindowCoordinatesAtEachLevel)
{
    // Window pixel v shows the map point under its centre: (v + screen + 0.5) * 100 / level.
    struct {
        int level, scroll, window, mapat, viewof;  // viewof: window x of map point `mapat`
    } cases[] = {
        {100, 0, 37, 37, 37},   {100, 40, 37, 77, 37},  {50, 0, 20, 41, 20},   {50, 0, 21, 43, 21},
        {200, 0, 40, 20, 40},   {200, 0, 41, 20, 40},   {200, 30, 10, 20, 10}, {25, 0, 10, 42, 10},
        {400, 0, 7, 1, 4},      {33, 0, 10, 31, 10},    {67, 0, 67, 100, 67},  {50, 0, -1, -1, -1},
        {200, 0, -1, -1, -2},   {125, 0, 100, 80, 100}, {300, 0, 299, 99, 297},
    };
    for (auto &c : cases) {
        zoom = c.level;
        screenx = c.scroll;
        EXPECT_EQ(mapx(c.window), c.mapat) << c.level << "% at " << c.window;
        EXPECT_EQ(viewx(c.mapat), c.viewof) << c.level << "% of " << c.mapat;
    }
    screenx = 0;
    struct {
        int level, pen0, pen1, pen3, font1, font10, font60;
    } sizes[] = {
        {25, 0, 1, 1, 1, 3, 15}, {50, 0, 1, 2, 1, 5, 30}, {100, 0, 1, 3, 1, 10, 60},
        {150, 0, 2, 5, 2, 15, 90}, {200, 0, 2, 6, 2, 20, 99}, {400, 0, 4, 12, 4, 40, 99},
    };
    for (auto &c : sizes) {
        zoom = c.level;
        EXPECT_EQ(zoompen(0), c.pen0) << c.level;
        EXPECT_EQ(zoompen(1), c.pen1) << c.level;
        EXPECT_EQ(zoompen(3), c.pen3) << c.level;
        EXPECT_EQ(zoomfont(1), c.font1) << c.level;
        EXPECT_EQ(zoomfont(10), c.font10) << c.level;
        EXPECT_EQ(zoomfont(60), c.font60) << c.level;
    }
}

TEST_F(Zoom, SnappingInTheViewFollowsTheGridAsDrawn)
{
    grid = TRUE;
    gridsize = 15;
    struct {
        int level, v, want;
    } cases[] = {
        {100, 37, 30}, {100, 30, 30}, {100, -7, 0}, {100, -20, -15},
        {200, 59, 30}, {200, 60, 60}, {200, 89, 60},  // lines every 30 pixels
        {50, 7, 7},    {50, 8, 7},    {50, 14, 7},  {50, 15, 15}, {50, 6, 0},  // at 0, 7, 15, 22, ...
    };
    for (auto &c : cases) {
        zoom = c.level;
        EXPECT_EQ(snapview(c.v), c.want) << c.level << "% " << c.v;
    }
}

TEST_F(Zoom, FitIsTheLargestLevelAtWhichTheMapFits)
{
    // The map area of the 900 x 600 window is 800 x 586.
    struct {
        int w, h, want;
    } cases[] = {
        {800, 586, 100}, {801, 586, 75}, {920, 750, 75}, {1600, 1172, 50},
        {1601, 586, 50}, {1602, 586, 33}, {3200, 2344, 25}, {9000, 9000, 25}, {1000, 700, 75},
    };
    for (auto &c : cases) {
        m()->width = c.w;
        m()->height = c.h;
        EXPECT_EQ(fitzoom(), c.want) << c.w << "x" << c.h;
    }
}

// Three objects, a straight horizontal link between the first two's centres,
// a text item; all within the 400 x 293 map pixels shown at 200 %.
static void gesturemap()
{
    addobj(101, 101, 40, 40);                    // A, centre (121, 121)
    addobj(301, 101, 50, 40);                    // B, centre (326, 121)
    addobj(241, 201, 40, 40);                    // C
    addlink(0, 20, 20, 1, 25, 20);               // (121, 121) - (326, 121)
    addtext("Hi", 151, 251, 10);                 // box 151 .. 167 x 251 .. 261
    m()->width = 2000;
    m()->height = 2000;
}

// Everything a gesture can change, in one list.
static std::vector<int> records()
{
    std::vector<int> r;
    for (int i = 0; i < m()->numobjects; i++) {
        const mapobject_t &o = m()->obj[i];
        r.insert(r.end(), {o.x, o.y, o.w, o.h});
    }
    for (int i = 0; i < m()->numlinks; i++) {
        const link_t &l = m()->olink[i];
        r.insert(r.end(), {l.srcobj, l.srcxoff, l.srcyoff, l.dstobj, l.dstxoff, l.dstyoff, l.npoints});
        for (int k = 0; k < l.npoints; k++)
            r.insert(r.end(), {l.point[k].x, l.point[k].y});
    }
    for (int i = 0; i < m()->numtext; i++) {
        const text_t &t = m()->textob[i];
        r.insert(r.end(), {t.x, t.y, t.h, t.anchor});
    }
    r.insert(r.end(), {m()->numobjects, m()->numlinks, m()->numtext, m()->selecteditem, m()->selecteditemtype});
    return r;
}

enum { MOVE, RESIZE, NEWLINK, BEND, MOVEBEND, NEWTEXT, MOVETEXT, MOVEDST, SELECT };

// One gesture, its points in map coordinates (all odd, so that at 50 % too
// the pixel under the pointer shows that very point).
struct gesture_t {
    int kind, x1, y1, x2, y2;
};

static void perform(const gesture_t &g)
{
    int x1 = wx(g.x1), y1 = wy(g.y1), x2 = wx(g.x2), y2 = wy(g.y2);
    switch (g.kind) {
    case MOVE: drag(x1, y1, x2, y2); break;
    case RESIZE: drag(x1, y1, x2, y2, SDL_BUTTON_RIGHT); break;
    case NEWLINK: drag(x1, y1, x2, y2, SDL_BUTTON_MIDDLE); break;
    case BEND: click(x1, y1, SDL_BUTTON_MIDDLE); break;
    case MOVEBEND:
        click(x1, y1, SDL_BUTTON_MIDDLE);
        drag(x1, y1, x2, y2);
        break;
    case NEWTEXT:
        key(SDLK_t, 't');
        click(x1, y1);
        typechars("Yo");
        key(SDLK_RETURN, '\r');
        break;
    case MOVETEXT: drag(x1, y1, x2, y2); break;
    case MOVEDST:
        click(wx(301), wy(121));
        drag(x1, y1, x2, y2);
        break;
    case SELECT: click(x1, y1); break;
    }
}

TEST_F(Zoom, GesturesAt50And200PercentLandWhereTheyDoAt100)
{
    struct {
        gesture_t g;
        int snapping;
        int index;  // into records(): the value the gesture sets
        std::vector<int> want;
    } cases[] = {
        // A moved by (80, 40), pressed away from the link over it: at 50 % a
        // drag of 40 by 20 window pixels.
        {{MOVE, 111, 111, 191, 151}, FALSE, 0, {181, 141, 40, 40}},
        {{MOVE, 111, 111, 191, 151}, TRUE, 0, {180, 135, 40, 40}},
        // A's far corner pulled by (40, 20); snapped, the edges land on the grid.
        {{RESIZE, 121, 121, 161, 141}, FALSE, 0, {101, 101, 80, 60}},
        {{RESIZE, 121, 121, 161, 141}, TRUE, 0, {101, 101, 79, 49}},
        // From A to C: the new link 1 between their centres.
        {{NEWLINK, 121, 121, 261, 221}, FALSE, 12 + 7, {0, 20, 20, 2, 20, 20, 0}},
        // A bend point on the link where the middle button clicked.
        {{BEND, 201, 121, 0, 0}, FALSE, 12, {0, 20, 20, 1, 25, 20, 1, 201, 121}},
        // That point dragged on, the link selected by the click that made it.
        {{MOVEBEND, 201, 121, 251, 151}, FALSE, 12, {0, 20, 20, 1, 25, 20, 1, 251, 151}},
        // The new item where the text tool clicked, in the default size.
        {{NEWTEXT, 301, 251, 0, 0}, FALSE, 12 + 7 + 4, {301, 251, 10, -1}},
        {{MOVETEXT, 155, 255, 195, 275}, FALSE, 12 + 7, {191, 271, 10, -1}},
        // The link's end moved to another point of B.
        {{MOVEDST, 326, 121, 311, 111}, FALSE, 12, {0, 20, 20, 1, 10, 10, 0}},
        // A click just inside A's right edge selects it.
        {{SELECT, 141, 139, 0, 0}, FALSE, 12 + 7 + 4 + 3, {0, T_OBJECT}},
    };
    for (auto &c : cases) {
        std::vector<int> at100;
        for (int level : {100, 50, 200}) {
            fresh(c.snapping);
            gesturemap();
            showat(level);
            perform(c.g);
            std::vector<int> r = records();
            ASSERT_GE(r.size(), c.index + c.want.size()) << c.g.kind << " at " << level;
            std::vector<int> got(r.begin() + c.index, r.begin() + c.index + (long)c.want.size());
            EXPECT_EQ(got, c.want) << "gesture " << c.g.kind << " at " << level << "%";
            if (level == 100)
                at100 = r;
            else
                EXPECT_EQ(r, at100) << "gesture " << c.g.kind << " at " << level << "%";
            EXPECT_EQ(state, S_NONE);
        }
    }
}

TEST_F(Zoom, ClicksHitLinksWithinFourPixelsAsDrawn)
{
    // The link runs along map y = 121: 242 at 200 %, 60 at 50 %.
    struct {
        int level, wy;
        bool hit;
    } cases[] = {
        {100, 125, true}, {100, 126, false}, {200, 246, true}, {200, 249, false},
        {50, 64, true},   {50, 66, false},   {200, 238, true}, {50, 56, true},
    };
    for (auto &c : cases) {
        fresh();
        gesturemap();
        showat(c.level);
        click(wx(251), c.wy);
        EXPECT_EQ(m()->selecteditemtype == T_LINK, c.hit) << c.level << "% at y " << c.wy;
    }
}

TEST_F(Zoom, ABendPointGoesIntoTheSegmentClickedAsDrawn)
{
    // At 50 % the link's first segment runs from window (60, 60) to (125, 90);
    // a middle click 3 window pixels below it is 6 map pixels off in the map.
    gesturemap();
    m()->olink[0].point[m()->olink[0].npoints++] = xy_t{251, 181};
    showat(50);
    click(93, 78, SDL_BUTTON_MIDDLE);
    const link_t &l = m()->olink[0];
    ASSERT_EQ(l.npoints, 2);
    EXPECT_EQ(l.point[0].x, 187);
    EXPECT_EQ(l.point[0].y, 157);
    EXPECT_EQ(l.point[1].x, 251);
    EXPECT_EQ(l.point[1].y, 181);
}

TEST_F(Zoom, KeysStepAroundThePointerAndFit)
{
    gesturemap();
    drawframe(R_MAP);
    notepointer(200, 100);
    // + keeps map point (200, 100) under the pointer: 125 % puts it at 250 of the zoomed map.
    key(SDLK_EQUALS, '+');
    EXPECT_EQ(zoom, 125);
    EXPECT_EQ(screenx, 50);
    EXPECT_EQ(screeny, 25);
    EXPECT_EQ(status(), "Zoom 125 %.");
    EXPECT_EQ(mapx(200), 200);
    EXPECT_EQ(mapy(100), 100);
    key(SDLK_MINUS, '-');
    key(SDLK_MINUS, '-');
    EXPECT_EQ(zoom, 75);
    EXPECT_EQ(screenx, 0) << "held inside the map";
    EXPECT_EQ(status(), "Zoom 75 %.");
    key(SDLK_EQUALS, '=');
    EXPECT_EQ(zoom, 100);
    // From 25 % a further - stays; from 400 % a further + stays.
    for (int i = 0; i < 8; i++)
        key(SDLK_MINUS, '-');
    EXPECT_EQ(zoom, 25);
    for (int i = 0; i < 12; i++)
        key(SDLK_EQUALS, '+');
    EXPECT_EQ(zoom, 400);
    // F on a 2000 x 2000 map: 25 %, from its corner.
    key(SDLK_f, 'F');
    EXPECT_EQ(zoom, 25);
    EXPECT_EQ(screenx, 0);
    EXPECT_EQ(status(), "Zoom 25 %.");
    // Ctrl + wheel over the map area zooms around the pointer.
    SDL_SetModState(KMOD_LCTRL);
    click(100, 100, SDL_BUTTON_WHEELUP);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(zoom, 33);
    // Not while a mode runs.
    key(SDLK_a, 'a');
    key(SDLK_EQUALS, '=');
    EXPECT_EQ(zoom, 33);
}

TEST_F(Zoom, TheViewerZoomsAndFitsAsTheEditorDoes)
{
    gesturemap();
    readonly = TRUE;
    drawframe(R_MAP);
    notepointer(100, 100);
    key(SDLK_EQUALS, '+');
    EXPECT_EQ(zoom, 125);
    SDL_SetModState(KMOD_LCTRL);
    click(100, 100, SDL_BUTTON_WHEELDOWN);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(zoom, 100);
    key(SDLK_f, 'F');
    EXPECT_EQ(zoom, 25);
    // A click at 25 % still selects what is drawn under the pointer: A is
    // window pixels 25 .. 35 each way, the link over it row 30, so row 25
    // is A's alone (map point (106, 102)).
    click(26, 25);
    EXPECT_EQ(m()->selecteditemtype, T_OBJECT);
    EXPECT_EQ(m()->selecteditem, 0);
    readonly = FALSE;
}

TEST_F(Zoom, EachMapKeepsItsLevelAndALoadStartsAt100)
{
    gesturemap();
    nummaps = 2;
    initmap(1);
    curmap = 0;
    drawframe(R_MAP);
    zoomto(200, 400, 300);
    int x0 = screenx, y0 = screeny;
    curmap = 1;
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 100) << "a map not shown yet";
    EXPECT_EQ(screenx, 0);
    zoomto(50, 0, 0);
    curmap = 0;
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 200);
    EXPECT_EQ(screenx, x0);
    EXPECT_EQ(screeny, y0);
    curmap = 1;
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 50);
    // Deleting a map moves the views of the maps after it with them.
    nummaps = 4;
    initmap(2);
    initmap(3);
    curmap = 3;
    drawframe(R_MAP);
    zoomto(300, 0, 0);
    curmap = 2;
    drawframe(R_MAP);
    zoomto(150, 0, 0);
    deletecurrentmap(TRUE);
    redrawmarked();
    EXPECT_EQ(nummaps, 3);
    curmap = 2;  // the map that was 3
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 300);
    curmap = 1;
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 50);
    // A new document shows its maps at 100 %.
    initvars();
    drawframe(R_MAP);
    EXPECT_EQ(zoom, 100);
}

TEST_F(Zoom, CaptionShowsAnyLevelBut100)
{
    char caption[CAPTIONLEN];
    snprintf(currentfilename, sizeof currentfilename, "%s", "net.map");
    struct {
        int level, mod;
        const char *want;
    } cases[] = {
        {100, FALSE, "kelvane v1.9c - net.map "},
        {50, FALSE, "kelvane v1.9c - net.map - 50 %"},
        {200, TRUE, "kelvane v1.9c - net.map * - 200 %"},
    };
    for (auto &c : cases) {
        zoom = c.level;
        modified = c.mod;
        composecaption(caption);
        EXPECT_STREQ(caption, c.want);
    }
}

TEST_F(Zoom, ScrollbarsAndEndFollowTheZoomedExtent)
{
    gesturemap();  // 2000 x 2000
    showat(50);    // 1000 x 1000 as drawn
    key(SDLK_END);
    EXPECT_EQ(screenx, 1000 - 800);
    EXPECT_EQ(screeny, 1000 - 586);
    // The horizontal bar pressed at x = 400 centres the view on the
    // zoomed map's middle: 400 / 800 * 1000 - 400.
    xscrollto(400);
    EXPECT_EQ(screenx, 100);
    showat(25);  // 500 x 500: no bar, nothing to scroll
    key(SDLK_END);
    validatescreenpos();
    EXPECT_EQ(screenx, 0);
    EXPECT_EQ(screeny, 0);
}

// The share of pixels of `big` (drawn at `scale` times the level of
// `small`) that equal the pixel of `small` they enlarge, over w x h of small.
static double agreement(SDL_Surface *small, SDL_Surface *big, int scale, int w, int h)
{
    long same = 0, all = 0;
    for (int y = 0; y < h * scale; y++)
        for (int x = 0; x < w * scale; x++) {
            same += pixelvalue(big, x, y) == pixelvalue(small, x / scale, y / scale);
            all++;
        }
    return (double)same / all;
}

TEST_F(Zoom, DrawingAt200AgreesWithTheDrawingAt100Enlarged)
{
    gesturemap();
    m()->olink[0].style = MAKESTYLE(2, 0, 2);
    setgridsize(0);
    showat(100);
    SDL_Surface *at100 = SDL_ConvertSurface(buffer, buffer->format, SDL_SWSURFACE);
    ASSERT_NE(at100, nullptr);
    showat(200);
    // 400 x 293 map pixels fill the map area at 200 %.
    double a = agreement(at100, buffer, 2, 400, 293);
    EXPECT_GT(a, 0.99) << a;
    // The icons' insides match exactly: A's red fill, 2 x 2 for 1.
    for (int y = 110; y < 130; y++)
        for (int x = 110; x < 130; x++)
            ASSERT_EQ(pixelvalue(buffer, 2 * x, 2 * y), pixelvalue(at100, x, y)) << x << "," << y;
    EXPECT_EQ(pixelvalue(at100, 120, 120), SDL_MapRGB(at100->format, 255, 0, 0));
    SDL_FreeSurface(at100);
}

TEST_F(Zoom, SelectionMarksKeepTheirSizeOnScreen)
{
    // A 60 x 45 object has 4 x 3 corner marks at 100 %; at 200 % the same
    // marks sit in the corners of its 120 x 90 picture, at 50 % of its 30 x 22.
    struct {
        int level, left, top, right, bottom;
    } cases[] = {{100, 101, 101, 161, 146}, {200, 202, 202, 322, 292}, {50, 50, 50, 80, 73}};
    for (auto &c : cases) {
        fresh();
        addobj(101, 101, 60, 45, EMPTYPIC);
        m()->selecteditem = 0;
        m()->selecteditemtype = T_OBJECT;
        setgridsize(0);
        showat(c.level);
        Uint32 ink = SDL_MapRGB(buffer->format, 0, 0, 0), paper = SDL_MapRGB(buffer->format, 255, 255, 255);
        // The top-left mark: columns left .. left + 3, rows top .. top + 2.
        EXPECT_EQ(pixelvalue(buffer, c.left, c.top), ink) << c.level;
        EXPECT_EQ(pixelvalue(buffer, c.left + 3, c.top + 2), ink) << c.level;
        EXPECT_EQ(pixelvalue(buffer, c.left + 4, c.top), paper) << c.level;
        EXPECT_EQ(pixelvalue(buffer, c.left, c.top + 3), paper) << c.level;
        // The bottom-right one ends just inside the far corner.
        EXPECT_EQ(pixelvalue(buffer, c.right - 1, c.bottom - 1), ink) << c.level;
        EXPECT_EQ(pixelvalue(buffer, c.right - 4, c.bottom - 3), ink) << c.level;
        EXPECT_EQ(pixelvalue(buffer, c.right - 5, c.bottom - 1), paper) << c.level;
    }
}

TEST_F(Zoom, DrawingAt100IsUnchangedByAVisitToOtherLevels)
{
    gesturemap();
    showat(100);
    std::vector<Uint32> before = grab();
    for (int level : {25, 67, 400, 100}) {
        zoomto(level, 300, 200);
    }
    screenx = screeny = 0;
    drawframe(R_MAP);
    EXPECT_EQ(changedinmap(before), 0);
}

// kelvane-export with the build's data files.
static runresult exporter(const std::vector<std::string> &args, const std::string &dir)
{
    return runprogram(programpath("kelvane-export"), args, dir, {"KELVANEDIR=" KELVANE_DATADIR});
}

TEST(ZoomExport, ScaleTwoDrawsTheCampusTwiceAsLarge)
{
    std::string dir = makescratchdir();
    std::string campus = datapath("campus.map");
    runresult one = exporter({campus, dir + "/c1.bmp"}, dir);
    ASSERT_EQ(one.status, 0) << one.errors;
    runresult two = exporter({"--scale", "2", campus, dir + "/c2.bmp"}, dir);
    ASSERT_EQ(two.status, 0) << two.errors;
    SDL_Surface *s1 = SDL_LoadBMP((dir + "/c1.bmp").c_str());
    SDL_Surface *s2 = SDL_LoadBMP((dir + "/c2.bmp").c_str());
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s1->w, 920);
    EXPECT_EQ(s1->h, 750);
    EXPECT_EQ(s2->w, 1840);
    EXPECT_EQ(s2->h, 1500);
    double a = agreement(s1, s2, 2, 920, 750);
    EXPECT_GT(a, 0.97) << a;
    SDL_FreeSurface(s1);
    SDL_FreeSurface(s2);
    // Out of range, or with an output that has no pixels: a usage error.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--scale", "5", campus, dir + "/c5.png"},
             {"--scale", "0", campus, dir + "/c0.png"},
             {"--scale", "2x", campus, dir + "/cx.png"},
             {"--scale", "2", campus, dir + "/c.svg"},
             {"--scale", "2", campus, dir + "/copy.map"},
         }) {
        runresult r = exporter(args, dir);
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[3];
    }
}
