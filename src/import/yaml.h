// YAML inputs, read through the distribution's YAML library.
#pragma once

#include <cstddef>
#include <string>

#include "import/tree.h"

// Parses `data` (the content of file `path`) into `out`; scalars and
// mappings carry their line. 0, or -1 with the file, line and column and
// what was wrong in err (n bytes).
int parseyaml(const char *path, const std::string &data, node_t *out, char *err, size_t n);
