/*
 * Turns the parsed tree of a lab topology into devices and cables of an inventory. readclab walks
 * topology.nodes first and topology.links second, so the devices are in the inventory when
 * addcable is given their names. Each reader returns 0, or -1 with a message in err, and the first
 * -1 ends the whole read. Entries added before that stay in inv.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "import/readers.h"

// "lab.clab.yml:12: topology.links[3]: what", the line when the node has one.
static int fail(char *err, size_t n, const char *path, const node_t *at, const std::string &where, const char *what)
{
    if (at && at->line > 0)
        snprintf(err, n, "%s:%d: %s: %s", path, at->line, where.c_str(), what);
    else
        snprintf(err, n, "%s: %s: %s", path, where.c_str(), what);
    return -1;
}

static int setnonempty(device_t *d, const char *name, const char *v, char *err, size_t n)
{
    // A missing or empty value counts as success and leaves the property unset.
    return v && *v ? setdevprop(d, name, cleanvalue(v).c_str(), err, n) : 0;
}

static int readnode(const char *path, const std::string &name, const node_t *node, const char *defkind,
                    inventory_t *inv, char *err, size_t n)
{
    std::string at = "topology.nodes." + name;
    // A node with nothing after its name is null rather than a mapping; it still becomes a device
    // and takes the default kind.
    if (node->kind != N_MAP && node->kind != N_NULL)
        return fail(err, n, path, node, at, "expected a mapping");
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s:%d", path, node->line);
    int i = adddevice(inv, cleanvalue(name).c_str(), where, err, n);
    if (i < 0)
        return -1;
    // Taken by index after adddevice, since dev grows with each device and a pointer kept across
    // the next one could dangle.
    device_t *d = &inv->dev[i];
    const char *kind = memberscalar(node, "kind");
    if (!kind)
        kind = defkind;
    // The graph-icon label wins over the kind as the type. A node of kind linux with graph-icon
    // router gets type router, while its property kind stays linux.
    const node_t *labels = member(node, "labels");
    const char *icon = memberscalar(labels, "graph-icon");
    setfield(d->type, cleanvalue(icon ? icon : kind ? kind : "").c_str());
    if (const char *site = memberscalar(labels, "site"))
        setfield(d->site, cleanvalue(site).c_str());
    // The reason setdevprop leaves in err is copied into a string before fail writes the full
    // message to err, because formatting a buffer into itself is undefined.
    if (setnonempty(d, "kind", kind, err, n) < 0 || setnonempty(d, "image", memberscalar(node, "image"), err, n) < 0 ||
        setnonempty(d, "ip", memberscalar(node, "mgmt-ipv4"), err, n) < 0 ||
        setnonempty(d, "group", memberscalar(node, "group"), err, n) < 0)
        return fail(err, n, path, node, at, std::string(err).c_str());
    return 0;
}

// "leaf1:e1-1" or {node: leaf1, interface: e1-1}.
static int splitendpoint(const node_t *e, std::string *node, std::string *port)
{
    if (scalarof(e)) {
        std::string s = scalarof(e);
        // The first colon splits, so leaf1:eth1:0 gives the port eth1:0. Text without a colon, or
        // with nothing before it, is refused; leaf1: passes with an empty port.
        size_t colon = s.find(':');
        if (colon == std::string::npos || colon == 0)
            return -1;
        *node = s.substr(0, colon);
        *port = s.substr(colon + 1);
        return 0;
    }
    // In the mapping form only the node is required; without an interface the port is empty.
    const char *nd = memberscalar(e, "node"), *ifc = memberscalar(e, "interface");
    if (!nd || !*nd)
        return -1;
    *node = nd;
    *port = ifc ? ifc : "";
    return 0;
}

static int readlink(const char *path, const node_t *l, size_t i, inventory_t *inv, char *err, size_t n)
{
    // Counted from 0, so the fourth link is reported as topology.links[3].
    std::string at = "topology.links[" + std::to_string(i) + "]";
    const node_t *ends = member(l, "endpoints");
    if (!ends || ends->kind != N_LIST || ends->items.size() != 2)
        return fail(err, n, path, l, at + ".endpoints", "expected a list of two endpoints");
    std::string an, ap, bn, bp;
    if (splitendpoint(&ends->items[0], &an, &ap) < 0 || splitendpoint(&ends->items[1], &bn, &bp) < 0)
        return fail(err, n, path, ends, at + ".endpoints", "an endpoint is not NODE:INTERFACE");
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s:%d", path, ends->line);
    int c = addcable(inv, cleanvalue(an).c_str(), cleanvalue(bn).c_str(), where, err, n);
    if (c < 0)
        return -1;
    cable_t *cb = &inv->cable[c];
    // An empty port sets no property, so the cable then has no aport or bport from here.
    if ((!ap.empty() && setcableprop(cb, "aport", cleanvalue(ap).c_str(), err, n) < 0) ||
        (!bp.empty() && setcableprop(cb, "bport", cleanvalue(bp).c_str(), err, n) < 0))
        return fail(err, n, path, ends, at, std::string(err).c_str());
    return 0;
}

int readclab(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n)
{
    const node_t *topo = member(root, "topology");
    if (!topo || topo->kind != N_MAP)
        return fail(err, n, path, root, "topology", "expected a mapping");
    const node_t *nodes = member(topo, "nodes");
    if (!nodes || nodes->kind != N_MAP)
        return fail(err, n, path, topo, "topology.nodes", "expected a mapping");
    const char *defkind = memberscalar(member(topo, "defaults"), "kind");
    for (size_t i = 0; i < nodes->keys.size(); i++)
        if (readnode(path, nodes->keys[i], &nodes->items[i], defkind, inv, err, n) < 0)
            return -1;
    const node_t *links = member(topo, "links");
    // A lab without links, or with the key left empty, is complete with its devices alone.
    if (!links || links->kind == N_NULL)
        return 0;
    if (links->kind != N_LIST)
        return fail(err, n, path, links, "topology.links", "expected a list");
    for (size_t i = 0; i < links->items.size(); i++)
        if (readlink(path, &links->items[i], i, inv, err, n) < 0)
            return -1;
    return 0;
}
