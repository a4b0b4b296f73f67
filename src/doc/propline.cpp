/*
 * Turns an item's properties into one editable line and back. formatprops escapes what parseprops
 * would otherwise take as a separator or drop as a blank, so the two must keep the same escaping
 * rules. parseprops cuts the line at unescaped semicolons, lets parsepair check each piece and
 * stops at the first bad one, without touching the document. storeprops then puts a parsed list in
 * place of the item's properties, if it differs.
 */
#include "doc/propline.h"

#include <cstdio>
#include <cstring>

static size_t putescaped(char *out, const char *v)
{
    size_t n = strlen(v), k = 0;
    for (size_t i = 0; i < n; i++) {
        char c = v[i];
        if (c == ';' || c == '\\' || (c == ' ' && (i == 0 || i == n - 1)))
            out[k++] = '\\';
        out[k++] = c;
    }
    out[k] = '\0';
    return k;
}

void formatprops(int mapnum, int kind, int index, char *line, size_t n)
{
    if (n == 0)
        return;
    line[0] = '\0';
    size_t used = 0;
    for (int i = 0, count = propcount(mapnum, kind, index); i < count; i++) {
        const prop_t *p = propat(mapnum, kind, index, i);
        char value[2 * PROPVALUELEN];
        putescaped(value, p->value);
        // snprintf returns the length the whole pair needs, so w equal to the room left already
        // means a cut, as the terminator takes one byte. used stays below n, which keeps n - used
        // from wrapping.
        int w = snprintf(line + used, n - used, "%s%s=%s", i ? "; " : "", p->name, value);
        if (w < 0 || (size_t)w >= n - used) {
            line[used] = '\0';  // a pair that does not fit is left out whole
            return;
        }
        used += (size_t)w;
    }
}

static int isblank1(char c) { return c == ' '; }  // the one blank a prompt can hold

// A bad part of the line quoted in a message: at most 40 bytes of it.
static void quote(char *dst, const char *s, size_t n)
{
    size_t k = n < 40 ? n : 40;
    memcpy(dst, s, k);
    dst[k] = '\0';
}

// One pair [s, e) of the line into `out`; 1 for a pair, 0 for an empty
// one, -1 with the message.
static int parsepair(const char *s, const char *e, prop_t *out, char *why)
{
    // Holds the 40 bytes that quote copies at most, plus the terminator.
    char part[48];
    while (s < e && isblank1(*s))
        s++;
    if (s == e)
        return 0;
    const char *eq = (const char *)memchr(s, '=', (size_t)(e - s));
    if (!eq) {
        quote(part, s, (size_t)(e - s));
        snprintf(why, PROPWHYLEN, "ERROR: No '=' in '%s'.", part);
        return -1;
    }
    const char *ne = eq;
    while (ne > s && isblank1(ne[-1]))
        ne--;
    quote(part, s, (size_t)(ne - s));
    // The length is tested before the copy below, so the name fits with its terminator. "=x" fails
    // here with an empty name.
    if (ne - s >= PROPNAMELEN || ne == s) {
        snprintf(why, PROPWHYLEN, "ERROR: Bad property name '%s' (1 to 31 letters, digits, '.', '_' or '-').",
                 part);
        return -1;
    }
    // The zeros supply the terminators of both strings, which are copied without one.
    memset(out, 0, sizeof *out);
    memcpy(out->name, s, (size_t)(ne - s));
    if (!ispropname(out->name)) {
        snprintf(why, PROPWHYLEN, "ERROR: Bad property name '%s' (1 to 31 letters, digits, '.', '_' or '-').",
                 part);
        return -1;
    }
    const char *v = eq + 1;
    // Stops at a backslash, so an escaped leading space survives the trimming.
    while (v < e && isblank1(*v))
        v++;
    // keep: the length up to the last character that stays (not a plain space)
    size_t len = 0, keep = 0;
    char value[PROPLINELEN];
    for (; v < e && len < sizeof value - 1; v++) {
        // A backslash at the very end of the pair has nothing to escape and is kept as an ordinary
        // character.
        int escaped = *v == '\\' && v + 1 < e;
        if (escaped)
            v++;
        value[len++] = *v;
        if (escaped || !isblank1(*v))
            keep = len;
    }
    if (keep >= PROPVALUELEN) {
        snprintf(why, PROPWHYLEN, "ERROR: The value of '%s' is longer than %d bytes.", out->name, PROPVALUELEN - 1);
        return -1;
    }
    memcpy(out->value, value, keep);
    if (!ispropvalue(out->value)) {
        snprintf(why, PROPWHYLEN, "ERROR: The value of '%s' holds a control character.", out->name);
        return -1;
    }
    return 1;
}

// On failure out and count still hold the pairs read before the bad one, so they are of use only
// when 0 is returned.
int parseprops(const char *line, prop_t *out, int *count, char *why)
{
    *count = 0;
    why[0] = '\0';
    const char *s = line, *end = line + strlen(line);
    while (s < end) {
        const char *e = s;
        // Steps over a backslash together with the character after it, so "a=x\;y; b=1" is cut
        // after y and not after x. The test against end keeps the step inside the line.
        while (e < end && *e != ';')
            e += *e == '\\' && e + 1 < end ? 2 : 1;
        prop_t p;
        int r = parsepair(s, e, &p, why);
        if (r < 0)
            return -1;
        if (r > 0) {
            for (int i = 0; i < *count; i++)
                if (strcmp(out[i].name, p.name) == 0) {
                    snprintf(why, PROPWHYLEN, "ERROR: Property '%s' is given twice.", p.name);
                    return -1;
                }
            if (*count >= MAXPROPS) {
                snprintf(why, PROPWHYLEN, "ERROR: More than %d properties.", MAXPROPS);
                return -1;
            }
            out[(*count)++] = p;
        }
        // A semicolon at the end of the line leaves s at end, so it adds no further pair.
        s = e < end ? e + 1 : e;
    }
    return 0;
}

int storeprops(int mapnum, int kind, int index, const prop_t *props, int count)
{
    // The comparison goes by position: the same properties in another order count as a change.
    int same = propcount(mapnum, kind, index) == count;
    for (int i = 0; same && i < count; i++) {
        const prop_t *p = propat(mapnum, kind, index, i);
        same = strcmp(p->name, props[i].name) == 0 && strcmp(p->value, props[i].value) == 0;
    }
    // Returning here keeps an unchanged item from being reported as touched or its shared set from
    // being copied.
    if (same)
        return FALSE;
    // setprop replaces a known name where it stands and appends a new one, so only an emptied item
    // ends up with exactly the given order.
    clearitemprops(mapnum, kind, index);
    for (int i = 0; i < count; i++)
        if (setprop(mapnum, kind, index, props[i].name, props[i].value) < 0)
            return propcount(mapnum, kind, index) > 0 || i > 0;
    return TRUE;
}
