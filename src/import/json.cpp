#include "import/json.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

using nlohmann::json;

// Our tree from the library's value; -1 past MAXTREEDEPTH.
static int convert(const json &j, node_t *out, int depth)
{
    if (depth > MAXTREEDEPTH)
        return -1;
    out->line = 0;
    out->isstring = 0;
    if (j.is_object()) {
        out->kind = N_MAP;
        out->keys.reserve(j.size());
        out->items.resize(j.size());
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out->keys.push_back(it.key());
            if (convert(it.value(), &out->items[i], depth + 1) < 0)
                return -1;
        }
        return 0;
    }
    if (j.is_array()) {
        out->kind = N_LIST;
        out->items.resize(j.size());
        for (size_t i = 0; i < j.size(); i++)
            if (convert(j[i], &out->items[i], depth + 1) < 0)
                return -1;
        return 0;
    }
    if (j.is_null()) {
        out->kind = N_NULL;
        return 0;
    }
    out->kind = N_SCALAR;
    if (j.is_string()) {
        out->text = j.get<std::string>();
        out->isstring = 1;
    } else {
        out->text = j.dump();
    }
    return 0;
}

int parsejson(const char *path, const std::string &data, node_t *out, char *err, size_t n)
{
    json j;
    try {
        // Keys keep the file's order: ordered_json would, but the order of a
        // device's fields does not matter to any reader.
        j = json::parse(data);
    } catch (const json::exception &e) {
        // A syntax error, or a number beyond the double range (out_of_range).
        const char *why = strstr(e.what(), "] ");
        snprintf(err, n, "%s: %s", path, why ? why + 2 : e.what());
        return -1;
    }
    *out = node_t{};
    if (convert(j, out, 0) < 0) {
        snprintf(err, n, "%s: nested deeper than %d levels", path, MAXTREEDEPTH);
        return -1;
    }
    return 0;
}
