#include <cstdio>
#include <cstring>
#include <string>

#include "import/readers.h"

// What the importer keeps of one neighbour entry.
struct neighbour_t {
    std::string name, port, descr, ip, chassisid, capability;
};

static int fail(char *err, size_t n, const char *path, const std::string &at, const char *what)
{
    snprintf(err, n, "%s: %s: %s", path, at.c_str(), what);
    return -1;
}

// The local device: the file's name without its directory and ".json".
static std::string devicefromfile(const char *path)
{
    const char *base = strrchr(path, '/');
    std::string s = base ? base + 1 : path;
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0)
        s.resize(s.size() - 5);
    return s;
}

// The text of an `id` record ({"type": ..., "value": ...}) or of a scalar.
static std::string idvalue(const node_t *id)
{
    if (scalarof(id))
        return scalarof(id);
    const char *v = memberscalar(id, "value");
    return v ? v : "";
}

// The first enabled capability, in the order that names a device best.
static std::string bestcapability(const node_t *caps)
{
    static const char *const order[] = {"Wlan", "Telephone", "Router", "Bridge", "Docsis", "Repeater", "Station"};
    int best = -1;
    const node_t *one = caps && caps->kind == N_MAP ? caps : nullptr;
    size_t count = caps && caps->kind == N_LIST ? caps->items.size() : one ? 1 : 0;
    for (size_t i = 0; i < count; i++) {
        const node_t *c = one ? one : &caps->items[i];
        const char *type = memberscalar(c, "type"), *on = memberscalar(c, "enabled");
        if (!type || !on || strcmp(on, "true") != 0)
            continue;
        for (int k = 0; k < 7; k++)
            if (strcmp(type, order[k]) == 0 && (best < 0 || k < best))
                best = k;
    }
    return best < 0 ? "" : order[best];
}

static int readchassis(const char *path, const node_t *ch, const std::string &at, neighbour_t *nb, char *err,
                       size_t n)
{
    if (!ch || ch->kind != N_MAP || ch->keys.empty())
        return fail(err, n, path, at, "no chassis object");
    const node_t *body = ch;
    // A chassis with a system name is keyed by it; without one its fields
    // stand directly in it and the chassis id names the device.
    if (!member(ch, "id") || member(member(ch, "id"), "type") == nullptr) {
        nb->name = ch->keys[0];
        body = &ch->items[0];
        if (body->kind != N_MAP)
            return fail(err, n, path, at + "." + nb->name, "expected an object");
    }
    nb->chassisid = idvalue(member(body, "id"));
    if (nb->name.empty())
        nb->name = nb->chassisid;
    if (const char *d = memberscalar(body, "descr"))
        nb->descr = d;
    const node_t *ip = member(body, "mgmt-ip");
    if (ip && ip->kind == N_LIST && !ip->items.empty())
        ip = &ip->items[0];
    if (scalarof(ip))
        nb->ip = scalarof(ip);
    nb->capability = bestcapability(member(body, "capability"));
    return nb->name.empty() ? fail(err, n, path, at, "the chassis has neither a name nor an id") : 0;
}

// A property the device does not have yet from another input.
static int setnew(device_t *d, const char *name, const std::string &v, char *err, size_t n)
{
    if (v.empty() || devprop(d, name))
        return 0;
    return setdevprop(d, name, cleanvalue(v).c_str(), err, n);
}

static int readport(const char *path, const node_t *port, const std::string &at, neighbour_t *nb, char *err,
                    size_t n)
{
    if (!port || port->kind != N_MAP)
        return fail(err, n, path, at, "no port object");
    const node_t *id = member(port, "id");
    const char *type = memberscalar(id, "type"), *descr = memberscalar(port, "descr");
    // An interface name says it best; a MAC or local number less than its description.
    if (type && strcmp(type, "ifname") == 0)
        nb->port = idvalue(id);
    else if (descr && *descr)
        nb->port = descr;
    else
        nb->port = idvalue(id);
    return 0;
}

// The link from the local device's `ifname` to the neighbour, once however
// many files see it.
static int addneighbour(const char *path, const std::string &local, const std::string &ifname,
                        const neighbour_t &nb, inventory_t *inv, char *err, size_t n)
{
    std::string remote = cleanvalue(nb.name), lport = cleanvalue(ifname), rport = cleanvalue(nb.port);
    int r = adddevice(inv, remote.c_str(), path, err, n);
    if (r < 0)
        return -1;
    device_t *d = &inv->dev[r];
    if (!d->type[0] && !nb.capability.empty())
        setfield(d->type, nb.capability.c_str());
    if (setnew(d, "descr", nb.descr, err, n) < 0 || setnew(d, "ip", nb.ip, err, n) < 0 ||
        setnew(d, "chassis-id", nb.chassisid, err, n) < 0)
        return -1;
    std::string here = local + "\x1f" + lport, there = remote + "\x1f" + rport;
    std::string key = here < there ? here + "\x1e" + there : there + "\x1e" + here;
    if (inv->seen.count(key))
        return 0;
    int c = addcable(inv, local.c_str(), remote.c_str(), path, err, n);
    if (c < 0)
        return -1;
    inv->seen[key] = c;
    cable_t *cb = &inv->cable[c];
    if ((!lport.empty() && setcableprop(cb, "aport", lport.c_str(), err, n) < 0) ||
        (!rport.empty() && setcableprop(cb, "bport", rport.c_str(), err, n) < 0))
        return -1;
    return 0;
}

// One interface: {"eth0": {"chassis": ..., "port": ...}}.
static int readinterface(const char *path, const std::string &local, const node_t *it, const std::string &at,
                         inventory_t *inv, char *err, size_t n)
{
    if (it->kind != N_MAP)
        return fail(err, n, path, at, "expected an object");
    for (size_t k = 0; k < it->keys.size(); k++) {
        std::string here = at + "." + it->keys[k];
        const node_t *body = &it->items[k];
        if (body->kind != N_MAP)
            return fail(err, n, path, here, "expected an object");
        neighbour_t nb;
        if (readchassis(path, member(body, "chassis"), here + ".chassis", &nb, err, n) < 0 ||
            readport(path, member(body, "port"), here + ".port", &nb, err, n) < 0 ||
            addneighbour(path, local, it->keys[k], nb, inv, err, n) < 0)
            return -1;
    }
    return 0;
}

int readlldp(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n)
{
    const node_t *lldp = member(root, "lldp");
    if (!lldp || (lldp->kind != N_MAP && lldp->kind != N_LIST))
        return fail(err, n, path, "lldp", "expected an object");
    std::string local = cleanvalue(devicefromfile(path));
    if (adddevice(inv, local.c_str(), path, err, n) < 0)
        return -1;
    const node_t *ifs = member(lldp, "interface");
    if (!ifs)
        return 0;  // no neighbours
    // lldpd writes one interface as an object and several as a list.
    if (ifs->kind == N_MAP)
        return readinterface(path, local, ifs, "lldp.interface", inv, err, n);
    if (ifs->kind != N_LIST)
        return fail(err, n, path, "lldp.interface", "expected an object or a list");
    for (size_t i = 0; i < ifs->items.size(); i++) {
        std::string at = "lldp.interface[" + std::to_string(i) + "]";
        if (readinterface(path, local, &ifs->items[i], at, inv, err, n) < 0)
            return -1;
    }
    return 0;
}
