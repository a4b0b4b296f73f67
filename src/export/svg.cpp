#include "export/svg.h"

#include <climits>
#include <cstdarg>
#include <cstring>

#include "doc/document.h"
#include "doc/geometry.h"

FILE *svgfile = nullptr;
int gnum = 0;
void (*svgobjecthook)(const mapobject_t *o, int after) = nullptr;
int (*svglinkhook)(int index, SDL_Color *first, SDL_Color *second, int *style) = nullptr;
void (*svgoverlayhook)() = nullptr;

static char svgbuf[SVGBUFLEN];
// Elements of a group met while its curve path is open: written after the
// path's closing text so that no element lands inside the path element.
static char svgpending[SVGPENDINGLEN];

#define SVGDOCTYPE "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" " \
                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n\n"

static void svgprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void svgprintf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vfprintf(svgfile, fmt, ap);
    va_end(ap);
}

// Appends to the element being assembled, cutting what would not fit.
static void bufprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void bufprintf(const char *fmt, ...)
{
    size_t used = strlen(svgbuf);
    if (used >= SVGBUFLEN - 1)
        return;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(svgbuf + used, SVGBUFLEN - used, fmt, ap);
    va_end(ap);
}

char *fixforhtml(const char *oldtext, char *newtext)
{
    char *out = newtext;
    for (int i = 0; i < TEXTLEN - 1 && oldtext[i]; i++) {
        const char *rep = nullptr;
        switch (oldtext[i]) {
        case '&': rep = "&amp;"; break;
        case '"': rep = "&quot;"; break;
        case '<': rep = "&lt;"; break;
        case '>': rep = "&gt;"; break;
        }
        if (rep) {
            size_t n = strlen(rep);
            memcpy(out, rep, n);
            out += n;
        } else {
            *out++ = oldtext[i];
        }
    }
    *out = '\0';
    return newtext;
}

static void writeroot()
{
    const map_t *m = &map[curmap];
    svgprintf("<svg width=\"%d\" height=\"%d\" version=\"1.1\">\n", m->width, m->height);
}

static void writeheader()
{
    svgprintf("<?xml version=\"1.0\" standalone=\"no\"?>\n");
    svgprintf("%s", SVGDOCTYPE);
    writeroot();
}

int startSVG(const char *svgfilename)
{
    svgfile = fopen(svgfilename, "w+");
    if (!svgfile)
        return -1;
    writeheader();
    return 0;
}

int endSVG()
{
    svgprintf("\n</svg>\n");
    int bad = ferror(svgfile);
    if (fclose(svgfile) != 0)
        bad = 1;
    svgfile = nullptr;
    return bad ? -1 : 0;
}

static void pendprintf(const char *fmt, va_list ap)
{
    size_t used = strlen(svgpending);
    if (used < SVGPENDINGLEN - 1)
        vsnprintf(svgpending + used, SVGPENDINGLEN - used, fmt, ap);
}

// Writes one element, or holds it back while a curve path is open.
static void elemprintf(int held, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void elemprintf(int held, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (held)
        pendprintf(fmt, ap);
    else
        vfprintf(svgfile, fmt, ap);
    va_end(ap);
}

static void flushpending()
{
    svgprintf("%s", svgpending);
    svgpending[0] = '\0';
}

// Scales one image coordinate: origin plus coordinate times scale, truncated;
// held inside the int range, where an object far out on the map can leave it.
static int svgx(int origin, int c, float scale)
{
    float v = origin + c * scale;
    if (!(v < 2147483648.0f))
        return v != v ? 0 : INT_MAX;
    return v < -2147483648.0f ? INT_MIN : (int)v;
}

struct svgimage_t {
    SDL_Color linecol, fillcol, polycol, subobjfill;
    int insubobj, inpoly, inbez;
};

// A shape that names no fill is filled black in SVG; the screen leaves
// stand-alone outlines hollow, so they say fill:none.
static void svgbox(int held, int ingroup, int x1, int y1, int x2, int y2, SDL_Color lc, SDL_Color fc)
{
    // SVG allows no negative size: a box given by its lower-right corner first is turned round.
    int x = x1 < x2 ? x1 : x2, y = y1 < y2 ? y1 : y2;
    long long w = x1 < x2 ? (long long)x2 - x1 : (long long)x1 - x2;
    long long h = y1 < y2 ? (long long)y2 - y1 : (long long)y1 - y2;
    if (fc.unused & COL_SET)
        elemprintf(held, "<rect x=\"%d\" y=\"%d\" width=\"%lld\" height=\"%lld\" style=\"fill:rgb(%d,%d,%d);stroke-width:1;"
                  "stroke:rgb(%d,%d,%d)\"/>\n", x, y, w, h, fc.r, fc.g, fc.b, lc.r, lc.g, lc.b);
    else
        elemprintf(held, "<rect x=\"%d\" y=\"%d\" width=\"%lld\" height=\"%lld\" style=\"%sstroke-width:1;"
                  "stroke:rgb(%d,%d,%d)\"/>\n", x, y, w, h, ingroup ? "" : "fill:none;", lc.r, lc.g, lc.b);
}

static void svgfill(svgimage_t *s)
{
    if (s->subobjfill.unused & COL_SET) {
        s->fillcol = s->subobjfill;
        s->subobjfill = SDL_Color{0, 0, 0, 0};
    }
    const SDL_Color &f = s->fillcol, &p = s->polycol;
    // A curve path open beside a polygon is closed first, or it would hold the polygon.
    if (s->inbez) {
        svgprintf("\" style=\"fill:rgb(%d,%d,%d);stroke:rgb(%d,%d,%d);stroke-width:1\"/>\n", f.r, f.g, f.b, p.r,
                  p.g, p.b);
        flushpending();
    }
    if (s->inpoly) {
        bufprintf("\" style=\"fill:rgb(%d,%d,%d);stroke:rgb(%d,%d,%d);stroke-width:1\"/>\n", f.r, f.g, f.b, p.r,
                  p.g, p.b);
        svgprintf("%s", svgbuf);
    }
    s->insubobj = s->inpoly = s->inbez = FALSE;
}

void drawvectorSVG(const vectorimg_t *vimg, int x, int y, int w, int h, const SDL_Color *overridefg,
                   const SDL_Color *overridebg)
{
    if (vimg->w == 0 || vimg->h == 0)
        return;  // an image without a coordinate space has no scale; the screen draws nothing either
    float xscale = (float)w / (float)vimg->w, yscale = (float)h / (float)vimg->h;
    svgimage_t s = {};
    svgpending[0] = '\0';
    int n = vimg->vnum < 0 ? 0 : vimg->vnum > MAXVECTORS ? MAXVECTORS : vimg->vnum;
    for (int i = 0; i < n; i++) {
        const vector_t *v = &vimg->vector[i];
        s.linecol = overridefg ? *overridefg : v->c;
        s.fillcol = overridebg ? *overridebg : v->fc;
        const SDL_Color &lc = s.linecol;
        int x1 = svgx(x, v->x1, xscale), y1 = svgx(y, v->y1, yscale);
        int x2 = svgx(x, v->x2, xscale), y2 = svgx(y, v->y2, yscale);
        switch (v->type) {
        case V_LINE:
            elemprintf(s.inbez, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" style=\"stroke:rgb(%d,%d,%d);stroke-width:%d\"/>\n",
                      x1, y1, x2, y2, lc.r, lc.g, lc.b, 1);
            break;
        case V_BOX:
            svgbox(s.inbez, s.insubobj, x1, y1, x2, y2, lc, s.fillcol);
            break;
        case V_CIRCLE: {
            long long rx = (long long)x2 - x, ry = (long long)y2 - y;
            if (s.insubobj) {
                const SDL_Color &f = s.subobjfill;
                elemprintf(s.inbez, "<ellipse cx=\"%d\" cy=\"%d\" rx=\"%lld\" ry=\"%lld\" style=\"fill:rgb(%d,%d,%d);stroke-width:1;"
                          "stroke:rgb(%d,%d,%d)\"/>\n", x1, y1, rx, ry, f.r, f.g, f.b, lc.r, lc.g, lc.b);
            } else {
                elemprintf(s.inbez, "<ellipse cx=\"%d\" cy=\"%d\" rx=\"%lld\" ry=\"%lld\" style=\"fill:none;stroke-width:1;"
                          "stroke:rgb(%d,%d,%d)\"/>\n", x1, y1, rx, ry, lc.r, lc.g, lc.b);
            }
            break;
        }
        case V_POLY:
            if (!s.inpoly) {
                s.inpoly = TRUE;
                s.polycol = lc;
                svgbuf[0] = '\0';
                bufprintf("<path d=\"M%d %d ", x1, y1);
            }
            bufprintf("L%d %d ", x2, y2);
            break;
        case V_BEZIER: {
            Uint32 ux1 = (Uint32)v->x1, uy1 = (Uint32)v->y1, ux2 = (Uint32)v->x2, uy2 = (Uint32)v->y2;
            int ax = svgx(x, (int)(ux1 >> 16), xscale), ay = svgx(y, (int)(uy1 >> 16), yscale);
            int bx = svgx(x, (int)(ux1 & 65535), xscale), by = svgx(y, (int)(uy1 & 65535), yscale);
            int cx = svgx(x, (int)(ux2 >> 16), xscale), cy = svgx(y, (int)(uy2 >> 16), yscale);
            int dx = svgx(x, (int)(ux2 & 65535), xscale), dy = svgx(y, (int)(uy2 & 65535), yscale);
            if (!s.insubobj) {
                svgprintf("<path d=\"M%d %d C%d %d %d %d %d %d", ax, ay, bx, by, cx, cy, dx, dy);
                svgprintf("\" style=\"fill:none;stroke-width:1;stroke:rgb(%d,%d,%d)\"/>\n", lc.r, lc.g, lc.b);
            } else if (!s.inbez) {
                svgprintf("<path d=\"M%d %d C%d %d %d %d %d %d", ax, ay, bx, by, cx, cy, dx, dy);
                s.inbez = TRUE;
                s.polycol = SDL_Color{lc.r, lc.g, lc.b, 0};
            } else {
                svgprintf(" C%d %d %d %d %d %d", bx, by, cx, cy, dx, dy);
            }
            break;
        }
        case V_SUBOBJ:
            s.insubobj = TRUE;
            s.subobjfill = SDL_Color{s.fillcol.r, s.fillcol.g, s.fillcol.b, COL_SET};
            break;
        case V_FILL:
            svgfill(&s);
            break;
        default:
            break;
        }
    }
    // A group's curve path left open is closed; an open polygon is dropped, as on screen.
    if (s.inbez) {
        svgprintf("\" style=\"fill:rgb(%d,%d,%d);stroke-width:1;stroke:rgb(%d,%d,%d)\"/>\n", s.subobjfill.r,
                  s.subobjfill.g, s.subobjfill.b, s.linecol.r, s.linecol.g, s.linecol.b);
        flushpending();
    }
}

// As on the screen: types beyond the loaded library are drawn as its last
// type; a negative type has no picture.
static const vectorimg_t *typeimage(int type)
{
    int types = numobjtypes < MAXOBJTYPES ? numobjtypes : MAXOBJTYPES;
    if (type < 0 || types <= 0)
        return nullptr;
    return &objtype[type < types ? type : types - 1].vimg;
}

void drawobjectSVG(SDL_Surface *, const mapobject_t *o, int)
{
    if (svgobjecthook)
        svgobjecthook(o, FALSE);
    svgprintf("<g id=\"object%d\" >\n", gnum);
    if (const vectorimg_t *img = typeimage(o->type))
        drawvectorSVG(img, o->x, o->y, o->w, o->h, nullptr, (o->fillcol.unused & COL_SET) ? &o->fillcol : nullptr);
    svgprintf("</g>\n");
    if (svgobjecthook)
        svgobjecthook(o, TRUE);
    gnum++;
}

void drawtextSVG(const text_t *t)
{
    if (!t->text[0])
        return;
    // Position plus anchor corner, wide: values from a file may not fit an int.
    long long x, y;
    textcorner(t, &x, &y);
    int size = t->h < 1 ? 1 : t->h > NUMFONTS - 1 ? NUMFONTS - 1 : t->h;
    static char fixed[FIXEDLEN];
    // Runs of spaces show as typed; a line end inside the element would show as one more.
    svgprintf("<text x=\"%lld\" y=\"%lld\" font-family=\"Verdana\" font-size=\"%d\" fill=\"rgb(%d,%d,%d)\" "
              "xml:space=\"preserve\">", x, y + size, size, t->c.r, t->c.g, t->c.b);
    svgprintf("%s</text>\n", fixforhtml(t->text, fixed));
}

// One stacking entry in the walk that writes the plain items (flows FALSE) or the flows.
static void drawthingSVG(const map_t *m, int i, int flows)
{
    const thing_t *t = &m->thing[i];
    int id = t->id;
    switch (t->type) {
    case T_OBJECT:
        if (id >= 0 && id < m->numobjects && (isflow(id, T_OBJECT) != 0) == (flows != 0))
            drawobjectSVG(nullptr, &m->obj[id], TRUE);
        break;
    case T_LINK:
        if (id >= 0 && id < m->numlinks && (isflow(id, T_LINK) != 0) == (flows != 0)) {
            SDL_Color first, second;
            int style;
            if (svglinkhook && svglinkhook(id, &first, &second, &style))
                drawlinkSVGas(&m->olink[id], first, second, style);
            else
                drawlinkSVG(&m->olink[id]);
        }
        break;
    case T_TEXT:
        if (id >= 0 && id < m->numtext && (isflow(id, T_TEXT) != 0) == (flows != 0))
            drawtextSVG(&m->textob[id]);
        break;
    default:
        if (!flows)
            printf("WARNING: Thing #%d has unknown type %d!\n", i, t->type);
        break;
    }
}

static void drawbodySVG()
{
    const map_t *m = &map[curmap];
    int n = m->numthings < 0 ? 0 : m->numthings > MAXTHINGS ? MAXTHINGS : m->numthings;
    for (int i = 0; i < n; i++)
        drawthingSVG(m, i, FALSE);
    if (showflows)
        for (int i = 0; i < n; i++)
            drawthingSVG(m, i, TRUE);
    if (svgoverlayhook)
        svgoverlayhook();
}

int drawSVGto(FILE *f)
{
    svgfile = f;
    writeheader();
    drawbodySVG();
    svgprintf("\n</svg>\n");
    int bad = ferror(f) || fflush(f) != 0;
    svgfile = nullptr;
    return bad ? -1 : 0;
}

int drawSVGelement(FILE *f)
{
    svgfile = f;
    writeroot();
    drawbodySVG();
    svgprintf("\n</svg>\n");
    int bad = ferror(f);
    svgfile = nullptr;
    return bad ? -1 : 0;
}

int drawSVG(const char *svgfilename)
{
    if (startSVG(svgfilename) < 0)
        return -1;
    drawbodySVG();
    return endSVG();
}
