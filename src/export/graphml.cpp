// GraphML: one graph per map, nested as the hierarchy nests: the object
// that first leads to a map holds that map's graph inside its node.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "doc/document.h"
#include "doc/props.h"
#include "export/exchange.h"
#include "export/site.h"

// The keys of the header, for nodes (n) and edges (e).
static const char *const nodekeys[][3] = {
    {"label", "label", "string"}, {"icon", "icon", "string"},  {"x", "x", "int"},          {"y", "y", "int"},
    {"width", "width", "int"},    {"height", "height", "int"}, {"fill", "fill", "string"},
};
// Nodes and edges both have a "width"; the prefixes n_ and e_ that putkeys adds keep the ids
// apart, as ids must be unique in the document.
static const char *const edgekeys[][3] = {
    {"colour", "colour", "string"}, {"width", "width", "int"},    {"dash", "dash", "string"},
    {"arrows", "arrows", "string"}, {"points", "points", "string"},
};

// The properties' keys: one per name and kind, numbered in the order met.
struct propkeys_t {
    // The two members mirror each other: names[kind][ids[kind][x]] is x. The map finds a number by
    // name, the vector lists the names in numbered order.
    std::unordered_map<std::string, int> ids[2];  // objects, links
    std::vector<std::string> names[2];
};

static int shownmaps() { return nummaps < 0 ? 0 : nummaps > MAXMAPS ? MAXMAPS : nummaps; }

// Runs over the items of all maps, hidden flow items included, before any output, because the
// header must declare a key before data can refer to it. putprops relies on this: its lookup with
// at() would throw for a name not collected here.
static void collectkeys(propkeys_t *k)
{
    for (int n = 0; n < shownmaps(); n++)
        for (int kind = 0; kind < 2; kind++) {
            const map_t *m = &map[n];
            int items = kind ? m->numlinks : m->numobjects;
            for (int i = 0; i < items; i++)
                for (int p = 0, np = propcount(n, kind ? T_LINK : T_OBJECT, i); p < np; p++) {
                    std::string name = propat(n, kind ? T_LINK : T_OBJECT, i, p)->name;
                    // emplace reports true just for a name not met before, so the vector's size at
                    // that moment is the new name's number: 0 for the first, 1 for the second,
                    // while a repeat changes nothing.
                    if (k->ids[kind].emplace(name, (int)k->names[kind].size()).second)
                        k->names[kind].push_back(name);
                }
        }
}

// A property named as a key of the format is named "prop." and its name.
static int isbuiltin(int kind, const std::string &name)
{
    if (kind == 0) {
        for (auto &k : nodekeys)
            if (name == k[1])
                return TRUE;
    } else {
        for (auto &k : edgekeys)
            if (name == k[1])
                return TRUE;
    }
    return FALSE;
}

// The ids written here must match those used later: n_ or e_ plus the first column for built-in
// data, and np0, np1 or ep0, ep1 for properties, which putprops builds again from the same
// numbers.
static void putkeys(FILE *f, const propkeys_t *k)
{
    fputs("  <key id=\"name\" for=\"graph\" attr.name=\"name\" attr.type=\"string\"/>\n", f);
    for (auto &key : nodekeys)
        fprintf(f, "  <key id=\"n_%s\" for=\"node\" attr.name=\"%s\" attr.type=\"%s\"/>\n", key[0], key[1], key[2]);
    for (auto &key : edgekeys)
        fprintf(f, "  <key id=\"e_%s\" for=\"edge\" attr.name=\"%s\" attr.type=\"%s\"/>\n", key[0], key[1], key[2]);
    for (int kind = 0; kind < 2; kind++)
        for (size_t i = 0; i < k->names[kind].size(); i++) {
            const std::string &name = k->names[kind][i];
            fprintf(f, "  <key id=\"%cp%zu\" for=\"%s\" attr.name=\"%s%s\" attr.type=\"string\"/>\n",
                    kind ? 'e' : 'n', i, kind ? "edge" : "node", isbuiltin(kind, name) ? "prop." : "", name.c_str());
        }
}

// An empty value is left out: readers take an empty <data> for none.
static void putdata(FILE *f, const char *indent, const char *key, const char *value)
{
    if (!value[0])
        return;
    fprintf(f, "%s<data key=\"%s\">", indent, key);
    putxml(f, value);
    fputs("</data>\n", f);
}

static void putint(FILE *f, const char *indent, const char *key, int v)
{
    fprintf(f, "%s<data key=\"%s\">%d</data>\n", indent, key, v);
}

// The value goes through putdata, so a property with an empty value has a declared key but no data
// element on this item.
static void putprops(FILE *f, const char *indent, const propkeys_t *k, int mapnum, int kind, int index)
{
    int side = kind == T_LINK;
    for (int p = 0, np = propcount(mapnum, kind, index); p < np; p++) {
        const prop_t *pr = propat(mapnum, kind, index, p);
        char key[24];
        snprintf(key, sizeof key, "%cp%d", side ? 'e' : 'n', k->ids[side].at(pr->name));
        putdata(f, indent, key, pr->value);
    }
}

struct walk_t {
    FILE *f;
    const propkeys_t *keys;
    // The parent of map n as siteparents finds it, or -1 for a map that its search started from.
    int parent[MAXMAPS];
    int holder[MAXMAPS];  // the object of map parent[n] that holds map n, or -1
};

// Declared early because putnode and putgraph call each other to nest a child map's graph inside a
// node.
static void putgraph(walk_t *w, int mapnum, int depth);

static void putnode(walk_t *w, int mapnum, int i, int depth)
{
    FILE *f = w->f;
    const mapobject_t *o = &map[mapnum].obj[i];
    std::string in(2 * (size_t)depth + 4, ' ');
    // Several objects may lead to one map, but just the recorded holder in the recorded parent
    // nests it, so its graph and ids are written once. This also ends the recursion when maps lead
    // back to each other: with map 0 leading to map 1 and map 1 back to map 0, parent[0] stays -1
    // and the second object is a plain node.
    int nests = sitevalidchild(o->child) && w->parent[o->child] == mapnum && w->holder[o->child] == i;
    // The reader of networkx looks into a node's graph only when it is marked a group.
    fprintf(f, "%s<node id=\"m%do%d\"%s>\n", in.c_str(), mapnum, i, nests ? " yfiles.foldertype=\"group\"" : "");
    std::string d = in + "  ";
    putdata(f, d.c_str(), "n_label", exchangelabel(mapnum, i));
    putdata(f, d.c_str(), "n_icon", exchangetypename(o->type));
    putint(f, d.c_str(), "n_x", o->x);
    putint(f, d.c_str(), "n_y", o->y);
    putint(f, d.c_str(), "n_width", o->w);
    putint(f, d.c_str(), "n_height", o->h);
    // Eight bytes hold "#rrggbb" and its NUL; an object without COL_SET keeps "none".
    char fill[8] = "none";
    if (o->fillcol.unused & COL_SET)
        snprintf(fill, sizeof fill, "#%02x%02x%02x", o->fillcol.r, o->fillcol.g, o->fillcol.b);
    putdata(f, d.c_str(), "n_fill", fill);
    putprops(f, d.c_str(), w->keys, mapnum, T_OBJECT, i);
    // The nested graph must come before the closing node tag, since its place inside the node is
    // what expresses the hierarchy.
    if (nests)
        putgraph(w, o->child, depth + 1);
    fprintf(f, "%s</node>\n", in.c_str());
}

static void putedge(walk_t *w, int mapnum, int i, int depth)
{
    FILE *f = w->f;
    const link_t *l = &map[mapnum].olink[i];
    std::string in(2 * (size_t)depth + 4, ' '), d = in + "  ";
    fprintf(f, "%s<edge id=\"m%dl%d\" source=\"m%do%d\" target=\"m%do%d\">\n", in.c_str(), mapnum, i, mapnum,
            l->srcobj, mapnum, l->dstobj);
    char colour[8];
    snprintf(colour, sizeof colour, "#%02x%02x%02x", l->col.r, l->col.g, l->col.b);
    putdata(f, d.c_str(), "e_colour", colour);
    // The low byte of the style word is the width; dashname and arrowsname take the two bytes
    // above it. Style 0x010203 gives width 3, "dashed" and "start".
    putint(f, d.c_str(), "e_width", l->style & 255);
    putdata(f, d.c_str(), "e_dash", dashname(l->style));
    putdata(f, d.c_str(), "e_arrows", arrowsname(l->style));
    if (l->npoints > 0) {
        fprintf(f, "%s<data key=\"e_points\">", d.c_str());
        // Points are joined by single spaces, as in "10,20 30,40", with no space before the first.
        for (int p = 0; p < l->npoints && p < MAXLINKPOINTS; p++)
            fprintf(f, "%s%d,%d", p ? " " : "", l->point[p].x, l->point[p].y);
        fputs("</data>\n", f);
    }
    putprops(f, d.c_str(), w->keys, mapnum, T_LINK, i);
    fprintf(f, "%s</edge>\n", in.c_str());
}

static void putgraph(walk_t *w, int mapnum, int depth)
{
    FILE *f = w->f;
    const map_t *m = &map[mapnum];
    std::string in(2 * (size_t)depth + 2, ' ');
    fprintf(f, "%s<graph id=\"map%d\" edgedefault=\"directed\">\n", in.c_str(), mapnum);
    putdata(f, (in + "  ").c_str(), "name", m->name);
    // Items are skipped, not renumbered, so an id keeps the item's index in the map: with object 1
    // hidden, the nodes of map 0 run m0o0, m0o2.
    for (int i = 0; i < m->numobjects; i++)
        if (exchangeshown(m, T_OBJECT, i))
            putnode(w, mapnum, i, depth);
    for (int i = 0; i < m->numlinks; i++)
        if (exchangelinkshown(m, i))
            putedge(w, mapnum, i, depth);
    fprintf(f, "%s</graph>\n", in.c_str());
}

int writegraphml(FILE *f)
{
    propkeys_t keys;
    collectkeys(&keys);
    walk_t w;
    w.f = f;
    w.keys = &keys;
    // Parents have to be known before the loop below, which searches the parent's objects for the
    // holder.
    siteparents(w.parent);
    for (int n = 0; n < MAXMAPS; n++) {
        w.holder[n] = -1;
        int p = w.parent[n];
        // The first shown object leading to map n becomes its holder. siteparents also follows
        // hidden flow objects, so a map can have a parent and still no holder; it is then written
        // at the top level instead of being lost.
        for (int i = 0; p >= 0 && i < map[p].numobjects && w.holder[n] < 0; i++)
            if (map[p].obj[i].child == n && exchangeshown(&map[p], T_OBJECT, i))
                w.holder[n] = i;
    }
    fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
          "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n",
          f);
    putkeys(f, &keys);
    // Map 0, with every map reached from it inside; then each map that no
    // written object holds, as a graph of its own.
    for (int n = 0; n < shownmaps(); n++)
        if (n == 0 || w.parent[n] < 0 || w.holder[n] < 0)
            putgraph(&w, n, 0);
    fputs("</graphml>\n", f);
    return ferror(f) ? -1 : 0;
}
