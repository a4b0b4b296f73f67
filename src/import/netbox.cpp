/*
 * Turns a parsed NetBox answer into devices and cables of the inventory. readnetbox finds the
 * list, decides whether an entry is a cable or a device, and hands it to readcable or readdevice;
 * both add their record first and then fill in its fields. Names come from devicename on both
 * paths, so a cable end gets the same name as the device's own entry when both carry the same name
 * or id. The first refused entry ends the reading with -1, while a cable lacking a device at
 * either end is only warned about.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "import/readers.h"

static int fail(char *err, size_t n, const char *path, const std::string &at, const char *what)
{
    snprintf(err, n, "%s: %s: %s", path, at.c_str(), what);
    return -1;
}

// A device as NetBox names it; unnamed devices get their number.
static std::string devicename(const node_t *dev)
{
    // A name given as null or as an empty string counts as absent: {"id": 42, "name": null}
    // becomes "device-42". With neither field the result is empty, which both callers turn into a
    // failure.
    const char *name = memberscalar(dev, "name"), *id = memberscalar(dev, "id");
    if (name && *name)
        return cleanvalue(name);
    return id ? std::string("device-") + id : std::string();
}

// `field` of nested record `rec` (e.g. the slug of the role), or "".
static std::string subfield(const node_t *item, const char *rec, const char *field)
{
    const char *v = memberscalar(member(item, rec), field);
    return v ? cleanvalue(v) : std::string();
}

static int setnonempty(device_t *d, const char *name, const std::string &v, char *err, size_t n)
{
    return v.empty() ? 0 : setdevprop(d, name, v.c_str(), err, n);
}

static int readdevice(const char *path, const node_t *item, const std::string &at, inventory_t *inv, char *err,
                      size_t n)
{
    std::string name = devicename(item);
    if (name.empty())
        return fail(err, n, path, at, "a device with neither a name nor an id");
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s: %.40s", path, at.c_str());
    int i = adddevice(inv, name.c_str(), where, err, n);
    if (i < 0)
        return -1;
    device_t *d = &inv->dev[i];
    // NetBox 3.6 calls the role `role`; before, `device_role`.
    const char *rolefield = member(item, "role") && member(item, "role")->kind == N_MAP ? "role" : "device_role";
    std::string slug = subfield(item, rolefield, "slug"), role = subfield(item, rolefield, "name");
    setfield(d->type, (slug.empty() ? role : slug).c_str());
    std::string site = subfield(item, "site", "name");
    setfield(d->site, site.c_str());
    std::string serial = memberscalar(item, "serial") ? cleanvalue(memberscalar(item, "serial")) : "";
    // subfield reaches one level down, so the manufacturer, two levels down, needs device_type
    // itself as its starting record; dt may be null here.
    const node_t *dt = member(item, "device_type");
    std::string model = subfield(item, "device_type", "model");
    std::string maker = subfield(dt, "manufacturer", "name");
    // Stops at the first property refused. The message in err is copied to a string before fail,
    // because fail prints into that same buffer and snprintf must not read what it is writing.
    if (setnonempty(d, "role", role, err, n) < 0 || setnonempty(d, "ip", subfield(item, "primary_ip", "address"), err, n) < 0 ||
        setnonempty(d, "serial", serial, err, n) < 0 || setnonempty(d, "model", model, err, n) < 0 ||
        setnonempty(d, "manufacturer", maker, err, n) < 0)
        return fail(err, n, path, at, std::string(err).c_str());
    return 0;
}

// One end of a cable: the device and port of its first termination.
struct cableend_t {
    std::string device, port;
};

static int readend(const node_t *cable, const char *side, cableend_t *end)
{
    // For side "a" these are "a_terminations", a list whose entries wrap the port in "object", and
    // "termination_a", the port record itself. An empty list falls through to the second key; of a
    // list with several entries the first one counts.
    std::string list = std::string(side) + "_terminations", old = std::string("termination_") + side;
    const node_t *t = member(cable, list.c_str());
    const node_t *obj = nullptr;
    if (t && t->kind == N_LIST && !t->items.empty())
        obj = member(&t->items[0], "object");
    else if (member(cable, old.c_str()))
        obj = member(cable, old.c_str());
    const node_t *dev = member(obj, "device");
    if (!dev || dev->kind != N_MAP)
        return -1;
    end->device = devicename(dev);
    const char *port = memberscalar(obj, "name");
    end->port = port ? cleanvalue(port) : "";
    return end->device.empty() ? -1 : 0;
}

static int readcable(const char *path, const node_t *item, const std::string &at, inventory_t *inv, char *err,
                     size_t n)
{
    cableend_t a, b;
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s: %.40s", path, at.c_str());
    if (readend(item, "a", &a) < 0 || readend(item, "b", &b) < 0) {
        warn("%s: a cable end that is no device's interface, cable skipped", where);
        // Returning 0 keeps the rest of the list going: the cable is dropped, the import is not.
        return 0;
    }
    int c = addcable(inv, a.device.c_str(), b.device.c_str(), where, err, n);
    if (c < 0)
        return -1;
    cable_t *cb = &inv->cable[c];
    const char *label = memberscalar(item, "label"), *colour = memberscalar(item, "color");
    const char *type = memberscalar(item, "type"), *id = memberscalar(item, "id");
    if (label)
        setfield(cb->label, cleanvalue(label).c_str());
    // A colour that parsecolour refuses does not fail the cable; hascolour is just not set.
    if (colour && *colour && parsecolour(colour, &cb->style.colour) == 0)
        cb->style.hascolour = 1;
    std::string tp = type ? cleanvalue(type) : "", cid = id ? cleanvalue(id) : "";
    if ((!a.port.empty() && setcableprop(cb, "aport", a.port.c_str(), err, n) < 0) ||
        (!b.port.empty() && setcableprop(cb, "bport", b.port.c_str(), err, n) < 0) ||
        (!tp.empty() && setcableprop(cb, "cable-type", tp.c_str(), err, n) < 0) ||
        (!cid.empty() && setcableprop(cb, "cable-id", cid.c_str(), err, n) < 0))
        return fail(err, n, path, at, std::string(err).c_str());
    return 0;
}

int readnetbox(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n)
{
    // Either the whole answer with its "results" or the bare list is accepted; `base` makes the
    // positions in messages match, "results[3]" or "[3]".
    const node_t *results = root->kind == N_LIST ? root : member(root, "results");
    std::string base = root->kind == N_LIST ? "" : "results";
    if (!results || results->kind != N_LIST)
        return fail(err, n, path, "results", "expected a list");
    for (size_t i = 0; i < results->items.size(); i++) {
        const node_t *item = &results->items[i];
        std::string at = base + "[" + std::to_string(i) + "]";
        if (item->kind != N_MAP)
            return fail(err, n, path, at, "expected an object");
        // The cable test comes first and looks only for the keys. A device needs the "name" key
        // but not a value: a null name still has a node, so an unnamed device passes here and gets
        // its number later.
        int cable = member(item, "a_terminations") || member(item, "termination_a");
        if (!cable && !member(item, "name"))
            return fail(err, n, path, at, "neither a device (name) nor a cable (a_terminations)");
        int r = cable ? readcable(path, item, at, inv, err, n) : readdevice(path, item, at, inv, err, n);
        if (r < 0)
            return -1;
    }
    return 0;
}
