/*
 * Runs a one-pixel line as resumable state: startlinewalk puts it on the first point, steplinewalk
 * moves it on by one error-term update, and skiplinewalk recomputes the point and error term from
 * the start values, so steps and forward skips can be mixed.
 */
#include "raster/walk.h"

#include "doc/records.h"

void startlinewalk(linewalk_t *w, long long x1, long long y1, long long x2, long long y2)
{
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy) {
        w->left = dx + 1;
        w->d = 2 * dy - dx;
        w->dinc1 = 2 * dy;
        w->dinc2 = 2 * (dy - dx);
        w->xinc1 = 1, w->xinc2 = 1, w->yinc1 = 0, w->yinc2 = 1;
    } else {
        w->left = dy + 1;
        w->d = 2 * dx - dy;
        w->dinc1 = 2 * dx;
        w->dinc2 = 2 * (dx - dy);
        w->xinc1 = 0, w->xinc2 = 1, w->yinc1 = 1, w->yinc2 = 1;
    }
    if (x1 > x2) w->xinc1 = -w->xinc1, w->xinc2 = -w->xinc2;
    if (y1 > y2) w->yinc1 = -w->yinc1, w->yinc2 = -w->yinc2;
    w->x = w->x0 = x1;
    w->y = w->y0 = y1;
    w->major = dx >= dy ? dx : dy;
    w->minor = dx >= dy ? dy : dx;
    w->step = 0;
}

int skiplinewalk(linewalk_t *w, long long k)
{
    if (k < w->step || k - w->step >= w->left)
        return FALSE;
    w->left -= k - w->step;
    w->step = k;
    long long mm;
    walkjump(w->major, w->minor, k, &mm, &w->d);
    int xdrives = w->xinc1 != 0;
    // xinc2 and yinc2 are never 0, so they serve as the signs of the two axes. From (0, 0) to (5,
    // 2), k = 3 gives mm = 17 / 10 = 1 and the point (3, 1).
    int sx = w->xinc2, sy = w->yinc2;
    w->x = w->x0 + (xdrives ? k : mm) * sx;
    w->y = w->y0 + (xdrives ? mm : k) * sy;
    return TRUE;
}

int steplinewalk(linewalk_t *w)
{
    if (--w->left <= 0)
        return FALSE;
    w->step++;
    if (w->d < 0) {
        w->d += w->dinc1;
        w->x += w->xinc1;
        w->y += w->yinc1;
    } else {
        w->d += w->dinc2;
        w->x += w->xinc2;
        w->y += w->yinc2;
    }
    return TRUE;
}
