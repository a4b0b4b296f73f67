/*
 * Maps the role, kind or type of a device to an icon and a layout tier. defaulttypes fills the
 * table `typemaps` from the built-in list, readtypes lays a user's file over it, and typefor looks
 * names up in the result, first whole and then word by word. The table is global and starts out
 * empty, so defaulttypes has to run before lookups can find the built-in entries. Icons are kept
 * by name and turned into an index at lookup through objtypenamed, so the object types must be
 * loaded by then.
 */
#include "import/types.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "doc/document.h"

typemap_t typemaps[MAXTYPEMAPS];
int numtypemaps = 0;

// The built-in table: NetBox roles, containerlab kinds, LLDP capabilities
// and the usual words for equipment, to the icons of objects.dat.
static const typemap_t builtin[] = {
    {"core", "router", TIER_CORE},
    {"spine", "switch", TIER_CORE},
    {"border", "router", TIER_CORE},
    {"wan", "wan", TIER_CORE},
    {"distribution", "switch", TIER_DISTRIBUTION},
    {"aggregation", "switch", TIER_DISTRIBUTION},
    {"dist", "switch", TIER_DISTRIBUTION},
    {"access", "switch", TIER_ACCESS},
    {"leaf", "switch", TIER_ACCESS},
    {"tor", "switch", TIER_ACCESS},
    {"edge", "switch", TIER_ACCESS},
    {"router", "router", NOTIER},
    {"gateway", "router", NOTIER},
    {"switch", "switch", NOTIER},
    {"bridge", "switch", NOTIER},
    {"firewall", "firewall", NOTIER},
    {"fw", "firewall", NOTIER},
    {"server", "server", TIER_HOST},
    {"host", "server", TIER_HOST},
    {"station", "workstation", TIER_HOST},
    {"workstation", "workstation", TIER_HOST},
    {"pc", "workstation", TIER_HOST},
    {"laptop", "laptop", TIER_HOST},
    {"access-point", "access-point", TIER_HOST},
    {"ap", "access-point", TIER_HOST},
    {"wlan", "access-point", TIER_HOST},
    {"wireless", "access-point", TIER_HOST},
    {"phone", "ip-phone", TIER_HOST},
    {"telephone", "ip-phone", TIER_HOST},
    {"printer", "printer", TIER_HOST},
    {"camera", "camera", TIER_HOST},
    {"storage", "storage", TIER_HOST},
    {"nas", "storage", TIER_HOST},
    {"database", "database", TIER_HOST},
    {"mainframe", "mainframe", TIER_HOST},
    {"modem", "modem", NOTIER},
    {"docsis", "modem", NOTIER},
    {"hub", "hub", NOTIER},
    {"repeater", "hub", NOTIER},
    {"internet", "internet", NOTIER},
    {"cloud", "cloud", NOTIER},
    {"satellite", "satellite", NOTIER},
    {"tower", "tower", NOTIER},
    {"mobile", "mobile", TIER_HOST},
    {"linux", "server", TIER_HOST},
    {"nokia_srlinux", "switch", NOTIER},
    {"srl", "switch", NOTIER},
    {"arista_ceos", "switch", NOTIER},
    {"ceos", "switch", NOTIER},
    {"ovs-bridge", "switch", NOTIER},
    {"juniper_crpd", "router", NOTIER},
    {"crpd", "router", NOTIER},
    {"nokia_sros", "router", NOTIER},
    {"vr-sros", "router", NOTIER},
    {"cisco_xrd", "router", NOTIER},
    {"xrd", "router", NOTIER},
    {"cisco_iol", "router", NOTIER},
    {"juniper_vjunosrouter", "router", NOTIER},
    {"juniper_vjunosswitch", "switch", NOTIER},
    {"fortinet_fortigate", "firewall", NOTIER},
    {"paloalto_panos", "firewall", NOTIER},
};

// Indexed by the TIER_ values, so the order must follow that enum; NOTIER is -1 and must not be
// used as an index here.
static const char *const tiernames[NUMTIERS] = {"core", "distribution", "access", "host"};

void defaulttypes()
{
    numtypemaps = 0;
    for (const typemap_t &t : builtin)
        typemaps[numtypemaps++] = t;
}

int objtypenamed(const char *name)
{
    for (int i = 0; i < numobjtypes && i < MAXOBJTYPES; i++)
        if (strcmp(objtype[i].name, name) == 0)
            return i;
    return -1;
}

static const typemap_t *findkey(const char *key)
{
    for (int i = 0; i < numtypemaps; i++)
        if (strcmp(typemaps[i].key, key) == 0)
            return &typemaps[i];
    return nullptr;
}

static std::string lower(const char *s)
{
    std::string out(s);
    for (char &c : out)
        c = (char)tolower((unsigned char)c);
    return out;
}

// The words of a role: split at '-', '_', ' ', '/' and '.'.
static void eachword(const std::string &s, void (*f)(const std::string &, void *), void *arg)
{
    size_t p = 0;
    while (p <= s.size()) {
        size_t e = s.find_first_of("-_ /.", p);
        if (e == std::string::npos)
            e = s.size();
        if (e > p)
            f(s.substr(p, e - p), arg);
        p = e + 1;
    }
}

struct wordmatch_t {
    const typemap_t *type;  // the last word with an icon
    int tier;               // the first word's tier
};

static void matchword(const std::string &w, void *arg)
{
    wordmatch_t *m = (wordmatch_t *)arg;
    const typemap_t *t = findkey(w.c_str());
    if (!t)
        return;
    // A later known word overwrites the icon, but the tier stays with the first known word that
    // has one. With the built-in table "core-switch" gives the icon "switch" and TIER_CORE;
    // "router-core" gives the icon "router", also with TIER_CORE, because "router" itself has no
    // tier.
    m->type = t;
    if (m->tier == NOTIER)
        m->tier = t->tier;
}

int typefor(const char *kind, int *tier)
{
    std::string k = lower(kind);
    const typemap_t *t = findkey(k.c_str());
    // A match of the whole text settles both answers and the words are not tried. "access-point"
    // is found this way; split up, its word "access" would give a switch in TIER_ACCESS.
    wordmatch_t m = {t, t ? t->tier : NOTIER};
    if (!t)
        eachword(k, matchword, &m);
    *tier = m.tier;
    // The result is -1 also when the table knows the kind but no loaded object type has that name;
    // the tier is set either way.
    return m.type ? objtypenamed(m.type->type) : -1;
}

int tierfor(const char *kind)
{
    int tier;
    typefor(kind, &tier);
    return tier;
}

static int parsetier(const char *s)
{
    if (strcmp(s, "none") == 0)
        return NOTIER;
    for (int i = 0; i < NUMTIERS; i++)
        if (strcmp(s, tiernames[i]) == 0)
            return i;
    // -2 because -1 is NOTIER, the valid answer for "none".
    return -2;
}

// One line of a --types file into the table.
static int typesline(const char *path, int line, char *s, char *err, size_t n)
{
    char key[TYPEKEYLEN], type[TYPEKEYLEN], tier[TYPEKEYLEN] = "none", extra[2];
    // The fourth conversion is there to catch surplus words: "sw switch access x" gives 4 and is
    // refused. With two words the count is 2 and `tier` keeps its "none". The widths of 63 leave
    // room for the NUL in TYPEKEYLEN.
    int got = sscanf(s, "%63s %63s %63s %1s", key, type, tier, extra);
    if (got < 2 || got > 3) {
        snprintf(err, n, "%s:%d: expected KEY TYPE [TIER]", path, line);
        return -1;
    }
    if (objtypenamed(type) < 0) {
        snprintf(err, n, "%s:%d: '%s' is no object type of objects.dat", path, line, type);
        return -1;
    }
    int t = parsetier(tier);
    if (t == -2) {
        snprintf(err, n, "%s:%d: tier '%s' is none of core, distribution, access, host, none", path, line, tier);
        return -1;
    }
    std::string k = lower(key);
    // Casting const away is allowed, as findkey points into typemaps, which is not const. An
    // existing entry is overwritten in place, its tier too: "core router" without a tier replaces
    // TIER_CORE by NOTIER.
    typemap_t *e = (typemap_t *)findkey(k.c_str());
    if (!e) {
        if (numtypemaps >= MAXTYPEMAPS) {
            snprintf(err, n, "%s:%d: more than %d entries in the mapping table", path, line, MAXTYPEMAPS);
            return -1;
        }
        // The new entry goes to the front, so the others move up one; the ranges overlap, hence
        // memmove.
        memmove(&typemaps[1], &typemaps[0], (size_t)numtypemaps * sizeof *typemaps);
        numtypemaps++;
        e = &typemaps[0];
    }
    snprintf(e->key, sizeof e->key, "%s", k.c_str());
    snprintf(e->type, sizeof e->type, "%s", type);
    e->tier = t;
    return 0;
}

int readtypes(const char *path, char *err, size_t n)
{
    FILE *f = fopen(path, "r");
    if (!f) {
        snprintf(err, n, "%s: cannot open", path);
        return -1;
    }
    char buf[512];
    int line = 0, r = 0;
    // Each line takes effect as it is read, so the entries ahead of a refused line are already in
    // the table.
    while (r == 0 && fgets(buf, sizeof buf, f)) {
        line++;
        size_t len = strlen(buf);
        // A full buffer without a newline means the line may have been cut; going on would read
        // its rest as another line.
        if (len == sizeof buf - 1 && buf[len - 1] != '\n') {
            snprintf(err, n, "%s:%d: line longer than %d bytes", path, line, (int)sizeof buf - 2);
            r = -1;
            break;
        }
        char *p = buf + strspn(buf, " \t");
        if (*p == '#' || *p == '\n' || *p == '\r' || !*p)
            continue;
        r = typesline(path, line, p, err, n);
    }
    fclose(f);
    return r;
}

void printtypes()
{
    for (int i = 0; i < numtypemaps; i++)
        printf("%-22s %-14s %s\n", typemaps[i].key, typemaps[i].type,
               typemaps[i].tier == NOTIER ? "none" : tiernames[typemaps[i].tier]);
}
