// The Bresenham walk shared by drawline and the line backing store, so that
// the i-th saved pixel is the i-th point the line is drawn through.
#pragma once

// Calls visit(x, y) for each point from (x1, y1) to (x2, y2), both included,
// the driving axis the longer one, ties stepping diagonally.
template <typename F> static inline void walkline(int x1, int y1, int x2, int y2, F visit)
{
    long long deltax = (long long)x2 - x1, deltay = (long long)y2 - y1;
    if (deltax < 0) deltax = -deltax;
    if (deltay < 0) deltay = -deltay;
    long long numpixels, d, dinc1, dinc2;
    int xinc1, xinc2, yinc1, yinc2;
    if (deltax >= deltay) {
        numpixels = deltax + 1;
        d = 2 * deltay - deltax;
        dinc1 = 2 * deltay;
        dinc2 = 2 * (deltay - deltax);
        xinc1 = 1, xinc2 = 1, yinc1 = 0, yinc2 = 1;
    } else {
        numpixels = deltay + 1;
        d = 2 * deltax - deltay;
        dinc1 = 2 * deltax;
        dinc2 = 2 * (deltax - deltay);
        xinc1 = 0, xinc2 = 1, yinc1 = 1, yinc2 = 1;
    }
    if (x1 > x2) xinc1 = -xinc1, xinc2 = -xinc2;
    if (y1 > y2) yinc1 = -yinc1, yinc2 = -yinc2;
    // The walk stays between the end points, so x and y fit an int.
    int x = x1, y = y1;
    for (long long n = 0; n < numpixels; n++) {
        visit(x, y);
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
