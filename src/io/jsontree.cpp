#include "io/jsontree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <nlohmann/json.hpp>

// Lines as the parser reads on: a newline belongs to the line it ends, so
// that a number whose end the parser finds at the newline stays on its line.
struct linecount_t {
    int lines;
    bool lastnl;
};

static int lineof(const linecount_t *lc) { return lc ? 1 + lc->lines - (lc->lastnl ? 1 : 0) : 0; }

// The parser reads through this iterator, which counts the newlines it passes.
struct lineiter_t {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;
    const char *p;
    linecount_t *lc;
    reference operator*() const { return *p; }
    lineiter_t &operator++()
    {
        lc->lastnl = *p == '\n';
        lc->lines += lc->lastnl;
        ++p;
        return *this;
    }
    bool operator==(const lineiter_t &o) const { return p == o.p; }
    bool operator!=(const lineiter_t &o) const { return p != o.p; }
};

using json = nlohmann::json;

// Builds the flat tree from the parser's events.
struct builder_t {
    jtree_t *t;
    linecount_t *lc;
    std::vector<int> open;   // the containers being filled, innermost last
    std::vector<int> last;   // the last child of each, or -1
    unsigned keyat = 0, keylen = 0;  // the name of the member that comes next

    // The new node's index, or -1 (the parse stops) when the text holds too many.
    int add(int kind)
    {
        int n = (int)t->nodes.size();
        if (n >= MAXJSONNODES) {
            t->errline = lineof(lc);
            snprintf(t->error, sizeof t->error, "it holds more than %d values", MAXJSONNODES);
            return -1;
        }
        jnode_t node;
        node.kind = kind;
        node.line = lineof(lc);
        node.num = 0;
        node.key = node.keylen = 0;
        node.next = -1;
        node.count = 0;
        if (!open.empty()) {
            jnode_t *parent = &t->nodes[(size_t)open.back()];
            if (parent->kind == J_OBJECT) {
                node.key = keyat;
                node.keylen = keylen;
            }
            parent->count++;
            if (last.back() >= 0)
                t->nodes[(size_t)last.back()].next = n;
            last.back() = n;
        }
        t->nodes.push_back(node);
        return n;
    }
    unsigned keep(const std::string &s)
    {
        unsigned at = (unsigned)t->pool.size();
        t->pool.append(s);
        t->pool.push_back('\0');
        return at;
    }
    bool null() { return add(J_NULL) >= 0; }
    bool number(int kind, long long v)
    {
        int n = add(kind);
        if (n >= 0)
            t->nodes[(size_t)n].num = v;
        return n >= 0;
    }
    bool boolean(bool v) { return number(J_BOOL, v); }
    bool number_integer(json::number_integer_t v) { return number(J_INT, v); }
    bool number_unsigned(json::number_unsigned_t v)
    {
        if (v > (json::number_unsigned_t)INT64_MAX)
            return add(J_BIG) >= 0;
        return number(J_INT, (long long)v);
    }
    // The library reads an integer beyond 64 bits as a float.
    bool number_float(json::number_float_t, const json::string_t &raw)
    {
        return add(raw.find_first_of(".eE") == std::string::npos ? J_BIG : J_FLOAT) >= 0;
    }
    bool string(json::string_t &s)
    {
        int n = add(J_STRING);
        if (n < 0)
            return false;
        t->nodes[(size_t)n].str = keep(s);
        t->nodes[(size_t)n].len = (unsigned)s.size();
        return true;
    }
    bool binary(json::binary_t &) { return false; }
    bool start(int kind)
    {
        int n = add(kind);
        if (n < 0)
            return false;
        open.push_back(n);
        last.push_back(-1);
        return true;
    }
    bool end()
    {
        open.pop_back();
        last.pop_back();
        return true;
    }
    bool start_object(std::size_t) { return start(J_OBJECT); }
    bool start_array(std::size_t) { return start(J_ARRAY); }
    bool end_object() { return end(); }
    bool end_array() { return end(); }
    bool key(json::string_t &s)
    {
        keyat = keep(s);
        keylen = (unsigned)s.size();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        t->errline = lineof(lc);
        snprintf(t->error, sizeof t->error, "it is not well-formed JSON");
        return false;
    }
};

int parsejson(const char *data, size_t len, jtree_t *t, int withlines)
{
    t->nodes.clear();
    t->pool.clear();
    t->errline = 0;
    t->error[0] = '\0';
    // Typical files: a node for every eight bytes or so, a pool of a fifth.
    t->nodes.reserve(std::min(len / 8 + 16, (size_t)MAXJSONNODES));
    t->pool.reserve(len / 5 + 16);
    linecount_t lc = {0, false};
    builder_t b{t, withlines ? &lc : nullptr, {}, {}};
    bool ok;
    if (withlines)
        ok = json::sax_parse(lineiter_t{data, &lc}, lineiter_t{data + len, &lc}, &b);
    else
        ok = json::sax_parse(data, data + len, &b);
    if (!ok) {
        if (!t->error[0]) {
            t->errline = lineof(b.lc);
            snprintf(t->error, sizeof t->error, "it is not well-formed JSON");
        }
        return -1;
    }
    return 0;
}

void putjsonstring(std::string *out, const char *s, size_t max)
{
    std::string u;
    for (size_t i = 0; i < max && s[i]; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c < 128) {
            u.push_back((char)c);
        } else {
            u.push_back((char)(0xC0 | c >> 6));
            u.push_back((char)(0x80 | (c & 0x3F)));
        }
    }
    out->append(json(std::move(u)).dump());
}

int utf8tolatin1(const char *s, size_t len, char *out, size_t size)
{
    size_t n = 0;
    for (size_t i = 0; i < len; i++, n++) {
        unsigned char c = (unsigned char)s[i];
        // The parser has checked the UTF-8: a lead byte of C2 or C3 is
        // followed by one continuation byte, and those are the code points
        // from U+0080 to U+00FF.
        if (c >= 0x80) {
            if ((c != 0xC2 && c != 0xC3) || i + 1 >= len)
                return -1;
            c = (unsigned char)((c & 0x03) << 6 | ((unsigned char)s[++i] & 0x3F));
        } else if (c == 0) {
            return -1;
        }
        if (n + 1 < size)
            out[n] = (char)c;
    }
    if (size)
        out[n < size ? n : size - 1] = '\0';
    return (int)n;
}
