// JSON through the distribution's library, turned into our own values: a
// parsed text as a flat tree of nodes that know their line, and texts
// written as JSON strings. No other file sees the library's types.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Kinds of node.
#define J_NULL 0
#define J_BOOL 1
#define J_INT 2     // an integer that fits 64 bits
#define J_BIG 3     // an integer too large for that
#define J_FLOAT 4   // a number with a fraction or an exponent
#define J_STRING 5
#define J_ARRAY 6
#define J_OBJECT 7

#define JSONERRLEN 96  // why a text is not JSON
// Values in a text, at most: a document with every table full, every link
// with all its points and every item with all its properties has about
// 5 million.
#define MAXJSONNODES (8 << 20)

struct jnode_t {
    int kind;
    int line;          // line of the value's last character (of '{' or '[' for the containers), or 0
    union {
        long long num;  // J_INT's value, J_BOOL's 0 or 1
        struct {
            unsigned str, len;  // J_STRING's UTF-8 text in the pool
        };
    };
    unsigned key, keylen;  // the member's name in the pool when the parent is an object
    int next;              // next sibling, or -1; the first child of a container is the node after it
    int count;             // number of children
};

struct jtree_t {
    std::vector<jnode_t> nodes;  // nodes[0] is the root; every node comes before its children
    std::string pool;            // the texts of strings and member names
    int errline;                 // where parsing stopped, when it failed
    char error[JSONERRLEN];
};

// Parses `len` bytes (at most MAXJSONFILE) into `t`. 0, or -1 with a short
// reason. Lines are counted only with `withlines`; they are 0 otherwise.
int parsejson(const char *data, size_t len, jtree_t *t, int withlines);
// The first child of node n, or -1.
inline int jchild(const jtree_t *t, int n) { return t->nodes[(size_t)n].count ? n + 1 : -1; }
// The text of a string node and the name of a member, NUL-ended in the pool.
inline const char *jtext(const jtree_t *t, const jnode_t *n) { return t->pool.data() + n->str; }
inline const char *jkey(const jtree_t *t, const jnode_t *n) { return t->pool.data() + n->key; }
// Appends the JSON string of the NUL-ended Latin-1 text s (at most max
// bytes): each byte from 128 as the character of that code point.
void putjsonstring(std::string *out, const char *s, size_t max);
// Copies the UTF-8 text (len bytes) into out (size bytes) as Latin-1, cut to
// size - 1 bytes. The length the whole text has in Latin-1, or -1 when it
// holds U+0000 or a character above U+00FF.
int utf8tolatin1(const char *s, size_t len, char *out, size_t size);
