/*
 * Hands a graph of boxes and links to Graphviz and writes the positions and bends it finds back
 * into the caller's arrays. layoutgraph builds a graph for the one call, runs the engine, reads
 * the result and frees the graph; only the context outlives the call. The library works with box
 * centres and y upwards, the map with top-left corners and y downwards, so coordinates are
 * converted on the way in and out.
 */
#include "import/layout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <graphviz/gvc.h>

// Indexed by the LAYOUT_ values, so the order must match the enum. The strings are also the engine
// names gvLayout gets.
static const char *const layoutnames[NUMLAYOUTS] = {"auto", "dot", "neato", "sfdp"};

const char *layoutname(int method)
{
    return method >= 0 && method < NUMLAYOUTS ? layoutnames[method] : "?";
}

int layoutnamed(const char *name)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
        if (strcmp(name, layoutnames[i]) == 0)
            return i;
    return -1;
}

// The library's interface takes writable strings it never writes.
static char *cs(const char *s) { return const_cast<char *>(s); }

// One context for the whole run: it loads the layout plugins once.
static GVC_t *context()
{
    static GVC_t *gvc = nullptr;
    if (!gvc) {
        agseterr(AGERR);  // its warnings are no business of the user
        gvc = gvContext();
    }
    return gvc;
}

static void setgraphattrs(Agraph_t *g, int method, int pins)
{
    // Node sizes are in inches, positions in points: 1 point = 1 map pixel.
    agattr(g, AGRAPH, cs("inputscale"), cs("72"));
    if (method == LAYOUT_DOT) {
        agattr(g, AGRAPH, cs("splines"), cs("polyline"));
        agattr(g, AGRAPH, cs("nodesep"), cs("0.25"));
        agattr(g, AGRAPH, cs("ranksep"), cs("0.7"));
        return;
    }
    agattr(g, AGRAPH, cs("splines"), cs("false"));
    // Pinned nodes stay only without the library's overlap removal.
    agattr(g, AGRAPH, cs("overlap"), cs(pins ? "true" : "prism"));
    agattr(g, AGRAPH, cs("sep"), cs("+6"));
    if (method == LAYOUT_NEATO)
        agattr(g, AGRAPH, cs("len"), cs("1.6"));
}

static void setsize(Agnode_t *v, const lnode_t *nd)
{
    char w[32], h[32];
    // Width and height stay in inches whatever inputscale says: 54 pixels become 0.7500.
    snprintf(w, sizeof w, "%.4f", nd->w / 72.0);
    snprintf(h, sizeof h, "%.4f", nd->h / 72.0);
    agset(v, cs("width"), w);
    agset(v, cs("height"), h);
}

// Centres go in with y upwards, as the library counts; "!" pins them.
static void setpos(Agnode_t *v, const lnode_t *nd)
{
    char pos[64];
    // A 50 by 30 box at (100, 40) has its centre at (125, 55) and gives "125,-55", with "!" when
    // pinned.
    snprintf(pos, sizeof pos, "%d,%d%s", nd->x + nd->w / 2, -(nd->y + nd->h / 2), nd->pinned ? "!" : "");
    agset(v, cs("pos"), pos);
}

static Agraph_t *buildgraph(lnode_t *nodes, int n, ledge_t *edges, int m, int method,
                            std::vector<Agnode_t *> *vs, std::vector<Agedge_t *> *es, std::vector<int> *flipped)
{
    int pins = 0;
    for (int i = 0; i < n; i++)
        pins += nodes[i].pinned != 0;
    // Directed but not strict, so two cables between the same devices stay two edges, each with
    // its own route.
    Agraph_t *g = agopen(cs("import"), Agdirected, nullptr);
    setgraphattrs(g, method, pins);
    agattr(g, AGNODE, cs("shape"), cs("box"));
    agattr(g, AGNODE, cs("fixedsize"), cs("true"));
    agattr(g, AGNODE, cs("label"), cs(""));
    agattr(g, AGNODE, cs("width"), cs("0.5"));
    agattr(g, AGNODE, cs("height"), cs("0.5"));
    agattr(g, AGNODE, cs("pos"), cs(""));
    vs->resize(n);
    for (int i = 0; i < n; i++) {
        char name[16];
        snprintf(name, sizeof name, "n%d", i);
        Agnode_t *v = agnode(g, name, 1);
        setsize(v, &nodes[i]);
        if ((nodes[i].pinned || nodes[i].start) && method != LAYOUT_DOT)
            setpos(v, &nodes[i]);
        (*vs)[i] = v;
    }
    if (method == LAYOUT_DOT) {
        // One row per tier.
        for (int r = 0; r < n; r++) {
            // rank=same only ties the nodes of one tier together; the order of the tiers comes
            // from the edge directions set below. Nodes of rank -1 match no row, so their edges
            // alone decide their height.
            Agraph_t *row = nullptr;
            for (int i = 0; i < n; i++)
                if (nodes[i].rank == r) {
                    if (!row) {
                        char name[16];
                        snprintf(name, sizeof name, "tier%d", r);
                        row = agsubg(g, name, 1);
                        agsafeset(row, cs("rank"), cs("same"), cs(""));
                    }
                    agsubnode(row, (*vs)[i], 1);
                }
        }
    }
    es->resize(m);
    flipped->assign(m, 0);
    for (int k = 0; k < m; k++) {
        // Only this local pair is swapped; `flipped` records it so that takebends can still return
        // the bends from a to b.
        int a = edges[k].a, b = edges[k].b;
        // Edges point down the tiers, so the upper tier comes first.
        if (nodes[b].rank >= 0 && (nodes[a].rank < 0 || nodes[b].rank < nodes[a].rank)) {
            int t = a;
            a = b, b = t;
            (*flipped)[k] = 1;
        }
        (*es)[k] = agedge(g, (*vs)[a], (*vs)[b], nullptr, 1);
    }
    return g;
}

// The polyline's corners between its ends, at most MAXLINKPOINTS of them.
static void takebends(Agedge_t *e, int flipped, int dx, int dy, ledge_t *out)
{
    out->npoints = 0;
    if (!ED_spl(e) || ED_spl(e)->size < 1)
        return;
    const bezier &bz = ED_spl(e)->list[0];
    std::vector<xy_t> pts;
    // The curve holds 3k + 1 points with a corner at every third, the ends included. Of 10 points,
    // 3 and 6 are bends, while 0 and 9 are the ends.
    for (int i = 3; i + 3 < bz.size; i += 3)
        pts.push_back(xy_t{(int)lround(bz.list[i].x) + dx, dy - (int)lround(bz.list[i].y)});
    if (flipped)
        for (size_t i = 0; i < pts.size() / 2; i++)
            std::swap(pts[i], pts[pts.size() - 1 - i]);
    int count = (int)pts.size();
    int keep = count < MAXLINKPOINTS ? count : MAXLINKPOINTS;
    // Too many bends are thinned evenly with the first and last kept: 10 bends with room for 4
    // would take 0, 3, 6 and 9.
    for (int i = 0; i < keep; i++)
        out->point[i] = pts[keep == count ? i : (long)i * (count - 1) / (keep - 1)];
    out->npoints = keep;
}

int layoutgraph(lnode_t *nodes, int n, ledge_t *edges, int m, int method, char *err, size_t len)
{
    if (method <= LAYOUT_AUTO || method >= NUMLAYOUTS) {
        snprintf(err, len, "no layout method %d", method);
        return -1;
    }
    // Cleared before the returns below, so an empty or failed layout leaves no old bends.
    for (int k = 0; k < m; k++)
        edges[k].npoints = 0;
    if (n == 0)
        return 0;
    std::vector<Agnode_t *> vs;
    std::vector<Agedge_t *> es;
    std::vector<int> flipped;
    GVC_t *gvc = context();
    Agraph_t *g = buildgraph(nodes, n, edges, m, method, &vs, &es, &flipped);
    if (gvLayout(gvc, g, layoutname(method)) != 0) {
        agclose(g);
        snprintf(err, len, "the %s layout failed", layoutname(method));
        return -1;
    }
    // Free layouts start at (0, 0); with pins the first pinned node fixes
    // where the library's drawing lies on the map.
    int dx = 0, dy = 0, pinned = -1;
    for (int i = 0; i < n && pinned < 0; i++)
        if (nodes[i].pinned && method != LAYOUT_DOT)
            pinned = i;
    boxf bb = GD_bb(g);
    if (pinned >= 0) {
        pointf c = ND_coord(vs[pinned]);
        // If the box with centre (125, 55) was drawn at (30, 20), dx is 95 and dy is 75, and 75 -
        // 20 gives 55 again.
        dx = nodes[pinned].x + nodes[pinned].w / 2 - (int)lround(c.x);
        dy = nodes[pinned].y + nodes[pinned].h / 2 + (int)lround(c.y);
    } else {
        dx = -(int)lround(bb.LL.x);
        dy = (int)lround(bb.UR.y);
    }
    for (int i = 0; i < n; i++) {
        // For dot `pinned` stays -1, so there even pinned nodes take the new position.
        if (nodes[i].pinned && pinned >= 0)
            continue;
        pointf c = ND_coord(vs[i]);
        nodes[i].x = (int)lround(c.x) + dx - nodes[i].w / 2;
        nodes[i].y = dy - (int)lround(c.y) - nodes[i].h / 2;
    }
    for (int k = 0; k < m; k++)
        takebends(es[k], flipped[k], dx, dy, &edges[k]);
    // Coordinates and splines belong to the layout, so they are read before this, and the layout
    // is freed before its graph.
    gvFreeLayout(gvc, g);
    agclose(g);
    return 0;
}
