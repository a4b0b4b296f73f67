// Links and their arrowheads in the SVG export.
#include <cmath>
#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "doc/geometry.h"
#include "export/svg.h"
#include "raster/raster.h"
#include "view/link.h"

// Each link becomes plain SVG line elements written straight into svgfile, which must already be
// open. drawlinkSVG uses the link's own colour and style, while drawlinkSVGas takes both from its
// caller and changes colour halfway along. Both turn the style's pattern into dash text once, walk
// from start through the bend points to the end, and have tipon place an arrowhead before its
// barbs are drawn.
#define SVGDASHLEN 64  // "stroke-dasharray:" and up to nine runs

// The dash text of pattern p at thickness t: empty for a single run (solid).
static void dashtext(int p, int t, char *out)
{
    out[0] = '\0';
    if (p < 0 || p >= NUMLINEMASKS)
        return;  // no such pattern: drawn solid
    const int *row = linemask[p];
    int runs[LINEMASKLEN], nruns = 0;
    for (int i = 0; i < LINEMASKLEN && row[i] != -1; i++) {
        if (i > 0 && row[i] == row[i - 1])
            runs[nruns - 1]++;
        else
            runs[nruns++] = 1;
    }
    if (nruns < 2)
        return;
    size_t used = (size_t)snprintf(out, SVGDASHLEN, "stroke-dasharray:%d", runs[0] * t);
    // snprintf returns the length it wanted to write, so used can pass SVGDASHLEN; the loop test
    // then stops before the unsigned subtraction wraps.
    for (int i = 1; i < nruns && used < SVGDASHLEN; i++)
        used += (size_t)snprintf(out + used, SVGDASHLEN - used, ",%d", runs[i] * t);
}

// An empty dash leaves just an empty declaration between the semicolons, and the line is solid.
static void svgsegment(int x1, int y1, int x2, int y2, SDL_Color c, int t, const char *dash)
{
    fprintf(svgfile, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" style=\"stroke:rgb(%d,%d,%d);stroke-width:%d; %s;\"/>\n",
            x1, y1, x2, y2, c.r, c.g, c.b, t, dash);
}

// Replaces bits 16 to 23 and keeps the rest: 0x30002 with arrow 1 becomes 0x10002.
static int witharrow(int style, int arrow) { return (style & ~(0xff << 16)) | (arrow << 16); }

void drawarrowheadSVG(double x1, double y1, double x2, double y2, SDL_Color c, int arrowstyle, int arrowpos)
{
    double angle = atan2(y2 - y1, x2 - x1);
    // Tips come from int positions; the barb ends are summed wide.
    long long tx = (long long)x1, ty = (long long)y1;
    if (arrowpos != 1) {
        tx = (long long)x2;
        ty = (long long)y2;
        // Half a turn makes the barbs at the end point back along the segment.
        angle += 3.141592653589793;
    }
    int t = arrowstyle & 0xff;
    double len = t + 2, cs = cos(-angle), sn = sin(-angle);
    // The barbs lie 45 degrees either side of the segment. At the start of a segment running right
    // with t = 2, len is 4 and the offsets are (4, -4) and (4, 4).
    int a = (int)(len * cs - len * sn), b = (int)(-len * cs - len * sn), d = (int)(len * cs + len * sn);
    const char *tmpl = "<line x1=\"%lld\" y1=\"%lld\" x2=\"%lld\" y2=\"%lld\" style=\"stroke:rgb(%d,%d,%d);stroke-width:%d; \"/>\n";
    fprintf(svgfile, tmpl, tx, ty, tx + a, ty + b, c.r, c.g, c.b, t);
    fprintf(svgfile, tmpl, tx, ty, tx + d, ty + a, c.r, c.g, c.b, t);
}

// An arrowhead tip moved onto the anchor object's outline (flow links keep the attach point).
static xy_t tipon(int flow, xy_t from, xy_t to, int style, int arrowpos)
{
    xy_t keep = arrowpos == 1 ? from : to;
    if (flow)
        return keep;
    xy_t r;
    adjustendpoint(screen, &r.x, &r.y, from.x, from.y, to.x, to.y, style, arrowpos);
    return r;
}

void drawlinkSVG(const link_t *l)
{
    xy_t s, e;  // held inside the int range, as the screen holds them
    if (!linkends(l, &s, &e))
        return;
    int t = STYLE_THICKNESS(l->style), arrow = STYLE_ARROW(l->style);
    int flow = (l->col.unused & COL_FLOW) != 0;
    int start = arrow == 1 || arrow == 3, end = arrow == 2 || arrow == 3;
    char dash[SVGDASHLEN];
    dashtext(STYLE_PATTERN(l->style), t, dash);
    int n = linkpoints(l);
    xy_t prev = s;
    for (int i = 0; i < n; i++) {
        xy_t q = l->point[i];
        svgsegment(prev.x, prev.y, q.x, q.y, l->col, t, dash);
        if (i == 0 && start) {
            xy_t tip = tipon(flow, s, q, l->style, 1);
            drawarrowheadSVG(tip.x, tip.y, q.x, q.y, l->col, witharrow(l->style, 1), 1);
        }
        prev = q;
    }
    // Without bend points the only segment is still to be drawn, so moving prev makes the line
    // itself begin at the tip.
    if (n == 0 && start) {
        prev = tipon(flow, s, e, l->style, 1);
        drawarrowheadSVG(prev.x, prev.y, e.x, e.y, l->col, witharrow(l->style, 1), 1);
    }
    if (end) {
        // Must precede the last segment, which then stops at the moved tip.
        e = tipon(flow, prev, e, l->style, 2);
        drawarrowheadSVG(prev.x, prev.y, e.x, e.y, l->col, witharrow(l->style, 2), 2);
    }
    svgsegment(prev.x, prev.y, e.x, e.y, l->col, t, dash);
}

static double seglen(xy_t a, xy_t b)
{
    // Widened before subtracting, so distant points cannot overflow an int.
    double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    return sqrt(dx * dx + dy * dy);
}

void drawlinkSVGas(const link_t *l, SDL_Color first, SDL_Color second, int style)
{
    xy_t p[MAXLINKPOINTS + 2];
    // The ends enclose the bend points: n points fill p[0] to p[n + 1] and give n + 1 segments.
    if (!linkends(l, &p[0], &p[linkpoints(l) + 1]))
        return;
    int t = STYLE_THICKNESS(style), arrow = STYLE_ARROW(style), n = linkpoints(l);
    int flow = (l->col.unused & COL_FLOW) != 0;
    char dash[SVGDASHLEN];
    dashtext(STYLE_PATTERN(style), t, dash);
    for (int i = 0; i < n; i++)
        p[i + 1] = l->point[i];
    double total = 0, done = 0;
    for (int i = 0; i <= n; i++)
        total += seglen(p[i], p[i + 1]);
    for (int i = 0; i <= n; i++) {
        xy_t a = p[i], b = p[i + 1];
        // Fraction of this segment lying before the link's midpoint, clamped below to 0..1. With
        // lengths 30 and 70, the first gives 50/30, held to 1, and the second 20/70, where the
        // colour changes. A zero length gets 0, avoiding the division.
        double len = seglen(a, b), at = len > 0 ? (total / 2 - done) / len : 0;
        at = at < 0 ? 0 : at > 1 ? 1 : at;
        xy_t m = {(int)(a.x + (b.x - (double)a.x) * at), (int)(a.y + (b.y - (double)a.y) * at)};
        if (at > 0)
            svgsegment(a.x, a.y, m.x, m.y, first, t, dash);
        if (at < 1)
            svgsegment(m.x, m.y, b.x, b.y, second, t, dash);
        // Arrow value 3 has both bits set, so it draws a head at each end, coloured like the part
        // of the line it touches.
        if (i == 0 && (arrow & 1)) {
            xy_t tip = tipon(flow, a, b, style, 1);
            drawarrowheadSVG(tip.x, tip.y, b.x, b.y, at > 0 ? first : second, witharrow(style, 1), 1);
        }
        if (i == n && (arrow & 2)) {
            xy_t tip = tipon(flow, a, b, style, 2);
            drawarrowheadSVG(a.x, a.y, tip.x, tip.y, at < 1 ? second : first, witharrow(style, 2), 2);
        }
        done += len;
    }
}
