// From an inventory to the maps of the document: the site hierarchy, the
// objects and links with their properties, the layout, and on re-import the
// matching by name that keeps what was placed by hand.
#pragma once

#include <cstddef>
#include <vector>

#include "import/inventory.h"
#include "import/layout.h"

#define OBJECTSIZE 45     // side of a new device's box: three grid cells
#define SITESIZE 60       // side of a site's box on the top map
#define LABELSIZE 10      // point size of the names under the objects
#define NODEMARGIN 15     // free room around every object and its labels
#define DATELEN 16        // "2027-01-02"

struct importopts_t {
    int layout;           // LAYOUT_AUTO or the method asked for
    int prune;            // TRUE: delete devices and links gone from the inventory
    char date[DATELEN];   // the `import` property of new and removed items
};

struct importreport_t {
    int added, kept, moved, removed;      // devices (and sites)
    int linksadded, linkskept, linksremoved;
    int maps;                             // maps of the document at the end
    int method[MAXMAPS];                  // layout used per map, or -1 for none
};

// One map's layout problem: a node per object, an edge per link.
struct mapgraph_t {
    int mapnum;
    int method;
    std::vector<lnode_t> node;
    std::vector<ledge_t> edge;
    std::vector<int> free;     // TRUE for nodes the layout places
    std::vector<int> newlink;  // TRUE for edges that take the layout's bends
    std::vector<xy_t> offset;  // node corner to object corner
};

// Makes the document (a fresh one, or a loaded map file to re-import into)
// show the inventory, laid out. 0, or -1 with why in err: a map or the
// document would be over its limits (which site, how many), or the layout
// failed. On failure the document is half-built and must not be saved.
int importinventory(const inventory_t *inv, const importopts_t *o, importreport_t *rep, char *err, size_t n);

// The two halves of importinventory around the layout, for the benchmark of
// the layout alone: the graphs of every map that has objects to place, and
// the placing of their results on the grid without overlaps.
int buildgraphs(const importopts_t *o, std::vector<mapgraph_t> *graphs);
void placegraph(mapgraph_t *g);
// The automatic choice for a graph: layered when its nodes form tiers.
int chooselayout(const mapgraph_t *g);
