// A whole diagram built and reworked with the mouse in the built editor on
// a real X server: placing, linking with the middle button and with Ctrl +
// left, bending, moving, resizing, restacking, deleting, then the saved
// file read back field by field.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/app.h"
#include "doc/document.h"
#include "raster/raster.h"
#include "support/fixture.h"
#include "support/xsession.h"

namespace {
constexpr long WHITE = 0xf8fcf8;  // the map background at 16 bits per pixel, 5-6-5
constexpr int GRID = 15;          // the grid the program starts with, snapping on

int down(int v) { return v - v % GRID; }

// The colour c as the 5-6-5 window stores it, read back as 0xRRGGBB.
long stored(SDL_Color c) { return (long)(c.r & 0xf8) << 16 | (long)(c.g & 0xfc) << 8 | (c.b & 0xf8); }

// Waits until the window pixel at (x, y) is `want`; FALSE on timeout.
bool waitpixel(xsession &s, int x, int y, long want, int timeoutms = 10000)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
    while (s.pixel(x, y) != want) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A new object of the type behind digit key d placed by a click at (x, y).
void place(xsession &s, char d, int x, int y)
{
    s.move(400, 500);  // a digit over the palette would assign it instead
    s.key(std::string(1, d));
    s.key("a");
    s.click(x, y);
}
}  // namespace

TEST(XSessionsEditing, ADiagramBuiltAndReworkedWithTheMouseIsSavedAsDrawn)
{
    startgraphics();
    freshdocument();
    ASSERT_GE(numobjtypes, 4);
    const int typec = shortcut[1], typea = shortcut[2], typeb = shortcut[3];
    // Every type starts at the library's default size.
    const int w0 = objtype[typeb].defw, h0 = objtype[typeb].defh;
    ASSERT_EQ(objtype[typec].defw, w0);
    ASSERT_EQ(objtype[typea].defw, w0);
    ASSERT_EQ(objtype[typea].defh, h0);
    ASSERT_EQ(w0, 20);
    ASSERT_EQ(h0, 20);
    const SDL_Color boxcol = map[0].boxcol, linkcol = fgcol;

    xsession s;
    ASSERT_TRUE(s.start()) << s.why;

    // C, A and B, each corner the click lowered onto the grid.
    place(s, '1', 100, 100);  // C: object 0
    place(s, '2', 200, 200);  // A: object 1
    place(s, '3', 500, 200);  // B: object 2
    const int cx = down(100), cy = down(100), ax = down(200), ay = down(200), bx = down(500), by = down(200);
    ASSERT_TRUE(s.waitcaption("*")) << s.why;

    // C to A with the middle button. A grid-aligned 20 x 20 object's centre
    // is 10 past a grid line: the end offsets are lowered to 0.
    s.drag(cx + 10, cy + 10, ax + 10, ay + 10, 2);
    // Ctrl pressed now would count for the events still queued (B's click
    // among them): first the link on the screen, at a point off the grid.
    ASSERT_TRUE(waitpixel(s, 151, 151, stored(linkcol))) << "no link from C to A";
    // A to B with Ctrl + left. SDL reads the modifier as it handles the
    // press and the release: Ctrl stays down until the rubber band shows,
    // and until the band is gone with the link made. The band first runs
    // past B and back: the window is repaired where it no longer lies.
    const int bandx = ax + 80, bandy = ay + 10;  // on the band, off every shadow and link
    const int pastx = bx + 65;                   // on the band's way past B only
    ASSERT_EQ(s.pixel(bandx, bandy), WHITE);
    ASSERT_EQ(s.pixel(pastx, bandy), WHITE);
    s.hold("Control_L");
    s.move(ax + 10, ay + 10);
    s.press(1);
    for (int i = 1; i <= 5; i++)
        s.move(ax + 10 + 80 * i, ay + 10);
    bool band = waitpixel(s, pastx, bandy, stored(boxcol));
    s.move(bx + 10, by + 10);
    bool repaired = band && waitpixel(s, pastx, bandy, WHITE);
    bool still = s.pixel(bandx, bandy) == stored(boxcol);
    s.release(1);
    bool gone = band && waitpixel(s, bandx, bandy, WHITE);
    s.letgo("Control_L");
    ASSERT_TRUE(band) << "no rubber band of a Ctrl + left drag";
    EXPECT_TRUE(repaired) << "the band's old way stayed on the window";
    EXPECT_TRUE(still);
    ASSERT_TRUE(gone) << "the band stayed after the release";
    // Link 1 runs from A's corner (ax, ay) to B's corner (bx, by), y = 195.

    // A middle click on it adds an unsnapped bend point and selects it; the
    // point's handle dragged puts it on the grid.
    const int p0x = 352, p0y = ay;
    ASSERT_NE(p0x % GRID, 0);
    s.click(p0x, p0y, 2);
    s.drag(p0x, p0y, 361, 283);
    const int q0x = down(361), q0y = down(283);  // (360, 270)
    // A second point on the segment from there to B's end, two thirds along.
    const int q1x = q0x + (bx - q0x) * 2 / 3, q1y = q0y + (by - q0y) * 2 / 3;  // (450, 220)
    ASSERT_NE(q1y % GRID, 0);
    s.click(q1x, q1y, 2);
    // The end on B dragged to another place of B: offsets from B's corner.
    s.drag(bx, by, bx + 13, by + 12);

    // C moved by the pointer's way, then lowered onto the grid.
    s.drag(cx + 15, cy + 15, cx + 15 + 37, cy + 15 + 128);
    const int ncx = down(cx + 37), ncy = down(cy + 128);  // (120, 210)

    // B resized with the right button: the far edges onto the grid, the
    // end on B scaled by new / old size, truncated.
    s.drag(bx + 10, by + 10, bx + 10 + 47, by + 10 + 33, 3);
    const int bw = 20 + 47 - (bx + 20 + 47) % GRID, bh = 20 + 33 - (by + 20 + 33) % GRID;  // 60 x 45
    // The type learnt the size: a new object of it takes it.
    place(s, '3', 650, 400);  // D: object 3
    const int dx = down(650), dy = down(400);

    // Stacking so far, bottom to top: link 0 under C (its lower end), link 1
    // under A, then the objects in order: L0 C L1 A B D. A selected and
    // lowered twice by the wheel: L0 A C L1 B D.
    s.click(ax + 15, ay + 15);
    s.click(ax + 15, ay + 15, 5);
    s.click(ax + 15, ay + 15, 5);
    // C deleted with its link: A, B and D become objects 0, 1 and 2, link 1
    // becomes link 0.
    s.click(ncx + 5, ncy + 5);
    s.key("Delete");

    // The save prompt of a document never saved opens empty (no Ctrl here:
    // it would count for the clicks still queued).
    s.key("s");
    s.type("edited.map");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("edited.map ")) << s.why;
    ASSERT_TRUE(s.loadsaved("edited.map")) << s.why;

    const map_t &m = map[0];
    struct {
        int type, x, y, w, h;
    } objects[] = {
        {typea, ax, ay, 20, 20},
        {typeb, bx, by, bw, bh},
        {typeb, dx, dy, bw, bh},
    };
    ASSERT_EQ(m.numobjects, 3);
    for (int i = 0; i < 3; i++) {
        const mapobject_t &o = m.obj[i];
        EXPECT_EQ(o.type, objects[i].type) << i;
        EXPECT_EQ(o.x, objects[i].x) << i;
        EXPECT_EQ(o.y, objects[i].y) << i;
        EXPECT_EQ(o.w, objects[i].w) << i;
        EXPECT_EQ(o.h, objects[i].h) << i;
        EXPECT_EQ(o.child, -1) << i;
        EXPECT_EQ(o.fillcol.unused & COL_SET, 0) << i;
    }
    ASSERT_EQ(m.numlinks, 1);
    const link_t &l = m.olink[0];
    EXPECT_EQ(l.srcobj, 0);
    EXPECT_EQ(l.srcxoff, 0);
    EXPECT_EQ(l.srcyoff, 0);
    EXPECT_EQ(l.dstobj, 1);
    EXPECT_EQ(l.dstxoff, 39);  // 13 x 60 / 20
    EXPECT_EQ(l.dstyoff, 27);  // 12 x 45 / 20 = 27.0
    ASSERT_EQ(l.npoints, 2);
    EXPECT_EQ(l.point[0].x, q0x);
    EXPECT_EQ(l.point[0].y, q0y);
    EXPECT_EQ(l.point[1].x, q1x);
    EXPECT_EQ(l.point[1].y, q1y);
    EXPECT_EQ(l.style, MAKESTYLE(1, 0, 0));
    EXPECT_EQ(l.col.r, linkcol.r);
    EXPECT_EQ(l.col.g, linkcol.g);
    EXPECT_EQ(l.col.b, linkcol.b);
    EXPECT_EQ(l.col.unused & COL_FLOW, 0);
    EXPECT_EQ(m.numtext, 0);
    thing_t want[] = {{0, T_OBJECT}, {0, T_LINK}, {1, T_OBJECT}, {2, T_OBJECT}};
    ASSERT_EQ(m.numthings, 4);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(m.thing[k].id, want[k].id) << k;
        EXPECT_EQ(m.thing[k].type, want[k].type) << k;
    }
}
