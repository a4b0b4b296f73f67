// Fuzz target: any bytes read as an inventory file (the first byte picks
// the file's name, which only an lldpctl table reads: its device), then
// imported into an empty document. A refused file says why; an accepted one
// gives an inventory of valid names and properties whose cables join its
// devices, and a consistent document without overlapping objects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "doc/check.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"
#include "import/import.h"
#include "import/readers.h"
#include "import/types.h"
#include "support.h"

#define FUZZDEVICES 60  // larger inventories are read but not laid out: the layout's time is Graphviz's

static void die(const char *what, const char *why)
{
    fprintf(stderr, "%s: %s\n", what, why);
    abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzgraphics();
    return 0;
}

static void checkprops(const std::vector<prop_t> &props)
{
    if (props.size() > MAXPROPS)
        die("accepted inventory", "more properties than an item holds");
    for (const prop_t &p : props)
        if (!ispropname(p.name) || !ispropvalue(p.value))
            die("accepted inventory", "a property that is not valid");
}

static void checkinventory(const inventory_t *inv)
{
    for (const device_t &d : inv->dev) {
        if (!d.name[0] || !ispropvalue(d.name) || !ispropvalue(d.type) || !ispropvalue(d.site) ||
            !ispropvalue(d.label))
            die("accepted inventory", "a device field that is no property value");
        checkprops(d.prop);
    }
    for (const cable_t &c : inv->cable) {
        if (c.a < 0 || c.b < 0 || c.a >= (int)inv->dev.size() || c.b >= (int)inv->dev.size() || c.a == c.b)
            die("accepted inventory", "a cable that does not join two devices");
        checkprops(c.prop);
    }
}

// No two objects of a map overlap.
static void checktidy()
{
    for (int m = 0; m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++)
            for (int j = 0; j < i; j++) {
                const mapobject_t &a = map[m].obj[i], &b = map[m].obj[j];
                if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    die("imported inventory", "two objects overlap");
            }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const names[] = {"sw1.json", "lab.clab.yml", "devices.csv"};
    std::string path = fuzzdir() + "/" + names[data[0] % 3];
    std::string bytes((const char *)data + 1, size - 1);
    initvars();
    clearallprops();
    defaulttypes();
    inventory_t inv;
    char err[ERRLEN] = "";
    if (readinventorybytes(path.c_str(), bytes, &inv, err, sizeof err) < 0) {
        if (!err[0])
            die("refused inventory", "no reason given");
        return 0;
    }
    resolvecables(&inv);
    checkinventory(&inv);
    if (inv.dev.size() > FUZZDEVICES)
        return 0;
    importopts_t o{LAYOUT_AUTO, FALSE, "2027-01-02"};
    importreport_t rep;
    if (importinventory(&inv, &o, &rep, err, sizeof err) < 0) {
        if (!err[0])
            die("refused import", "no reason given");
        return 0;
    }
    char why[256];
    if (checkdocument(why, sizeof why) < 0)
        die("after the import", why);
    checktidy();
    return 0;
}
