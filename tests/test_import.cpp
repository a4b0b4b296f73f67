// The importer: each fixture inventory through the real readers into the
// document (devices, links, types, sites, properties, hierarchy, a tidy
// layout), re-imports that keep what was placed by hand, the limits, and
// every malformed input with its message; the built program's report, exit
// status and refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "app/states.h"
#include "doc/check.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/props.h"
#include "import/import.h"
#include "import/readers.h"
#include "import/types.h"
#include "io/mapfile.h"
#include "manip/objdrag.h"
#include "support/fixture.h"
#include "view/viewport.h"

namespace {

// Builds the path from the source directory, so a fixture is found both by tests running in this
// process and by the built program, which importtool() starts inside a scratch directory.
std::string fixture(const std::string &name) { return std::string(KELVANE_SOURCEDIR) + "/tests/import/" + name; }

// An object's place as two array indices, both -1 when nothing was found. An import can shift
// objects within a map or move them to another one, so tests look the object up again after
// importing instead of keeping an old pair.
struct where_t {
    int map, obj;
};

// The object whose `name` property is `name`, or {-1, -1}.
where_t findobject(const char *name)
{
    // Maps are scanned from the top map on and the first match wins. Site objects have a name
    // property too, so "HQ" finds the site's object on the top map and not a device inside that
    // site.
    for (int m = 0; m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++) {
            // An object drawn by hand has no name property, which gives null here; the test before
            // strcmp skips it.
            const char *n = getprop(m, T_OBJECT, i, "name");
            if (n && strcmp(n, name) == 0)
                return where_t{m, i};
        }
    // Callers that expect the object to exist check the map index before using the result, because
    // -1 indexes nothing.
    return where_t{-1, -1};
}

// The object must have been found: both indices go straight into the arrays, and the type number
// then picks the row of objtype.
std::string typeof_(where_t w) { return objtype[map[w.map].obj[w.obj].type].name; }

// Gives a missing property the text "(none)", so a test can compare it like any other value. A
// std::string cannot be built from null, and an empty string would hide the difference between a
// missing and an empty property.
std::string prop(where_t w, const char *name)
{
    const char *v = getprop(w.map, T_OBJECT, w.obj, name);
    return v ? v : "(none)";
}

// Finds a map by exact name. The top map is 0, so a site's map must come out above 0, and -1 says
// that no map has the name.
int mapnamed(const char *name)
{
    for (int m = 0; m < nummaps; m++)
        if (strcmp(map[m].name, name) == 0)
            return m;
    return -1;
}

// The link of map m between the objects named a and b, or -1.
int linkbetween(int m, const char *a, const char *b)
{
    // The ends are compared in both orders, since a test need not know which device became the
    // source. With several links between one pair, the one with the lowest index is returned.
    for (int l = 0; l < map[m].numlinks; l++) {
        const char *sa = itemname(m, T_OBJECT, map[m].olink[l].srcobj);
        const char *sb = itemname(m, T_OBJECT, map[m].olink[l].dstobj);
        if (sa && sb && ((!strcmp(sa, a) && !strcmp(sb, b)) || (!strcmp(sa, b) && !strcmp(sb, a))))
            return l;
    }
    return -1;
}

// The link counterpart of prop(), with the same "(none)" for a missing property. The index usually
// comes from linkbetween() and is checked against -1 first.
std::string linkprop(int m, int l, const char *name)
{
    const char *v = getprop(m, T_LINK, l, name);
    return v ? v : "(none)";
}

// A rectangle by its corners. x1 and y1 lie one past the last pixel, being position plus size, so
// two boxes that share an edge do not overlap.
struct box_t {
    int x0, y0, x1, y1;
};

// Object i of map m with the labels attached to it.
box_t boxof(int m, int i)
{
    // Starts from the object's own rectangle and widens it for its labels. An object of 30 by 30
    // at 60,60 with a label of 50 by 12 at -10,32 gives the corners 50,60 and 100,104.
    const mapobject_t &o = map[m].obj[i];
    box_t b{o.x, o.y, o.x + o.w, o.y + o.h};
    // A text belongs to the object whose index is in its anchor. An object without labels keeps
    // its plain rectangle.
    for (int t = 0; t < map[m].numtext; t++)
        if (map[m].textob[t].anchor == i) {
            // An attached text's x and y are offsets from its object, so the object's position is
            // added before comparing.
            const text_t &x = map[m].textob[t];
            b.x0 = std::min(b.x0, o.x + x.x), b.y0 = std::min(b.y0, o.y + x.y);
            b.x1 = std::max(b.x1, o.x + x.x + x.w), b.y1 = std::max(b.y1, o.y + x.y + x.h);
        }
    return b;
}

// "" when no two objects (with their labels) of any map overlap and every
// object lies inside the map on the grid; else the first fault.
std::string tidyfault()
{
    // Objects are compared within their own map only, since maps are drawn separately. Returning
    // text instead of a boolean lets a failed EXPECT_EQ print which objects are at fault.
    for (int m = 0; m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++) {
            box_t a = boxof(m, i);
            const mapobject_t &o = map[m].obj[i];
            // The grid test looks at the object's own corner, not at the label, whose offset need
            // not be a multiple of 15. The 15 must agree with the gridsize that SetUp() sets.
            if (o.x < 0 || o.y < 0 || o.x % 15 || o.y % 15)
                return "object " + std::to_string(i) + " of map " + std::to_string(m) + " is off the grid";
            // Here the box with the labels counts, so a name that runs past the right or bottom
            // edge is reported even when its object fits.
            if (a.x1 > map[m].width || a.y1 > map[m].height)
                return "object " + std::to_string(i) + " of map " + std::to_string(m) + " is outside the map";
            // Looking just at lower indices tests each pair once and keeps an object from being
            // compared with itself.
            for (int j = 0; j < i; j++) {
                box_t b = boxof(m, j);
                // Two boxes overlap when they do so on both axes. The strict comparisons let
                // neighbours touch: spans 0 to 30 and 30 to 60 pass, because 30 < 30 is false.
                if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                    return "objects " + std::to_string(j) + " and " + std::to_string(i) + " of map " +
                           std::to_string(m) + " overlap";
            }
        }
    return "";
}

// "" when every imported link joins the objects its a and b name.
std::string linkfault()
{
    // Links between site objects are held to the same rule, so their a and b must be the names of
    // the two objects on the top map.
    for (int m = 0; m < nummaps; m++)
        for (int l = 0; l < map[m].numlinks; l++) {
            const link_t &k = map[m].olink[l];
            const char *a = getprop(m, T_LINK, l, "a"), *b = getprop(m, T_LINK, l, "b");
            const char *sa = getprop(m, T_OBJECT, k.srcobj, "name"), *sb = getprop(m, T_OBJECT, k.dstobj, "name");
            // A missing property or an unnamed end is a fault of its own, and leaving here keeps
            // null away from strcmp below.
            if (!a || !b || !sa || !sb)
                return "link " + std::to_string(l) + " of map " + std::to_string(m) + " lacks a name";
            // Source and destination may be stored either way round; what counts is that the pair
            // of names is the same.
            if (!((!strcmp(a, sa) && !strcmp(b, sb)) || (!strcmp(a, sb) && !strcmp(b, sa))))
                return "link " + std::to_string(l) + " of map " + std::to_string(m) + " joins " + sa + " and " + sb +
                       ", not " + a + " and " + b;
            // The number of bend points must stay within the link's fixed capacity, and 0 is a
            // straight link.
            if (k.npoints < 0 || k.npoints > MAXLINKPOINTS)
                return "link " + std::to_string(l) + " has " + std::to_string(k.npoints) + " points";
        }
    return "";
}

// Gives a test an empty document and a run() that takes files through the same steps of reading,
// resolving and importing. The document, the type mapping and the warning counter are global, so
// whatever one test or table row leaves behind has to be cleared before the next.
class Import : public ::testing::Test {
protected:
    // Tests that loop over a table also call this themselves at the top of the loop, to start a
    // row from an empty document.
    void SetUp() override
    {
        freshdocument();
        clearallprops();
        // Puts the built-in type mapping back. Without it, the entries that one test reads from a
        // types file would still apply to later imports.
        defaulttypes();
        gridsize = 15;
        // Warnings add up over imports, so tests that check an exact number depend on starting
        // from 0.
        numwarnings = 0;
    }

    // Reads `files` and imports them into the document; the error or "".
    std::string run(const std::vector<std::string> &files, importreport_t *rep, int layout = LAYOUT_AUTO,
                    int prune = FALSE)
    {
        // One inventory collects the contents of all the files, which is how devices from one file
        // and links from another come together.
        inventory_t inv;
        char err[ERRLEN] = "";
        // Reading stops at the first file that fails, before the document has been touched.
        for (const std::string &f : files)
            if (readinventoryfile(f.c_str(), &inv, err, sizeof err) < 0)
                return err;
        // Must wait until the last file is read: a links file may be given before the devices
        // file, and its device names could not be matched earlier.
        resolvecables(&inv);
        // The date is fixed, so the import property has a known value and a repeated import can be
        // compared byte for byte.
        importopts_t o{layout, prune, "2027-01-02"};
        if (importinventory(&inv, &o, rep, err, sizeof err) < 0)
            return err;
        // Success is the empty string, so ASSERT_EQ(run(...), "") prints the importer's own
        // message when it fails.
        return "";
    }
};

// One device picked from a fixture, with a single property as a sample of what the reader took
// over. Maps and types are given by name, so a row does not depend on their numbers.
struct devicecase_t {
    const char *name;
    const char *mapname;   // the map it is on
    const char *type;      // object type of objects.dat
    const char *propname;  // one property the inventory gave it
    const char *propvalue;
};

// What one set of input files must turn into. The per-map counts are complete, while the devices
// and layouts are samples: Frankfurt, for example, has no layout row.
struct fixturecase_t {
    const char *what;
    std::vector<std::string> files;
    std::vector<std::pair<const char *, int>> objects;  // objects per map, by map name, in map order
    // Read with the same index as objects, so it needs an entry for each map in the same order,
    // also where the count is 0.
    std::vector<std::pair<const char *, int>> links;
    std::vector<devicecase_t> devices;
    std::vector<const char *> sites;  // site objects of the top map, leading to maps of their names
    std::vector<std::pair<const char *, const char *>> layouts;  // map and the layout it got
};

// The counts include the site objects. The campus has 6 + 4 + 5 devices in its sites and 4 on the
// top map, where 3 site objects bring the number to 7. The two lldpctl files both report the cable
// between their hosts, yet it counts once, leaving 2 links for 3 objects.
const fixturecase_t fixtures[] = {
    {"campus CSV",
     {fixture("campus-devices.csv"), fixture("campus-links.csv")},
     {{"Toplevel", 7}, {"HQ", 6}, {"Lab", 4}, {"Dorm", 5}},
     {{"Toplevel", 9}, {"HQ", 5}, {"Lab", 3}, {"Dorm", 4}},
     {{"core1", "Toplevel", "router", "serial", "C1-001"},
      {"fw1", "Toplevel", "firewall", "serial", "FW-9"},
      {"inet", "Toplevel", "internet", "label", "Internet"},
      {"hq-dist1", "HQ", "switch", "rack", "R1"},
      {"hq-srv1", "HQ", "server", "label", "File server, 2nd floor"},
      {"lab-ap1", "Lab", "access-point", "site", "Lab"},
      {"dorm-acc2", "Dorm", "switch", "serial", "A-601"}},
     {"HQ", "Lab", "Dorm"},
     {{"HQ", "dot"}, {"Lab", "dot"}, {"Dorm", "dot"}, {"Toplevel", "neato"}}},
    {"two lldpctl outputs that see each other",
     {fixture("core-sw1.json"), fixture("dist-sw2.json")},
     {{"Toplevel", 3}},
     {{"Toplevel", 2}},
     {{"core-sw1", "Toplevel", "router", "ip", "10.0.0.1"},
      {"dist-sw2", "Toplevel", "switch", "descr", "Distribution switch, building B"},
      {"edge-rtr", "Toplevel", "router", "chassis-id", "52:54:00:00:03:01"}},
     {},
     {{"Toplevel", "neato"}}},
    {"a NetBox page pair",
     {fixture("netbox-devices.json"), fixture("netbox-cables.json")},
     {{"Toplevel", 2}, {"Amsterdam", 3}, {"Frankfurt", 2}},
     {{"Toplevel", 1}, {"Amsterdam", 2}, {"Frankfurt", 0}},
     {{"ams-core1", "Amsterdam", "router", "ip", "192.0.2.1/32"},
      {"ams-leaf1", "Amsterdam", "switch", "serial", "AR2002"},
      {"ams-fw1", "Amsterdam", "firewall", "manufacturer", "Palo Alto"},
      {"fra-core1", "Frankfurt", "router", "role", "Core Router"},
      {"fra-pdu1", "Frankfurt", "rack", "model", "AP8941"}},
     {"Amsterdam", "Frankfurt"},
     {{"Amsterdam", "dot"}}},
    {"a containerlab spine-and-leaf lab",
     {fixture("spine-leaf.clab.yml")},
     {{"Toplevel", 7}},
     {{"Toplevel", 8}},
     {{"spine1", "Toplevel", "switch", "ip", "172.20.20.11"},
      {"leaf2", "Toplevel", "switch", "group", "leaf"},
      {"client1", "Toplevel", "server", "image", "ghcr.io/hellt/network-multitool"},
      {"client2", "Toplevel", "server", "kind", "linux"}},
     {},
     {{"Toplevel", "dot"}}},
};

TEST_F(Import, EachFixtureGivesItsDevicesLinksTypesSitesAndATidyLayout)
{
    for (const fixturecase_t &c : fixtures) {
        // gtest has called this once before the test body, but each row needs its own empty
        // document, or the second import would be a re-import into the first.
        SetUp();
        importreport_t rep;
        ASSERT_EQ(run(c.files, &rep), "") << c.what;
        // Stops the test on a wrong number of maps, because the loop below uses one index for both
        // the maps and the expected rows.
        ASSERT_EQ(nummaps, (int)c.objects.size()) << c.what;
        for (size_t m = 0; m < c.objects.size(); m++) {
            EXPECT_STREQ(map[m].name, c.objects[m].first) << c.what;
            EXPECT_EQ(map[m].numobjects, c.objects[m].second) << c.what << " " << map[m].name;
            EXPECT_EQ(map[m].numlinks, c.links[m].second) << c.what << " " << map[m].name;
            // Every object has its name under it.
            EXPECT_EQ(map[m].numtext, map[m].numobjects) << c.what;
            // An object, its label and a link are one drawn item each. The campus top map with 7
            // objects and 9 links has 2 * 7 + 9 = 23.
            EXPECT_EQ(map[m].numthings, 2 * map[m].numobjects + map[m].numlinks) << c.what;
        }
        for (const devicecase_t &d : c.devices) {
            where_t w = findobject(d.name);
            // The checks below index the arrays with w, so a device that was not found has to end
            // the test here.
            ASSERT_GE(w.map, 0) << c.what << " " << d.name;
            EXPECT_STREQ(map[w.map].name, d.mapname) << d.name;
            EXPECT_EQ(typeof_(w), d.type) << d.name;
            EXPECT_EQ(prop(w, d.propname), d.propvalue) << d.name;
            EXPECT_EQ(prop(w, "import"), "2027-01-02") << d.name;
        }
        for (const char *s : c.sites) {
            int sm = mapnamed(s);
            // Both -1, for no such map, and 0, the top map, are wrong for a site.
            ASSERT_GT(sm, 0) << s;
            // Counts matches instead of stopping at the first, so a site drawn twice fails as well
            // as one that is missing.
            int found = 0;
            for (int i = 0; i < map[0].numobjects; i++)
                if (prop(where_t{0, i}, "kind") == "site" && prop(where_t{0, i}, "name") == s) {
                    found++;
                    // The child index is what makes the object lead to its site's map.
                    EXPECT_EQ(map[0].obj[i].child, sm) << s;
                    EXPECT_EQ(typeof_(where_t{0, i}), "building");
                }
            EXPECT_EQ(found, 1) << s;
        }
        // The report's methods are indexed by map number, so the name in the table is turned into
        // an index first.
        for (auto &l : c.layouts)
            EXPECT_STREQ(layoutname(rep.method[mapnamed(l.first)]), l.second) << c.what << " " << l.first;
        // These checks cover the whole document, including the maps and links that the row does
        // not list.
        EXPECT_EQ(tidyfault(), "") << c.what;
        EXPECT_EQ(linkfault(), "") << c.what;
        char why[256];
        EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
    }
}

TEST_F(Import, LinksCarryTheirStylePortsAndTheCablesBetweenSites)
{
    importreport_t rep;
    ASSERT_EQ(run({fixture("campus-devices.csv"), fixture("campus-links.csv")}, &rep), "");
    // The expected style is kept as separate thickness, dash and arrow numbers, to be packed below
    // into the one integer that a link stores.
    struct {
        const char *mapname, *a, *b, *prop, *value;
        int thick, dash, arrows;
        SDL_Color col;
    } cases[] = {
        {"Toplevel", "core1", "core2", "speed", "100G", 3, 0, 0, {0, 0, 255, 1}},
        {"Toplevel", "fw1", "inet", "label", "uplink", 2, 2, 2, {255, 0, 0, 1}},
        {"Toplevel", "core1", "fw1", "speed", "10G", 2, 0, 0, {0, 0, 0, 1}},
        {"Lab", "lab-acc2", "lab-ap1", "speed", "1G", 1, 1, 0, {0, 0, 0, 1}},
        // Between sites: one link per pair of objects on the top map.
        {"Toplevel", "HQ", "Lab", "cables", "2", 2, 0, 0, {0, 0, 0, 1}},
        {"Toplevel", "core2", "Dorm", "cables", "1", 1, 0, 0, {0, 0, 0, 1}},
        {"Toplevel", "core1", "HQ", "kind", "sitelink", 1, 0, 0, {0, 0, 0, 1}},
    };
    for (auto &c : cases) {
        int m = mapnamed(c.mapname), l = linkbetween(m, c.a, c.b);
        // The index is used on the next lines, so a link that was not found ends the test.
        ASSERT_GE(l, 0) << c.a << "-" << c.b;
        EXPECT_EQ(linkprop(m, l, c.prop), c.value) << c.a << "-" << c.b;
        const link_t &k = map[m].olink[l];
        // Thickness sits in the low byte, the dash in the next and the arrows in the third. The
        // uplink from fw1 to inet with 2, 2 and 2 gives 2 + 512 + 131072 = 131586.
        EXPECT_EQ(k.style, c.thick | c.dash << 8 | c.arrows << 16) << c.a << "-" << c.b;
        EXPECT_EQ(k.col.r, c.col.r) << c.a;
        EXPECT_EQ(k.col.g, c.col.g) << c.a;
        EXPECT_EQ(k.col.b, c.col.b) << c.a;
        // This field is 1 in each expected row, for the black links too, so it is compared like
        // the colour itself.
        EXPECT_EQ(k.col.unused, c.col.unused) << c.a;
    }
    // Under the objects they join.
    for (int m = 0; m < nummaps; m++)
        for (int k = 0; k < map[m].numthings; k++)
            if (map[m].thing[k].type == T_LINK) {
                // Items are drawn in the order of thing[], so a link lies under an object when it
                // comes earlier in the list. Finding either end of the link before position k
                // means that the line would cross its icon.
                const link_t &l = map[m].olink[map[m].thing[k].id];
                for (int j = 0; j < k; j++)
                    EXPECT_FALSE(map[m].thing[j].type == T_OBJECT &&
                                 (map[m].thing[j].id == l.srcobj || map[m].thing[j].id == l.dstobj));
            }
}

TEST_F(Import, PortsOfNeighboursAndCablesBecomeLinkProperties)
{
    struct {
        std::vector<std::string> files;
        // aport belongs to the device in a and bport to the one in b, so the order of the two
        // names matters in these rows.
        const char *mapname, *a, *b, *aport, *bport;
    } cases[] = {
        // Seen from both ends, kept once, as the first file saw it.
        {{fixture("core-sw1.json"), fixture("dist-sw2.json")}, "Toplevel", "core-sw1", "dist-sw2", "eth1", "ge-0/0/1"},
        // A port known by its MAC is named by its description.
        {{fixture("core-sw1.json"), fixture("dist-sw2.json")}, "Toplevel", "core-sw1", "edge-rtr", "eth2", "xe-1/0/0"},
        {{fixture("netbox-devices.json"), fixture("netbox-cables.json")}, "Amsterdam", "ams-core1", "ams-leaf1",
         "xe-0/1/0", "Ethernet49/1"},
        // The cable of NetBox before 3.3.
        {{fixture("netbox-devices.json"), fixture("netbox-cables.json")}, "Amsterdam", "ams-core1", "ams-fw1",
         "xe-0/1/1", "ethernet1/1"},
        {{fixture("spine-leaf.clab.yml")}, "Toplevel", "spine2", "leaf3", "e1-3", "e1-50"},
        {{fixture("spine-leaf.clab.yml")}, "Toplevel", "leaf3", "client2", "e1-1", "eth1"},
    };
    for (auto &c : cases) {
        SetUp();
        importreport_t rep;
        ASSERT_EQ(run(c.files, &rep), "");
        int m = mapnamed(c.mapname), l = linkbetween(m, c.a, c.b);
        ASSERT_GE(l, 0) << c.a << "-" << c.b;
        // linkbetween() accepts the ends in either order, so this pins down which device is a.
        // Without it, swapped ports could not be told from swapped ends.
        EXPECT_EQ(linkprop(m, l, "a"), c.a);
        EXPECT_EQ(linkprop(m, l, "aport"), c.aport) << c.a << "-" << c.b;
        EXPECT_EQ(linkprop(m, l, "bport"), c.bport) << c.a << "-" << c.b;
    }
}

TEST_F(Import, TheTypesFileChangesTheMappingAndUnknownTypesGetTheGenericIcon)
{
    std::string dir = makescratchdir();
    // The comment and the blank line must be skipped. The key is written Core-Router while the
    // role in the NetBox fixture reads "Core Router", so this also tests that case and the hyphen
    // make no difference.
    writefile(dir + "/types", "# site-specific roles\npdu storage\nCore-Router firewall core\n\n");
    char err[ERRLEN];
    // The types are read after SetUp() and before run(): SetUp() would put the built-in mapping
    // back, and the import looks types up as it creates objects.
    ASSERT_EQ(readtypes((dir + "/types").c_str(), err, sizeof err), 0) << err;
    importreport_t rep;
    ASSERT_EQ(run({fixture("netbox-devices.json"), fixture("netbox-cables.json")}, &rep), "");
    EXPECT_EQ(typeof_(findobject("fra-pdu1")), "storage");
    EXPECT_EQ(typeof_(findobject("ams-core1")), "firewall");
    EXPECT_EQ(typeof_(findobject("ams-leaf1")), "switch");
    // The cable to a circuit is skipped with a warning.
    EXPECT_EQ(numwarnings, 1);
    // Drops the entries of the types file, so pdu is unknown again and falls back to the generic
    // icon with a warning of its own.
    SetUp();
    ASSERT_EQ(run({fixture("netbox-devices.json"), fixture("netbox-cables.json")}, &rep), "");
    EXPECT_EQ(typeof_(findobject("fra-pdu1")), "rack");
    EXPECT_EQ(numwarnings, 2);  // the circuit, and the type pdu
    int tier;
    // The name is matched although it is written with capitals and a space. The call also sets the
    // tier, which has no initial value here.
    EXPECT_EQ(typefor("Access Switch", &tier), objtypenamed("switch"));
    EXPECT_EQ(tier, TIER_ACCESS);
    EXPECT_EQ(typefor("toaster", &tier), -1);
}

TEST_F(Import, ALinkToAnUnknownDeviceIsSkippedWithAWarning)
{
    std::string dir = makescratchdir();
    writefile(dir + "/d.csv", "name,type\nr1,router\nr2,router\n");
    // The columns are in the order b, a, so the first row means a = r2 and b = r1. The last check
    // of this test would fail if the reader went by position instead of the header.
    writefile(dir + "/l.csv", "b,a\nr1,r2\nr1,ghost\nr2,r2\n");
    importreport_t rep;
    // The links file comes first on purpose: its names can be matched only once the devices file
    // has been read.
    ASSERT_EQ(run({dir + "/l.csv", dir + "/d.csv"}, &rep), "");
    // Of three rows, one remains: the second names a device that is not there and the third joins
    // r2 to itself.
    EXPECT_EQ(map[0].numlinks, 1);
    EXPECT_EQ(numwarnings, 2);  // ghost, and the link from r2 to itself
    EXPECT_EQ(linkprop(0, 0, "a"), "r2");
}

// A hand move of one object through the drag's document operations.
void movebyhand(where_t w, int dx, int dy)
{
    // The drag works on the current map, so the object's map must be made current before anything
    // is selected.
    changemap(w.map);
    // With the view at the origin, screen and map coordinates are the same, and the object's own
    // position can serve as the mouse position.
    screenx = screeny = 0;
    map[w.map].curobj = w.obj;
    const mapobject_t &o = map[w.map].obj[w.obj];
    // The object is grabbed 5 pixels inside its corner and let go with the same 5 pixels added, so
    // it moves by exactly dx, dy. Callers pass multiples of 15, which keeps the object on the grid
    // that tidyfault() checks.
    startobjmove(o.x + 5, o.y + 5);
    // gtest's ASSERT macros return without a value, which is why this helper is void and does not
    // report success itself.
    ASSERT_EQ(endobjmove(o.x + 5 + dx, o.y + 5 + dy), 0);
    // Leaves the drag state and returns to the top map, so that the steps after a move do not
    // start in the middle of an edit.
    changestate(S_NONE);
    changemap(0);
}

// Every map with every item and property, as comparable bytes.
std::string documentbytes()
{
    char *buf = nullptr;
    size_t len = 0;
    // Writes the map file into memory; the C library allocates the buffer and grows it as needed.
    FILE *f = open_memstream(&buf, &len);
    writemapfile(f);
    // buf and len are dependable only after a flush or a close, so the stream is closed before
    // they are read.
    fclose(f);
    // The length is passed along because the map file may contain zero bytes, where a plain C
    // string would end.
    std::string s(buf, len);
    free(buf);
    for (int m = 0; m < nummaps; m++)
        for (int kind : {T_OBJECT, T_LINK})
            for (int i = 0; i < (kind == T_OBJECT ? map[m].numobjects : map[m].numlinks); i++)
                for (int k = 0; k < propcount(m, kind, i); k++) {
                    // Properties are added in their stored order, so a re-import that merely
                    // reorders them is noticed as well.
                    const prop_t *p = propat(m, kind, i, k);
                    s += std::to_string(m) + "/" + std::to_string(kind) + "/" + std::to_string(i) + ":" + p->name +
                         "=" + p->value + "\n";
                }
    return s;
}

// An object's corner alone, which is all that tests of unmoved objects compare.
struct pos_t {
    int x, y;
};

// The key is map and name, as in "HQ/hq-acc1", so equal names on different maps stay apart.
// Objects without a name are left out, and a device that changes site appears under a new key.
std::map<std::string, pos_t> positions()
{
    std::map<std::string, pos_t> out;
    for (int m = 0; m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++)
            if (const char *n = getprop(m, T_OBJECT, i, "name"))
                out[std::string(map[m].name) + "/" + n] = pos_t{map[m].obj[i].x, map[m].obj[i].y};
    return out;
}

// Starts from a document that already holds the campus. The inventory lies in scratch copies that
// a test can rewrite before calling again(), while the fixtures stay as they are.
class Reimport : public Import {
protected:
    std::string dir;
    void SetUp() override
    {
        // The base class must empty the document first; the import below then fills it.
        Import::SetUp();
        dir = makescratchdir();
        writefile(dir + "/devices.csv", readall(fixture("campus-devices.csv")));
        writefile(dir + "/links.csv", readall(fixture("campus-links.csv")));
        importreport_t rep;
        ASSERT_EQ(run({dir + "/devices.csv", dir + "/links.csv"}, &rep), "");
    }
    // Reads both files as they are now and imports into the document as it stands. Nothing is
    // cleared in between, which is what makes this a re-import.
    std::string again(importreport_t *rep, int prune = FALSE)
    {
        return run({dir + "/devices.csv", dir + "/links.csv"}, rep, LAYOUT_AUTO, prune);
    }
    // The campus with lab-ap1 gone and hq-acc4 new, linked to hq-dist1.
    void changeinventory()
    {
        // Starts from the fixtures and not from the scratch copies, so earlier edits a test made
        // to those copies are lost.
        std::string d = readall(fixture("campus-devices.csv")), l = readall(fixture("campus-links.csv"));
        // The + 1 takes the newline along: a row that starts at 100 with its newline at 130 needs
        // 31 characters erased. Leaving the newline would leave a blank line in the table.
        d.erase(d.find("lab-ap1,"), d.find('\n', d.find("lab-ap1,")) - d.find("lab-ap1,") + 1);
        // The device's link goes too, since a link to a device that is not in the inventory would
        // be skipped with a warning.
        l.erase(l.find("lab-acc2,lab-ap1"), l.find('\n', l.find("lab-acc2,lab-ap1")) - l.find("lab-acc2,lab-ap1") + 1);
        // The new row is simply appended, so the fixture has to end with a newline.
        writefile(dir + "/devices.csv", d + "hq-acc4,access,HQ,,A-203,R3\n");
        writefile(dir + "/links.csv", l + "hq-dist1,hq-acc4,,,,,,10G\n");
    }
};

TEST_F(Reimport, KeepsHandMovedObjectsExactlyAndPlacesTheNewDeviceNearItsNeighbour)
{
    movebyhand(findobject("hq-acc1"), 300, 150);
    movebyhand(findobject("core2"), -30, 240);
    // Drawn by hand: no name, never touched.
    changemap(mapnamed("HQ"));
    // Creates the object on the current map, which is why HQ was made current first. 600 and 30
    // are multiples of 15, so the tidy check at the end accepts it.
    ASSERT_EQ(createobject(0, 600, 30), 0);
    // A copy rather than a reference, because the re-import may change the array that the object
    // is stored in.
    mapobject_t byhand = map[curmap].obj[map[curmap].numobjects - 1];
    changemap(0);
    // Taken after the moves by hand, so these and not the first layout are the places that must
    // survive.
    std::map<std::string, pos_t> before = positions();
    changeinventory();
    importreport_t rep;
    ASSERT_EQ(again(&rep), "");
    EXPECT_EQ(rep.added, 1);
    // The campus has 19 devices, and without lab-ap1 18 remain. The new hq-acc4 counts as added,
    // not as kept.
    EXPECT_EQ(rep.kept, 21);  // 18 devices and the 3 sites
    EXPECT_EQ(rep.moved, 0);
    EXPECT_EQ(rep.removed, 1);
    EXPECT_EQ(rep.linksadded, 1);
    EXPECT_EQ(rep.linksremoved, 1);
    // Of the 21 links of the first import, the one to lab-ap1 is gone.
    EXPECT_EQ(rep.linkskept, 20);
    std::map<std::string, pos_t> after = positions();
    for (auto &b : before) {
        // The device that left the inventory is checked separately below.
        if (b.first == "Lab/lab-ap1")
            continue;
        ASSERT_TRUE(after.count(b.first)) << b.first;
        EXPECT_EQ(after[b.first].x, b.second.x) << b.first;
        EXPECT_EQ(after[b.first].y, b.second.y) << b.first;
    }
    int hq = mapnamed("HQ");
    // The new device is appended to HQ, which leaves the object drawn by hand second from the end.
    const mapobject_t &last = map[hq].obj[map[hq].numobjects - 2];
    EXPECT_EQ(last.x, byhand.x);
    EXPECT_EQ(last.y, byhand.y);
    // The import must not give the object drawn by hand a name or a date, or a later import would
    // take it for a device of its own.
    EXPECT_EQ(propcount(hq, T_OBJECT, map[hq].numobjects - 2), 0);
    where_t n = findobject("hq-acc4");
    ASSERT_EQ(n.map, hq);
    EXPECT_EQ(prop(n, "import"), "2027-01-02");
    EXPECT_EQ(typeof_(n), "switch");
    where_t d = findobject("hq-dist1");
    // Measured between the corners of the two icons; the bound of 300 is 20 grid steps.
    double dist = hypot(map[hq].obj[n.obj].x - map[hq].obj[d.obj].x, map[hq].obj[n.obj].y - map[hq].obj[d.obj].y);
    EXPECT_LT(dist, 300) << "the new device lands far from its neighbour";
    EXPECT_GE(linkbetween(hq, "hq-dist1", "hq-acc4"), 0);
    // Gone from the inventory: kept, marked.
    where_t gone = findobject("lab-ap1");
    ASSERT_GE(gone.map, 0);
    EXPECT_EQ(prop(gone, "status"), "removed");
    const SDL_Color &f = map[gone.map].obj[gone.obj].fillcol;
    EXPECT_EQ(f.r, 255);
    EXPECT_EQ(f.g, 0);
    EXPECT_EQ(f.b, 0);
    // COL_SET marks the fill colour as in use. Without that bit, the red checked above would be
    // stored but not say that the object has its own colour.
    EXPECT_EQ(f.unused & COL_SET, COL_SET);
    // The link stays with the device and gets the same mark, so both ends can still be found by
    // name.
    int l = linkbetween(gone.map, "lab-acc2", "lab-ap1");
    ASSERT_GE(l, 0);
    EXPECT_EQ(linkprop(gone.map, l, "status"), "removed");
    EXPECT_EQ(tidyfault(), "");
    EXPECT_EQ(linkfault(), "");
    char why[256];
    EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
}

TEST_F(Reimport, ASecondIdenticalReimportChangesNothing)
{
    movebyhand(findobject("hq-srv1"), 150, 90);
    // The first re-import applies these changes, and the second gets the very same files. That is
    // the case to compare, as it also covers a device already marked as removed.
    changeinventory();
    importreport_t rep;
    ASSERT_EQ(again(&rep), "");
    // Captured after the changes went in, so any difference later comes from the second re-import
    // alone.
    std::string once = documentbytes();
    ASSERT_EQ(again(&rep), "");
    EXPECT_EQ(documentbytes(), once);
    EXPECT_EQ(rep.added, 0);
    EXPECT_EQ(rep.kept, 22);  // 19 devices and 3 sites
    EXPECT_EQ(rep.removed, 1);  // still marked, not marked again
    EXPECT_EQ(rep.linksadded, 0);
    // 20 links from the first import and the one to hq-acc4, which counts as kept by now.
    EXPECT_EQ(rep.linkskept, 21);
}

TEST_F(Reimport, PruneDeletesWhatIsGoneAndEveryOtherItemKeepsItsProperties)
{
    changeinventory();
    importreport_t rep;
    // Pruning deletes what the test above saw marked.
    ASSERT_EQ(again(&rep, TRUE), "");
    EXPECT_EQ(rep.removed, 1);
    EXPECT_EQ(rep.linksremoved, 1);
    EXPECT_EQ(findobject("lab-ap1").map, -1);
    int lab = mapnamed("Lab");
    // Lab had 4 objects and 3 links; lab-ap1 and its one link are gone.
    EXPECT_EQ(map[lab].numobjects, 3);
    EXPECT_EQ(map[lab].numlinks, 2);
    // Every object's name still stands under it.
    for (int m = 0; m < nummaps; m++)
        for (int t = 0; t < map[m].numtext; t++) {
            // Deleting an object shifts the indices of those behind it, and labels and properties
            // refer to objects by index. If either were not renumbered along with them, a label's
            // text would differ from the name of the object it is attached to.
            int o = map[m].textob[t].anchor;
            ASSERT_GE(o, 0);
            const char *label = getprop(m, T_OBJECT, o, "label");
            const char *name = getprop(m, T_OBJECT, o, "name");
            ASSERT_NE(name, nullptr);
            // A label property takes the place of the name under the icon: hq-srv1 shows "File
            // server, 2nd floor".
            EXPECT_STREQ(map[m].textob[t].text, label ? label : name);
        }
    EXPECT_EQ(linkfault(), "");
    char why[256];
    EXPECT_EQ(checkdocument(why, sizeof why), 0) << why;
}

TEST_F(Reimport, ADeviceThatChangesSiteMovesWithWhatItCarried)
{
    where_t w = findobject("hq-acc3");
    // The note and the colour are not in the inventory, so they can reach the new map only if the
    // import carries them over.
    setprop(w.map, T_OBJECT, w.obj, "note", "by hand");
    map[w.map].obj[w.obj].fillcol = SDL_Color{0, 200, 0, COL_SET};
    std::string d = readall(fixture("campus-devices.csv"));
    // The search text covers name, type and site, so the replacement changes the site in that one
    // row and leaves its other fields alone.
    size_t at = d.find("hq-acc3,access,HQ");
    d.replace(at, strlen("hq-acc3,access,HQ"), "hq-acc3,access,Lab");
    writefile(dir + "/devices.csv", d);
    importreport_t rep;
    ASSERT_EQ(again(&rep), "");
    EXPECT_EQ(rep.moved, 1);
    EXPECT_EQ(rep.added, 0);
    // The old indices point into HQ, so the device has to be looked up again.
    w = findobject("hq-acc3");
    ASSERT_EQ(w.map, mapnamed("Lab"));
    EXPECT_EQ(prop(w, "note"), "by hand");
    // The site follows the inventory while the note stays, so imported and handmade properties are
    // treated differently on one object.
    EXPECT_EQ(prop(w, "site"), "Lab");
    EXPECT_EQ(map[w.map].obj[w.obj].fillcol.g, 200);
    EXPECT_EQ(map[w.map].obj[w.obj].w, OBJECTSIZE);
    EXPECT_EQ(map[mapnamed("HQ")].numobjects, 5);
    // Its cable to hq-dist2 now runs between the sites.
    int l = linkbetween(0, "HQ", "Lab");
    ASSERT_GE(l, 0);
    // HQ and Lab had 2 cables between them, and the one to the moved device makes 3.
    EXPECT_EQ(linkprop(0, l, "cables"), "3");
    EXPECT_EQ(tidyfault(), "");
    EXPECT_EQ(linkfault(), "");
}

TEST_F(Reimport, ADeviceBackInTheInventoryIsNoLongerMarked)
{
    std::string full = readall(fixture("campus-devices.csv"));
    changeinventory();
    importreport_t rep;
    ASSERT_EQ(again(&rep), "");
    // Restoring the full files brings lab-ap1 back and at the same time drops hq-acc4, so one
    // import both clears a mark and sets one.
    writefile(dir + "/devices.csv", full);
    writefile(dir + "/links.csv", readall(fixture("campus-links.csv")));
    ASSERT_EQ(again(&rep), "");
    where_t w = findobject("lab-ap1");
    EXPECT_EQ(prop(w, "status"), "(none)");
    // The red of the mark must go with the status, or the device would still look removed.
    EXPECT_EQ(map[w.map].obj[w.obj].fillcol.unused & COL_SET, 0);
    EXPECT_EQ(rep.removed, 1);  // hq-acc4 now
    int l = linkbetween(w.map, "lab-acc2", "lab-ap1");
    EXPECT_EQ(linkprop(w.map, l, "status"), "(none)");
}

// An inventory made in memory: `sites` sites of `each` devices, each
// device linked to the next `links` times over.
inventory_t generated(int sites, int each, int links)
{
    inventory_t inv;
    char err[ERRLEN];
    for (int s = 0; s < sites; s++)
        for (int i = 0; i < each; i++) {
            char name[32], site[32];
            snprintf(name, sizeof name, "s%d-d%d", s, i);
            // A single site is called "big" and several are numbered. The unused argument in the
            // first case is evaluated and ignored by snprintf. The expected messages quote these
            // names.
            snprintf(site, sizeof site, sites == 1 ? "big" : "site%d", s);
            int d = adddevice(&inv, name, "gen", err, sizeof err);
            strcpy(inv.dev[d].type, "switch");
            strcpy(inv.dev[d].site, site);
        }
    // The cables all lie in the first site. With links above 0, each must be more than 1, or a
    // device would be joined to itself.
    for (int k = 0; k < links; k++) {
        char a[32], b[32];
        snprintf(a, sizeof a, "s0-d%d", k % each);
        // The distance to the partner grows by one after each full round. With 200 devices, link 0
        // joins 0 and 1, and link 200 joins 0 and 2, so a large number of links does not repeat
        // the same pairs.
        snprintf(b, sizeof b, "s0-d%d", (k + 1 + k / each) % each);
        addcable(&inv, a, b, "gen", err, sizeof err);
    }
    // Needed here as in run(), because the import works on cables whose ends have been matched to
    // devices.
    resolvecables(&inv);
    return inv;
}

TEST_F(Import, MapsOverTheirLimitsAreRefusedNamingTheSiteAndHowMany)
{
    struct {
        int sites, each, links;
        // The rows show the order of the checks too: 513 objects also exceed the item limit with
        // their labels, but the object limit is named. In the second row 400 objects, 400 labels
        // and 300 links make 1100. The third has 913 items and fails on links alone. In the last,
        // 60 sites and the top map make 61.
        const char *message;
    } cases[] = {
        {1, 513, 0, "site 'big' needs 513 objects, a map holds 512"},
        {1, 400, 300, "site 'big' needs 1100 items (objects, labels and links), a map holds 1024"},
        {1, 200, 513, "site 'big' needs 513 links, a map holds 512"},
        {60, 1, 0, "60 sites need 61 maps, a document holds 60"},
    };
    for (auto &c : cases) {
        SetUp();
        inventory_t inv = generated(c.sites, c.each, c.links);
        importopts_t o{LAYOUT_AUTO, FALSE, "2027-01-02"};
        importreport_t rep;
        char err[ERRLEN] = "";
        EXPECT_EQ(importinventory(&inv, &o, &rep, err, sizeof err), -1) << c.message;
        EXPECT_STREQ(err, c.message);
    }
}

TEST_F(Import, TheLayoutAskedForIsTheOneUsedAndLargeMapsTakeSfdp)
{
    struct {
        std::vector<std::string> files;
        int layout, want;
    } cases[] = {
        {{fixture("spine-leaf.clab.yml")}, LAYOUT_NEATO, LAYOUT_NEATO},
        {{fixture("spine-leaf.clab.yml")}, LAYOUT_SFDP, LAYOUT_SFDP},
        {{fixture("core-sw1.json"), fixture("dist-sw2.json")}, LAYOUT_DOT, LAYOUT_DOT},
    };
    for (auto &c : cases) {
        SetUp();
        importreport_t rep;
        ASSERT_EQ(run(c.files, &rep, c.layout), "");
        // These inputs have no sites, so everything is on the top map.
        EXPECT_EQ(rep.method[0], c.want);
        EXPECT_EQ(tidyfault(), "") << layoutname(c.layout);
    }
    SetUp();
    // A little over the SFDPNODES threshold, with the layout left to the importer. The devices
    // belong to the site "big", so its map, number 1, is the one to look at.
    inventory_t inv = generated(1, SFDPNODES + 50, 300);
    importopts_t o{LAYOUT_AUTO, FALSE, "2027-01-02"};
    importreport_t rep;
    char err[ERRLEN] = "";
    ASSERT_EQ(importinventory(&inv, &o, &rep, err, sizeof err), 0) << err;
    EXPECT_EQ(rep.method[1], LAYOUT_SFDP);
    EXPECT_EQ(map[1].numobjects, SFDPNODES + 50);
    EXPECT_EQ(tidyfault(), "");
    EXPECT_EQ(linkfault(), "");
}

// One malformed file and the exact text that refuses it. The test puts the path in front of the
// message, so a row does not depend on the scratch directory.
struct badinput_t {
    const char *file;     // name, which picks the reader by its ending no more than by content
    const char *content;
    const char *message;  // after the file's path
};

const badinput_t badinputs[] = {
    {"d.csv", "name,type\n\"sw1,switch\n", ":2: a quoted field is not closed"},
    {"d.csv", "name,type\nsw1\n", ":2: 1 fields, the header has 2"},
    {"d.csv", "name,type\nsw\"1,switch\n", ":2: a quote inside an unquoted field"},
    {"d.csv", "name,type\n\"sw1\"x,switch\n", ":2: 'x' after a closing quote"},
    {"d.csv", "foo,bar\n1,2\n",
     ":1: the header names neither a devices table (a column 'name') nor a links table (columns 'a' and 'b')"},
    {"d.csv", "name,a,b\n", ":1: the header names both a devices table (name) and a links table (a, b)"},
    {"d.csv", "name,bad col\n", ":1: column 'bad col' is not a property name"},
    {"d.csv", "name,type,Type\n", ":1: column 'type' twice"},
    {"d.csv", "name,type\nsw1,switch\nsw1,router\n", ":3: device 'sw1' named twice"},
    {"d.csv", "name,type\n,switch\n", ":2: the device has no name"},
    {"l.csv", "a,b,width\nx,y,9\n", ":2: bad width '9'"},
    {"l.csv", "a,b,dash\nx,y,wavy\n", ":2: bad dash 'wavy'"},
    {"l.csv", "a,b,colour\r\nx,y,#12345\r\n", ":2: bad colour '#12345'"},
    {"l.csv", "a,b\n\"multi\nline\",\n", ":2: the link has no b end"},
    {"x.json", "{\"lldp\": {\"interface\": [}",
     ": parse error at line 1, column 25: syntax error while parsing value - unexpected '}'; expected '[', '{', or "
     "a literal"},
    {"x.json", "{\"lldp\": {\"interface\": [1e400]}}", ": number overflow parsing '1e400'"},
    {"x.json", "{\"lldp\": {\"interface\": [3]}}", ": lldp.interface[0]: expected an object"},
    {"x.json", "{\"lldp\": {\"interface\": {\"eth0\": {\"chassis\": 5, \"port\": {}}}}}",
     ": lldp.interface.eth0.chassis: no chassis object"},
    {"x.json", "{\"lldp\": {\"interface\": {\"eth0\": {\"chassis\": {\"sw\": {}}, \"port\": 1}}}}",
     ": lldp.interface.eth0.port: no port object"},
    {"x.json", "{\"lldp\": 7}", ": lldp: expected an object"},
    {"x.json", "{\"results\": 3}", ": results: expected a list"},
    {"x.json", "{\"results\": [{\"id\": 1}]}", ": results[0]: neither a device (name) nor a cable (a_terminations)"},
    {"x.json", "{\"results\": [7]}", ": results[0]: expected an object"},
    {"x.json", "{\"foo\": 1}",
     ": JSON that is neither lldpctl's (an \"lldp\" object) nor NetBox's (a \"results\" list)"},
    {"lab.clab.yml", "name: x\ntopology:\n  nodes: [a, b]\n", ":3: topology.nodes: expected a mapping"},
    {"lab.clab.yml", "topology:\n  nodes:\n    a: {}\n  links:\n    - endpoints: [\"a\", \"b:e1\"]\n",
     ":5: topology.links[0].endpoints: an endpoint is not NODE:INTERFACE"},
    {"lab.clab.yml", "topology:\n  nodes:\n    a: {}\n  links:\n    - endpoints: [\"a:e1\"]\n",
     ":5: topology.links[0].endpoints: expected a list of two endpoints"},
    {"lab.clab.yml", "topology:\n  nodes:\n    a: 1\n   b: 2\n", ":4:4: end of map not found"},
    {"lab.clab.yml", "topology:\n  nodes: {a: [}\n", ":2:15: illegal flow end"},
    {"lab.clab.yml", "name: lab\nkinds: {}\n", ": YAML without a \"topology\" (not a containerlab file)"},
};

TEST_F(Import, MalformedInputsOfEachKindAreRefusedWithTheirPlace)
{
    std::string dir = makescratchdir();
    for (const badinput_t &c : badinputs) {
        std::string path = dir + "/" + c.file;
        writefile(path, c.content);
        // A new inventory for each row, so a device read before one failure cannot turn up as a
        // duplicate in the next.
        inventory_t inv;
        char err[ERRLEN] = "";
        EXPECT_EQ(readinventoryfile(path.c_str(), &inv, err, sizeof err), -1) << c.message;
        // The whole text is compared, so the wording that a parser itself supplies is part of the
        // test.
        EXPECT_EQ(std::string(err), path + c.message);
    }
    inventory_t inv;
    char err[ERRLEN] = "";
    // A file that cannot be opened has no line to name, so the system's reason follows the path
    // directly.
    std::string missing = dir + "/none.csv";
    EXPECT_EQ(readinventoryfile(missing.c_str(), &inv, err, sizeof err), -1);
    EXPECT_EQ(std::string(err), missing + ": cannot open: No such file or directory");
}

TEST_F(Import, AMalformedTypesFileIsRefusedWithItsLine)
{
    struct {
        const char *content, *message;
    } cases[] = {
        {"pdu storage\ntoaster toaster\n", ":2: 'toaster' is no object type of objects.dat"},
        {"# one\npdu\n", ":2: expected KEY TYPE [TIER]"},
        {"pdu storage core extra\n", ":1: expected KEY TYPE [TIER]"},
        {"pdu storage top\n", ":1: tier 'top' is none of core, distribution, access, host, none"},
    };
    std::string dir = makescratchdir();
    for (auto &c : cases) {
        writefile(dir + "/t", c.content);
        char err[ERRLEN] = "";
        EXPECT_EQ(readtypes((dir + "/t").c_str(), err, sizeof err), -1);
        EXPECT_EQ(std::string(err), dir + "/t" + c.message);
    }
}

TEST_F(Import, CsvFieldsFollowRfc4180)
{
    std::string dir = makescratchdir();
    // Covers a byte order mark, header names with capitals and spaces around them, a comma,
    // doubled quotes and a line break inside quotes, and an empty line between records. The mark
    // must not become part of the first column's name, or there would be no column "name".
    writefile(dir + "/d.csv",
              "\xEF\xBB\xBF" "Name, Type ,site,label,note\r\n"
              "\"sw,1\",switch,,\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"
              "\r\n"
              "r2,router,,,\r\n");
    importreport_t rep;
    ASSERT_EQ(run({dir + "/d.csv"}, &rep), "");
    where_t w = findobject("sw,1");
    // The site field is empty, which puts the device on the top map.
    ASSERT_EQ(w.map, 0);
    EXPECT_EQ(prop(w, "label"), "say \"hi\"");
    // The line break is a carriage return and a line feed, hence two spaces.
    EXPECT_EQ(prop(w, "note"), "two  lines");  // control characters become spaces
    EXPECT_EQ(typeof_(w), "switch");
    EXPECT_EQ(typeof_(findobject("r2")), "router");
    // An empty field gives no property at all, rather than one with an empty value.
    EXPECT_EQ(prop(findobject("r2"), "note"), "(none)");
}

// The built program.
struct toolrun_t {
    runresult r;
    std::string dir;
};

toolrun_t importtool(const std::vector<std::string> &args, const std::string &dir)
{
    // The fixed clock gives the same day that run() passes as its date, so two runs can write
    // identical files. Leak detection is off so that, in a build with the address sanitizer, a
    // leak report cannot change the exit status or the error text.
    std::vector<std::string> env = {"SOURCE_DATE_EPOCH=1798848000", "ASAN_OPTIONS=detect_leaks=0"};
    // The program runs inside dir, so relative names in the arguments are read and written there.
    return toolrun_t{runprogram(programpath("kelvane-import"), args, dir, env), dir};
}

// True for whatever stat() can reach, a directory included; a failure of any kind counts as not
// there.
bool exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

TEST_F(Import, TheProgramReportsOnStandardOutputAndReimportsIntoTheFile)
{
    std::string dir = makescratchdir();
    toolrun_t t = importtool({fixture("campus-devices.csv"), fixture("campus-links.csv"), "campus.map"}, dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    EXPECT_EQ(t.r.errors, "");
    // The 3 sites are counted among the devices, 19 + 3 = 22, and the links are the sum over the
    // maps, 9 + 5 + 3 + 4 = 21.
    EXPECT_EQ(t.r.output,
              "devices: 22 added, 0 kept, 0 moved by layout, 0 removed\n"
              "links: 21 added, 0 kept, 0 removed\n"
              "maps: 4 (laid out: Toplevel neato, HQ dot, Lab dot, Dorm dot)\n");
    std::string first = readall(dir + "/campus.map");
    // The version field is 8 characters wide, so the 5 of the version are followed by 3 spaces.
    EXPECT_EQ(first.compare(0, 8, "V1.9c   "), 0);
    // The properties go with the file: a re-import of the same inventory
    // finds everything and writes the same bytes.
    t = importtool({"--into", "campus.map", fixture("campus-devices.csv"), fixture("campus-links.csv"), "again.map"},
                   dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    // No map was laid out this time, so the list in brackets is missing after the number of maps.
    EXPECT_EQ(t.r.output,
              "devices: 0 added, 22 kept, 0 moved by layout, 0 removed\n"
              "links: 0 added, 21 kept, 0 removed\n"
              "maps: 4\n");
    EXPECT_EQ(readall(dir + "/again.map"), first);
    // The same through the JSON text form.
    t = importtool({fixture("campus-devices.csv"), fixture("campus-links.csv"), "campus.json"}, dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    std::string json = readall(dir + "/campus.json");
    // rfind with position 0 can match just at the start, which makes it a test for a prefix.
    EXPECT_EQ(json.rfind("{", 0), 0u);
    EXPECT_NE(json.find("\"hq-srv1\""), std::string::npos);
    t = importtool({"--into", "campus.json", fixture("campus-devices.csv"), fixture("campus-links.csv"), "again.json"},
                   dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    EXPECT_EQ(t.r.output.rfind("devices: 0 added, 22 kept, 0 moved by layout, 0 removed\n", 0), 0u) << t.r.output;
    EXPECT_EQ(readall(dir + "/again.json"), json);
}

TEST_F(Import, TheProgramKeepsObjectsMovedByHandInTheEditorsFile)
{
    std::string dir = makescratchdir();
    toolrun_t t = importtool({fixture("campus-devices.csv"), fixture("campus-links.csv"), "campus.map"}, dir);
    ASSERT_EQ(t.r.status, 0) << t.r.errors;
    // Loads the program's file into this process, so the move goes through the editor's own code
    // and is saved in the editor's way.
    ASSERT_EQ(loadmap((dir + "/campus.map").c_str()), 0);
    movebyhand(findobject("hq-acc1"), 300, 150);
    movebyhand(findobject("hq-srv1"), 210, 120);
    std::map<std::string, pos_t> before = positions();
    ASSERT_EQ(savedocument((dir + "/campus.map").c_str()), 0);
    writefile(dir + "/devices.csv", readall(fixture("campus-devices.csv")) + "hq-acc4,access,HQ,,A-203,R3\n");
    writefile(dir + "/links.csv", readall(fixture("campus-links.csv")) + "hq-dist1,hq-acc4,,,,,,10G\n");
    // Input and output are the same file, the usual way to update a map in place.
    t = importtool({"--into", "campus.map", "devices.csv", "links.csv", "campus.map"}, dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    // Just HQ is listed, since it alone got a new object; the other maps keep their places without
    // a layout.
    EXPECT_EQ(t.r.output,
              "devices: 1 added, 22 kept, 0 moved by layout, 0 removed\n"
              "links: 1 added, 21 kept, 0 removed\n"
              "maps: 4 (laid out: HQ neato)\n");
    // Replaces the document in memory with what the program wrote, so the positions compared below
    // come from the file.
    ASSERT_EQ(loadmap((dir + "/campus.map").c_str()), 0);
    std::map<std::string, pos_t> after = positions();
    for (auto &b : before) {
        EXPECT_EQ(after[b.first].x, b.second.x) << b.first;
        EXPECT_EQ(after[b.first].y, b.second.y) << b.first;
    }
    // The one extra name is the new device; nothing else was added or lost.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(findobject("hq-acc4").map, mapnamed("HQ"));
    EXPECT_EQ(tidyfault(), "");
}

TEST_F(Import, TheProgramRefusesBadInputsAndArgumentsWritingNothing)
{
    std::string dir = makescratchdir();
    writefile(dir + "/bad.csv", "name,type\n\"sw1,switch\n");
    // Status 1 is for input that cannot be used and 2 for wrong arguments, such as an unknown
    // layout, --prune without --into, or no input file. For 2 the errors field stays empty,
    // because just the start of the usage text is checked.
    struct {
        std::vector<std::string> args;
        int status;
        std::string errors;
    } cases[] = {
        {{"bad.csv", "out.map"}, 1, "kelvane-import: bad.csv:2: a quoted field is not closed\n"},
        {{fixture("campus-devices.csv"), "nosuch.csv", "out.map"}, 1,
         "kelvane-import: nosuch.csv: cannot open: No such file or directory\n"},
        {{"--into", "nosuch.map", fixture("campus-devices.csv"), "out.map"}, 1,
         "kelvane-import: ERROR: Cannot open 'nosuch.map'. No such file or directory\n"},
        {{"--types", "nosuch.types", fixture("campus-devices.csv"), "out.map"}, 1,
         "kelvane-import: nosuch.types: cannot open\n"},
        {{"--layout", "circo", fixture("campus-devices.csv"), "out.map"}, 2, ""},
        {{"--prune", fixture("campus-devices.csv"), "out.map"}, 2, ""},
        {{"out.map"}, 2, ""},
    };
    for (auto &c : cases) {
        toolrun_t t = importtool(c.args, dir);
        EXPECT_EQ(t.r.status, c.status) << c.args[0];
        if (c.status == 2)
            EXPECT_EQ(t.r.errors.rfind("usage: kelvane-import ", 0), 0u) << t.r.errors;
        else
            EXPECT_EQ(t.r.errors, c.errors);
        EXPECT_EQ(t.r.output, "");
        // The directory is shared by all rows, so this also shows that no earlier row left an
        // output file behind.
        EXPECT_FALSE(exists(dir + "/out.map")) << c.args[0];
    }
}

TEST_F(Import, TheProgramListsTheMappingTableAndWarnsOnStandardError)
{
    std::string dir = makescratchdir();
    writefile(dir + "/types", "pdu storage host\n");
    // Listing the table needs neither input files nor an output name.
    toolrun_t t = importtool({"--types", "types", "--list-types"}, dir);
    EXPECT_EQ(t.r.status, 0) << t.r.errors;
    // The entry from the types file comes first, ahead of the built-in ones.
    EXPECT_EQ(t.r.output.rfind("pdu                    storage        host\n", 0), 0u) << t.r.output;
    // The newline in front ties the match to the start of a line, so a longer key that ends in
    // "core" does not pass.
    EXPECT_NE(t.r.output.find("\ncore                   router         core\n"), std::string::npos);
    EXPECT_NE(t.r.output.find("\naccess-point           access-point   host\n"), std::string::npos);
    t = importtool({fixture("netbox-devices.json"), fixture("netbox-cables.json"), "nb.map"}, dir);
    // Warnings do not make the run fail: the map is still written and the status is 0.
    EXPECT_EQ(t.r.status, 0);
    // This run has no --types, so pdu is unknown here. The warning from resolving cables comes
    // before the one about types, and the cable is named by its index in the list, counted from 0.
    EXPECT_EQ(t.r.errors, "kelvane-import: warning: " + fixture("netbox-cables.json") +
                              ": results[3]: a cable end that is no device's interface, cable skipped\n"
                              "kelvane-import: warning: unknown type 'pdu': 1 device(s) drawn as 'rack'\n");
}

}  // namespace
