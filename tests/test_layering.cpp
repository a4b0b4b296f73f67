// The floors of the source tree: the ground (raster, library, doc, io) uses
// and includes nothing of the floors above it. Read from the built objects
// (nm) and from the sources themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> ground = {"raster", "library", "doc", "io"};

bool isground(const std::string &floor) { return ground.count(floor) > 0; }

struct object_t {
    std::string floor;   // folder below src/
    std::string source;  // src/<floor>/<file>.cpp
    std::string path;    // the object file
};

// The objects of the core library whose source file still exists (a build
// tree may keep the objects of files that were moved away).
std::vector<object_t> coreobjects()
{
    std::vector<object_t> out;
    fs::path dir = fs::path(KELVANE_BINDIR) / "CMakeFiles" / "kelvanecore.dir" / "src";
    for (const auto &floor : fs::directory_iterator(dir)) {
        if (!floor.is_directory())
            continue;
        for (const auto &o : fs::directory_iterator(floor.path())) {
            std::string name = o.path().filename().string();
            if (o.path().extension() != ".o")
                continue;
            std::string floorname = floor.path().filename().string();
            std::string source = "src/" + floorname + "/" + name.substr(0, name.size() - 2);
            if (fs::exists(fs::path(KELVANE_SOURCEDIR) / source))
                out.push_back({floorname, source, o.path().string()});
        }
    }
    return out;
}

// The lines of `nm -P` with `flags` on one object: symbol and type letter.
std::vector<std::pair<std::string, char>> symbols(const std::string &object, const char *flags)
{
    std::vector<std::pair<std::string, char>> out;
    std::string cmd = std::string("nm -P ") + flags + " '" + object + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char line[4096];
    while (fgets(line, sizeof line, p)) {
        char name[4096], type = 0;
        if (sscanf(line, "%4095s %c", name, &type) == 2)
            out.push_back({name, type});
    }
    pclose(p);
    return out;
}

std::string demangled(const std::string &name)
{
    std::string cmd = "c++filt '" + name + "'";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return name;
    char line[4096] = "";
    std::string out = fgets(line, sizeof line, p) ? line : name;
    pclose(p);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

}  // namespace

TEST(Layering, GroundObjectsUseNothingDefinedAbove)
{
    std::vector<object_t> objects = coreobjects();
    ASSERT_GT(objects.size(), 20u);
    // Strong definitions only: an inline function of a header is emitted
    // (weak) by every object that uses it.
    std::map<std::string, std::string> upper;  // symbol -> source defining it
    std::set<std::string> floors;
    for (const object_t &o : objects) {
        floors.insert(o.floor);
        if (isground(o.floor))
            continue;
        for (const auto &s : symbols(o.path, "--defined-only"))
            if (s.second == 'T' || s.second == 'D' || s.second == 'B' || s.second == 'R')
                upper[s.first] = o.source;
    }
    for (const char *f : {"raster", "library", "doc", "io", "app", "view", "panels", "manip", "export"})
        EXPECT_TRUE(floors.count(f)) << "no objects of src/" << f;
    ASSERT_FALSE(upper.empty());
    std::vector<std::string> wrong;
    for (const object_t &o : objects) {
        if (!isground(o.floor))
            continue;
        for (const auto &s : symbols(o.path, "--undefined-only")) {
            auto it = upper.find(s.first);
            if (it != upper.end())
                wrong.push_back(o.source + " uses " + demangled(s.first) + " of " + it->second);
        }
    }
    for (const std::string &w : wrong)
        ADD_FAILURE() << w;
}

TEST(Layering, GroundSourcesIncludeNoHeaderFromAbove)
{
    std::vector<std::string> wrong;
    int files = 0;
    for (const std::string &floor : ground) {
        fs::path dir = fs::path(KELVANE_SOURCEDIR) / "src" / floor;
        for (const auto &f : fs::directory_iterator(dir)) {
            files++;
            std::ifstream in(f.path());
            std::string line;
            for (int n = 1; std::getline(in, line); n++) {
                size_t q = line.find("#include \"");
                if (q == std::string::npos)
                    continue;
                std::string header = line.substr(q + 10);
                size_t slash = header.find('/');
                if (slash == std::string::npos)
                    continue;
                std::string folder = header.substr(0, slash);
                if (!isground(folder))
                    wrong.push_back("src/" + floor + "/" + f.path().filename().string() + ":" +
                                    std::to_string(n) + " includes " + header.substr(0, header.find('"')));
            }
        }
    }
    EXPECT_GT(files, 20);
    for (const std::string &w : wrong)
        ADD_FAILURE() << w;
}
