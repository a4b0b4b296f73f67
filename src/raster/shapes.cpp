#include <cmath>

#include "raster/raster.h"

void drawbox(SDL_Surface *screen, int x1, int y1, int x2, int y2, SDL_Color c, const SDL_Color *fc)
{
    if (fc && (fc->unused & COL_SET) && x2 - x1 > 1 && y2 - y1 > 1)
        for (int y = y1 + 1; y <= y2 - 1; y++)
            drawline(screen, x1 + 1, y, x2 - 1, y, *fc, 1);
    drawline(screen, x1, y1, x2, y1, c, 1);
    drawline(screen, x1, y1, x1, y2, c, 1);
    drawline(screen, x1, y2, x2, y2, c, 1);
    drawline(screen, x2, y1, x2, y2, c, 1);
}

void lerp(int *newx, int *newy, int ax, int ay, int bx, int by, float t)
{
    *newx = (int)(ax + t * ((double)bx - ax));
    *newy = (int)(ay + t * ((double)by - ay));
}

void drawbezier(SDL_Surface *screen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                SDL_Color c)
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
        drawline(screen, px, py, nx, ny, c, 1);
        px = nx;
        py = ny;
    }
}

void drawellipsepoints(SDL_Surface *screen, int x1, int y1, int x, int y, SDL_Color c)
{
    drawpixel(screen, x1 + x, y1 + y, c);
    drawpixel(screen, x1 - x, y1 + y, c);
    drawpixel(screen, x1 - x, y1 - y, c);
    drawpixel(screen, x1 + x, y1 - y, c);
}

void drawellipse(SDL_Surface *screen, int x1, int y1, int xr, int yr, SDL_Color c)
{
    if (xr < 0 || yr < 0)
        return;
    // The first pass makes no progress without a vertical radius and a
    // horizontal one: a point ellipse is its centre.
    if (xr == 0 && yr == 0) {
        drawpixel(screen, x1, y1, c);
        return;
    }
    double twoas = (double)(2LL * xr * xr), twobs = (double)(2LL * yr * yr);
    double x = xr, y = 0;
    double xchange = (double)yr * yr * (1 - 2.0 * xr), ychange = (double)xr * xr;
    double error = 0, stoppingx = twobs * xr, stoppingy = 0;
    while (stoppingx >= stoppingy) {
        drawellipsepoints(screen, x1, y1, (int)x, (int)y, c);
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
    while (stoppingx <= stoppingy) {
        drawellipsepoints(screen, x1, y1, (int)x, (int)y, c);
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

void drawarrowhead(SDL_Surface *screen, double x1, double y1, double x2, double y2, SDL_Color c,
                   int arrowstyle, int arrowpos)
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
    drawline(screen, tipx, tipy, tipx + (int)(l * co - l * si), tipy + (int)(-l * co - l * si), c, thickness);
    drawline(screen, tipx, tipy, tipx + (int)(l * co + l * si), tipy + (int)(l * co - l * si), c, thickness);
}
