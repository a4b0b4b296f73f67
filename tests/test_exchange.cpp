// GraphML, DOT and draw.io exports, each read by the tool it is made for:
// networkx reads the GraphML, Graphviz's neato draws the DOT file with the
// positions given, and the mxGraph library decodes the draw.io pages in
// headless Chromium. What they report must be the document.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"

namespace {

// Takes its argument by value, so the caller's list keeps its order. Comparing two sorted copies
// ignores the order in which a tool reports items, yet a missing, extra or repeated line still
// shows.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Any failure of stat counts as absent. Directories count as present, which the check on "missing"
// below relies on.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Seven characters and the terminator fill the buffer exactly, since each 8-bit channel takes two
// digits: {200, 0, 0} gives "#c80000". The flag byte plays no part, so callers test for flows or
// an unset fill themselves.
std::string hexcolour(SDL_Color c)
{
    char b[8];
    snprintf(b, sizeof b, "#%02x%02x%02x", c.r, c.g, c.b);
    return b;
}

// The flow mark is one bit of the colour's fourth byte, so it is masked out rather than compared;
// other flags may be set beside it.
bool isflowitem(SDL_Color c) { return (c.unused & COL_FLOW) != 0; }

// The label the formats give object i: its name property, else the text of
// the first non-empty text item attached to it.
std::string labelof(int n, int i)
{
    // The property wins over attached texts: object 1 of map 3 is labelled "Pump <A>" although
    // text 0 hangs on it. The draw.io test depends on this precedence when it decides which texts
    // remain separate cells.
    if (const char *p = getprop(n, T_OBJECT, i, "name"))
        return p;
    // The lowest index wins among several attached texts, and empty ones are passed over.
    for (int k = 0; k < map[n].numtext; k++)
        if (map[n].textob[k].anchor == i && map[n].textob[k].text[0])
            return map[n].textob[k].text;
    return "";
}

// Is link i of map n written: neither it nor its objects hidden flows.
bool linkwritten(int n, int i, bool flows)
{
    // Both ends must be valid object indexes, as they are used unchecked once flows are hidden.
    // Link 1 of map 3 is left out then because its destination, object 2, has a flow fill.
    const link_t &l = map[n].olink[i];
    return flows || (!isflowitem(l.col) && !isflowitem(map[n].obj[l.srcobj].fillcol) &&
                     !isflowitem(map[n].obj[l.dstobj].fillcol));
}

// Both tables are indexed by two-bit fields of a link's style: bits 8 and 9 choose the dash, bits
// 16 and 17 the arrows, and the low byte is the width. The style 3 | 2 << 8 | 2 << 16 therefore
// reads as width 3, "dashed", "end".
const char *const dashes[] = {"solid", "dotted", "dashed", "dashdot"};
const char *const arrows[] = {"none", "start", "end", "both"};

// The campus example, plus a fourth map reached from the third and leading
// back to the top, with properties (one named like a GraphML key), texts
// that need escaping and a flow object with its link.
void buildexample()
{
    // The ASSERT macros return from the function they stand in, which is why this one returns
    // void. The failure is still recorded, and gtest then skips the test body.
    ASSERT_EQ(loadmap(datapath("campus.map").c_str()), 0) << statustext;
    // The rest counts on the loaded maps being 0 to 2, so that index 3 is the next free one.
    ASSERT_EQ(nummaps, 3);
    nummaps = 4;
    initmap(3);
    snprintf(map[3].name, sizeof map[3].name, "Basement & <pipes>");
    map_t *m = &map[3];
    // Child 0 closes a cycle from map 3 back to the top. An exporter that nests maps has to stop
    // there instead of descending again.
    m->obj[0] = mapobject_t{0, 40, 60, 50, 40, 0, {10, 20, 30, 1}};
    // The odd size puts the centre at half units, 330.5 and 106.5. Graphviz places nodes by their
    // centre, so a position rounded to whole units would show up in the neato test.
    m->obj[1] = mapobject_t{1, 300, 90, 61, 33, -1, {0, 0, 0, 0}};
    // This object and the link to it are expected only when the exporter is given -f.
    m->obj[2] = mapobject_t{2, 500, 300, 40, 40, -1, {0, 0, 255, COL_FLOW}};
    m->numobjects = 3;
    link_t l = {};
    l.srcobj = 0, l.srcxoff = 25, l.srcyoff = 20, l.dstobj = 1, l.dstxoff = 30, l.dstyoff = 16;
    l.npoints = 2, l.point[0] = {100, 200}, l.point[1] = {250, 200};
    // Each field differs from what a plain link holds, so the dash, the arrows and the width are
    // all visible in the GraphML comparison.
    l.col = {200, 0, 0, 1}, l.style = 3 | 2 << 8 | 2 << 16;
    m->olink[0] = l;
    // Clears the bends and offsets of link 0, which would otherwise carry over into link 1.
    l = link_t{};
    l.srcobj = 1, l.dstobj = 2, l.col = {0, 0, 0, 1}, l.style = 1;
    m->olink[1] = l;
    m->numlinks = 2;
    text_t t = {};
    // Quotes, angle brackets and an ampersand test the escaping, and the byte 0xe9 tests the
    // conversion from Latin-1. The text belongs to an object that has a name property, so draw.io
    // must keep it as a text cell of its own.
    snprintf(t.text, sizeof t.text, "Pump \"A\" <1> & caf\xe9");
    t.x = 0, t.y = 42, t.w = 80, t.h = 9, t.c = {0, 0, 0, 1}, t.anchor = 1;
    m->textob[0] = t;
    // Only the string, the position and the anchor change; size and colour stay those of the first
    // text. With anchor -1 the position belongs to the map and not to an object.
    snprintf(t.text, sizeof t.text, "free text");
    t.x = 200, t.y = 400, t.anchor = -1;
    m->textob[1] = t;
    m->numtext = 2;
    // The stacking list names each item once, so its length must equal the sum of the counts: 2
    // links, 3 objects and 2 texts make 7. Adding an item above means adding an entry here and
    // raising numthings.
    const thing_t stack[] = {{0, T_LINK}, {1, T_LINK}, {0, T_OBJECT}, {1, T_OBJECT}, {2, T_OBJECT}, {0, T_TEXT}, {1, T_TEXT}};
    memcpy(m->thing, stack, sizeof stack);
    m->numthings = 7;
    // The dormitory (map 2) leads down to it.
    map_t *dorm = &map[2];
    // This makes map 3 reachable, and it is the source of the step "map2/m2o0/map3" in the
    // expected nesting.
    dorm->obj[0].child = 3;
    ASSERT_EQ(setprop(3, T_OBJECT, 0, "ip", "10.0.0.1"), 0);
    // The name clashes with the key GraphML uses for the object's label, so it has to come out as
    // "prop.label" and leave the real label alone.
    ASSERT_EQ(setprop(3, T_OBJECT, 0, "label", "not the label"), 0);
    ASSERT_EQ(setprop(3, T_OBJECT, 1, "name", "Pump <A>"), 0);
    ASSERT_EQ(setprop(3, T_LINK, 0, "speed", "1G & more"), 0);
}

// The document exists twice: in memory, from which the tests work out what they expect, and as
// doc.map in the scratch directory, which the child process reads. A test that changed map[] after
// SetUp would compare against something the exporter never saw.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the old document and its properties go first, then the example is
        // built, and only then is it saved. The property table is shared by the whole test
        // program, so TearDown empties it again.
        freshdocument();
        clearallprops();
        dir = makescratchdir();
        buildexample();
        ASSERT_EQ(savemap((dir + "/doc.map").c_str()), 0) << statustext;
    }
    void TearDown() override { clearallprops(); }
    // Runs in the scratch directory, so the tests can pass plain names such as "doc.map" and look
    // for the results under dir.
    runresult exporter(const std::vector<std::string> &args) { return runexporter(args, dir); }
    std::string dir;
};

}  // namespace

// networkx reads the file: every object of every map as a node with its
// data, every link as an edge; the maps nest as the hierarchy does.
TEST_F(Exchange, NetworkxReadsTheGraphML)
{
    // Both passes write the same doc.graphml; the second replaces the first, so each pass has to
    // check its file before the next begins.
    for (bool flows : {false, true}) {
        SCOPED_TRACE(flows ? "flows shown" : "flows hidden");
        std::vector<std::string> args = {"doc.map", "doc.graphml"};
        if (flows)
            args.insert(args.begin(), "-f");
        runresult r = exporter(args);
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.output + r.errors, "");
        // Prints one line per node or edge with its data sorted by key, the order std::map gives
        // on this side. The unicode_escape step keeps the output ASCII and stops a line break in a
        // value from splitting a record.
        const char *script =
            "import sys, networkx as nx\n"
            "G = nx.read_graphml(sys.argv[1])\n"
            "def s(v): return str(v).encode('unicode_escape').decode()\n"
            "for n, d in G.nodes(data=True):\n"
            "    print('node', n, ' '.join(k + '=' + s(v) for k, v in sorted(d.items())))\n"
            "for a, b, d in G.edges(data=True):\n"
            "    print('edge', a, b, ' '.join(k + '=' + s(v) for k, v in sorted(d.items())))\n";
        r = runprogram("/usr/bin/python3", {"-c", script, dir + "/doc.graphml"}, dir, {});
        ASSERT_EQ(r.status, 0) << r.errors;
        std::vector<std::string> want;
        // Mirrors Python's unicode_escape for Latin-1, where the byte equals the code point: 0xe9
        // becomes \xe9. The loop variable must be unsigned, or such bytes could be negative and
        // miss the test. Backslashes and control characters, which Python rewrites too, are passed
        // through unchanged.
        auto esc = [](const std::string &s) {
            std::string o;
            for (unsigned char c : s)
                if (c >= 128) {
                    char b[8];
                    snprintf(b, sizeof b, "\\x%02x", c);
                    o += b;
                } else {
                    o += (char)c;
                }
            return o;
        };
        for (int n = 0; n < nummaps; n++) {
            const map_t *m = &map[n];
            for (int i = 0; i < m->numobjects; i++) {
                const mapobject_t &o = m->obj[i];
                if (!flows && isflowitem(o.fillcol))
                    continue;
                // The numbers are compared as Python prints them, so the file must declare these
                // keys as integers: a floating type would give "40.0" where "40" is wanted. A fill
                // without COL_SET is expected as the word "none", not as a colour.
                std::map<std::string, std::string> d = {
                    {"label", esc(labelof(n, i))}, {"icon", objtype[o.type].name}, {"x", std::to_string(o.x)},
                    {"y", std::to_string(o.y)}, {"width", std::to_string(o.w)}, {"height", std::to_string(o.h)},
                    {"fill", (o.fillcol.unused & COL_SET) ? hexcolour(o.fillcol) : "none"}};
                // Properties join the object's own data in one map. A name property therefore
                // appears twice, as the label and under "name", while one called "label" gets the
                // prefix that keeps it from overwriting the label.
                for (int p = 0; p < propcount(n, T_OBJECT, i); p++) {
                    const prop_t *pr = propat(n, T_OBJECT, i, p);
                    d[std::string(strcmp(pr->name, "label") == 0 ? "prop." : "") + pr->name] = esc(pr->value);
                }
                std::string l = "node m" + std::to_string(n) + "o" + std::to_string(i);
                for (auto &kv : d)
                    if (!kv.second.empty())  // an empty value is not written
                        l += " " + kv.first + "=" + kv.second;
                want.push_back(l);
            }
            for (int i = 0; i < m->numlinks; i++) {
                // The same rule as for objects, but a link also disappears when either of its ends
                // does; an edge to an unwritten node would make networkx create that node.
                if (!linkwritten(n, i, flows))
                    continue;
                const link_t &k = m->olink[i];
                std::string points;
                for (int p = 0; p < k.npoints; p++)
                    points += (p ? " " : "") + std::to_string(k.point[p].x) + "," + std::to_string(k.point[p].y);
                // Takes the style apart as described at the tables. The link's own id, such as
                // "m3l0", is read back as an ordinary piece of edge data.
                std::map<std::string, std::string> d = {
                    {"colour", hexcolour(k.col)}, {"width", std::to_string(k.style & 255)},
                    {"dash", dashes[k.style >> 8 & 3]}, {"arrows", arrows[k.style >> 16 & 3]},
                    {"id", "m" + std::to_string(n) + "l" + std::to_string(i)}};
                // A straight link carries no points key, so the expected line must lack it as
                // well. Link 0 of map 3 gives "100,200 250,200".
                if (k.npoints)
                    d["points"] = points;
                // Values are used without esc here, so link properties in the example have to stay
                // plain ASCII.
                for (int p = 0; p < propcount(n, T_LINK, i); p++)
                    d[propat(n, T_LINK, i, p)->name] = propat(n, T_LINK, i, p)->value;
                std::string l = "edge m" + std::to_string(n) + "o" + std::to_string(k.srcobj) + " m" +
                                std::to_string(n) + "o" + std::to_string(k.dstobj);
                for (auto &kv : d)
                    l += " " + kv.first + "=" + kv.second;
                want.push_back(l);
            }
        }
        std::vector<std::string> got = sorted(splitlines(r.output));
        want = sorted(want);
        // A difference in count does not end the test, so the loop stops at the shorter list and
        // still prints the lines that differ.
        EXPECT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size() && i < want.size(); i++)
            EXPECT_EQ(got[i], want[i]);
        // Each map's graph lies inside the node of the object that first leads to it.
        const char *nesting =
            "import sys, xml.etree.ElementTree as ET\n"
            "ns = '{http://graphml.graphdrawing.org/xmlns}'\n"
            "def walk(g, path):\n"
            "    print(path + g.get('id'))\n"
            "    for n in g.findall(ns + 'node'):\n"
            "        for sub in n.findall(ns + 'graph'):\n"
            "            walk(sub, path + g.get('id') + '/' + n.get('id') + '/')\n"
            "for g in ET.parse(sys.argv[1]).getroot().findall(ns + 'graph'):\n"
            "    walk(g, '')\n";
        r = runprogram("/usr/bin/python3", {"-c", nesting, dir + "/doc.graphml"}, dir, {});
        ASSERT_EQ(r.status, 0) << r.errors;
        // The same nesting is wanted with and without flows. Map 3 appears once and has nothing
        // below it, although its object 0 leads to map 0: the way back to a map already placed is
        // not nested.
        EXPECT_EQ(r.output, "map0\nmap0/m0o11/map1\nmap0/m0o12/map2\nmap0/m0o12/map2/m2o0/map3\n");
    }
}

// neato -n2 draws the DOT file without a word and puts every node where the
// document has its object.
TEST_F(Exchange, NeatoDrawsTheDotFileWithTheDocumentsPositions)
{
    runresult r = exporter({"doc.map", "doc.dot"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string dot = readall(dir + "/doc.dot");
    // Every map has to appear as its own cluster, numbered like the map.
    for (int n = 0; n < nummaps; n++)
        EXPECT_NE(dot.find("subgraph cluster_" + std::to_string(n) + " {"), std::string::npos) << n;
    // Inside a quoted DOT string the ampersand and angle brackets stand as they are; escaping them
    // as in XML would be wrong here.
    EXPECT_NE(dot.find("label=\"Basement & <pipes>\""), std::string::npos);
    EXPECT_NE(dot.find("label=\"Pump <A>\""), std::string::npos);
    // The key is quoted because a dot is not allowed in a bare DOT name.
    EXPECT_NE(dot.find("\"prop.speed\"=\"1G & more\""), std::string::npos);
    r = runprogram("/usr/bin/neato", {"-n2", "-Tsvg", "-o", "doc.svg", "doc.dot"}, dir, {});
    ASSERT_EQ(r.status, 0) << r.errors;
    // Graphviz reports doubtful input as warnings while still succeeding, so the exit status alone
    // would not reveal them.
    EXPECT_EQ(r.output + r.errors, "");
    std::string svg = readall(dir + "/doc.svg");
    // The graph's group is moved by translate(tx ty); each node is a title and a box.
    size_t t = svg.find("class=\"graph\" transform=\"scale(1 1) rotate(0) translate(");
    ASSERT_NE(t, std::string::npos);
    double tx = 0, ty = 0;
    // The search starts at the group's own attribute, so a translate elsewhere in the file cannot
    // be picked up. A result of 2 means both numbers were read.
    ASSERT_EQ(sscanf(svg.c_str() + svg.find("translate(", t), "translate(%lf %lf)", &tx, &ty), 2);
    std::vector<std::string> got, want;
    // Advancing by one after each match is enough to find the next node group; the loop ends when
    // find returns npos.
    for (size_t at = 0; (at = svg.find("<g id=\"node", at)) != std::string::npos; at++) {
        // The 7 is the length of "<title>", so a points at the name itself.
        size_t a = svg.find("<title>", at) + 7, b = svg.find("</title>", a);
        std::string title = svg.substr(a, b - a);
        // The DOT file has this one node that stands for no object, so it has no partner in the
        // expected list.
        if (title == "origin")
            continue;
        size_t p = svg.find("<polygon", b), q = svg.find("points=\"", p) + 8;
        // The box must lie inside this node's group. A node drawn without a polygon would
        // otherwise borrow the next one's corners; with none left, p is npos and the check fails
        // too.
        ASSERT_LT(p, svg.find("</g>", b)) << title;
        std::istringstream pts(svg.substr(q, svg.find('"', q) - q));
        // The limits start inside out, so the first corner replaces all four. For object 0 of map
        // 3 the shifted corners should span 40 to 90 and 60 to 100, which gives "m3o0 40 60 50
        // 40".
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9, x, y;
        char comma;
        while (pts >> x >> comma >> y) {
            x0 = std::min(x0, x + tx), x1 = std::max(x1, x + tx);
            y0 = std::min(y0, y + ty), y1 = std::max(y1, y + ty);
        }
        char line[128];
        // With %g six significant digits remain and trailing zeros vanish, so sums carrying tiny
        // rounding errors still match the whole numbers printed with %d below.
        snprintf(line, sizeof line, "%s %g %g %g %g", title.c_str(), x0, y0, x1 - x0, y1 - y0);
        got.push_back(line);
    }
    for (int n = 0; n < nummaps; n++)
        for (int i = 0; i < map[n].numobjects; i++) {
            const mapobject_t &o = map[n].obj[i];
            // The export ran without -f, so flow objects must be absent from the drawing.
            if (isflowitem(o.fillcol))
                continue;
            char line[128];
            snprintf(line, sizeof line, "m%do%d %d %d %d %d", n, i, o.x, o.y, o.w, o.h);
            want.push_back(line);
        }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(sorted(got), sorted(want));
}

namespace {

// Headless Chromium on a page of our own, printing its document.
runresult browse(const std::string &dir, const std::string &page)
{
    // A profile inside the scratch directory, also given as home and for configuration and cache,
    // keeps the run apart from the user's own browser settings.
    std::string profile = dir + "/profile";
    mkdir(profile.c_str(), 0700);
    // A hanging browser is told to stop after 90 seconds and killed 5 seconds later, which reaches
    // the caller as a non-zero status. The virtual time budget lets the page's scripts finish
    // before --dump-dom prints the resulting document.
    std::vector<std::string> args = {"-k", "5", "90", "/usr/bin/chromium", "--headless", "--disable-gpu",
                                     "--disable-quic", "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                                     "--user-data-dir=" + profile, "--virtual-time-budget=10000", "--dump-dom"};
    if (geteuid() == 0)
        args.push_back("--no-sandbox");  // the sandbox refuses to start as root
    // The page must be an absolute path to form a valid file URL.
    args.push_back("file://" + page);
    return runprogram("/usr/bin/timeout", args, dir,
                      {"HOME=" + profile, "XDG_CONFIG_HOME=" + profile, "XDG_CACHE_HOME=" + profile});
}

// The ampersand comes last on purpose: "&amp;lt;" must become "&lt;", whereas decoding "&amp;"
// first would turn it into "<". Each replacement shortens the string, so the loops end.
std::string unhtml(std::string s)
{
    const std::pair<const char *, const char *> refs[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (auto &r : refs)
        for (size_t at; (at = s.find(r.first)) != std::string::npos;)
            s.replace(at, strlen(r.first), r.second);
    return s;
}

// Latin-1 as the UTF-8 the browser reports.
std::string utf8(const std::string &s)
{
    std::string o;
    for (unsigned char c : s)
        if (c >= 128) {
            // A code from 128 to 255 takes two bytes, the upper two bits in the first and the
            // lower six in the second: 0xE9 becomes C3 A9.
            o += (char)(0xC0 | c >> 6);
            o += (char)(0x80 | (c & 0x3F));
        } else {
            o += (char)c;
        }
    return o;
}

}  // namespace

// mxGraph (the npm registry's mxgraph package, installed by the project's
// script into the build directory) decodes every page of the file in
// Chromium: its cells, their geometry and the links between the pages.
TEST_F(Exchange, MxGraphDecodesEveryDrawioPage)
{
    std::string npm = std::string(KELVANE_BINDIR) + "/npm";
    runresult r = runprogram("/bin/sh", {std::string(KELVANE_SOURCEDIR) + "/scripts/install-mxgraph.sh", npm}, dir, {});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    std::string lib = npm + "/node_modules/mxgraph/javascript";
    // Without this file the probe could report nothing but an undefined name, so its absence is
    // caught here first.
    ASSERT_TRUE(exists(lib + "/mxClient.js"));
    r = exporter({"doc.map", "doc.drawio"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string file = readall(dir + "/doc.drawio");
    // The file is pasted into a script element below, and this sequence would end that element
    // early and cut the data short.
    ASSERT_EQ(file.find("</script"), std::string::npos);
    // Each page is serialised and parsed again as a document of its own, because cell ids such as
    // "0" and "1" recur on every page and must be resolved within it. Those two are the root and
    // the default layer and are skipped. A cell whose value is an element prints as a vertex, one
    // with a plain string as a text. An exception becomes an "error" line, which matches nothing
    // expected.
    const std::string script = R"(
var out = [];
try {
  var doc = mxUtils.parseXml(document.getElementById('data').textContent);
  var pages = doc.documentElement.getElementsByTagName('diagram');
  for (var d = 0; d < pages.length; d++) {
    var dg = pages[d];
    var page = mxUtils.parseXml(mxUtils.getXml(dg.getElementsByTagName('mxGraphModel')[0]));
    var model = new mxGraphModel();
    new mxCodec(page).decode(page.documentElement, model);
    out.push('page ' + dg.getAttribute('id') + ' ' + dg.getAttribute('name'));
    for (var id in model.cells) {
      var c = model.cells[id], g = c.getGeometry(), v = c.value, el = v && v.getAttribute;
      if (id == '0' || id == '1') continue;
      if (c.isEdge())
        out.push('edge ' + id + ' ' + c.source.id + ' ' + c.target.id + ' ' +
                 (g.points || []).map(function (p) { return p.x + ',' + p.y; }).join(' '));
      else if (el)
        out.push('vertex ' + id + ' ' + c.parent.id + ' ' + g.x + ' ' + g.y + ' ' + g.width + ' ' + g.height +
                 ' ' + v.getAttribute('link') + ' ' + v.getAttribute('label'));
      else
        out.push('text ' + id + ' ' + c.parent.id + ' ' + g.x + ' ' + g.y + ' ' + v);
    }
  }
} catch (e) { out.push('error ' + e); }
document.getElementById('out').textContent = out.join('\n');
)";
    // The order of the page matters: the mx settings must be set before mxClient.js loads, and the
    // data and the output element must exist before the probe looks them up. As text/plain the
    // data is neither run nor parsed as markup. "not run" remains if the probe never starts.
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><script>var mxBasePath = 'file://" + lib +
                       "/src'; var mxLoadResources = false; var mxLoadStylesheets = false;</script>"
                       "<script src=\"file://" + lib + "/mxClient.js\"></script></head><body><pre id=\"out\">not run</pre>"
                       "<script type=\"text/plain\" id=\"data\">" + file + "</script><script>" + script +
                       "</script></body></html>";
    writefile(dir + "/probe.html", html);
    r = browse(dir, dir + "/probe.html");
    ASSERT_EQ(r.status, 0) << r.errors;
    size_t a = r.output.find("<pre id=\"out\">"), b = r.output.find("</pre>", a);
    ASSERT_NE(a, std::string::npos) << r.output.substr(0, 300);
    // The 14 is the length of the opening pre tag. The dumped text is escaped as HTML, so it is
    // decoded before being split into lines.
    std::vector<std::string> got = splitlines(unhtml(r.output.substr(a + 14, b - a - 14)));
    std::vector<std::string> want;
    for (int n = 0; n < nummaps; n++) {
        const map_t *m = &map[n];
        want.push_back("page map-" + std::to_string(n) + " " + utf8(m->name));
        // Marks the texts already used as an object's label, so that they are not expected a
        // second time as cells of their own.
        std::vector<bool> label(m->numtext, false);
        for (int i = 0; i < m->numobjects; i++) {
            const mapobject_t &o = m->obj[i];
            if (isflowitem(o.fillcol))
                continue;
            // An object without a child has no link attribute, and the script's string addition
            // prints that missing value as "null".
            std::string link = o.child >= 0 ? "data:page/id,map-" + std::to_string(o.child) : "null";
            want.push_back("vertex m" + std::to_string(n) + "o" + std::to_string(i) + " 1 " + std::to_string(o.x) +
                           " " + std::to_string(o.y) + " " + std::to_string(o.w) + " " + std::to_string(o.h) + " " +
                           link + " " + utf8(labelof(n, i)));
            // Repeats the choice made by labelof: only without a name property is a text used up,
            // and only the first non-empty one.
            if (!getprop(n, T_OBJECT, i, "name"))
                for (int k = 0; k < m->numtext; k++)
                    if (m->textob[k].anchor == i && m->textob[k].text[0]) {
                        label[k] = true;
                        break;
                    }
        }
        for (int i = 0; i < m->numlinks; i++) {
            if (!linkwritten(n, i, false))
                continue;
            const link_t &l = m->olink[i];
            std::string points;
            for (int p = 0; p < l.npoints; p++)
                points += (p ? " " : "") + std::to_string(l.point[p].x) + "," + std::to_string(l.point[p].y);
            // The space before the points stays even when there are none, because the script
            // prints it too.
            want.push_back("edge m" + std::to_string(n) + "l" + std::to_string(i) + " m" + std::to_string(n) + "o" +
                           std::to_string(l.srcobj) + " m" + std::to_string(n) + "o" + std::to_string(l.dstobj) + " " +
                           points);
        }
        for (int k = 0; k < m->numtext; k++) {
            const text_t &t = m->textob[k];
            // Left out are used labels, empty texts, flow texts and texts attached to a hidden
            // flow object. The anchor is tested before it serves as an index.
            if (label[k] || !t.text[0] || isflowitem(t.c) || (t.anchor >= 0 && isflowitem(m->obj[t.anchor].fillcol)))
                continue;
            // An attached text is a child cell of its object, so its offset is compared as stored;
            // a free one lies on the default layer "1".
            std::string parent = t.anchor >= 0 ? "m" + std::to_string(n) + "o" + std::to_string(t.anchor) : "1";
            want.push_back("text m" + std::to_string(n) + "t" + std::to_string(k) + " " + parent + " " +
                           std::to_string(t.x) + " " + std::to_string(t.y) + " " + utf8(t.text));
        }
    }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(sorted(got), sorted(want));
    // Every page link leads to a page of the file.
    for (const std::string &l : got) {
        // The offset 13 skips "data:page/id," and 17 also skips "map-". A link to
        // "data:page/id,map-3" thus needs the line "page map-3" followed by the name of map 3.
        size_t at = l.find("data:page/id,");
        if (at == std::string::npos)
            continue;
        EXPECT_NE(std::find(got.begin(), got.end(), "page " + l.substr(at + 13, l.find(' ', at) - at - 13) + " " +
                                utf8(map[atoi(l.c_str() + at + 17)].name)),
                      got.end())
                << l;
    }
}

// Each format by its ending in any case; an output that cannot be written
// leaves no file; -a and -m have no meaning for a whole-document format.
TEST_F(Exchange, EndingsFailuresAndArguments)
{
    // The format is the name used in the error message, and the start is how the written file has
    // to begin.
    struct {
        const char *name, *format, *start;
    } cases[] = {{"a.graphml", "GraphML", "<?xml"}, {"b.GraphML", "GraphML", "<?xml"}, {"c.dot", "DOT", "digraph"},
                 {"d.DOT", "DOT", "digraph"},       {"e.drawio", "draw.io", "<?xml"}, {"f.DrawIO", "draw.io", "<?xml"}};
    for (auto &c : cases) {
        runresult r = exporter({"doc.map", c.name});
        EXPECT_EQ(r.status, 0) << c.name << r.errors;
        EXPECT_EQ(readall(dir + "/" + c.name).substr(0, strlen(c.start)), c.start) << c.name;
        // The directory does not exist, so opening the output fails; the check after it makes sure
        // the exporter does not create the directory either.
        std::string bad = std::string("missing/") + c.name;
        r = exporter({"doc.map", bad});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "ERROR: Could not export to " + std::string(c.format) + " file '" + bad + "'.\n");
        EXPECT_FALSE(exists(dir + "/missing"));
        // Status 2 stands for wrong arguments, as opposed to 1 for an export that failed.
        for (std::vector<std::string> args : {std::vector<std::string>{"-a", "doc.map", c.name},
                                              std::vector<std::string>{"-m", "1", "doc.map", c.name}}) {
            r = exporter(args);
            EXPECT_EQ(r.status, 2) << c.name;
        }
    }
    // ".dot" alone is a map file of that name.
    runresult r = exporter({"doc.map", ".dot"});
    // With nothing before the dot the name has no ending, so the ordinary map format is written,
    // recognised by its eight-byte version mark.
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readall(dir + "/.dot").substr(0, 8), "V1.9c   ");
}
