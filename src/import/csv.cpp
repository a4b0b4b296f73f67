/*
 * Reads a CSV table of devices or of links into an inventory and parses the style values such a
 * table may hold. readcsv takes the first record as the header, readheader decides from its column
 * names which table it is, and each later record goes to devicerow or linkrow. Those two rely on
 * checks made before them: the needed columns exist and a row has as many fields as the header.
 * The first error ends the read, and rows added before it stay in the inventory.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/linkstyle.h"
#include "import/readers.h"

// One record of the file: its fields and the line it starts on.
struct csvrecord_t {
    std::vector<std::string> field;
    int line;
};

// Reads the record starting at data[*pos]; *line counts the lines passed.
// 1 with a record, 0 at the end, -1 with why.
static int nextrecord(const std::string &data, size_t *pos, int *line, csvrecord_t *rec, char *why, size_t n)
{
    // *pos moves on only when a record was read whole, while *line may already have advanced when
    // an error is returned. A line end at the very end of the data does not start another record.
    size_t p = *pos, len = data.size();
    if (p >= len)
        return 0;
    // A record starts with one empty field, so a blank line comes back as a single empty field and
    // a,,b as three fields.
    rec->field.assign(1, std::string());
    rec->line = *line;
    // closed is set from a closing quote to the next comma or line end; in between no other
    // character is accepted.
    int quoted = 0, closed = 0;
    while (p < len) {
        char c = data[p];
        if (quoted) {
            // Must be tested before the closing quote: inside quotes, two in a row stand for one.
            // The input "a""b" gives a"b.
            if (c == '"' && p + 1 < len && data[p + 1] == '"') {
                rec->field.back() += '"';
                p += 2;
                continue;
            }
            if (c == '"') {
                quoted = 0, closed = 1, p++;
                continue;
            }
            // Line breaks inside quotes belong to the field but still count, so later records
            // report their true line while rec->line keeps the line this one starts on.
            if (c == '\n')
                (*line)++;
            rec->field.back() += c;
            p++;
            continue;
        }
        if (c == ',') {
            rec->field.emplace_back();
            closed = 0, p++;
            continue;
        }
        // Ends the record at LF or CRLF. A carriage return without a line feed after it is an
        // ordinary character.
        if (c == '\n' || (c == '\r' && p + 1 < len && data[p + 1] == '\n')) {
            p += c == '\r' ? 2 : 1;
            (*line)++;
            break;
        }
        if (closed) {
            snprintf(why, n, "'%c' after a closing quote", c);
            return -1;
        }
        // A quote opens a quoted field only as its first character. Spaces count as content, so a
        // space before the quote makes it an error.
        if (c == '"') {
            if (!rec->field.back().empty()) {
                snprintf(why, n, "a quote inside an unquoted field");
                return -1;
            }
            quoted = 1, p++;
            continue;
        }
        rec->field.back() += c;
        p++;
    }
    if (quoted) {
        snprintf(why, n, "a quoted field is not closed");
        return -1;
    }
    *pos = p;
    return 1;
}

static std::string trimmed(const std::string &s)
{
    // For a string of nothing but blanks both searches give npos, which has to be caught before
    // the length is computed.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

static int findcolumn(const std::vector<std::string> &head, const char *name)
{
    for (size_t i = 0; i < head.size(); i++)
        if (head[i] == name)
            return (int)i;
    return -1;
}

// Names of a value of a style field, by its number.
static const char *const dashnames[] = {"solid", "dotted", "dashed", "dash-dot"};
static const char *const arrownames[] = {"none", "start", "end", "both"};

static int parsenamed(const char *s, const char *const *names, int count, int *out)
{
    // Takes a name in any case or its number as a single digit: for dashes, both Dashed and 2 give
    // 2. count must not exceed the length of names, and *out is left alone on failure.
    for (int i = 0; i < count; i++)
        if (strcasecmp(s, names[i]) == 0 || (s[0] == '0' + i && !s[1])) {
            *out = i;
            return 0;
        }
    return -1;
}

int parsewidth(const char *s, int *out)
{
    char *end;
    // The whole string has to be a number from 1 to MAXTHICKNESS; 3px fails at the p. A number too
    // big for a long comes back as LONG_MAX or LONG_MIN and fails the range test.
    long v = strtol(s, &end, 10);
    if (!*s || *end || v < 1 || v > MAXTHICKNESS)
        return -1;
    *out = (int)v;
    return 0;
}

int parsedash(const char *s, int *out) { return parsenamed(s, dashnames, MAXPATTERN + 1, out); }

int parsearrows(const char *s, int *out) { return parsenamed(s, arrownames, MAXARROW + 1, out); }

struct namedcolour_t {
    const char *name;
    const SDL_Color *c;
};
// Holds pointers to the colours, not copies, so a colour is read at lookup and the order in which
// globals are initialised does not matter.
static const namedcolour_t colournames[] = {
    {"white", &white}, {"black", &black}, {"red", &red},   {"green", &green}, {"blue", &blue},
    {"blue2", &blue2}, {"yellow", &yellow}, {"cyan", &cyan}, {"grey", &grey},   {"gray", &grey},
};

int parsecolour(const char *s, SDL_Color *out)
{
    for (const namedcolour_t &c : colournames)
        if (strcasecmp(s, c.name) == 0) {
            *out = *c.c;
            return 0;
        }
    // The digits are checked first because strtoul by itself would also take a sign, blanks or a
    // 0x prefix. With or without the #, ff8000 gives red 255, green 128 and blue 0.
    const char *h = s[0] == '#' ? s + 1 : s;
    if (strlen(h) != 6 || strspn(h, "0123456789abcdefABCDEF") != 6)
        return -1;
    unsigned long v = strtoul(h, nullptr, 16);
    *out = SDL_Color{(Uint8)(v >> 16), (Uint8)(v >> 8), (Uint8)v, 1};
    return 0;
}

// The columns a table names for itself; every other column is a property.
static const char *const devicecolumns[] = {"name", "type", "site", "label"};
static const char *const linkcolumns[] = {"a", "b", "label", "width", "dash", "arrows", "colour", "color"};

static int isowncolumn(const std::string &c, const char *const *own, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (c == own[i])
            return 1;
    return 0;
}

static int devicerow(const char *path, const std::vector<std::string> &head, const csvrecord_t &r,
                     inventory_t *inv, char *err, size_t n)
{
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s:%d", path, r.line);
    // The column index is used unchecked: readheader calls a table a devices table only if it has
    // the column name, and readcsv has matched the field count.
    std::string name = trimmed(r.field[findcolumn(head, "name")]);
    if (name.empty()) {
        snprintf(err, n, "%s: the device has no name", where);
        return -1;
    }
    // Looks through the whole inventory, so a device that was there before this table was read is
    // refused too.
    if (finddevice(inv, name.c_str()) >= 0) {
        snprintf(err, n, "%s: device '%s' named twice", where, name.c_str());
        return -1;
    }
    int i = adddevice(inv, name.c_str(), where, err, n);
    if (i < 0)
        return -1;
    device_t *d = &inv->dev[i];
    for (size_t k = 0; k < head.size(); k++) {
        // An empty cell sets nothing, so the field or property stays as adddevice left it.
        std::string v = cleanvalue(trimmed(r.field[k]));
        if (v.empty() || head[k] == "name")
            continue;
        if (head[k] == "type" || head[k] == "site" || head[k] == "label") {
            char *f = head[k] == "type" ? d->type : head[k] == "site" ? d->site : d->label;
            setfield(f, v.c_str());
            continue;
        }
        // The reason goes to a buffer of its own because err receives it again behind the file and
        // line.
        char why[ERRLEN];
        if (setdevprop(d, head[k].c_str(), v.c_str(), why, sizeof why) < 0) {
            snprintf(err, n, "%s: %s", where, why);
            return -1;
        }
    }
    return 0;
}

// One style column of a links row into its field of the cable.
static int linkstyle(const std::string &col, const char *v, cable_t *c)
{
    // Gets only the style columns: linkrow has dealt with a, b and label before. Whatever is not
    // width, dash or arrows is therefore the colour, in either spelling.
    if (col == "width")
        return parsewidth(v, &c->style.width);
    if (col == "dash")
        return parsedash(v, &c->style.dash);
    if (col == "arrows")
        return parsearrows(v, &c->style.arrows);
    c->style.hascolour = 1;
    return parsecolour(v, &c->style.colour);
}

static int linkrow(const char *path, const std::vector<std::string> &head, const csvrecord_t &r,
                   inventory_t *inv, char *err, size_t n)
{
    char where[FIELDLEN];
    snprintf(where, sizeof where, "%.200s:%d", path, r.line);
    std::string a = trimmed(r.field[findcolumn(head, "a")]), b = trimmed(r.field[findcolumn(head, "b")]);
    if (a.empty() || b.empty()) {
        snprintf(err, n, "%s: the link has no %s end", where, a.empty() ? "a" : "b");
        return -1;
    }
    int i = addcable(inv, a.c_str(), b.c_str(), where, err, n);
    if (i < 0)
        return -1;
    cable_t *c = &inv->cable[i];
    for (size_t k = 0; k < head.size(); k++) {
        std::string v = cleanvalue(trimmed(r.field[k]));
        if (v.empty() || head[k] == "a" || head[k] == "b")
            continue;
        if (head[k] == "label") {
            setfield(c->label, v.c_str());
            continue;
        }
        // Has to come before setcableprop, or a width or colour would be stored as a property and
        // not change how the link is drawn.
        if (isowncolumn(head[k], linkcolumns, sizeof linkcolumns / sizeof *linkcolumns)) {
            if (linkstyle(head[k], v.c_str(), c) < 0) {
                snprintf(err, n, "%s: bad %s '%s'", where, head[k].c_str(), v.c_str());
                return -1;
            }
            continue;
        }
        char why[ERRLEN];
        if (setcableprop(c, head[k].c_str(), v.c_str(), why, sizeof why) < 0) {
            snprintf(err, n, "%s: %s", where, why);
            return -1;
        }
    }
    return 0;
}

// The header: lower-case names, each once, each a property name unless the
// table names it for itself.
static int readheader(const char *path, csvrecord_t *r, std::vector<std::string> *head, char *err, size_t n)
{
    for (std::string &f : r->field) {
        std::string h = trimmed(f);
        for (char &c : h)
            c = (char)tolower((unsigned char)c);
        // Compared after trimming and lower-casing, so Name and name are the same column and count
        // as a duplicate.
        if (findcolumn(*head, h.c_str()) >= 0) {
            snprintf(err, n, "%s:%d: column '%.40s' twice", path, r->line, h.c_str());
            return -1;
        }
        head->push_back(h);
    }
    // A links table needs both a and b. Equal flags mean the header fits both tables or neither,
    // and either case is refused since the rows could not be told apart.
    int devices = findcolumn(*head, "name") >= 0;
    int links = findcolumn(*head, "a") >= 0 && findcolumn(*head, "b") >= 0;
    if (devices == links) {
        snprintf(err, n, "%s:%d: the header names %s", path, r->line,
                 devices ? "both a devices table (name) and a links table (a, b)"
                         : "neither a devices table (a column 'name') nor a links table (columns 'a' and 'b')");
        return -1;
    }
    for (const std::string &h : *head) {
        // 4 and 8 are the lengths of the two lists; a name added to a list has to be counted here
        // as well.
        int own = devices ? isowncolumn(h, devicecolumns, 4) : isowncolumn(h, linkcolumns, 8);
        if (!own && !ispropname(h.c_str())) {
            snprintf(err, n, "%s:%d: column '%.40s' is not a property name", path, r->line, h.c_str());
            return -1;
        }
    }
    return devices ? 1 : 2;
}

int readcsv(const char *path, const std::string &data, inventory_t *inv, char *err, size_t n)
{
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's name
    // and keep it from being recognised.
    size_t pos = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    csvrecord_t r;
    char why[ERRLEN];
    int got = nextrecord(data, &pos, &line, &r, why, sizeof why);
    if (got <= 0) {
        snprintf(err, n, "%s:%d: %s", path, line, got < 0 ? why : "no header row");
        return -1;
    }
    std::vector<std::string> head;
    int kind = readheader(path, &r, &head, err, n);
    if (kind < 0)
        return -1;
    while ((got = nextrecord(data, &pos, &line, &r, why, sizeof why)) > 0) {
        // Has to come before the field count, which a blank line would fail in a table of two or
        // more columns.
        if (r.field.size() == 1 && trimmed(r.field[0]).empty())
            continue;  // blank line
        if (r.field.size() != head.size()) {
            snprintf(err, n, "%s:%d: %zu fields, the header has %zu", path, r.line, r.field.size(), head.size());
            return -1;
        }
        int ok = kind == 1 ? devicerow(path, head, r, inv, err, n) : linkrow(path, head, r, inv, err, n);
        if (ok < 0)
            return -1;
    }
    if (got < 0) {
        // Reports the line the broken record starts on; for a quote that is not closed, reading
        // stopped only at the end of the data.
        snprintf(err, n, "%s:%d: %s", path, r.line, why);
        return -1;
    }
    return 0;
}
