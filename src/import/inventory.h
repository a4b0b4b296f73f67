// The graph model of an inventory: devices and the cables between them, as
// every reader leaves them and as the importer turns them into maps.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "doc/props.h"
#include "doc/records.h"

#define MAXDEVICES (MAXMAPS * MAXOBJECTS) // no document could place more
#define MAXCABLES (MAXMAPS * MAXLINKS)
#define FIELDLEN PROPVALUELEN            // every name, type, site and label is a property value
#define ERRLEN 640                        // a message: file, place and what was wrong

struct device_t {
    char name[FIELDLEN];   // matches the object on re-import
    char type[FIELDLEN];   // role, kind or type as the inventory says it
    char site[FIELDLEN];   // empty: the top map
    char label[FIELDLEN];  // text under the object; empty: the name
    std::vector<prop_t> prop;  // further fields, in the order first seen; at most MAXPROPS
    char where[FIELDLEN];  // file (and line) that named it first, for warnings
};

// Line style of a cable given by the inventory; -1 where it says nothing.
struct cablestyle_t {
    int width, dash, arrows;
    int hascolour;
    SDL_Color colour;
};

struct cable_t {
    char aname[FIELDLEN], bname[FIELDLEN];  // the devices at its ends, by name
    int a, b;              // their indices, once every input is read; -1 before
    char where[FIELDLEN];  // file (and line) of the cable, for warnings
    char label[FIELDLEN];
    cablestyle_t style;
    std::vector<prop_t> prop;  // at most MAXPROPS
};

struct inventory_t {
    std::vector<device_t> dev;
    std::vector<cable_t> cable;
    std::unordered_map<std::string, int> byname;  // device name -> index
    std::unordered_map<std::string, int> seen;    // a link seen from both ends, by its ends
};

// The device called `name`, created (with `where`) when new. Its index, or
// -1 with why in err for a name that is empty, too long or one too many.
int adddevice(inventory_t *inv, const char *name, const char *where, char *err, size_t n);
// Index of the device called `name`, or -1.
int finddevice(const inventory_t *inv, const char *name);
// Sets one property of a device or cable (replacing one of the same name).
// 0, or -1 with why for a bad name or value, or a full list.
int setdevprop(device_t *d, const char *name, const char *value, char *err, size_t n);
int setcableprop(cable_t *c, const char *name, const char *value, char *err, size_t n);
// The value of a device's property `name`, or null.
const char *devprop(const device_t *d, const char *name);
// Appends a cable between the devices named `a` and `b` (found once every
// input is read), no style, no properties. Its index, or -1 with why for a
// name too long or when MAXCABLES are there.
int addcable(inventory_t *inv, const char *a, const char *b, const char *where, char *err, size_t n);
// Finds the devices of every cable; a cable to a device no input names is
// dropped with a warning, one from a device to itself too.
void resolvecables(inventory_t *inv);
// Copies `s` into a field of FIELDLEN bytes: 0, or -1 when it does not fit.
int setfield(char *field, const char *s);
// `s` with every control character made a space, cut at FIELDLEN - 1 bytes
// on a character boundary: what an outside text becomes as a property value.
std::string cleanvalue(const std::string &s);

// Warnings (an unknown device, type or column) go to standard error as they
// are found; the count of them.
void warn(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
extern int numwarnings;
