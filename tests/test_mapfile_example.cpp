// The bundled campus map: it loads, and every map of it exports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "support/fixture.h"

namespace {

// The path is built from the source directory macro, so the test finds the map whatever directory
// it is started in.
const std::string campus = std::string(KELVANE_SOURCEDIR) + "/data/campus.map";

}  // namespace

TEST(CampusMap, LoadsAsThreeMapsOfThisVersion)
{
    freshdocument();
    // The path goes to loadmap through the global text buffer; snprintf cuts it at the buffer's
    // size.
    snprintf(text, sizeof text, "%s", campus.c_str());
    ASSERT_EQ(loadmap(text), 0) << statustext;
    EXPECT_EQ(nummaps, 3);
    EXPECT_STREQ(map[0].name, "Campus");
    EXPECT_STREQ(map[1].name, "Science Hall");
    EXPECT_STREQ(map[2].name, "Dormitory");
    EXPECT_NE(std::string(statustext).find("(3 maps). [file version: 'V1.9c']"), std::string::npos) << statustext;
    EXPECT_EQ(modified, FALSE);
}

TEST(CampusMap, EveryMapExportsAsSvgAndPng)
{
    std::string dir = makescratchdir();
    std::vector<std::string> env = {"KELVANEDIR=" KELVANE_DATADIR};
    runresult r = runprogram(programpath("kelvane-export"), {"-a", "-f", campus, "c.svg"}, dir, env);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output + r.errors, "");
    r = runprogram(programpath("kelvane-export"), {"-a", campus, "c.png"}, dir, env);
    EXPECT_EQ(r.status, 0) << r.errors;
    // One file name was given per run, and the export puts the map's index before the extension:
    // c.svg becomes c-0.svg, c-1.svg and c-2.svg.
    for (int i = 0; i < 3; i++) {
        std::string svg = readall(dir + "/c-" + std::to_string(i) + ".svg");
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" standalone=\"no\"?>\n", 0), 0u) << i;
        EXPECT_NE(svg.find("<g id=\"object"), std::string::npos) << i;
        // Asserted first because size() is unsigned: for an empty file, size() - 8 would wrap
        // around and substr would throw.
        ASSERT_GE(svg.size(), 8u);
        EXPECT_EQ(svg.substr(svg.size() - 8), "\n</svg>\n") << i;
        EXPECT_EQ(readall(dir + "/c-" + std::to_string(i) + ".png").rfind("\x89PNG\r\n", 0), 0u) << i;
    }
}
