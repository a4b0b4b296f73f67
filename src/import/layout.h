// Graph layout through the distribution's Graphviz library: nodes are boxes
// in map pixels, edges get the bend points the layout routes them through.
#pragma once

#include <cstddef>

#include "doc/records.h"

enum { LAYOUT_AUTO = 0, LAYOUT_DOT, LAYOUT_NEATO, LAYOUT_SFDP, NUMLAYOUTS };
#define SFDPNODES 200  // an automatic force-directed layout of more nodes takes sfdp

struct lnode_t {
    int w, h;    // box the node needs, labels and margin included
    int x, y;    // top-left corner, map pixels: the result, or where a pinned node stays
    int pinned;  // TRUE: (x, y) is kept exactly
    int start;   // TRUE for a free node: the layout starts it at (x, y)
    int rank;    // tier from the top for a layered layout, or -1
};

struct ledge_t {
    int a, b;                    // node indices
    int npoints;                 // bend points, 0..MAXLINKPOINTS
    xy_t point[MAXLINKPOINTS];   // from a to b, map pixels
};

// Lays out nodes[0 .. n-1] and edges[0 .. m-1] with `method` (not AUTO).
// Free nodes get x, y; without pinned nodes the drawing starts at (0, 0).
// Layered (dot) and sfdp layouts do not overlap nodes; with pinned nodes
// neato keeps them exactly and the caller resolves overlaps. 0, or -1 with
// why in err.
int layoutgraph(lnode_t *nodes, int n, ledge_t *edges, int m, int method, char *err, size_t len);
// "dot", "neato", "sfdp"; "auto" for LAYOUT_AUTO.
const char *layoutname(int method);
// The method called `name`, or -1.
int layoutnamed(const char *name);
