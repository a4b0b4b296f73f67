#include <cmath>

#include "raster/canvas.h"
#include "raster/raster.h"

void cvbox(const canvas_t *cv, const canvas_t *fill, int x1, int y1, int x2, int y2)
{
    // Interior rows are one-pixel lines from x1 + 1 to x2 - 1: one rectangle.
    if (fill && (long long)x2 - x1 > 1 && (long long)y2 - y1 > 1)
        cvrect(fill, (long long)x1 + 1, (long long)y1 + 1, x2, y2);
    long long left = x1 < x2 ? x1 : x2, right = (x1 < x2 ? x2 : x1) + 1LL;
    long long top = y1 < y2 ? y1 : y2, bottom = (y1 < y2 ? y2 : y1) + 1LL;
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

void cvbezier(const canvas_t *cv, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    int px = x1, py = y1;
    for (int i = 0; i < 50; i++) {
        float t = (float)(i / 49.0);
        int abx, aby, bcx, bcy, cdx, cdy, abbcx, abbcy, bccdx, bccdy, nx, ny;
        lerp(&abx, &aby, x1, y1, x2, y2, t);
        lerp(&bcx, &bcy, x2, y2, x3, y3, t);
        lerp(&cdx, &cdy, x3, y3, x4, y4, t);
        lerp(&abbcx, &abbcy, abx, aby, bcx, bcy, t);
        lerp(&bccdx, &bccdy, bcx, bcy, cdx, cdy, t);
        lerp(&nx, &ny, abbcx, abbcy, bccdx, bccdy, t);
        cvline(cv, px, py, nx, ny, 1);
        px = nx;
        py = ny;
    }
}

void drawbezier(SDL_Surface *screen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                SDL_Color c)
{
    canvas_t cv = makecanvas(screen, c);
    cvbezier(&cv, x1, y1, x2, y2, x3, y3, x4, y4);
}

void cvarrowhead(const canvas_t *cv, double x1, double y1, double x2, double y2, int arrowstyle, int arrowpos)
{
    int thickness = STYLE_THICKNESS(arrowstyle);
    double l = thickness + 2;
    double angle = atan2(y2 - y1, x2 - x1);
    int tipx, tipy;
    if (arrowpos == 1) {
        tipx = (int)x1;
        tipy = (int)y1;
    } else {
        tipx = (int)x2;
        tipy = (int)y2;
        if (arrowpos == 2)
            angle += 3.141592653589793;
    }
    double co = cos(-angle), si = sin(-angle);
    cvline(cv, tipx, tipy, tipx + (int)(l * co - l * si), tipy + (int)(-l * co - l * si), thickness);
    cvline(cv, tipx, tipy, tipx + (int)(l * co + l * si), tipy + (int)(l * co - l * si), thickness);
}

void drawarrowhead(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                   int arrowstyle, int arrowpos)
{
    canvas_t cv = makecanvas(screen, c);
    cvarrowhead(&cv, x1, y1, x2, y2, arrowstyle, arrowpos);
}
