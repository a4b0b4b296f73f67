// A parsed JSON or YAML document as our own records: the readers of the
// inventory formats walk these, never the libraries' types.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#define MAXTREEDEPTH 64           // nesting of lists and mappings in an input
#define MAXINPUTBYTES (64 << 20)  // one input file

enum { N_NULL = 0, N_SCALAR, N_LIST, N_MAP };

struct node_t {
    int kind;
    std::string text;              // a scalar's text ("true", "12", "eth0")
    int isstring;                  // a JSON string or a quoted YAML scalar
    int line;                      // line in the file, from 1; 0 when unknown
    std::vector<std::string> keys; // a mapping's keys, in the file's order
    std::vector<node_t> items;     // a list's items, or the values of keys
};

// The value of `key` in mapping `n`, or null (also when n is no mapping).
const node_t *member(const node_t *n, const char *key);
// A scalar's text, or null for anything else; a JSON null gives null too.
const char *scalarof(const node_t *n);
// The text of `n`.`key` when it is a scalar, else null.
const char *memberscalar(const node_t *n, const char *key);

// Reads a whole file (at most MAXINPUTBYTES) into `out`. 0, or -1 with why in
// err (n bytes), naming the file.
int readwholefile(const char *path, std::string *out, char *err, size_t n);
