// DOT for Graphviz: one cluster per map, every node pinned where the
// document has it (neato -n2 keeps the positions and draws the given edge
// routes). Graphviz's y axis points up: y is written negated.
#include <cstring>

#include "doc/document.h"
#include "doc/props.h"
#include "export/exchange.h"

// A DOT string: " and \ escaped (a backslash starts Graphviz's own escapes),
// line ends as \n, bytes from 128 as UTF-8, other control bytes left out.
static void putdotstring(FILE *f, const char *s)
{
    putc('"', f);
    for (size_t i = 0; i < TEXTLEN - 1 && s[i]; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c == '"' || c == '\\') {
            putc('\\', f);
            putc(c, f);
        } else if (c == '\n') {
            fputs("\\n", f);
        } else if (c >= 128) {
            putc(0xC0 | c >> 6, f);
            putc(0x80 | (c & 0x3F), f);
        } else if (c >= 32 && c != 127) {
            putc(c, f);
        }
    }
    putc('"', f);
}

// v / 2 exactly: the centre of an object of odd size lies on a half pixel.
static void puthalf(FILE *f, long long twice)
{
    long long a = twice < 0 ? -twice : twice;
    fprintf(f, "%s%lld%s", twice < 0 ? "-" : "", a / 2, a % 2 ? ".5" : "");
}

// Pixels (points, at 72 to the inch) as inches, to four places.
static void putinches(FILE *f, int px)
{
    long long v = px < 0 ? 0 : px;
    long long t = (v * 10000 + 36) / 72;
    fprintf(f, "%lld.%04lld", t / 10000, t % 10000);
}

static void putpoint(FILE *f, long long x, long long y)
{
    fprintf(f, "%lld,%lld", x, -y);
}

static void putprops(FILE *f, int mapnum, int kind, int index)
{
    for (int p = 0, np = propcount(mapnum, kind, index); p < np; p++) {
        const prop_t *pr = propat(mapnum, kind, index, p);
        // Graphviz ignores attributes it does not know; the prefix keeps a
        // property from being taken for one it knows.
        fprintf(f, ", \"prop.%s\"=", pr->name);
        putdotstring(f, pr->value);
    }
}

static void putnode(FILE *f, int mapnum, int i)
{
    const mapobject_t *o = &map[mapnum].obj[i];
    fprintf(f, "    \"m%do%d\" [label=", mapnum, i);
    putdotstring(f, exchangelabel(mapnum, i));
    fputs(", icon=", f);
    putdotstring(f, exchangetypename(o->type));
    fputs(", pos=\"", f);
    puthalf(f, 2LL * o->x + o->w);
    putc(',', f);
    puthalf(f, -(2LL * o->y + o->h));
    fputs("!\", width=", f);
    putinches(f, o->w);
    fputs(", height=", f);
    putinches(f, o->h);
    if (o->fillcol.unused & COL_SET)
        fprintf(f, ", style=filled, fillcolor=\"#%02x%02x%02x\"", o->fillcol.r, o->fillcol.g, o->fillcol.b);
    putprops(f, mapnum, T_OBJECT, i);
    fputs("];\n", f);
}

static const char *const dotdashes[] = {"solid", "dotted", "dashed", "dashed"};  // Graphviz has no dash-dot

// The route as Graphviz's B-spline: each straight piece a cubic whose
// control points lie on its ends.
static void putroute(FILE *f, const map_t *m, const link_t *l)
{
    const mapobject_t *a = &m->obj[l->srcobj], *b = &m->obj[l->dstobj];
    long long px = (long long)a->x + l->srcxoff, py = (long long)a->y + l->srcyoff;
    fputs(", pos=\"", f);
    putpoint(f, px, py);
    for (int k = 0; k <= l->npoints && k <= MAXLINKPOINTS; k++) {
        int last = k == l->npoints || k == MAXLINKPOINTS;
        long long qx = last ? (long long)b->x + l->dstxoff : l->point[k].x;
        long long qy = last ? (long long)b->y + l->dstyoff : l->point[k].y;
        fputc(' ', f);
        putpoint(f, px, py);
        fputc(' ', f);
        putpoint(f, qx, qy);
        fputc(' ', f);
        putpoint(f, qx, qy);
        px = qx, py = qy;
    }
    fputc('"', f);
}

static void putedge(FILE *f, int mapnum, int i)
{
    const map_t *m = &map[mapnum];
    const link_t *l = &m->olink[i];
    int d = l->style >> 8 & 255, arrows = l->style >> 16 & 255;
    fprintf(f, "    \"m%do%d\" -> \"m%do%d\" [id=\"m%dl%d\", color=\"#%02x%02x%02x\", penwidth=%d, style=%s", mapnum,
            l->srcobj, mapnum, l->dstobj, mapnum, i, l->col.r, l->col.g, l->col.b, l->style & 255,
            dotdashes[d < 4 ? d : 0]);
    fprintf(f, ", dir=both, arrowtail=%s, arrowhead=%s", arrows == 1 || arrows == 3 ? "normal" : "none",
            arrows == 2 || arrows == 3 ? "normal" : "none");
    putroute(f, m, l);
    putprops(f, mapnum, T_LINK, i);
    fputs("];\n", f);
}

int writedot(FILE *f)
{
    fputs("digraph \"kelvane\" {\n"
          "  graph [pad=0, splines=true];\n"
          "  node [shape=box, fixedsize=shape, fontsize=9];\n"
          "  edge [arrowsize=0.6];\n"
          // Graphviz puts the drawing's corner where its lowest coordinates
          // are: a point at the origin keeps the document's coordinates.
          "  \"origin\" [shape=point, style=invis, width=0, height=0, label=\"\", pos=\"0,0!\"];\n",
          f);
    for (int n = 0; n < nummaps && n < MAXMAPS; n++) {
        const map_t *m = &map[n];
        fprintf(f, "  subgraph cluster_%d {\n    graph [label=", n);
        putdotstring(f, m->name);
        fputs("];\n", f);
        for (int i = 0; i < m->numobjects; i++)
            if (exchangeshown(m, T_OBJECT, i))
                putnode(f, n, i);
        for (int i = 0; i < m->numlinks; i++)
            if (exchangelinkshown(m, i))
                putedge(f, n, i);
        fputs("  }\n", f);
    }
    fputs("}\n", f);
    return ferror(f) ? -1 : 0;
}
