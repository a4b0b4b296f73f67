/*
 * Converts between map and window coordinates at the current level, and changes that level.
 * Conversions read the shared zoom, screenx and screeny, so a change of level must compute its new
 * offsets from the old values first. followcurmap swaps these three when another map or document
 * becomes current.
 */
#include "view/zoom.h"

#include <cmath>

#include "doc/change.h"
#include "doc/document.h"
#include "view/viewport.h"

const int zoomlevels[NUMZOOMS] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

// Division rounding toward minus infinity: pixels left of the map's origin
// belong to negative map coordinates, not to 0.
static long long floordiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A zoom of 0 or less counts as 100 %, which keeps the divisions by the level defined.
static int level() { return zoom > 0 ? zoom : ZOOMNORMAL; }

long long zoomed(long long v) { return zoomedextent(v); }

// Works on the pixel's centre, v + 1/2, doubled to stay in integers: pixel 3 at 200 % gives 700 /
// 400 = 1, at 50 % 700 / 100 = 7.
long long unzoomed(long long v) { return floordiv((2 * v + 1) * 100, 2LL * level()); }

// The tighter bound leaves callers room to add a size to the result without overflowing int.
static int held(long long v) { return v < -1000000000LL ? -1000000000 : v > 1000000000LL ? 1000000000 : (int)v; }

static int whole(long long v) { return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (-2147483647 - 1) : (int)v; }

int zoomedside(int v) { return whole(zoomed(v)); }

int viewx(long long mx) { return held(zoomed(mx) - screenx); }
int viewy(long long my) { return held(zoomed(my) - screeny); }
int mapx(int x) { return whole(unzoomed((long long)x + screenx)); }
int mapy(int y) { return whole(unzoomed((long long)y + screeny)); }

long long unzoomedlength(long long d) { return d * 100 / level(); }

int snapview(int v)
{
    if (!grid || gridsize == 0)
        return v;
    // Truncated like snap: a negative coordinate moves toward 0.
    long long step = (long long)gridsize * level();
    long long k = (long long)v * 100 / step;
    if (v >= 0 && zoomed((k + 1) * gridsize) <= v)
        k++;
    return whole(zoomed(k * gridsize));
}

int zoompen(int thickness)
{
    if (thickness <= 0)
        return thickness;
    long long t = ((long long)thickness * level() + 50) / 100;
    return t < 1 ? 1 : t > 255 ? 255 : (int)t;
}

int zoomfont(int size)
{
    long long s = ((long long)size * level() + 50) / 100;
    return s < 1 ? 1 : s > NUMFONTS - 1 ? NUMFONTS - 1 : (int)s;
}

long long zoomedwidth() { return zoomed(map[curmap].width); }
long long zoomedheight() { return zoomed(map[curmap].height); }

int zoomindex(int z)
{
    for (int i = 0; i < NUMZOOMS; i++)
        if (zoomlevels[i] == z)
            return i;
    return -1;
}

// The offset that puts the map coordinate m (exact, not rounded) under
// window coordinate p at level z.
static int offsetfor(double m, int p, int z)
{
    double v = floor(m * z / 100.0) - p;
    return v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? (-2147483647 - 1) : (int)v;
}

void setzoom(int z, int x, int y)
{
    if (zoomindex(z) < 0)
        return;
    int aw = mapareaw(), ah = mapareah();
    if (x < 0 || y < 0 || x >= aw || y >= ah) {
        x = aw / 2;
        y = ah / 2;
    }
    // The map point must be taken before zoom changes. From 100 to 200 % at x = 100, offset 0: mx
    // = 100.5, the new offset is 201 - 100 = 101, and pixel 100 still shows map coordinate 100.
    double mx = ((double)x + screenx + 0.5) * 100.0 / level();
    double my = ((double)y + screeny + 0.5) * 100.0 / level();
    zoom = z;
    screenx = offsetfor(mx, x, z);
    screeny = offsetfor(my, y, z);
    validatescreenpos();
}

int fitzoom()
{
    const map_t *m = &map[curmap];
    // Starts at 100 %, so a small map is never enlarged. The sizes are computed here because
    // zoomed knows only the current level.
    for (int i = zoomindex(ZOOMNORMAL); i > 0; i--) {
        long long w = floordiv((long long)m->width * zoomlevels[i], 100);
        long long h = floordiv((long long)m->height * zoomlevels[i], 100);
        if (w <= mapareaw() && h <= mapareah())
            return zoomlevels[i];
    }
    return zoomlevels[0];
}

static int shownserial = -1;

void followcurmap()
{
    if (docserial != shownserial) {
        for (mapview_t &v : mapviews)
            v.seen = FALSE;
        shownserial = docserial;
        viewedmap = curmap;
        if (zoom != ZOOMNORMAL)
            markredraw(R_CAPTION);
        // The offsets stay on the picture they showed, now at 100 %.
        screenx = whole(floordiv((long long)screenx * 100, level()));
        screeny = whole(floordiv((long long)screeny * 100, level()));
        // Reset only after both offsets are converted, since level() reads the old zoom: 300 at
        // 200 % becomes 150.
        zoom = ZOOMNORMAL;
        return;
    }
    if (curmap == viewedmap)
        return;
    if (viewedmap >= 0 && viewedmap < MAXMAPS)
        mapviews[viewedmap] = {TRUE, zoom, screenx, screeny};
    viewedmap = curmap;
    const mapview_t *v = curmap >= 0 && curmap < MAXMAPS ? &mapviews[curmap] : nullptr;
    // Compared before zoom is overwritten, so the caption is redrawn only when the level really
    // changes.
    if ((v && v->seen ? v->zoom : ZOOMNORMAL) != zoom)
        markredraw(R_CAPTION);
    if (v && v->seen) {
        zoom = v->zoom;
        screenx = v->x;
        screeny = v->y;
    } else {
        zoom = ZOOMNORMAL;
        screenx = screeny = 0;
    }
}
