/*
 * Looks up values in the parsed tree and loads input files whole. The lookups accept null and
 * nodes of another kind and answer null, so callers can chain them through optional records
 * without a test at each step.
 */
#include "import/tree.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const node_t *member(const node_t *n, const char *key)
{
    if (!n || n->kind != N_MAP)
        return nullptr;
    // keys[i] belongs to items[i]; of repeated keys the first wins.
    for (size_t i = 0; i < n->keys.size(); i++)
        if (n->keys[i] == key)
            return &n->items[i];
    return nullptr;
}

const char *scalarof(const node_t *n)
{
    return n && n->kind == N_SCALAR ? n->text.c_str() : nullptr;
}

const char *memberscalar(const node_t *n, const char *key)
{
    return scalarof(member(n, key));
}

int readwholefile(const char *path, std::string *out, char *err, size_t n)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        snprintf(err, n, "%s: cannot open: %s", path, strerror(errno));
        return -1;
    }
    out->clear();
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so `out` never grows past the limit; a file of exactly 64 MiB
        // is accepted.
        if (out->size() + got > MAXINPUTBYTES) {
            fclose(f);
            snprintf(err, n, "%s: larger than %d MiB", path, MAXINPUTBYTES >> 20);
            return -1;
        }
        out->append(buf, got);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    int bad = ferror(f);
    fclose(f);
    if (bad) {
        snprintf(err, n, "%s: read error", path);
        return -1;
    }
    return 0;
}
