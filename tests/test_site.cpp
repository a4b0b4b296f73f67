// kelvane-export --site: the pages, their links and pictures, the errors,
// and the site as a real browser shows it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "doc/document.h"
#include "doc/props.h"
#include "doc/start.h"
#include "export/save.h"
#include "export/site.h"
#include "export/svg.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"

namespace {

// One link expected in a page's picture: the group it wraps, its page and its title.
struct pagelink {
    // The number in the group's id, so 2 for "object2". takelinks starts it at -1 and reads it
    // from the picture, while drawnlinks counts it from the document.
    int group;
    std::string href, title;
    // EXPECT_EQ on vectors of links needs this. The order within the vectors counts too, so links
    // must come in drawing order.
    bool operator==(const pagelink &o) const { return group == o.group && href == o.href && title == o.title; }
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of pagelink.
// Without it a failed comparison prints raw bytes.
void PrintTo(const pagelink &l, std::ostream *os) { *os << "{" << l.group << ", " << l.href << ", " << l.title << "}"; }

// The tests' own rule for page names, kept apart from the exporter's: map 0 gives index.html, map
// 3 gives map-3.html.
std::string page(int n) { return n == 0 ? "index.html" : "map-" + std::to_string(n) + ".html"; }

bool exists(const std::string &path)
{
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A program of the system: the distribution's own first, else the first on PATH.
std::string findprogram(const std::string &name)
{
    if (access(("/usr/bin/" + name).c_str(), X_OK) == 0)
        return "/usr/bin/" + name;
    // PATH may be unset, and a std::string must not be built from a null pointer.
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "";
    // Walks the entries between colons. For "/a:/b" the ranges are 0 to 2 and 3 to 5, then start
    // becomes 6, past the size of 5, and the loop ends. An empty PATH gives one round that matches
    // nothing.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string p = dirs.substr(start, end - start) + "/" + name;
        // An empty entry would turn into "/name" in the root directory, so it is passed over.
        if (end > start && access(p.c_str(), X_OK) == 0)
            return p;
        start = end + 1;
    }
    // Empty means not found. Callers test for it before they run anything.
    return "";
}

// Hidden names are kept, so a leftover temporary file shows up in the comparisons. A directory
// that can't be opened gives the same empty list as an empty one.
std::vector<std::string> listdir(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The text between the first `from` and the following `to` (both included); empty when missing.
std::string between(const std::string &s, const std::string &from, const std::string &to)
{
    size_t a = s.find(from);
    if (a == std::string::npos)
        return "";
    size_t b = s.find(to, a);
    // The length runs from the start of `from` to the end of `to`. In "ab[cd]e" with "[" and "]",
    // a is 2 and b is 5, so 5 + 1 - 2 = 4 characters, "[cd]".
    return b == std::string::npos ? "" : s.substr(a, b + to.size() - a);
}

// The editor's SVG of map n, from its root element on, numbered from 0 as a fresh export.
std::string editorsvg(int n)
{
    // The writer draws the current map, so curmap is switched for the call and put back below.
    // gnum is not put back: a caller that exports afterwards and compares ids must reset it.
    int keep = curmap;
    curmap = n;
    gnum = 0;
    // The file has no name to clean up and vanishes when it is closed.
    FILE *f = tmpfile();
    EXPECT_EQ(drawSVGto(f), 0);
    std::string all;
    // Going from writing to reading on one stream needs a reposition in between; this also returns
    // to the first byte.
    rewind(f);
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0)
        all.append(buf, got);
    fclose(f);
    curmap = keep;
    // Cuts off the prolog, which a page doesn't carry. Without a root element find gives npos and
    // substr throws, which gtest reports as a failure.
    return all.substr(all.find("<svg width="));
}

// The objects of map n in the order the SVG writer draws them (plain items,
// then flows while shown), as the links their groups must carry.
std::vector<pagelink> drawnlinks(int n, bool flows)
{
    // This is worked out from the document alone, so it can be held against what takelinks reads
    // from a page.
    std::vector<pagelink> out;
    const map_t *m = &map[n];
    int group = 0;
    // The group number runs on over both passes, so flow objects get the numbers after the plain
    // ones wherever they stand in the list. In map 1 of buildcycles the second object is a flow:
    // the objects leading to maps 2, 5 and 0 become groups 0, 1 and 2.
    for (int pass = 0; pass < (flows ? 2 : 1); pass++)
        for (int i = 0; i < m->numthings; i++) {
            const thing_t &t = m->thing[i];
            // Other items take no object number, so they are skipped without counting.
            if (t.type != T_OBJECT)
                continue;
            const mapobject_t &o = m->obj[t.id];
            // The flow mark is a bit in the spare byte of the fill colour. The test keeps unmarked
            // objects in pass 0 and marked ones in pass 1.
            if (((o.fillcol.unused & COL_FLOW) != 0) != (pass == 1))
                continue;
            // A child number outside 0 to nummaps - 1 gives no link, but the object is still drawn
            // and so still uses up a group number.
            if (o.child >= 0 && o.child < nummaps) {
                char name[SITETEXTLEN];
                // sitename gives the name as the pages show it, already escaped, so it can be
                // compared with the raw page text.
                out.push_back(pagelink{group, page(o.child), sitename(o.child, name)});
            }
            group++;
        }
    return out;
}

// Takes the links out of a page's picture, checking that each wraps exactly
// one object group; what is left must be the editor's SVG.
std::string takelinks(std::string svg, std::vector<pagelink> *links)
{
    // The pieces of a link in the order they appear: the address, the title, then straight after
    // it the object group. The link closes on the line after the group.
    const std::string open = "<a href=\"", mid = "\"><title>", close = "</title>\n", group = "<g id=\"object";
    // Each full round removes the link it found, so searching from the start again reaches the
    // next one and the loop ends.
    for (size_t at; (at = svg.find(open)) != std::string::npos;) {
        size_t h = at + open.size(), m = svg.find(mid, h), c = svg.find(close, m);
        EXPECT_NE(m, std::string::npos);
        EXPECT_NE(c, std::string::npos);
        // The expectations above only record a failure. The return keeps npos out of the
        // arithmetic below and stops a loop that could no longer remove anything.
        if (m == std::string::npos || c == std::string::npos)
            return svg;
        pagelink l{-1, svg.substr(h, m - h), svg.substr(m + mid.size(), c - m - mid.size())};
        size_t g = c + close.size();
        EXPECT_EQ(svg.compare(g, group.size(), group), 0) << "link not followed by a group";
        // atoi stops at the quote after the digits, so an id of "object12" gives 12.
        l.group = atoi(svg.c_str() + g + group.size());
        // The first closing tag is taken as the object's own, which holds as long as object groups
        // have no groups inside them.
        size_t end = svg.find("</g>\n", g);
        if (end == std::string::npos)
            return svg;
        EXPECT_EQ(svg.compare(end + 5, 5, "</a>\n"), 0) << "link not closed right after its group";
        // The tail goes first. Erasing the opening part first would shift the text and make `end`
        // point to the wrong place. Both closing tags with their newline are five characters long.
        svg.erase(end + 5, 5);
        svg.erase(at, g - at);
        links->push_back(l);
    }
    // A closing tag left over has no link that opened it.
    EXPECT_EQ(svg.find("</a>"), std::string::npos);
    return svg;
}

// Every file is well-formed XML, checked by python's parser in one child process.
void expectwellformed(const std::string &dir, const std::vector<std::string> &files)
{
    std::string python = findprogram("python3");
    // ASSERT leaves this helper but not the test that called it; the test goes on with the failure
    // recorded.
    ASSERT_FALSE(python.empty()) << "python3 is missing";
    // After -c, python puts the file names in sys.argv from index 1. The script goes on after a
    // bad file, so one run names each failing page, and it also rejects a root element that is not
    // html in the XHTML namespace.
    std::vector<std::string> args = {"-c",
                                     "import sys, xml.etree.ElementTree as ET\n"
                                     "bad = 0\n"
                                     "for f in sys.argv[1:]:\n"
                                     "    try:\n"
                                     "        root = ET.parse(f).getroot()\n"
                                     "        if root.tag != '{http://www.w3.org/1999/xhtml}html': raise ValueError('root ' + root.tag)\n"
                                     "    except Exception as e:\n"
                                     "        print(f, e); bad = 1\n"
                                     "sys.exit(bad)\n"};
    args.insert(args.end(), files.begin(), files.end());
    // The names are relative, so the child has to run in the directory that holds the pages.
    runresult r = runprogram(python, args, dir, {});
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
}

// Each test gets an empty document and a scratch directory of its own. Most tests build or load a
// document in this process, let the exporter write pages from a file in a child process, and
// compare the pages with the document in memory.
class Site : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshdocument();
        dir = makescratchdir();
    }
    runresult run(const std::vector<std::string> &args)
    {
        // The program runs in the scratch directory, so plain names such as "doc.map" and "site"
        // land there. The last argument is two literals joined at compile time.
        return runprogram(programpath("kelvane-export"), args, dir, {"KELVANEDIR=" KELVANE_DATADIR});
    }
    // Saves the document and loads it back, so that this process holds what the exporter reads.
    void savedoc()
    {
        snprintf(text, sizeof text, "%s/doc.map", dir.c_str());
        ASSERT_EQ(savemap(text), 0) << statustext;
        // The path is set again so that the load doesn't depend on what savemap left in the shared
        // buffer.
        snprintf(text, sizeof text, "%s/doc.map", dir.c_str());
        ASSERT_EQ(loadmap(text), 0) << statustext;
    }
    // Writes the site of `input` into `site` and checks every page against the document.
    void checksite(const std::string &input, const std::string &site, bool flows)
    {
        std::vector<std::string> args = {"--site", site, input};
        // The flag goes in front: -f, --site, the directory, the input.
        if (flows)
            args.insert(args.begin(), "-f");
        runresult r = run(args);
        ASSERT_EQ(r.status, 0) << r.errors;
        // A run that succeeds prints nothing on either stream.
        EXPECT_EQ(r.output + r.errors, "");
        std::string sitedir = dir + "/" + site;
        std::vector<std::string> pages;
        for (int n = 0; n < nummaps; n++)
            pages.push_back(page(n));
        // listdir sorts by name, while `pages` stays in map order. The two differ from eleven maps
        // on, where "map-10.html" sorts before "map-2.html".
        std::vector<std::string> sorted = pages;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(listdir(sitedir), sorted);  // every page, and nothing left half-written
        expectwellformed(sitedir, pages);
        // The comparison picture is drawn in this process, so its flow setting has to match the
        // flag given to the exporter. It is switched off again after the last page.
        showflows = flows ? TRUE : FALSE;
        for (int n = 0; n < nummaps; n++) {
            std::string html = readall(sitedir + "/" + page(n));
            SCOPED_TRACE(page(n));
            char name[SITETEXTLEN];
            // Fills `name` with the escaped form, which has to appear unchanged in both the title
            // and the heading.
            sitename(n, name);
            EXPECT_NE(html.find("<title>" + std::string(name) + "</title>"), std::string::npos);
            EXPECT_NE(html.find("<h1>" + std::string(name) + "</h1>"), std::string::npos);
            // Every address on the page must name a page of the site, and a fragment must name an
            // id there. For "index.html#maps" the file part has 10 characters, so the id starts at
            // 11 and id="maps" is looked for in index.html. This holds only for documents without
            // web addresses in their properties.
            for (size_t at = 0; (at = html.find("href=\"", at)) != std::string::npos;) {
                at += 6;
                std::string href = html.substr(at, html.find('"', at) - at);
                std::string file = href.substr(0, href.find('#'));
                EXPECT_NE(std::find(pages.begin(), pages.end(), file), pages.end()) << href;
                if (file != href) {
                    EXPECT_NE(readall(sitedir + "/" + file).find("id=\"" + href.substr(file.size() + 1) + "\""),
                              std::string::npos) << href;
                }
            }
            size_t svgat = html.find("<svg ");
            ASSERT_NE(svgat, std::string::npos);
            // A page holds exactly one picture, so the first match is the map.
            EXPECT_EQ(html.find("<svg ", svgat + 1), std::string::npos);
            std::vector<pagelink> links;
            // The 7 is the length of the closing tag with its newline, which the editor's text
            // also ends with.
            std::string svg = html.substr(svgat, html.find("</svg>\n", svgat) + 7 - svgat);
            // Fills `links` as well, so this must run before the next comparison.
            EXPECT_EQ(takelinks(svg, &links), editorsvg(n));
            EXPECT_EQ(links, drawnlinks(n, flows));
            std::string bg = "rgb(" + std::to_string(map[n].bgcol.r) + "," + std::to_string(map[n].bgcol.g) + "," +
                             std::to_string(map[n].bgcol.b) + ")";
            EXPECT_NE(html.find("<div class=\"map\" style=\"background-color:" + bg + "\">\n<svg "), std::string::npos);
            // The list of all maps stands on the index alone. Trails of maps that the top doesn't
            // reach point to it as index.html#maps.
            EXPECT_EQ(html.find("id=\"maps\"") != std::string::npos, n == 0);
        }
        showflows = FALSE;
    }
    std::string dir;
};

// An object is drawn through its entry in the thing list, so both arrays grow together. Drawing
// order is the order of the calls. A child of -1 leads nowhere.
int addobject(int n, int x, int y, int child, bool flow = false)
{
    map_t *m = &map[n];
    int i = m->numobjects++;
    m->obj[i] = mapobject_t{i % 4, x, y, 120, 90, child, SDL_Color{0, 0, 0, (Uint8)(flow ? COL_FLOW : 0)}};
    m->thing[m->numthings++] = thing_t{i, T_OBJECT};
    return i;
}

// Six maps with cycles (0 -> 1 -> 0, 1 <-> 2, 3 <-> 4), a map that leads to
// itself, two maps that nothing leads to from the top (3, and 4 below it),
// a flow object with a child and names that need escaping. Map 0 has a
// background of its own.
void buildcycles()
{
    // Map 0 is the one left by the fresh document of SetUp, so only maps 1 to 5 are initialised
    // here.
    nummaps = 6;
    for (int n = 1; n < nummaps; n++)
        initmap(n);
    // Each name tries one case: markup characters, quotes, a control character that XML doesn't
    // allow, an empty name that pages show as "(map 4)", and an accented letter in Latin-1. The
    // \xe9 must end its literal, since a hex escape swallows any hex digits that follow.
    const char *names[] = {"Top", "A & B <lab>", "Zeta \"quoted\"", "Lonely\001one", "", "Deep's caf\xe9"};
    for (int n = 0; n < nummaps; n++)
        snprintf(map[n].name, sizeof map[n].name, "%s", names[n]);
    map[0].bgcol = SDL_Color{40, 90, 160, 0};
    // The first object leads to map 2 and the second to map 1, so the order of drawing differs
    // from the order by name in the child list.
    addobject(0, 100, 100, 2);
    addobject(0, 500, 120, 1);
    addobject(0, 150, 350, -1);
    addobject(0, 520, 360, -1);
    addobject(1, 50, 50, 2);
    // As a flow object it is linked in the picture only with -f, yet the child list names its map
    // either way.
    addobject(1, 250, 50, 0, true);
    addobject(1, 450, 50, 5);
    addobject(2, 50, 50, 1);
    addobject(2, 250, 50, 5);
    addobject(3, 50, 50, 4);
    addobject(4, 50, 50, 3);
    addobject(4, 250, 50, 4);
    addobject(4, 450, 50, 5);
}

// A PNG file as rows of RGB bytes.
bool readpng(const std::string &path, int *w, int *h, std::vector<unsigned char> *rgb)
{
    png_image img;
    // libpng's simplified interface wants the structure zeroed and the version set before the
    // first call.
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return false;
    // The format comes before the size, because PNG_IMAGE_SIZE is computed from it: three bytes a
    // pixel here.
    img.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(img));
    // A stride of 0 means rows packed without gaps, which the pixel arithmetic of the caller
    // relies on. The width and height are set only after the whole picture was read.
    if (!png_image_finish_read(&img, nullptr, rgb->data(), 0, nullptr))
        return false;
    *w = (int)img.width;
    *h = (int)img.height;
    return true;
}

}  // namespace

TEST_F(Site, CampusExampleEveryPageAndLink)
{
    snprintf(text, sizeof text, "%s", datapath("campus.map").c_str());
    // The example is loaded here too, since checksite compares the exporter's pages with the
    // document in memory.
    ASSERT_EQ(loadmap(text), 0) << statustext;
    ASSERT_EQ(nummaps, 3);
    checksite(datapath("campus.map"), "site", false);
    // A second directory keeps the first site in place for the checks below.
    checksite(datapath("campus.map"), "flows", true);
    // The two buildings of the top map open their maps; the maps inside lead nowhere.
    std::vector<pagelink> links;
    std::string index = readall(dir + "/site/index.html");
    takelinks(between(index, "<svg ", "</svg>\n"), &links);
    // The count is checked before the links go into a set, where a doubled link would disappear.
    ASSERT_EQ(links.size(), 2u);
    std::set<std::pair<std::string, std::string>> got;
    for (const pagelink &l : links)
        got.insert({l.href, l.title});
    EXPECT_EQ(got, (std::set<std::pair<std::string, std::string>>{{"map-1.html", "Science Hall"},
                                                                  {"map-2.html", "Dormitory"}}));
    for (int n = 1; n < 3; n++) {
        std::vector<pagelink> none;
        takelinks(between(readall(dir + "/site/" + page(n)), "<svg ", "</svg>\n"), &none);
        EXPECT_TRUE(none.empty()) << n;
    }
    EXPECT_NE(readall(dir + "/site/map-1.html")
                  .find("<nav class=\"crumbs\"><a href=\"index.html\">Campus</a> &#8250; <strong>Science Hall</strong></nav>"),
              std::string::npos);
}

TEST_F(Site, CyclesAndUnreachedMaps)
{
    buildcycles();
    // Writes doc.map, the input of both exports.
    savedoc();
    checksite("doc.map", "site", false);
    checksite("doc.map", "flows", true);
    const std::string sep = " &#8250; ";
    // One entry for each map, in order. The trail takes the shortest way from the top: map 5 is
    // two steps away through map 1 or map 2, and map 2 wins because the first object of map 0
    // leads there. Maps 3 and 4 can't be reached from the top, so their trails begin at the full
    // list. Child maps are sorted by the name shown and listed once each.
    struct {
        std::string crumbs, children;
        std::vector<pagelink> links, flowlinks;
    } want[] = {
        {"<strong>Top</strong>",
         "<li><a href=\"map-1.html\">A &amp; B &lt;lab&gt;</a></li>\n<li><a href=\"map-2.html\">Zeta &quot;quoted&quot;</a></li>\n",
         {{0, "map-2.html", "Zeta &quot;quoted&quot;"}, {1, "map-1.html", "A &amp; B &lt;lab&gt;"}}, {}},
        {"<a href=\"index.html\">Top</a>" + sep + "<strong>A &amp; B &lt;lab&gt;</strong>",
         "<li><a href=\"map-5.html\">Deep&#39;s caf&#233;</a></li>\n<li><a href=\"index.html\">Top</a></li>\n"
         "<li><a href=\"map-2.html\">Zeta &quot;quoted&quot;</a></li>\n",
         {{0, "map-2.html", "Zeta &quot;quoted&quot;"}, {1, "map-5.html", "Deep&#39;s caf&#233;"}},
         {{2, "index.html", "Top"}}},
        {"<a href=\"index.html\">Top</a>" + sep + "<strong>Zeta &quot;quoted&quot;</strong>",
         "<li><a href=\"map-1.html\">A &amp; B &lt;lab&gt;</a></li>\n<li><a href=\"map-5.html\">Deep&#39;s caf&#233;</a></li>\n",
         {{0, "map-1.html", "A &amp; B &lt;lab&gt;"}, {1, "map-5.html", "Deep&#39;s caf&#233;"}}, {}},
        {"<a href=\"index.html#maps\">All maps</a>" + sep + "<strong>Lonely&#xFFFD;one</strong>",
         "<li><a href=\"map-4.html\">(map 4)</a></li>\n", {{0, "map-4.html", "(map 4)"}}, {}},
        {"<a href=\"index.html#maps\">All maps</a>" + sep + "<a href=\"map-3.html\">Lonely&#xFFFD;one</a>" + sep +
             "<strong>(map 4)</strong>",
         "<li><a href=\"map-4.html\">(map 4)</a></li>\n<li><a href=\"map-5.html\">Deep&#39;s caf&#233;</a></li>\n"
         "<li><a href=\"map-3.html\">Lonely&#xFFFD;one</a></li>\n",
         {{0, "map-3.html", "Lonely&#xFFFD;one"}, {1, "map-4.html", "(map 4)"}, {2, "map-5.html", "Deep&#39;s caf&#233;"}},
         {}},
        {"<a href=\"index.html\">Top</a>" + sep + "<a href=\"map-2.html\">Zeta &quot;quoted&quot;</a>" + sep +
             "<strong>Deep&#39;s caf&#233;</strong>",
         "", {}, {}},
    };
    for (int n = 0; n < 6; n++) {
        SCOPED_TRACE(n);
        for (const char *site : {"site", "flows"}) {
            std::string html = readall(dir + "/" + site + "/" + page(n));
            EXPECT_NE(html.find("<nav class=\"crumbs\">" + want[n].crumbs + "</nav>\n"), std::string::npos);
            // A map without children says so in words instead of showing an empty list.
            if (want[n].children.empty())
                EXPECT_NE(html.find("<h2>Child maps</h2>\n<p>None.</p>\n"), std::string::npos);
            else
                EXPECT_NE(html.find("<ul class=\"children\">\n" + want[n].children + "</ul>\n"), std::string::npos);
            std::vector<pagelink> links, expected = want[n].links;
            // Flow objects are drawn last, so their links follow the plain ones.
            if (std::string(site) == "flows")
                expected.insert(expected.end(), want[n].flowlinks.begin(), want[n].flowlinks.end());
            takelinks(between(html, "<svg ", "</svg>\n"), &links);
            EXPECT_EQ(links, expected);
        }
    }
    // Unlike the child lists, this one keeps the order of the map numbers.
    EXPECT_NE(readall(dir + "/site/index.html")
                  .find("<h2 id=\"maps\">All maps</h2>\n<ul class=\"maps\">\n"
                        "<li><a href=\"index.html\">Top</a></li>\n"
                        "<li><a href=\"map-1.html\">A &amp; B &lt;lab&gt;</a></li>\n"
                        "<li><a href=\"map-2.html\">Zeta &quot;quoted&quot;</a></li>\n"
                        "<li><a href=\"map-3.html\">Lonely&#xFFFD;one</a></li>\n"
                        "<li><a href=\"map-4.html\">(map 4)</a></li>\n"
                        "<li><a href=\"map-5.html\">Deep&#39;s caf&#233;</a></li>\n</ul>\n"),
              std::string::npos);
}

TEST_F(Site, PlainSvgExportKeepsNoLinks)
{
    buildcycles();
    // Taken before the site is written, to show that writing one leaves the editor's own export as
    // it was.
    std::string before = editorsvg(0);
    char err[SITEERRLEN];
    ASSERT_EQ(writesite((dir + "/site").c_str(), err, sizeof err), 0) << err;
    // The hook is global. Left set, it would put links into later SVG exports of this process.
    EXPECT_EQ(svgobjecthook, nullptr);
    EXPECT_EQ(editorsvg(0), before);
    EXPECT_EQ(before.find("<a "), std::string::npos);
    // savemap's file for a .svg name is that same text after its prolog
    curmap = 0;
    // The comparison text was numbered from 0, and the earlier exports moved the counter on.
    // Without the reset the ids would differ.
    gnum = 0;
    snprintf(text, sizeof text, "%s/plain.svg", dir.c_str());
    ASSERT_EQ(savemap(text), 0) << statustext;
    std::string file = readall(dir + "/plain.svg");
    EXPECT_EQ(file.substr(file.find("<svg ")), before);
}

// A file never carries them, but a document in memory can: no link, no list entry, no page.
TEST_F(Site, ChildNumbersOutsideTheDocumentLeadNowhere)
{
    buildcycles();
    // The numbers sit on the edges: 6 is one past the last of the six maps, -7 is negative without
    // being the usual -1, and MAXMAPS lies outside even a full document. The site is written
    // straight from memory, as a save and load is not part of this case.
    map[0].obj[2].child = 6;
    map[0].obj[3].child = -7;
    map[3].obj[0].child = MAXMAPS;
    char err[SITEERRLEN];
    ASSERT_EQ(writesite((dir + "/site").c_str(), err, sizeof err), 0) << err;
    EXPECT_EQ(listdir(dir + "/site"), (std::vector<std::string>{"index.html", "map-1.html", "map-2.html", "map-3.html",
                                                                "map-4.html", "map-5.html"}));
    std::string index = readall(dir + "/site/index.html"), three = readall(dir + "/site/map-3.html");
    std::vector<pagelink> links;
    takelinks(between(index, "<svg ", "</svg>\n"), &links);
    // Objects 2 and 3 have no link, but the first two keep their numbers.
    EXPECT_EQ(links, (std::vector<pagelink>{{0, "map-2.html", "Zeta &quot;quoted&quot;"},
                                            {1, "map-1.html", "A &amp; B &lt;lab&gt;"}}));
    EXPECT_EQ(index.find("map-6.html"), std::string::npos);
    // The one object of map 3 lost its child, so no link to a numbered map is left anywhere on
    // that page.
    EXPECT_EQ(three.find("<a href=\"map-"), std::string::npos);
    EXPECT_NE(three.find("<h2>Child maps</h2>\n<p>None.</p>\n"), std::string::npos);
    // Map 4 is now only reached from the index through map 4 itself.
    EXPECT_NE(readall(dir + "/site/map-4.html")
                  .find("<nav class=\"crumbs\"><a href=\"index.html#maps\">All maps</a> &#8250; <strong>(map 4)</strong></nav>"),
              std::string::npos);
}

TEST_F(Site, ErrorsAndTheSafePath)
{
    savedoc();
    mkdir((dir + "/taken").c_str(), 0777);
    // A directory standing where the page belongs makes the write fail even for root, whom file
    // permissions would not stop.
    mkdir((dir + "/taken/index.html").c_str(), 0777);
    // The first three fail when the directory is made, the last two when the first page is
    // written, since a directory that exists is accepted. The trailing slash of "taken/" must not
    // be doubled in the message.
    struct {
        std::string site, errors;
    } cases[] = {
        {"nodir/site", "ERROR: Could not create directory 'nodir/site' (No such file or directory).\n"},
        {"doc.map", "ERROR: Could not create directory 'doc.map' (Not a directory).\n"},
        {"", "ERROR: Could not create directory '' (No such file or directory).\n"},
        {"/proc", "ERROR: Could not write '/proc/index.html'.\n"},
        {"taken/", "ERROR: Could not write 'taken/index.html'.\n"},
    };
    for (const auto &c : cases) {
        runresult r = run({"--site", c.site, "doc.map"});
        EXPECT_EQ(r.status, 1) << c.site;
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.output, "");
    }
    // The failed run left no temporary file beside the directory.
    EXPECT_EQ(listdir(dir + "/taken"), std::vector<std::string>{"index.html"});
    // A page already there is replaced by a new file, never rewritten in place.
    mkdir((dir + "/again").c_str(), 0777);
    writefile(dir + "/again/index.html", "old page");
    // A hard link is a second name for the same file. Writing into the old page would change
    // kept.html too; replacing it by a new file leaves the old text under this name.
    ASSERT_EQ(link((dir + "/again/index.html").c_str(), (dir + "/kept.html").c_str()), 0);
    runresult r = run({"--site", "again", "doc.map"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readall(dir + "/kept.html"), "old page");
    // rfind from position 0 can match only there, so this tests how the page begins.
    EXPECT_EQ(readall(dir + "/again/index.html").rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_EQ(listdir(dir + "/again"), std::vector<std::string>{"index.html"});
}

TEST_F(Site, WrongArgumentsGiveUsage)
{
    // The input exists, so a refusal comes from the arguments and not from a missing file.
    savedoc();
    // In turn: no directory, no input, one argument too many, two options that don't go with
    // --site, and a directory name of 600 characters.
    const std::vector<std::string> cases[] = {
        {"--site"},
        {"--site", "s"},
        {"--site", "s", "doc.map", "x.svg"},
        {"--site", "s", "-a", "doc.map"},
        {"--site", "s", "-m", "0", "doc.map"},
        {"--site", std::string(600, 's'), "doc.map"},
    };
    for (const auto &args : cases) {
        runresult r = run(args);
        // Wrong usage exits with 2, a site that can't be written with 1.
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.errors.find("kelvane-export --site DIR [-f] INPUT\n"), std::string::npos) << r.errors;
    }
    // Arguments are checked before anything is created.
    EXPECT_FALSE(exists(dir + "/s"));
}

// Headless Chromium on `url` with the window W x H, doing `what` (--screenshot=...
// or --dump-dom), in a profile of its own below `dir`; at most 90 seconds.
static runresult browse(const std::string &dir, const std::string &url, int W, int H, const std::vector<std::string> &what)
{
    std::string chromium = findprogram("chromium");
    // EXPECT is used because ASSERT can't leave a function that returns a value. The status of -1
    // below then stops the caller at its own check.
    EXPECT_FALSE(chromium.empty()) << "chromium is missing: scripts/install-deps.sh installs it";
    if (chromium.empty())
        return runresult{-1, "", ""};
    // The counter gives each call a new profile, also when one test starts the browser twice, so
    // no state carries over from one run to the next.
    static int profiles = 0;
    std::string profile = dir + "/profile" + std::to_string(profiles++);
    EXPECT_EQ(mkdir(profile.c_str(), 0700), 0);
    // These are the arguments of timeout, with the browser as the command: a termination signal
    // after 90 seconds and a kill 5 seconds later. A scale factor of 1 makes one CSS pixel one
    // pixel of the screenshot, which the size checks need.
    std::vector<std::string> args = {"-k", "5", "90", chromium, "--headless", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                                     "--hide-scrollbars", "--force-device-scale-factor=1",
                                     "--user-data-dir=" + profile,
                                     "--window-size=" + std::to_string(W) + "," + std::to_string(H)};
    args.insert(args.end(), what.begin(), what.end());
    if (geteuid() == 0)
        args.push_back("--no-sandbox");  // the sandbox refuses to start as root
    args.push_back(url);
    // The home and XDG directories also point into the profile, so the browser neither reads nor
    // changes the user's own settings.
    return runprogram(findprogram("timeout"), args, dir, {"HOME=" + profile, "XDG_CONFIG_HOME=" + profile,
                                                          "XDG_CACHE_HOME=" + profile});
}

// index.html in headless Chromium: the picture is there, on the map's own background.
TEST_F(Site, BrowserShowsTheMapOnItsBackground)
{
    buildcycles();
    savedoc();
    runresult r = run({"--site", "site", "doc.map"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string shot = dir + "/shot.png";
    // The window has to hold the whole map, or the measured extent would be cut off at its edge.
    const int W = 1100, H = 900;
    r = browse(dir, "file://" + dir + "/site/index.html", W, H, {"--screenshot=" + shot});
    ASSERT_EQ(r.status, 0) << r.errors;
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    ASSERT_TRUE(readpng(shot, &w, &h, &px)) << r.errors;
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    // The background's pixels span exactly the map's extent: the page shows the whole map.
    const SDL_Color bg = map[0].bgcol;
    // Allows a difference of 2 in each channel. With the background of 40, 90, 160 a pixel of 42,
    // 88, 161 counts and one of 43, 90, 160 does not.
    auto isbg = [&](int x, int y) {
        const unsigned char *p = &px[(size_t)(y * w + x) * 3];
        return abs(p[0] - bg.r) <= 2 && abs(p[1] - bg.g) <= 2 && abs(p[2] - bg.b) <= 2;
    };
    // The box starts inside out, so the first background pixel sets all four sides.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    long count = 0;
    std::set<int> colours;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned char *p = &px[(size_t)(y * w + x) * 3];
            // Packs the three bytes into one number, to count distinct colours. A blank page would
            // have very few.
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            if (!isbg(x, y))
                continue;
            count++;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    EXPECT_GT(colours.size(), 10u) << "blank screenshot";
    ASSERT_GT(count, 0) << "no pixel of the map's background";
    // Both ends belong to the box, hence the 1. Columns 10 to 12 are three pixels wide.
    EXPECT_EQ(x1 - x0 + 1, map[0].width);
    EXPECT_EQ(y1 - y0 + 1, map[0].height);
    long area = (long)map[0].width * map[0].height;
    // The count is bounded on both sides: the background fills more than half of the map, and the
    // objects cover more than 1000 pixels of it.
    EXPECT_GT(count, area / 2);
    EXPECT_LT(count, area - 1000) << "the objects are not drawn over the background";
    // Two pixels outside the upper left corner. If the whole page had the map's colour, the box
    // would prove nothing.
    EXPECT_FALSE(isbg(x0 - 2, y0 - 2));  // the page around the map is not the map
}

// In Chromium a click on the middle of each building of the example's top
// map lands in that building's picture and opens the page of its map. The
// click comes from a copy of index.html beside it with a script added (the
// site itself has none), aimed by the picture's place on the page.
TEST_F(Site, BrowserClickOnABuildingOpensItsMap)
{
    snprintf(text, sizeof text, "%s", datapath("campus.map").c_str());
    ASSERT_EQ(loadmap(text), 0) << statustext;
    runresult r = run({"--site", "site", datapath("campus.map")});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string index = readall(dir + "/site/index.html");
    // The script goes in just before the closing body tag, after the picture it looks up.
    size_t end = index.find("</body>");
    ASSERT_NE(end, std::string::npos);
    const map_t *m = &map[0];
    // Counted so that the test can't pass by skipping every object.
    int clicked = 0;
    for (int i = 0; i < m->numobjects; i++) {
        const mapobject_t &o = m->obj[i];
        if (o.child < 0 || o.child >= nummaps)
            continue;
        SCOPED_TRACE(map[o.child].name);
        std::string probe = "probe-" + std::to_string(i) + ".html";
        // Waits for the load event, when the layout is known. The point is the picture's corner
        // plus the middle of the object in map units, which works because the picture is shown at
        // its own size. The event bubbles, so it reaches the link around the shape that was hit.
        std::string script = "<script>window.onload=function(){"
                             "var r=document.querySelector('svg').getBoundingClientRect();"
                             "var e=document.elementFromPoint(r.left+" + std::to_string(o.x + o.w / 2) +
                             ",r.top+" + std::to_string(o.y + o.h / 2) + ");"
                             "if(e)e.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true,view:window}));"
                             "};</script>\n";
        FILE *f = fopen((dir + "/site/" + probe).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string html = index.substr(0, end) + script + index.substr(end);
        fwrite(html.data(), 1, html.size(), f);
        // Closed before the browser starts, so that the page is complete on disk.
        fclose(f);
        // The window holds the whole picture, so the point is inside it.
        r = browse(dir, "file://" + dir + "/site/" + probe, m->width + 200, m->height + 300,
                   {"--virtual-time-budget=5000", "--dump-dom"});
        // The output is the document the browser ends on after its time budget, so it shows the
        // page the click led to.
        ASSERT_EQ(r.status, 0) << r.errors;
        // The plain name can be used here because the two names have nothing to escape.
        std::string name = map[o.child].name;
        EXPECT_NE(r.output.find("<title>" + name + "</title>"), std::string::npos) << r.output.substr(0, 400);
        EXPECT_NE(r.output.find("<h1>" + name + "</h1>"), std::string::npos);
        // The pages of the site have no script, so finding one means the browser never left the
        // probe.
        EXPECT_EQ(r.output.find("<script>"), std::string::npos) << "still on the page clicked";
        clicked++;
    }
    EXPECT_EQ(clicked, 2);  // Science Hall and Dormitory
}

// Objects with properties: every one a tooltip, a `url` of http:, https: or
// mailto: a link, any other url only text, a child map's link first.
void buildprops()
{
    // Map 1 exists to give object 2 a child to lead to. Map 0 comes from SetUp.
    nummaps = 2;
    initmap(1);
    snprintf(map[1].name, sizeof map[1].name, "Second");
    addobject(0, 20, 20, -1);   // 0: https url and ip
    addobject(0, 200, 20, -1);  // 1: javascript url
    addobject(0, 380, 20, 1);   // 2: child map and url
    addobject(0, 20, 200, -1);  // 3: mailto in capitals
    addobject(0, 200, 200, -1); // 4: notes to escape, no url
    addobject(0, 380, 200, -1); // 5: nothing
    // Tooltips list the properties in this order, url before ip. The & in the address has to come
    // out escaped in the link as well as in the tooltip.
    setprop(0, T_OBJECT, 0, "url", "https://inventory.example/r1?a=1&b=2");
    setprop(0, T_OBJECT, 0, "ip", "10.0.0.1");
    setprop(0, T_OBJECT, 1, "url", "javascript:alert(1)");
    setprop(0, T_OBJECT, 2, "url", "https://x.example/");
    // The capitals show that the scheme is compared without regard to case, while the link keeps
    // the spelling as typed.
    setprop(0, T_OBJECT, 3, "url", "MAILTO:noc@example.com");
    setprop(0, T_OBJECT, 4, "notes", "a <b> & \"c\" caf\xe9");
}

TEST_F(Site, PropertiesAreTooltipsAndWebAddressesLinks)
{
    buildprops();
    savedoc();
    runresult r = run({"--site", "site", "doc.map"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string index = readall(dir + "/site/index.html");
    // Checks link, tooltip and group as one piece of text, so it also proves that nothing stands
    // between them.
    EXPECT_NE(index.find("<a href=\"https://inventory.example/r1?a=1&amp;b=2\"><title>url: "
                         "https://inventory.example/r1?a=1&amp;b=2\nip: 10.0.0.1</title>\n<g id=\"object0\""),
              std::string::npos)
        << index;
    // An object with properties but no link is wrapped in a group without an id, which carries the
    // tooltip.
    EXPECT_NE(index.find("<g><title>url: javascript:alert(1)</title>\n<g id=\"object1\""), std::string::npos);
    EXPECT_EQ(index.find("href=\"javascript"), std::string::npos);
    // The child map takes the link, and the address stays readable as text below the map's name.
    EXPECT_NE(index.find("<a href=\"map-1.html\"><title>Second\nurl: https://x.example/</title>\n<g id=\"object2\""),
              std::string::npos);
    EXPECT_EQ(index.find("href=\"https://x.example/\""), std::string::npos);
    EXPECT_NE(index.find("<a href=\"MAILTO:noc@example.com\"><title>url: MAILTO:noc@example.com</title>\n"
                         "<g id=\"object3\""),
              std::string::npos);
    EXPECT_NE(index.find("<g><title>notes: a &lt;b&gt; &amp; &quot;c&quot; caf&#233;</title>\n<g id=\"object4\""),
              std::string::npos);
    size_t five = index.find("<g id=\"object5\"");
    ASSERT_NE(five, std::string::npos);
    // The nine characters before the group are compared with a closing title tag and its newline,
    // so an object without properties has no tooltip.
    EXPECT_NE(index.substr(five - 9, 9), "</title>\n");
    expectwellformed(dir + "/site", {"index.html", "map-1.html"});
}

// A web server on 127.0.0.1 for one test: every request gets `page`.
class localserver {
public:
    // On a failure the constructor returns early with port still 0 and no thread running; the test
    // has to check the port.
    explicit localserver(const std::string &page) : page(page)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname then writes the
        // chosen number back into the same structure.
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || bind(fd, (sockaddr *)&a, sizeof a) != 0 || listen(fd, 8) != 0 ||
            getsockname(fd, (sockaddr *)&a, &len) != 0)
            return;
        port = ntohs(a.sin_port);
        // Started last, when the socket listens and the members the thread reads are set.
        worker = std::thread([this] { serve(); });
    }
    // The order matters: ask the thread to stop, wait for it, then close the socket it polls. A
    // std::thread destroyed while still joinable would end the process.
    ~localserver()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
        if (fd >= 0)
            close(fd);
    }
    int port = 0;
    // Atomic, because the server's thread counts while the test's thread reads.
    std::atomic<int> served{0};

private:
    void serve()
    {
        // Bounded: the test's browser is done long before.
        for (int waited = 0; !stop && waited < 60000; waited += 50) {
            // The short wait lets the loop see `stop` within about 50 ms when no one connects.
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            int c = accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            char req[4096];
            pollfd q = {c, POLLIN, 0};
            // A client may connect and send nothing. The two-second limit keeps such a connection
            // from blocking the ones behind it. The request is read but its content is ignored.
            if (poll(&q, 1, 2000) > 0 && recv(c, req, sizeof req, 0) > 0) {
                std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                     std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
                // If the browser has already closed the connection, the flag turns the broken pipe
                // into an error return instead of a signal that would end the test process.
                send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
                served++;
            }
            close(c);
        }
    }
    std::string page;
    int fd = -1;
    std::atomic<bool> stop{false};
    std::thread worker;
};

// In Chromium the object with an http url shows its properties as the
// tooltip of the link the pointer is over, and a click on it opens the
// address; the object whose url is no web address is no link.
TEST_F(Site, BrowserFollowsTheUrlOfAnObjectAndReadsItsTooltip)
{
    localserver server("<html><head><title>inventory of r1</title></head><body>r1</body></html>");
    ASSERT_GT(server.port, 0);
    std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/r1";
    buildprops();
    // Replaces the address set by buildprops. It must come before savedoc, since the exporter
    // reads the file.
    setprop(0, T_OBJECT, 0, "url", url.c_str());
    savedoc();
    runresult r = run({"--site", "site", "doc.map"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string index = readall(dir + "/site/index.html");
    size_t end = index.find("</body>");
    ASSERT_NE(end, std::string::npos);
    // What the browser finds under the middle of objects 0 and 1: the link
    // around it and the tooltip it shows.
    auto probe = [&](const std::string &name, const std::string &body) {
        // The helper at(x, y) takes map units from the picture's corner, and `body` holds what one
        // probe does with it.
        std::string script = "<script>window.onload=function(){"
                             "var r=document.querySelector('svg').getBoundingClientRect();"
                             "function at(x,y){return document.elementFromPoint(r.left+x,r.top+y);}" + body +
                             "};</script>\n";
        FILE *f = fopen((dir + "/site/" + name).c_str(), "w");
        // EXPECT again, because the lambda returns a value.
        EXPECT_NE(f, nullptr);
        std::string html = index.substr(0, end) + script + index.substr(end);
        fwrite(html.data(), 1, html.size(), f);
        fclose(f);
        return browse(dir, "file://" + dir + "/site/" + name, map[0].width + 200, map[0].height + 300,
                      {"--virtual-time-budget=5000", "--dump-dom"});
    };
    // The points are the middles of objects 0 and 1: 20 + 120 / 2 = 80, 200 + 120 / 2 = 260 and 20
    // + 90 / 2 = 65. For each it writes the link's address or "nolink", then the title of the link
    // or of the group without an id, into an element that the dump shows.
    r = probe("look.html",
              "var out=[];[[80,65],[260,65]].forEach(function(p){var e=at(p[0],p[1]);"
              "var a=e&&e.closest('a');var t=a?a.querySelector('title'):(e&&e.closest('g:not([id])')?"
              "e.closest('g:not([id])').querySelector('title'):null);"
              "out.push((a?a.getAttribute('href'):'nolink')+' | '+(t?t.textContent:'notip'));});"
              "var d=document.createElement('pre');d.id='seen';d.textContent=out.join('\\n');"
              "document.body.appendChild(d);");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string seen = between(r.output, "<pre id=\"seen\">", "</pre>");
    EXPECT_NE(seen.find(url + " | url: " + url + "\nip: 10.0.0.1"), std::string::npos) << seen;
    // The javascript address is readable in the tooltip but nothing around the object can be
    // followed.
    EXPECT_NE(seen.find("nolink | url: javascript:alert(1)"), std::string::npos) << seen;
    r = probe("click.html", "var e=at(80,65);"
                            "if(e)e.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true,view:window}));");
    ASSERT_EQ(r.status, 0) << r.errors;
    // This title exists only in the answer of the local server, so the click really opened the
    // address.
    EXPECT_NE(r.output.find("<title>inventory of r1</title>"), std::string::npos) << r.output.substr(0, 400);
    // At least one, as a browser may ask for more than the page itself, such as an icon.
    EXPECT_GE(server.served.load(), 1);
}
