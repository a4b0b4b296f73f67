/*
 * Gathers devices and cables by name into one inventory, merging what several inputs say about the
 * same device. Cables hold only the names of their ends at first, so a link may come before its
 * devices; resolvecables turns the names into indices once all input is in. Refused input goes
 * back to the caller as -1 with a message in err, while a link that cannot be used is dropped with
 * a counted warning.
 */
#include "import/inventory.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int numwarnings = 0;

void warn(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fputs("kelvane-import: warning: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    numwarnings++;
}

int setfield(char *field, const char *s)
{
    size_t len = strlen(s);
    if (len >= FIELDLEN)
        return -1;
    memcpy(field, s, len + 1);
    return 0;
}

std::string cleanvalue(const std::string &s)
{
    std::string out = s.substr(0, FIELDLEN - 1);
    // Never end inside a UTF-8 sequence.
    if (s.size() > out.size())
        while (!out.empty() && ((unsigned char)out.back() & 0xC0) == 0x80)
            out.pop_back();
    // The loop above stops at the lead byte of the sequence it shortened, so that byte goes too.
    // If the cut falls inside C3 A9, C3 alone is left here and is dropped.
    if (!out.empty() && (unsigned char)out.back() >= 0xC0 && s.size() > out.size())
        out.pop_back();
    for (char &c : out)
        if ((unsigned char)c < 32 || c == 127)
            c = ' ';
    return out;
}

int finddevice(const inventory_t *inv, const char *name)
{
    auto it = inv->byname.find(name);
    return it == inv->byname.end() ? -1 : it->second;
}

int adddevice(inventory_t *inv, const char *name, const char *where, char *err, size_t n)
{
    int i = finddevice(inv, name);
    // A known name returns before any check, so repeated calls give the same index and `where`
    // keeps the first place.
    if (i >= 0)
        return i;
    if (!*name || !ispropvalue(name)) {
        snprintf(err, n, "%s: %s device name", where, *name ? "bad" : "empty");
        return -1;
    }
    if ((int)inv->dev.size() >= MAXDEVICES) {
        snprintf(err, n, "%s: more than %d devices", where, MAXDEVICES);
        return -1;
    }
    // Growing the vector can move every device, so pointers taken before this may dangle; indices
    // stay good.
    inv->dev.emplace_back();
    device_t *d = &inv->dev.back();
    d->type[0] = d->site[0] = d->label[0] = '\0';
    setfield(d->name, name);
    snprintf(d->where, sizeof d->where, "%s", where);
    i = (int)inv->dev.size() - 1;
    inv->byname[name] = i;
    return i;
}

static int setpropin(std::vector<prop_t> *prop, const char *name, const char *value, char *err, size_t n)
{
    if (!ispropname(name)) {
        snprintf(err, n, "'%.40s' is not a property name (1 to %d letters, digits, '.', '_' or '-')", name,
                 PROPNAMELEN - 1);
        return -1;
    }
    if (!ispropvalue(value)) {
        snprintf(err, n, "the value of '%s' is longer than %d bytes", name, PROPVALUELEN - 1);
        return -1;
    }
    for (prop_t &p : *prop)
        if (strcmp(p.name, name) == 0) {
            strcpy(p.value, value);
            return 0;
        }
    // Checked after the search, so a full list still accepts a new value for a property it holds.
    if ((int)prop->size() >= MAXPROPS) {
        snprintf(err, n, "more than %d properties", MAXPROPS);
        return -1;
    }
    prop_t p;
    strcpy(p.name, name);
    strcpy(p.value, value);
    prop->push_back(p);
    return 0;
}

const char *devprop(const device_t *d, const char *name)
{
    for (const prop_t &p : d->prop)
        if (strcmp(p.name, name) == 0)
            return p.value;
    return nullptr;
}

int setdevprop(device_t *d, const char *name, const char *value, char *err, size_t n)
{
    return setpropin(&d->prop, name, value, err, n);
}

int setcableprop(cable_t *c, const char *name, const char *value, char *err, size_t n)
{
    return setpropin(&c->prop, name, value, err, n);
}

int addcable(inventory_t *inv, const char *a, const char *b, const char *where, char *err, size_t n)
{
    if ((int)inv->cable.size() >= MAXCABLES) {
        snprintf(err, n, "%s: more than %d links", where, MAXCABLES);
        return -1;
    }
    // Tested before the cable is appended, because strcpy below has no bound and a refused call
    // must leave the list unchanged.
    if (strlen(a) >= FIELDLEN || strlen(b) >= FIELDLEN) {
        snprintf(err, n, "%s: a device name longer than %d bytes", where, FIELDLEN - 1);
        return -1;
    }
    inv->cable.emplace_back();
    cable_t *c = &inv->cable.back();
    c->label[0] = '\0';
    strcpy(c->aname, a);
    strcpy(c->bname, b);
    c->a = c->b = -1;
    snprintf(c->where, sizeof c->where, "%s", where);
    c->style = cablestyle_t{-1, -1, -1, 0, SDL_Color{0, 0, 0, 0}};
    return (int)inv->cable.size() - 1;
}

void resolvecables(inventory_t *inv)
{
    // Survivors move down in order: of cables 0 to 3 with 1 dropped, 2 goes to 1 and 3 to 2.
    // Indices handed out earlier, those in `seen` included, may no longer fit afterwards.
    size_t kept = 0;
    for (size_t i = 0; i < inv->cable.size(); i++) {
        cable_t &c = inv->cable[i];
        c.a = finddevice(inv, c.aname);
        c.b = finddevice(inv, c.bname);
        if (c.a < 0 || c.b < 0) {
            warn("%s: unknown device '%s', link skipped", c.where, c.a < 0 ? c.aname : c.bname);
            continue;
        }
        if (c.a == c.b) {
            warn("%s: link from '%s' to itself skipped", c.where, c.aname);
            continue;
        }
        // Moving a cable onto itself could empty its property list.
        if (kept != i)
            inv->cable[kept] = std::move(c);
        kept++;
    }
    inv->cable.resize(kept);
}
