/*
 * Turns JSON text into the program's own records: a status text becomes a list of device and link
 * entries, and a query answer becomes one number. Both entry points first pass through parsejson,
 * which bounds the nesting before the library parses. The status path then goes from array to
 * entry to state and loads. The first thing refused ends the whole parse: its message goes into
 * the caller's buffer and -1 travels up unchanged. Strings enter the fixed-size fields only
 * through copyname and copytext, which bound the length.
 */
#include "live/livejson.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

#define MAXJSONDEPTH 32  // nesting of a status file or an answer; the parser recurses

// TRUE when brackets outside strings nest deeper than MAXJSONDEPTH: such a
// text is refused before the recursive parser sees it.
static int toodeep(const char *t, size_t len)
{
    int depth = 0, instring = FALSE;
    for (size_t i = 0; i < len; i++) {
        char c = t[i];
        if (instring) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (c == '\\')
                i++;
            else if (c == '"')
                instring = FALSE;
        } else if (c == '"') {
            instring = TRUE;
        } else if (c == '[' || c == '{') {
            // The outermost bracket counts as level 1, so 32 nested levels pass and the 33rd is
            // refused.
            if (++depth > MAXJSONDEPTH)
                return TRUE;
        } else if (c == ']' || c == '}') {
            // Unbalanced text can take this below zero, which does no harm: the parser stops with
            // an error at that closing bracket and never reaches what follows.
            depth--;
        }
    }
    return FALSE;
}

// Parses t into j; FALSE with the byte and reason in err.
static int parsejson(const char *t, size_t len, json *j, char *err, size_t errlen)
{
    if (toodeep(t, len)) {
        snprintf(err, errlen, "nested deeper than %d levels", MAXJSONDEPTH);
        return FALSE;
    }
    // parse_error derives from json::exception, so its handler has to stand first to report the
    // byte.
    try {
        *j = json::parse(t, t + len);
    } catch (const json::parse_error &e) {
        snprintf(err, errlen, "byte %zu: not valid JSON", e.byte);
        return FALSE;
    } catch (const json::exception &) {
        // A number beyond the double range is refused as the parser reads it.
        snprintf(err, errlen, "%s", "a number out of range");
        return FALSE;
    }
    return TRUE;
}

// Copies a name when it fits whole; a longer one becomes empty and matches nothing.
static void copyname(char *dest, const std::string &s)
{
    // A name holding a NUL is dropped too, since as a C string it would end early and could match
    // a shorter name.
    if (s.size() < LIVENAMELEN && s.find('\0') == std::string::npos)
        memcpy(dest, s.c_str(), s.size() + 1);
    else
        dest[0] = '\0';
}

// UTF-8 to the screen's Latin-1, cut to fit: characters above U+00FF and
// control characters become '?'.
static void copytext(char *dest, const std::string &s)
{
    size_t o = 0;
    // The limit counts characters written, not bytes read, and keeps one place for the terminator.
    for (size_t i = 0; i < s.size() && o < LIVETEXTLEN - 1; i++) {
        unsigned c = (unsigned char)s[i];
        // Two-byte sequences reach U+07FF: C3 A9 gives 3 << 6 | 0x29 = 0xE9 and is kept, while C4
        // 80 gives 0x100 and becomes '?' below.
        if (c >= 0xc0 && c < 0xe0 && i + 1 < s.size()) {
            c = (c & 0x1f) << 6 | ((unsigned char)s[++i] & 0x3f);
        } else if (c >= 0x80) {
            // Skips the continuation bytes, so that a longer sequence such as E2 82 AC yields one
            // '?' and not three.
            while (i + 1 < s.size() && ((unsigned char)s[i + 1] & 0xc0) == 0x80)
                i++;
            c = '?';
        }
        dest[o++] = c < 0x20 || (c >= 0x7f && c < 0xa0) || c > 0xff ? '?' : (char)c;
    }
    dest[o] = '\0';
}

// Where in the input an entry stands, and the buffer for its message; i counts within the named
// array.
struct place_t {
    const char *array;
    size_t i;
    char *err;
    size_t errlen;
};

// Returns -1 so that a reader can write the message and give up in one statement.
static int fail(const place_t *p, const char *what)
{
    snprintf(p->err, p->errlen, "%s[%zu]: %s", p->array, p->i, what);
    return -1;
}

// 1 with a string member, 0 when it is absent, -1 for a member of another type.
static int getstring(const json &o, const char *key, std::string *s)
{
    auto it = o.find(key);
    if (it == o.end())
        return 0;
    // A null member counts as the wrong type, not as absent.
    if (!it->is_string())
        return -1;
    *s = it->get<std::string>();
    return 1;
}

static int readstate(const json &o, liveentry_t *e, const place_t *p)
{
    std::string s;
    int got = getstring(o, "state", &s);
    if (got < 0)
        return fail(p, "state is not a string");
    e->state = LS_NONE;
    if (got) {
        e->state = livestateof(s.c_str());
        // The size comparison refuses a string with an embedded NUL, of which livestateof would
        // see only the part before it.
        if (e->state < 0 || s.size() != strlen(s.c_str()))
            return fail(p, "state is not up, down, warning or unknown");
    }
    got = getstring(o, "text", &s);
    if (got < 0)
        return fail(p, "text is not a string");
    e->text[0] = '\0';
    if (got)
        copytext(e->text, s);
    return 0;
}

// 1 with a load, 0 when absent, -1 (and the message) for anything else.
static int readload(const json &o, const char *key, double *v, const place_t *p)
{
    auto it = o.find(key);
    if (it == o.end())
        return 0;
    // is_number comes first because get<double> throws on strings, arrays and objects.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
        it->get<double>() > MAXLIVELOAD) {
        char what[64];
        snprintf(what, sizeof what, "%s is not a load from 0 to %g", key, MAXLIVELOAD);
        return fail(p, what);
    }
    *v = it->get<double>();
    return 1;
}

static int readloads(const json &o, liveentry_t *e, const place_t *p)
{
    double load;
    int both = readload(o, "load", &load, p), in, out;
    if (both < 0 || (in = readload(o, "in", &e->in, p)) < 0 || (out = readload(o, "out", &e->out, p)) < 0)
        return -1;
    // load stands for both directions, so "load": 40 sets in and out to 40 with both bits, while
    // "in": 40 alone sets only LOAD_IN and leaves out at zero.
    if (both && (in || out))
        return fail(p, "load together with in or out");
    if (both)
        e->in = e->out = load;
    e->has = (both || in ? LOAD_IN : 0) | (both || out ? LOAD_OUT : 0);
    return 0;
}

static int readentry(const json &o, int kind, liveentry_t *e, const place_t *p)
{
    if (!o.is_object())
        return fail(p, "not an object");
    *e = liveentry_t{};
    e->kind = kind;
    e->mapnum = e->index = -1;
    std::string name, from, to;
    int hasname = getstring(o, "name", &name);
    // Ends are looked up for links only; in a device, from and to are ignored.
    int hasfrom = kind == LE_LINK ? getstring(o, "from", &from) : 0;
    int hasto = kind == LE_LINK ? getstring(o, "to", &to) : 0;
    if (hasname < 0 || hasfrom < 0 || hasto < 0)
        return fail(p, "name, from or to is not a string");
    if (hasname && (hasfrom || hasto))
        return fail(p, "both a name and ends");
    // One end alone is not enough: a link needs either a name or both ends.
    if (!hasname && !(hasfrom && hasto))
        return fail(p, kind == LE_LINK ? "neither a name nor from and to" : "no name");
    if (hasname) {
        copyname(e->name, name);
    } else {
        // Without a name, the name field holds the from end; a non-empty e->to marks a link given
        // by its ends.
        copyname(e->name, from);
        copyname(e->to, to);
        if (!e->name[0] || !e->to[0])
            e->name[0] = e->to[0] = '\0';  // an end that cannot match: the link matches nothing
    }
    if (readstate(o, e, p) < 0)
        return -1;
    return kind == LE_LINK ? readloads(o, e, p) : 0;
}

static int readarray(const json &top, const char *key, int kind, liveupdate_t *u, char *err, size_t errlen)
{
    auto it = top.find(key);
    if (it == top.end())
        return 0;
    if (!it->is_array()) {
        snprintf(err, errlen, "%s is not an array", key);
        return -1;
    }
    place_t p = {key, 0, err, errlen};
    for (const json &o : *it) {
        // u->n runs on across both arrays, so the limit holds for devices and links together; it
        // is tested before the slot is written.
        if (u->n >= MAXLIVEENTRIES) {
            snprintf(err, errlen, "more than %d devices and links", MAXLIVEENTRIES);
            return -1;
        }
        if (readentry(o, kind, &u->e[u->n], &p) < 0)
            return -1;
        // Counted only after the entry was read whole.
        u->n++;
        p.i++;
    }
    return 0;
}

// A whole number of seconds from 0 to 2^53, or -1.
static long long readseconds(const json &top, const char *key)
{
    auto it = top.find(key);
    if (it == top.end())
        return 0;
    if (!it->is_number())
        return -1;
    double v = it->get<double>();
    // The range is checked before the cast, which would be undefined for a value too large;
    // fractions are cut, 12.9 giving 12.
    return std::isfinite(v) && v >= 0 && v <= 9007199254740992.0 ? (long long)v : -1;
}

int parsestatus(const char *text, size_t len, liveupdate_t *u, char *err, size_t errlen)
{
    json top;
    if (!parsejson(text, len, &top, err, errlen))
        return -1;
    if (!top.is_object()) {
        snprintf(err, errlen, "%s", "not a JSON object");
        return -1;
    }
    // An absent time or stale reads as 0, which is accepted.
    u->n = 0;
    u->time = readseconds(top, "time");
    u->stale = readseconds(top, "stale");
    if (u->time < 0 || u->stale < 0) {
        snprintf(err, errlen, "%s", u->time < 0 ? "time is not a number of seconds" : "stale is not a number of seconds");
        return -1;
    }
    // Devices are read first and so precede the links in u->e.
    if (readarray(top, "devices", LE_DEVICE, u, err, errlen) < 0 || readarray(top, "links", LE_LINK, u, err, errlen) < 0)
        return -1;
    return 0;
}

// The value of one sample: [time, "value"].
static int samplevalue(const json &s, double *v)
{
    if (!s.is_array() || s.size() != 2 || !s[1].is_string())
        return FALSE;
    const std::string &t = s[1].get_ref<const std::string &>();
    if (t == "NaN" || t == "+Inf" || t == "-Inf")
        return FALSE;
    char *end;
    *v = strtod(t.c_str(), &end);
    // Text left over, as in "12x", is refused; the empty string needs its own test because strtod
    // then stops at the terminator.
    return !t.empty() && *end == '\0' && std::isfinite(*v);
}

int parsepromanswer(const char *text, size_t len, double *v, char *err, size_t errlen)
{
    json top;
    if (!parsejson(text, len, &top, err, errlen))
        return -1;
    std::string status, msg;
    if (!top.is_object() || getstring(top, "status", &status) != 1) {
        snprintf(err, errlen, "%s", "not an answer of the query API");
        return -1;
    }
    if (status != "success") {
        if (getstring(top, "error", &msg) != 1)
            msg = "no reason given";
        char cut[LIVETEXTLEN];
        // The server's message passes through copytext, which cuts it and replaces control
        // characters.
        copytext(cut, msg);
        snprintf(err, errlen, "query error: %s", cut);
        return -1;
    }
    auto d = top.find("data");
    if (d == top.end() || !d->is_object() || d->find("result") == d->end()) {
        snprintf(err, errlen, "%s", "answer without data");
        return -1;
    }
    const json &r = (*d)["result"];
    std::string type;
    getstring(*d, "resultType", &type);
    // A scalar's result is itself the [time, "value"] pair, not an array of samples.
    if (type == "scalar")
        return samplevalue(r, v) ? 1 : 0;
    if (type != "vector" || !r.is_array()) {
        snprintf(err, errlen, "%s", "answer is not a vector or a scalar");
        return -1;
    }
    // Samples without a usable value are passed over; if none has one, the answer is valid but
    // empty and gives 0. The find must precede s["value"], as indexing a const object needs an
    // existing key.
    for (const json &s : r)
        if (s.is_object() && s.find("value") != s.end() && samplevalue(s["value"], v))
            return 1;
    return 0;
}
