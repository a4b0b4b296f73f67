/*
 * Draws boxes and Bezier curves at two levels: the cv functions plot through a canvas the caller
 * supplies, and the draw functions wrap a surface in canvases made for that call. A box becomes a
 * few cvrect rectangles, while a curve is sampled at 50 points by bezierpoints and joined with
 * one-pixel cvline chords. Interpolation exists as lerp and as an SSE2 form, which must keep to
 * the same arithmetic for curves to match between builds.
 */
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "raster/canvas.h"
#include "raster/raster.h"

void cvbox(const canvas_t *cv, const canvas_t *fill, int x1, int y1, int x2, int y2)
{
    // Interior rows are one-pixel lines from x1 + 1 to x2 - 1: one rectangle.
    if (fill && (long long)x2 - x1 > 1 && (long long)y2 - y1 > 1)
        cvrect(fill, (long long)x1 + 1, (long long)y1 + 1, x2, y2);
    long long left = x1 < x2 ? x1 : x2, right = (x1 < x2 ? x2 : x1) + 1LL;
    long long top = y1 < y2 ? y1 : y2, bottom = (y1 < y2 ? y2 : y1) + 1LL;
    // The sides accept corners in either order, unlike the fill. Corners (2, 3) and (6, 5) give
    // left 2, right 7, top 3, bottom 6, around a fill of columns 3 to 5 in row 4.
    cvrect(cv, left, y1, right, y1 + 1LL);
    cvrect(cv, x1, top, x1 + 1LL, bottom);
    cvrect(cv, left, y2, right, y2 + 1LL);
    cvrect(cv, x2, top, x2 + 1LL, bottom);
}

void drawbox(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, const SDL_Color *fc)
{
    canvas_t cv = makecanvas(screen, c);
    if (fc && (fc->unused & COL_SET)) {
        canvas_t fill = makecanvas(screen, *fc);
        cvbox(&cv, &fill, x1, y1, x2, y2);
    } else {
        cvbox(&cv, nullptr, x1, y1, x2, y2);
    }
}

void lerp(int *newx, int *newy, int ax, int ay, int bx, int by, float t)
{
    *newx = (int)(ax + t * ((double)bx - ax));
    *newy = (int)(ay + t * ((double)by - ay));
}

// i / 49 in single precision, for the 50 points of a curve.
static const struct beziersteps_t {
    float t[50];
    beziersteps_t()
    {
        // Entry 0 is exactly 0 and entry 49 exactly 1, so a curve meets both its end points.
        for (int i = 0; i < 50; i++)
            t[i] = (float)(i / 49.0);
    }
} beziersteps;

#ifdef __SSE2__
// lerp of x and y at once: both truncated, as int values in doubles.
static inline __m128d lerp2(__m128d a, __m128d b, __m128d t)
{
    return _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_add_pd(a, _mm_mul_pd(t, _mm_sub_pd(b, a)))));
}
#endif

// The 50 points of the curve, each lerp truncated before the next level.
static void bezierpoints(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int *px, int *py)
{
#ifdef __SSE2__
    // _mm_set_pd takes the high half first, so x sits low and y high; the reads into px and py
    // below rely on this.
    const __m128d p1 = _mm_set_pd(y1, x1), p2 = _mm_set_pd(y2, x2), p3 = _mm_set_pd(y3, x3), p4 = _mm_set_pd(y4, x4);
    for (int i = 0; i < 50; i++) {
        __m128d t = _mm_set1_pd((double)beziersteps.t[i]);
        __m128d ab = lerp2(p1, p2, t), bc = lerp2(p2, p3, t), cd = lerp2(p3, p4, t);
        __m128d p = lerp2(lerp2(ab, bc, t), lerp2(bc, cd, t), t);
        px[i] = _mm_cvtsd_si32(p);
        py[i] = _mm_cvtsd_si32(_mm_unpackhi_pd(p, p));
    }
#else
    for (int i = 0; i < 50; i++) {
        float t = beziersteps.t[i];
        int abx, aby, bcx, bcy, cdx, cdy, abbcx, abbcy, bccdx, bccdy;
        lerp(&abx, &aby, x1, y1, x2, y2, t);
        lerp(&bcx, &bcy, x2, y2, x3, y3, t);
        lerp(&cdx, &cdy, x3, y3, x4, y4, t);
        lerp(&abbcx, &abbcy, abx, aby, bcx, bcy, t);
        lerp(&bccdx, &bccdy, bcx, bcy, cdx, cdy, t);
        lerp(&px[i], &py[i], abbcx, abbcy, bccdx, bccdy, t);
    }
#endif
}

void cvbezier(const canvas_t *cv, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    int px[50], py[50];
    bezierpoints(x1, y1, x2, y2, x3, y3, x4, y4, px, py);
    // At t = 0 each lerp returns its first point, so this is a single dot at (x1, y1). Without it,
    // four coinciding control points would draw nothing, since the loop skips chords of no length.
    cvline(cv, x1, y1, px[0], py[0], 1);
    for (int i = 1; i < 50; i++)
        // A chord of no length only sets the previous chord's last pixel again.
        if (px[i] != px[i - 1] || py[i] != py[i - 1])
            cvline(cv, px[i - 1], py[i - 1], px[i], py[i], 1);
}

void drawbezier(SDL_Surface *screen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                SDL_Color c)
{
    canvas_t cv = makecanvas(screen, c);
    cvbezier(&cv, x1, y1, x2, y2, x3, y3, x4, y4);
}
