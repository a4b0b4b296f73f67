#include <cmath>

#include "raster/canvas.h"
#include "raster/raster.h"

static inline void cvellipsepoints(const canvas_t *cv, int x1, int y1, int x, int y)
{
    cvpixel(cv, (long long)x1 + x, (long long)y1 + y);
    cvpixel(cv, (long long)x1 - x, (long long)y1 + y);
    cvpixel(cv, (long long)x1 - x, (long long)y1 - y);
    cvpixel(cv, (long long)x1 + x, (long long)y1 - y);
}

void drawellipsepoints(SDL_Surface *screen, int x1, int y1, int x, int y, SDL_Color c)
{
    canvas_t cv = makecanvas(screen, c);
    cvellipsepoints(&cv, x1, y1, x, y);
}

// Above this radius the midpoint trace's 2 r r leaves the int range it was
// made for, so no exact pixel set exists: such ellipses are plotted from
// their equation, row by row and column by column of the clip, which costs
// what shows however large the radius.
#define TRACEDRADIUS 32767

static void cvbigellipse(const canvas_t *cv, int x1, int y1, int xr, int yr)
{
    long long cx = (long long)x1 + cv->ox, cy = (long long)y1 + cv->oy;
    double a = xr, b = yr;
    // The part of the outline steeper than 45 degrees, one point a row.
    for (long long r = cv->top; b > 0 && r < cv->bottom; r++) {
        double dy = (double)(r - cy);
        if (dy < -b || dy > b)
            continue;
        long long dx = (long long)(a * sqrt(1 - (dy / b) * (dy / b)) + 0.5);
        cvpixel(cv, cx + dx - cv->ox, r - cv->oy);
        cvpixel(cv, cx - dx - cv->ox, r - cv->oy);
    }
    // And the flatter part, one point a column.
    for (long long c = cv->left; a > 0 && c < cv->right; c++) {
        double dx = (double)(c - cx);
        if (dx < -a || dx > a)
            continue;
        long long dy = (long long)(b * sqrt(1 - (dx / a) * (dx / a)) + 0.5);
        cvpixel(cv, c - cv->ox, cy + dy - cv->oy);
        cvpixel(cv, c - cv->ox, cy - dy - cv->oy);
    }
}

void cvellipse(const canvas_t *cv, int x1, int y1, int xr, int yr)
{
    if (xr < 0 || yr < 0)
        return;
    // With both radii 0 the first pass would make no progress: a point
    // ellipse is its centre.
    if (xr == 0 && yr == 0) {
        cvpixel(cv, x1, y1);
        return;
    }
    if (!cv->draw || !cvreaches(cv, (long long)x1 - xr, (long long)y1 - yr, (long long)x1 + xr + 1, (long long)y1 + yr + 1))
        return;
    if (xr > TRACEDRADIUS || yr > TRACEDRADIUS) {
        cvbigellipse(cv, x1, y1, xr, yr);
        return;
    }
    // The first pass moves y away from the centre row by one a step, the
    // second x from the centre column: once both rows (columns) it draws on
    // have left the clip, the rest of the pass draws nothing and is dropped.
    long long cy = (long long)y1 + cv->oy, cx = (long long)x1 + cv->ox;
    long long ylast = cv->bottom - 1 - cy > cy - cv->top ? cv->bottom - 1 - cy : cy - cv->top;
    long long xlast = cv->right - 1 - cx > cx - cv->left ? cv->right - 1 - cx : cx - cv->left;
    double twoas = (double)(2LL * xr * xr), twobs = (double)(2LL * yr * yr);
    double x = xr, y = 0;
    double xchange = (double)yr * yr * (1 - 2.0 * xr), ychange = (double)xr * xr;
    double error = 0, stoppingx = twobs * xr, stoppingy = 0;
    while (stoppingx >= stoppingy && y <= ylast) {
        cvellipsepoints(cv, x1, y1, (int)x, (int)y);
        y += 1;
        stoppingy += twoas;
        error += ychange;
        ychange += twoas;
        if (2 * error + xchange > 0) {
            x -= 1;
            stoppingx -= twobs;
            error += xchange;
            xchange += twobs;
        }
    }
    x = 0, y = yr;
    xchange = (double)yr * yr;
    ychange = (double)xr * xr * (1 - 2.0 * yr);
    error = 0, stoppingx = 0, stoppingy = twoas * yr;
    while (stoppingx <= stoppingy && x <= xlast) {
        cvellipsepoints(cv, x1, y1, (int)x, (int)y);
        x += 1;
        stoppingx += twobs;
        error += xchange;
        xchange += twobs;
        if (2 * error + ychange > 0) {
            y -= 1;
            stoppingy -= twoas;
            error += ychange;
            ychange += twoas;
        }
    }
}

void drawellipse(SDL_Surface *screen, int x1, int y1, int xr, int yr, SDL_Color c)
{
    canvas_t cv = makecanvas(screen, c);
    cvellipse(&cv, x1, y1, xr, yr);
}
