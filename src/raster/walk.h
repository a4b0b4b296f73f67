// The Bresenham walk shared by drawline and the line backing store, so that
// the i-th saved pixel is the i-th point the line is drawn through.
#pragma once

// The walk from (x1, y1) to (x2, y2): the driving axis is the longer one
// (x on a tie), and the other axis steps where the error term says so.
struct walk_t {
    long long numpixels;  // points, both end points included
    long long major, minor;
    int x1, y1;
    int xinc1, xinc2, yinc1, yinc2;  // the step without and with a minor step
};

static inline walk_t startwalk(int x1, int y1, int x2, int y2)
{
    walk_t w;
    long long deltax = (long long)x2 - x1, deltay = (long long)y2 - y1;
    if (deltax < 0) deltax = -deltax;
    if (deltay < 0) deltay = -deltay;
    w.x1 = x1, w.y1 = y1;
    if (deltax >= deltay) {
        w.major = deltax, w.minor = deltay;
        w.xinc1 = 1, w.xinc2 = 1, w.yinc1 = 0, w.yinc2 = 1;
    } else {
        w.major = deltay, w.minor = deltax;
        w.xinc1 = 0, w.xinc2 = 1, w.yinc1 = 1, w.yinc2 = 1;
    }
    w.numpixels = w.major + 1;
    if (x1 > x2) w.xinc1 = -w.xinc1, w.xinc2 = -w.xinc2;
    if (y1 > y2) w.yinc1 = -w.yinc1, w.yinc2 = -w.yinc2;
    return w;
}

// The state of the walk after n steps: the error term starts at
// 2 minor - major and a step moves the minor axis when it is not negative,
// so after n steps the minor axis has moved k = floor((2 minor n + major) /
// (2 major)) times and the error term is 2 minor (n + 1) - major (2 k + 1).
static inline void walkjump(long long major, long long minor, long long n, long long *k, long long *d)
{
    if (major == 0) {
        *k = 0;
        *d = 2 * minor - major;
        return;
    }
    // 2 minor n reaches 2^65: past 2^62 the sums are taken in 128 bits.
    if (minor < (1LL << 31) && n < (1LL << 31))
        *k = (2 * minor * n + major) / (2 * major);
    else
        *k = (long long)(((__int128)2 * minor * n + major) / ((__int128)2 * major));
    *d = (long long)((__int128)2 * minor * (n + 1) - (__int128)major * (2 * *k + 1));
}

// The points n0..n1 of the walk (0 the first), visited as visit(n, x, y);
// the walk starts at n0 at once.
template <typename F> static inline void walksteps(const walk_t &w, long long n0, long long n1, F visit)
{
    if (n0 < 0) n0 = 0;
    if (n1 > w.numpixels - 1) n1 = w.numpixels - 1;
    if (n0 > n1)
        return;
    long long k = 0, d = 2 * w.minor - w.major;
    if (__builtin_expect(n0 > 0, 0))
        walkjump(w.major, w.minor, n0, &k, &d);
    long long dinc1 = 2 * w.minor, dinc2 = 2 * (w.minor - w.major);
    // Locals, since the pixel stores of visit could alias w.
    const int xinc1 = w.xinc1, xinc2 = w.xinc2, yinc1 = w.yinc1, yinc2 = w.yinc2;
    int xdrives = xinc1 != 0;
    // The walk stays between the end points, so x and y fit an int.
    int x = (int)(w.x1 + (xdrives ? n0 : k) * xinc2);
    int y = (int)(w.y1 + (xdrives ? k : n0) * yinc2);
    for (long long n = n0; n <= n1; n++) {
        visit(n, x, y);
        if (d < 0) {
            d += dinc1;
            x += xinc1;
            y += yinc1;
        } else {
            d += dinc2;
            x += xinc2;
            y += yinc2;
        }
    }
}

// The first and last points of the walk whose driving coordinate lies in
// [xlo, xhi] (x drives) or [ylo, yhi] (y drives): the walk moves the
// driving axis by one each step, so these points are one run. FALSE when
// there are none.
static inline bool walkspan(const walk_t &w, long long xlo, long long xhi, long long ylo, long long yhi,
                            long long *n0, long long *n1)
{
    int xdrives = w.xinc1 != 0;
    long long from = xdrives ? w.x1 : w.y1, lo = xdrives ? xlo : ylo, hi = xdrives ? xhi : yhi;
    int dir = xdrives ? w.xinc1 : w.yinc1;
    // A zero-length walk drives x forward.
    if (dir > 0)
        *n0 = lo - from, *n1 = hi - from;
    else
        *n0 = from - hi, *n1 = from - lo;
    if (*n0 < 0) *n0 = 0;
    if (*n1 > w.numpixels - 1) *n1 = w.numpixels - 1;
    return *n0 <= *n1;
}

// Calls visit(x, y) for each point from (x1, y1) to (x2, y2), both included.
template <typename F> static inline void walkline(int x1, int y1, int x2, int y2, F visit)
{
    walk_t w = startwalk(x1, y1, x2, y2);
    walksteps(w, 0, w.numpixels - 1, [&](long long, int x, int y) { visit(x, y); });
}

// The points of a one-pixel line from (x1, y1) to (x2, y2), both ends
// included, in the order and with the tie-breaks drawline steps through.
// Wide arithmetic, so coordinates from a file cannot overflow it.
struct linewalk_t {
    long long x, y;        // current point
    long long left;        // points still to visit, the current one included
    long long d, dinc1, dinc2;
    int xinc1, xinc2, yinc1, yinc2;
    long long x0, y0;      // first point
    long long major, minor;  // the deltas along the driving and the other axis
    long long step;        // index of the current point
};
void startlinewalk(linewalk_t *w, long long x1, long long y1, long long x2, long long y2);
// Moves to the next point; FALSE when the line is done.
int steplinewalk(linewalk_t *w);
// Jumps forward to point number k of the line (from 0) in constant time;
// FALSE, and no change, when the line has fewer points.
int skiplinewalk(linewalk_t *w, long long k);
