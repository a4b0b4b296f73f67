/*
 * Picks the reader for an inventory file by looking at its bytes, not its name. readinventoryfile
 * loads the file and readinventorybytes sorts it: a leading brace or bracket means JSON, and
 * otherwise the first meaningful line separates CSV from YAML. JSON and YAML are parsed into a
 * node_t tree whose top level then chooses the reader, while CSV goes to its reader as raw text.
 */
#include "import/readers.h"

#include <cstdio>
#include <cstring>

#include "import/json.h"
#include "import/yaml.h"

// First byte that is not blank, after a UTF-8 byte order mark.
static char firstbyte(const std::string &data)
{
    size_t p = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (p < data.size() && strchr(" \t\r\n", data[p]))
        p++;
    return p < data.size() ? data[p] : 0;
}

// The first line that is neither blank nor a YAML comment.
static std::string firstline(const std::string &data)
{
    size_t p = 0;
    while (p < data.size()) {
        size_t e = data.find('\n', p);
        std::string l = data.substr(p, e == std::string::npos ? std::string::npos : e - p);
        size_t a = l.find_first_not_of(" \t\r");
        // Comments are passed over so that a line such as "# lab, second floor" does not make a
        // YAML file look like CSV.
        if (a != std::string::npos && l[a] != '#')
            return l;
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return "";
}

static int readjsonfile(const char *path, const std::string &data, inventory_t *inv, char *err, size_t n)
{
    node_t root;
    if (parsejson(path, data, &root, err, n) < 0)
        return -1;
    if (member(&root, "lldp"))
        return readlldp(path, &root, inv, err, n);
    // member gives null for a list, so a bare list falls through the lldp test and arrives here.
    if (member(&root, "results") || root.kind == N_LIST)
        return readnetbox(path, &root, inv, err, n);
    snprintf(err, n, "%s: JSON that is neither lldpctl's (an \"lldp\" object) nor NetBox's (a \"results\" list)",
             path);
    return -1;
}

int readinventoryfile(const char *path, inventory_t *inv, char *err, size_t n)
{
    std::string data;
    if (readwholefile(path, &data, err, n) < 0)
        return -1;
    return readinventorybytes(path, data, inv, err, n);
}

int readinventorybytes(const char *path, const std::string &data, inventory_t *inv, char *err, size_t n)
{
    char first = firstbyte(data);
    if (first == '{' || first == '[')
        return readjsonfile(path, data, inv, err, n);
    // A CSV header has a comma (or is a lone column "name"); YAML starts
    // with a key and a colon.
    std::string line = firstline(data);
    // "name,ip" and "name" go to the CSV reader, "name: lab1" to the YAML parser. An empty file
    // has no colon either and so ends up with the CSV reader.
    if (line.find(',') != std::string::npos || line.find(':') == std::string::npos)
        return readcsv(path, data, inv, err, n);
    node_t root;
    if (parseyaml(path, data, &root, err, n) < 0)
        return -1;
    if (!member(&root, "topology")) {
        snprintf(err, n, "%s: YAML without a \"topology\" (not a containerlab file)", path);
        return -1;
    }
    return readclab(path, &root, inv, err, n);
}
