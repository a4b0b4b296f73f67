/*
 * Turns the live data matched to the current map into colours, line styles, rings, a legend and
 * hint text. livelinklook and liveringcolour decide how an item looks, and both the screen drawing
 * and the SVG export use them, so a change there shows in both. Whatever they decline keeps its
 * ordinary look. The legend is laid out twice, for the surface and for SVG, and the two layouts
 * have to be changed together.
 */
#include "view/liveview.h"

#include <cstdio>

#include "doc/document.h"
#include "doc/props.h"
#include "export/svg.h"
#include "live/source.h"
#include "live/state.h"
#include "raster/raster.h"
#include "view/hittest.h"
#include "doc/geometry.h"
#include "view/link.h"
#include "view/text.h"
#include "view/viewport.h"
#include "view/zoom.h"

// Indexed by the result of loadband, in the same order as loadlabel; the legend pairs the two by
// index.
const SDL_Color loadcolour[NUMLOADBANDS] = {
    {140, 140, 255, 1},  // idle, under 1 %
    {0, 170, 255, 1},    // under 25 %
    {0, 200, 0, 1},      // under 50 %
    {240, 200, 0, 1},    // under 75 %
    {255, 120, 0, 1},    // up to 100 %
    {200, 0, 200, 1},    // over 100 %
};
const SDL_Color downcolour = {255, 0, 0, 1};
const SDL_Color stalecolour = {150, 150, 150, 1};
const char *const loadlabel[NUMLOADBANDS] = {"idle", "< 25 %", "< 50 %", "< 75 %", "<= 100 %", "> 100 %"};

// Ring colours by state: up green, down red, warning amber, unknown violet.
static const SDL_Color statecolour[NUMLIVESTATES] = {
    {0, 0, 0, 0}, {0, 200, 0, 1}, {255, 0, 0, 1}, {255, 170, 0, 1}, {150, 0, 255, 1},
};

#define DASHED 2
#define RINGGAP 3       // between the icon's box and the ring
#define LEGENDROW 12    // height of one legend line
// The swatch takes columns 4 to 19 and the label starts at 24, which leaves 60 pixels for its
// text.
#define LEGENDW 84
#define LEGENDFONT 9

int liveactive() { return liveon && liveshown && livehave; }

// Down comes before load, and stale replaces the colours last. The outputs are written only when
// the result is TRUE, so a caller must not use them after FALSE. A thinner pen is raised to
// LIVEPEN: thickness 1 becomes 2, thickness 5 stays 5.
int livelinklook(int index, SDL_Color *first, SDL_Color *second, int *style)
{
    livelook_t k;
    if (!liveactive() || !livelink(curmap, index, &k))
        return FALSE;
    const link_t *l = &map[curmap].olink[index];
    int thick = STYLE_THICKNESS(l->style) < LIVEPEN ? LIVEPEN : STYLE_THICKNESS(l->style);
    int pattern = STYLE_PATTERN(l->style), arrow = STYLE_ARROW(l->style);
    if (k.state == LS_DOWN) {
        *first = *second = downcolour;
        pattern = DASHED;
    } else if (k.has) {
        // Each half shows the load leaving the end it starts from.
        *first = loadcolour[loadband(k.has & LOAD_OUT ? k.out : k.in)];
        *second = loadcolour[loadband(k.has & LOAD_IN ? k.in : k.out)];
    } else {
        // Neither down nor any load: the caller draws the link in its own style.
        return FALSE;
    }
    // Only the colours change here, so a down link stays dashed when it turns grey.
    if (livestale)
        *first = *second = stalecolour;
    // This byte carries flag bits such as COL_FLOW, not colour, so the link's own value is kept
    // over the one from the colour tables.
    first->unused = second->unused = l->col.unused;
    *style = MAKESTYLE(thick, pattern, arrow);
    return TRUE;
}

int liveringcolour(int index, SDL_Color *c)
{
    livelook_t k;
    if (!liveactive() || !livedevice(curmap, index, &k) || k.state == LS_NONE)
        return FALSE;
    *c = livestale ? stalecolour : statecolour[k.state];
    return TRUE;
}

// drawthing relies on FALSE meaning that nothing was drawn, and then draws the plain link.
int drawlivelink(SDL_Surface *dest, int index)
{
    SDL_Color a, b;
    int style;
    if (!livelinklook(index, &a, &b, &style))
        return FALSE;
    drawlinkas(dest, &map[curmap].olink[index], a, b, style);
    return TRUE;
}

void drawlivering(SDL_Surface *dest, int index)
{
    SDL_Color c;
    const mapobject_t *o = mapobj(index);
    if (!o || o->w <= 0 || o->h <= 0 || !liveringcolour(index, &c))
        return;
    // The icon's box at the level; the gap and the pen keep their size on screen.
    long long rx = zoomed(o->w) / 2 + RINGGAP, ry = zoomed(o->h) / 2 + RINGGAP;
    // The centre is found in map coordinates and then converted, so the ring follows its icon at
    // every zoom level.
    long long cx = viewx((long long)o->x + o->w / 2), cy = viewy((long long)o->y + o->h / 2);
    // For an icon 32 pixels wide and high on screen, rx and ry are 19 and reach is 22. The test
    // below skips rings wholly outside dest and, with its upper limit, keeps the values small
    // enough for the int casts.
    long long reach = (rx > ry ? rx : ry) + RINGPEN;
    if (cx + reach < 0 || cy + reach < 0 || cx - reach >= dest->w || cy - reach >= dest->h || reach > 1000000)
        return;
    // Nested one-pixel ellipses build up the pen, each one larger than the last: radii 19, 20 and
    // 21 in that example.
    for (int i = 0; i < RINGPEN; i++)
        drawellipse(dest, (int)cx, (int)cy, (int)rx + i, (int)ry + i, c);
}

static void swatch(SDL_Surface *dest, int x, int y, SDL_Color c)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, 16, 6};
    SDL_FillRect(dest, &r, SDL_MapRGB(dest->format, c.r, c.g, c.b));
}

void drawlivelegend(SDL_Surface *dest)
{
    if (!liveactive())
        return;
    int rows = NUMLOADBANDS + 2;  // the bands, down, stale
    // Eight rows give a height of 8 * 12 + 4 = 100. When the area is too small for the whole
    // legend, none of it is drawn.
    int h = rows * LEGENDROW + 4, x = dest->w - SCROLLBARW - 2 - LEGENDW, y = dest->h - SCROLLBARW - 2 - h;
    if (y < 0 || x < 0)
        return;
    SDL_Rect box = {(Sint16)x, (Sint16)y, LEGENDW, (Uint16)h};
    SDL_FillRect(dest, &box, SDL_MapRGB(dest->format, 255, 255, 255));
    drawbox(dest, x, y, x + LEGENDW - 1, y + h - 1, black, nullptr);
    for (int i = 0; i < rows; i++) {
        int ry = y + 2 + i * LEGENDROW;
        const char *label = i < NUMLOADBANDS ? loadlabel[i] : i == NUMLOADBANDS ? "down" : "stale";
        SDL_Color c = i < NUMLOADBANDS ? loadcolour[i] : i == NUMLOADBANDS ? downcolour : stalecolour;
        // While stale, the bands and the down row turn grey like the items they explain; the last
        // row is grey already.
        swatch(dest, x + 4, ry + 3, livestale && i < NUMLOADBANDS + 1 ? stalecolour : c);
        drawtextat(dest, x + 24, ry, label, LEGENDFONT, black);
    }
}

// Starts with a comma because livehint appends it to the state name. Loads are fractions: 0.42 out
// and 0.1 in give ", 42 % out, 10 % in", while equal loads, or a single known one, give one
// figure.
static void loadtext(const livelook_t *k, char *out, size_t len)
{
    out[0] = '\0';
    if ((k->has & LOAD_OUT) && (k->has & LOAD_IN) && k->in != k->out)
        snprintf(out, len, ", %.0f %% out, %.0f %% in", k->out * 100, k->in * 100);
    else if (k->has)
        snprintf(out, len, ", %.0f %%", (k->has & LOAD_OUT ? k->out : k->in) * 100);
}

// The item's name; for a link without one, the names of its ends.
static void itemlabel(int kind, int index, char *out, size_t len)
{
    const char *name = itemname(curmap, kind, index);
    if (name || kind != T_LINK) {
        snprintf(out, len, "%.*s", LIVENAMELEN - 1, name ? name : "(no name)");
        return;
    }
    // mapobj checks each end first, so an end that is not on the map reads "?".
    const link_t *l = &map[curmap].olink[index];
    const char *from = mapobj(l->srcobj) ? itemname(curmap, T_OBJECT, l->srcobj) : nullptr;
    const char *to = mapobj(l->dstobj) ? itemname(curmap, T_OBJECT, l->dstobj) : nullptr;
    snprintf(out, len, "%.*s - %.*s", LIVENAMELEN - 1, from ? from : "?", LIVENAMELEN - 1, to ? to : "?");
}

int livehint(int x, int y, char *out, size_t len)
{
    if (!liveactive())
        return FALSE;
    livelook_t k;
    char loads[64] = "";
    int kind, index = objat(x, y);
    // An object without live data does not end the search: a link under the same point can still
    // answer.
    if (index >= 0 && livedevice(curmap, index, &k)) {
        kind = T_OBJECT;
    } else if ((index = getlinkat(x, y)) >= 0 && livelink(curmap, index, &k)) {
        kind = T_LINK;
        loadtext(&k, loads, sizeof loads);
    } else {
        return FALSE;
    }
    // Holds two names of LIVENAMELEN - 1 characters, the " - " between them and the terminator.
    char name[2 * LIVENAMELEN + 4];
    itemlabel(kind, index, name, sizeof name);
    snprintf(out, len, "%s: %s%s%s%s%s", name, livestatename(k.state), loads, k.text[0] ? " - " : "", k.text,
             livestale ? " (stale)" : "");
    return TRUE;
}

// ---- the SVG export ----

static void svgrings()
{
    const map_t *m = &map[curmap];
    for (int i = 0; i < m->numobjects && i < MAXOBJECTS; i++) {
        SDL_Color c;
        const mapobject_t *o = &m->obj[i];
        if (o->w <= 0 || o->h <= 0 || !liveringcolour(i, &c))
            continue;
        // SVG centres a stroke on its path, so the radius runs to the middle of the pen: a 32 wide
        // icon gets 16 + 3 + 1 = 20. Sizes are in map units, without zoom.
        fprintf(svgfile,
                "<ellipse cx=\"%lld\" cy=\"%lld\" rx=\"%d\" ry=\"%d\" "
                "style=\"fill:none;stroke:rgb(%d,%d,%d);stroke-width:%d;\"/>\n",
                (long long)o->x + o->w / 2, (long long)o->y + o->h / 2, o->w / 2 + RINGGAP + RINGPEN / 2,
                o->h / 2 + RINGGAP + RINGPEN / 2, c.r, c.g, c.b, RINGPEN);
    }
}

static void svglegend()
{
    int rows = NUMLOADBANDS + 2, h = rows * LEGENDROW + 4;
    // Placed from the map's own size, not from the visible area as on screen.
    int x = map[curmap].width - SCROLLBARW - 2 - LEGENDW, y = map[curmap].height - SCROLLBARW - 2 - h;
    if (y < 0 || x < 0)
        return;
    fprintf(svgfile, "<g id=\"livelegend\">\n<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" "
                     "style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:1;\"/>\n", x, y, LEGENDW, h);
    for (int i = 0; i < rows; i++) {
        int ry = y + 2 + i * LEGENDROW;
        const char *label = i < NUMLOADBANDS ? loadlabel[i] : i == NUMLOADBANDS ? "down" : "stale";
        SDL_Color c = i < NUMLOADBANDS ? loadcolour[i] : i == NUMLOADBANDS ? downcolour : stalecolour;
        if (livestale && i < NUMLOADBANDS + 1)
            c = stalecolour;
        fprintf(svgfile, "<rect x=\"%d\" y=\"%d\" width=\"16\" height=\"6\" style=\"fill:rgb(%d,%d,%d);\"/>\n",
                x + 4, ry + 3, c.r, c.g, c.b);
        char fixed[FIXEDLEN];
        // SVG places text by its baseline, hence the added font height. Labels such as "< 25 %"
        // must pass through fixforhtml, since a bare "<" would break the markup.
        fprintf(svgfile, "<text x=\"%d\" y=\"%d\" font-family=\"Verdana\" font-size=\"%d\" fill=\"rgb(0,0,0)\">"
                         "%s</text>\n", x + 24, ry + LEGENDFONT, LEGENDFONT, fixforhtml(label, fixed));
    }
    fputs("</g>\n", svgfile);
}

static void svgoverlay()
{
    if (!liveactive() || !svgfile)
        return;
    // The legend comes after the rings so that it covers them where they overlap.
    svgrings();
    svglegend();
}

// Installing once is enough: both hooks test liveactive() at each call, so an export without live
// data keeps its plain look.
void uselivesvg()
{
    svglinkhook = livelinklook;
    svgoverlayhook = svgoverlay;
}
