// The readers of the inventory formats. Each adds what one file holds to the
// inventory; all return 0, or -1 with the file, the line (or JSON path) and
// what was wrong in err (n bytes), the inventory then to be thrown away.
#pragma once

#include <cstddef>
#include <string>

#include "import/inventory.h"
#include "import/tree.h"

// Reads file `path`, recognised by its content: JSON of lldpctl or of the
// NetBox API, a containerlab topology (YAML), or CSV of devices or links.
int readinventoryfile(const char *path, inventory_t *inv, char *err, size_t n);
// The same for the bytes of file `path` already read.
int readinventorybytes(const char *path, const std::string &data, inventory_t *inv, char *err, size_t n);

// CSV (RFC 4180) with a header row: a devices table (a `name` column) or a
// links table (`a` and `b` columns).
int readcsv(const char *path, const std::string &data, inventory_t *inv, char *err, size_t n);
// `lldpctl -f json` of the device the file is named after.
int readlldp(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n);
// A saved answer of NetBox's /api/dcim/devices/ or /api/dcim/cables/.
int readnetbox(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n);
// A containerlab topology file.
int readclab(const char *path, const node_t *root, inventory_t *inv, char *err, size_t n);

// Line style fields as the CSV links table and the NetBox cables give them:
// 0, or -1 for a value outside the field's names and numbers.
int parsewidth(const char *s, int *out);
int parsedash(const char *s, int *out);
int parsearrows(const char *s, int *out);
int parsecolour(const char *s, SDL_Color *out);
