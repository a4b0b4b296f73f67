// draw.io: one page per map (uncompressed XML). Each object is an image
// vertex showing its icon as the SVG export draws it, with its label below;
// an object with a child map links to that map's page; links are edges
// with their waypoints; text items are text cells, those attached to an
// object inside it so that they move with it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "doc/document.h"
#include "doc/props.h"
#include "export/exchange.h"
#include "export/site.h"
#include "export/svg.h"

static void putbase64(FILE *f, const unsigned char *b, size_t n)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < n; i += 3) {
        unsigned v = (unsigned)b[i] << 16 | (i + 1 < n ? (unsigned)b[i + 1] << 8 : 0) | (i + 2 < n ? b[i + 2] : 0);
        char q[4] = {digits[v >> 18 & 63], digits[v >> 12 & 63], i + 1 < n ? digits[v >> 6 & 63] : '=',
                     i + 2 < n ? digits[v & 63] : '='};
        fwrite(q, 1, 4, f);
    }
}

// The object's icon as a picture of its own: the group the SVG export
// writes for it, cut to the object's rectangle. -1 without memory.
static int puticon(FILE *f, const mapobject_t *o)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    if (!mem)
        return -1;
    fprintf(mem, "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"%d %d %d %d\">\n",
            o->w, o->h, o->x, o->y, o->w, o->h);
    FILE *keep = svgfile;
    int keepgnum = gnum;
    svgfile = mem;
    gnum = 0;
    drawobjectSVG(nullptr, o, TRUE);
    svgfile = keep;
    gnum = keepgnum;
    fputs("</svg>\n", mem);
    int bad = ferror(mem);
    fclose(mem);
    if (!bad)
        putbase64(f, (const unsigned char *)buf, len);
    free(buf);
    return bad ? -1 : 0;
}

// Attribute names the cells' own use; a property of such a name, or one
// that is no XML name, is written as "prop." and its name.
static const char *const reserved[] = {"id", "label", "link", "placeholders", "tooltip", "tags"};

static void putprops(FILE *f, int mapnum, int kind, int index)
{
    for (int p = 0, np = propcount(mapnum, kind, index); p < np; p++) {
        const prop_t *pr = propat(mapnum, kind, index, p);
        int plain = (pr->name[0] >= 'a' && pr->name[0] <= 'z') || (pr->name[0] >= 'A' && pr->name[0] <= 'Z') ||
                    pr->name[0] == '_';
        for (const char *r : reserved)
            plain = plain && strcmp(pr->name, r) != 0;
        fprintf(f, " %s%s=\"", plain ? "" : "prop.", pr->name);
        putxml(f, pr->value);
        putc('"', f);
    }
}

// A fraction of `size` to four places, as draw.io places a link's end on its object.
static void putfraction(FILE *f, const char *name, int off, int size)
{
    long long t = (long long)off * 10000 / size;
    long long a = t < 0 ? -t : t;
    fprintf(f, "%s=%s%lld.%04lld;", name, t < 0 ? "-" : "", a / 10000, a % 10000);
}

static int putobject(FILE *f, int mapnum, int i)
{
    const mapobject_t *o = &map[mapnum].obj[i];
    fprintf(f, "        <object id=\"m%do%d\" label=\"", mapnum, i);
    putxml(f, exchangelabel(mapnum, i));
    fputs("\" kelvane.icon=\"", f);
    putxml(f, exchangetypename(o->type));
    putc('"', f);
    if (sitevalidchild(o->child))
        fprintf(f, " link=\"data:page/id,map-%d\"", o->child);
    putprops(f, mapnum, T_OBJECT, i);
    fputs(">\n          <mxCell style=\"shape=image;imageAspect=0;verticalLabelPosition=bottom;verticalAlign=top;"
          "labelPosition=center;align=center;fontSize=9;image=data:image/svg+xml,",
          f);
    if (puticon(f, o) < 0)
        return -1;
    fprintf(f, ";\" vertex=\"1\" parent=\"1\">\n            <mxGeometry x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" "
               "as=\"geometry\"/>\n          </mxCell>\n        </object>\n",
            o->x, o->y, o->w, o->h);
    return 0;
}

static const char *const dashstyles[] = {"", "dashed=1;dashPattern=1 2;", "dashed=1;dashPattern=3 3;",
                                         "dashed=1;dashPattern=6 3 1 3;"};

static void putedge(FILE *f, int mapnum, int i)
{
    const map_t *m = &map[mapnum];
    const link_t *l = &m->olink[i];
    const mapobject_t *a = &m->obj[l->srcobj], *b = &m->obj[l->dstobj];
    int d = l->style >> 8 & 255, arrows = l->style >> 16 & 255, props = propcount(mapnum, T_LINK, i) > 0;
    if (props) {
        fprintf(f, "        <object id=\"m%dl%d\" label=\"\"", mapnum, i);
        putprops(f, mapnum, T_LINK, i);
        fputs(">\n          <mxCell", f);
    } else {
        fprintf(f, "        <mxCell id=\"m%dl%d\"", mapnum, i);
    }
    fprintf(f, " style=\"edgeStyle=none;rounded=0;html=0;strokeColor=#%02x%02x%02x;strokeWidth=%d;%s"
               "startArrow=%s;endArrow=%s;",
            l->col.r, l->col.g, l->col.b, l->style & 255, dashstyles[d < 4 ? d : 0],
            arrows == 1 || arrows == 3 ? "open" : "none", arrows == 2 || arrows == 3 ? "open" : "none");
    if (a->w > 0 && a->h > 0) {
        putfraction(f, "exitX", l->srcxoff, a->w);
        putfraction(f, "exitY", l->srcyoff, a->h);
        fputs("exitPerimeter=0;", f);
    }
    if (b->w > 0 && b->h > 0) {
        putfraction(f, "entryX", l->dstxoff, b->w);
        putfraction(f, "entryY", l->dstyoff, b->h);
        fputs("entryPerimeter=0;", f);
    }
    fprintf(f, "\" edge=\"1\" parent=\"1\" source=\"m%do%d\" target=\"m%do%d\">\n", mapnum, l->srcobj, mapnum,
            l->dstobj);
    fputs("            <mxGeometry relative=\"1\" as=\"geometry\">\n", f);
    if (l->npoints > 0) {
        fputs("              <Array as=\"points\">\n", f);
        for (int p = 0; p < l->npoints && p < MAXLINKPOINTS; p++)
            fprintf(f, "                <mxPoint x=\"%d\" y=\"%d\"/>\n", l->point[p].x, l->point[p].y);
        fputs("              </Array>\n", f);
    }
    fputs("            </mxGeometry>\n          </mxCell>\n", f);
    if (props)
        fputs("        </object>\n", f);
}

static void puttext(FILE *f, int mapnum, int i)
{
    const text_t *t = &map[mapnum].textob[i];
    int size = t->h < 1 ? 1 : t->h > NUMFONTS - 1 ? NUMFONTS - 1 : t->h;
    fprintf(f, "        <mxCell id=\"m%dt%d\" value=\"", mapnum, i);
    putxml(f, t->text);
    fprintf(f, "\" style=\"text;html=0;whiteSpace=nowrap;align=left;verticalAlign=top;spacing=0;"
               "fontFamily=Verdana;fontSize=%d;fontColor=#%02x%02x%02x;\" vertex=\"1\" parent=\"",
            size, t->c.r, t->c.g, t->c.b);
    // An attached text is a child of its object, placed from the object's corner as it is in the map.
    if (t->anchor >= 0)
        fprintf(f, "m%do%d", mapnum, t->anchor);
    else
        putc('1', f);
    fprintf(f, "\">\n          <mxGeometry x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" as=\"geometry\"/>\n"
               "        </mxCell>\n",
            t->x, t->y, t->w, size);
}

// The text item that gives object i its label, or -1.
static int labeltext(int mapnum, int i)
{
    const char *s = itemname(mapnum, T_OBJECT, i);
    const map_t *m = &map[mapnum];
    for (int k = 0; s && k < m->numtext; k++)
        if (s == m->textob[k].text)
            return k;
    return -1;
}

static int putpage(FILE *f, int n)
{
    const map_t *m = &map[n];
    fprintf(f, "  <diagram id=\"map-%d\" name=\"", n);
    putxml(f, m->name);
    fprintf(f, "\">\n    <mxGraphModel dx=\"0\" dy=\"0\" grid=\"0\" gridSize=\"15\" guides=\"1\" tooltips=\"1\" "
               "connect=\"1\" arrows=\"1\" fold=\"1\" page=\"0\" pageScale=\"1\" pageWidth=\"%d\" pageHeight=\"%d\" "
               "background=\"#%02x%02x%02x\" math=\"0\" shadow=\"0\">\n      <root>\n"
               "        <mxCell id=\"0\"/>\n        <mxCell id=\"1\" parent=\"0\"/>\n",
            m->width, m->height, m->bgcol.r, m->bgcol.g, m->bgcol.b);
    static char labels[MAXTEXT];  // the texts shown as their object's label
    memset(labels, 0, sizeof labels);
    for (int i = 0; i < m->numobjects; i++) {
        if (!exchangeshown(m, T_OBJECT, i))
            continue;
        int k = labeltext(n, i);
        if (k >= 0)
            labels[k] = 1;
        if (putobject(f, n, i) < 0)
            return -1;
    }
    for (int i = 0; i < m->numlinks; i++)
        if (exchangelinkshown(m, i))
            putedge(f, n, i);
    for (int i = 0; i < m->numtext; i++) {
        const text_t *t = &m->textob[i];
        int attached = t->anchor >= 0 && t->anchor < m->numobjects;
        if (labels[i] || !t->text[0] || !exchangeshown(m, T_TEXT, i) ||
            (attached && !exchangeshown(m, T_OBJECT, t->anchor)))
            continue;
        puttext(f, n, i);
    }
    fputs("      </root>\n    </mxGraphModel>\n  </diagram>\n", f);
    return 0;
}

int writedrawio(FILE *f)
{
    fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mxfile host=\"kelvane\" type=\"device\" compressed=\"false\">\n", f);
    for (int n = 0; n < nummaps && n < MAXMAPS; n++)
        if (putpage(f, n) < 0)
            return -1;
    fputs("</mxfile>\n", f);
    return ferror(f) ? -1 : 0;
}
