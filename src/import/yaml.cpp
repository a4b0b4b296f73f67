/*
 * Parses YAML with yaml-cpp and copies the result into the program's own node_t tree, so that
 * callers never handle the library's types. parseyaml catches the library's parse errors; convert
 * walks the nodes recursively and reports a refusal by code, which parseyaml turns into the
 * message.
 */
#include "import/yaml.h"

#include <cstdio>

#include <yaml-cpp/yaml.h>

// Our tree from the library's node; -1 past MAXTREEDEPTH.
static int convert(const YAML::Node &y, node_t *out, int depth)
{
    if (depth > MAXTREEDEPTH)
        return -1;
    // The library counts lines from 0 and gives a negative line when it has none.
    out->line = y.Mark().line >= 0 ? y.Mark().line + 1 : 0;
    out->isstring = 0;
    switch (y.Type()) {
    case YAML::NodeType::Map:
        out->kind = N_MAP;
        for (auto it = y.begin(); it != y.end(); ++it) {
            if (!it->first.IsScalar())
                return -2;
            out->keys.push_back(it->first.Scalar());
            // The child is filled in place: the recursion grows the child's own vectors, so the
            // pointer to back() stays good until the next emplace_back.
            out->items.emplace_back();
            int r = convert(it->second, &out->items.back(), depth + 1);
            if (r < 0)
                return r;
        }
        return 0;
    case YAML::NodeType::Sequence:
        out->kind = N_LIST;
        out->items.resize(y.size());
        for (size_t i = 0; i < y.size(); i++) {
            int r = convert(y[i], &out->items[i], depth + 1);
            if (r < 0)
                return r;
        }
        return 0;
    case YAML::NodeType::Scalar:
        out->kind = N_SCALAR;
        out->text = y.Scalar();
        // yaml-cpp tags quoted scalars "!", which tells "12" in quotes from a plain 12.
        out->isstring = y.Tag() == "!";
        return 0;
    default:
        out->kind = N_NULL;
        return 0;
    }
}

int parseyaml(const char *path, const std::string &data, node_t *out, char *err, size_t n)
{
    YAML::Node y;
    try {
        y = YAML::Load(data);
    } catch (const YAML::Exception &e) {
        snprintf(err, n, "%s:%d:%d: %s", path, e.mark.line + 1, e.mark.column + 1, e.msg.c_str());
        return -1;
    }
    *out = node_t{};
    // -1 stands for the depth and -2 for a key that is no scalar; both become -1 for the caller.
    int r = convert(y, out, 0);
    if (r == -1)
        snprintf(err, n, "%s: nested deeper than %d levels", path, MAXTREEDEPTH);
    else if (r < 0)
        snprintf(err, n, "%s: a mapping key that is not a scalar", path);
    return r < 0 ? -1 : 0;
}
