/*
 * Stores the properties of objects and links, one sorted vector per map, in sets that maps and
 * other holders share by reference count. Lookups find an item's run of entries by binary search,
 * so each change has to keep the order by kind and index. Edits to single items go through ownset,
 * which separates a shared set and reports the map, and removals end in tidyset, so that a map
 * without properties has a null pointer. A bulk load runs beside this: stageprop collects entries,
 * checkstagedprops sorts and checks them, and takestagedprops then replaces the properties of all
 * maps.
 */
#include "doc/props.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "doc/change.h"
#include "doc/document.h"

struct propentry_t {
    int kind, index;
    prop_t p;
};

// A map's properties in item order (objects, then links; by index), each
// item's in its own order. Shared by the document and the undo steps.
struct propset_t {
    int refs;
    std::vector<propentry_t> e;
};

// Null for a map without properties: most maps, most of the time.
static propset_t *mapprops[MAXMAPS];
// Entries collected by stageprop; they do not show in lookups until takestagedprops moves them
// into mapprops.
static std::vector<propentry_t> staged[MAXMAPS];

static int validmapnum(int m) { return m >= 0 && m < MAXMAPS; }

// The number of existing items of a kind, held to 0..table size; 0 for a kind that carries no
// properties.
static int itemlimit(int mapnum, int kind)
{
    const map_t *m = &map[mapnum];
    int n = kind == T_OBJECT ? m->numobjects : kind == T_LINK ? m->numlinks : 0;
    int cap = kind == T_OBJECT ? MAXOBJECTS : MAXLINKS;
    return n < 0 ? 0 : n > cap ? cap : n;
}

// False for an entry of the item itself, so a lower bound search stops at the item's first entry,
// or where that entry would belong.
static int keyless(const propentry_t &a, int kind, int index)
{
    return a.kind < kind || (a.kind == kind && a.index < index);
}

// The entries of one item: [lo, hi) of the map's set.
static void itemrange(const propset_t *s, int kind, int index, size_t *lo, size_t *hi)
{
    *lo = *hi = 0;
    if (!s)
        return;
    // The 0 is only a placeholder that lower_bound demands; the lambda ignores it and compares
    // with the captured kind and index.
    auto b = std::lower_bound(s->e.begin(), s->e.end(), 0, [&](const propentry_t &a, int) {
        return keyless(a, kind, index);
    });
    auto e = b;
    while (e != s->e.end() && e->kind == kind && e->index == index)
        ++e;
    *lo = (size_t)(b - s->e.begin());
    *hi = (size_t)(e - s->e.begin());
}

// Tests the index against the table size, not the map's item count; only setprop insists that the
// item exists.
static propset_t *itemset(int mapnum, int kind, int index)
{
    if (!validmapnum(mapnum) || index < 0 || (kind != T_OBJECT && kind != T_LINK))
        return nullptr;
    if (index >= (kind == T_OBJECT ? MAXOBJECTS : MAXLINKS))
        return nullptr;
    return mapprops[mapnum];
}

// Gives up one reference. The pointer must not be used afterwards unless the caller holds another
// one.
void dropprops(propset_t *p)
{
    if (p && --p->refs == 0)
        delete p;
}

propset_t *holdprops(propset_t *p)
{
    if (p)
        p->refs++;
    return p;
}

// The map's own set, ready to change: made when missing, copied when shared.
static propset_t *ownset(int mapnum)
{
    propset_t *s = mapprops[mapnum];
    if (!s) {
        // The first reference belongs to mapprops itself.
        s = new propset_t{1, {}};
    } else if (s->refs > 1) {
        // The other holders keep the old set unchanged. The copy has its entries at the same
        // positions, so a position or range found before ownset is still good after it, which
        // setprop, delprop, clearitemprops and dropitemprops rely on.
        propset_t *c = new propset_t{1, s->e};
        dropprops(s);
        s = c;
    }
    mapprops[mapnum] = s;
    notetouched(mapnum);
    return s;
}

// A map whose last property went holds no set.
static void tidyset(int mapnum)
{
    // Keeps the rule that a set in mapprops is never empty after an edit; anyprops tests just the
    // pointer.
    if (mapprops[mapnum] && mapprops[mapnum]->e.empty()) {
        dropprops(mapprops[mapnum]);
        mapprops[mapnum] = nullptr;
    }
}

int ispropname(const char *name)
{
    // strnlen looks at PROPNAMELEN bytes at most, so a name with no terminator within them is
    // refused without reading on.
    size_t n = strnlen(name, PROPNAMELEN);
    if (n == 0 || n >= PROPNAMELEN)
        return FALSE;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = name[i];
        int ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

int ispropvalue(const char *value)
{
    size_t n = strnlen(value, PROPVALUELEN);
    if (n >= PROPVALUELEN)
        return FALSE;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = value[i];
        // Bytes from 128 up pass, so UTF-8 text is accepted.
        if (c < 32 || c == 127)
            return FALSE;
    }
    return TRUE;
}

int propcount(int mapnum, int kind, int index)
{
    size_t lo, hi;
    itemrange(itemset(mapnum, kind, index), kind, index, &lo, &hi);
    return (int)(hi - lo);
}

// The pointer leads into the map's vector and goes stale with the next change of that map's
// properties.
const prop_t *propat(int mapnum, int kind, int index, int i)
{
    propset_t *s = itemset(mapnum, kind, index);
    size_t lo, hi;
    itemrange(s, kind, index, &lo, &hi);
    if (i < 0 || (size_t)i >= hi - lo)
        return nullptr;
    return &s->e[lo + (size_t)i].p;
}

// Position of property `name` in the map's set, or -1.
static long findprop(const propset_t *s, int kind, int index, const char *name)
{
    size_t lo, hi;
    itemrange(s, kind, index, &lo, &hi);
    for (size_t k = lo; k < hi; k++)
        if (strncmp(s->e[k].p.name, name, PROPNAMELEN) == 0)
            return (long)k;
    return -1;
}

const char *getprop(int mapnum, int kind, int index, const char *name)
{
    propset_t *s = itemset(mapnum, kind, index);
    long k = findprop(s, kind, index, name);
    // findprop gives -1 for a null set, so s is not dereferenced then.
    return k < 0 ? nullptr : s->e[(size_t)k].p.value;
}

// A record with every byte after the strings zero, so that equal
// properties are equal records.
static propentry_t makeentry(int kind, int index, const char *name, size_t nlen, const char *value, size_t vlen)
{
    propentry_t q;
    memset(&q, 0, sizeof q);
    q.kind = kind;
    q.index = index;
    // An overlong string is cut to leave the last byte zero, so both strings are terminated
    // whatever the lengths.
    memcpy(q.p.name, name, nlen < PROPNAMELEN ? nlen : PROPNAMELEN - 1);
    memcpy(q.p.value, value, vlen < PROPVALUELEN ? vlen : PROPVALUELEN - 1);
    return q;
}

int setprop(int mapnum, int kind, int index, const char *name, const char *value)
{
    // Everything is refused before ownset is called, so a failed call neither copies a set nor
    // reports the map as touched.
    if (!validmapnum(mapnum) || mapnum >= nummaps || (kind != T_OBJECT && kind != T_LINK) || index < 0 ||
        index >= itemlimit(mapnum, kind) || !ispropname(name) || !ispropvalue(value))
        return -1;
    propentry_t q = makeentry(kind, index, name, strlen(name), value, strlen(value));
    long k = findprop(mapprops[mapnum], kind, index, name);
    // The limit applies to new names only; a full item can still have a value replaced.
    if (k < 0 && propcount(mapnum, kind, index) >= MAXPROPS)
        return -1;
    propset_t *s = ownset(mapnum);
    if (k >= 0) {
        s->e[(size_t)k] = q;
        return 0;
    }
    size_t lo, hi;
    itemrange(s, kind, index, &lo, &hi);
    // hi is the end of the item's run, so the new property comes last within the item and the
    // map's order holds. For an item without entries, lo and hi both mark the place where they
    // belong.
    s->e.insert(s->e.begin() + (long)hi, q);
    return 0;
}

int delprop(int mapnum, int kind, int index, const char *name)
{
    long k = findprop(itemset(mapnum, kind, index), kind, index, name);
    if (k < 0)
        return -1;
    propset_t *s = ownset(mapnum);
    s->e.erase(s->e.begin() + k);
    tidyset(mapnum);
    return 0;
}

void clearitemprops(int mapnum, int kind, int index)
{
    size_t lo, hi;
    itemrange(itemset(mapnum, kind, index), kind, index, &lo, &hi);
    if (lo == hi)
        return;
    propset_t *s = ownset(mapnum);
    s->e.erase(s->e.begin() + (long)lo, s->e.begin() + (long)hi);
    tidyset(mapnum);
}

// Drops only the map's own reference; a set that others hold lives on with them.
void clearmapprops(int mapnum)
{
    if (!validmapnum(mapnum) || !mapprops[mapnum])
        return;
    notetouched(mapnum);
    dropprops(mapprops[mapnum]);
    mapprops[mapnum] = nullptr;
}

void clearallprops()
{
    for (int m = 0; m < MAXMAPS; m++)
        clearmapprops(m);
}

int anyprops()
{
    for (int m = 0; m < nummaps && m < MAXMAPS; m++)
        if (mapprops[m])
            return TRUE;
    return FALSE;
}

const char *itemname(int mapnum, int kind, int index)
{
    // A property called "name" wins, even with an empty value. Failing that, an object takes the
    // first non-empty text anchored to it, in table order; a link has no such fallback.
    const char *name = getprop(mapnum, kind, index, "name");
    if (name || kind != T_OBJECT || !validmapnum(mapnum))
        return name;
    const map_t &m = map[mapnum];
    for (int i = 0; i < m.numtext && i < MAXTEXT; i++)
        if (m.textob[i].anchor == index && m.textob[i].text[0])
            return m.textob[i].text;
    return nullptr;
}

void dropitemprops(int mapnum, int kind, int index)
{
    propset_t *s = itemset(mapnum, kind, index);
    if (!s)
        return;
    size_t lo, hi, end;
    itemrange(s, kind, index, &lo, &hi);
    // INT_MAX sorts behind the real indices of the kind, so the empty range found there marks the
    // end of the kind's entries.
    itemrange(s, kind, INT_MAX, &end, &end);
    // Neither the item nor a later one of its kind has properties, so there is nothing to remove
    // or renumber.
    if (lo == end)
        return;
    s = ownset(mapnum);
    s->e.erase(s->e.begin() + (long)lo, s->e.begin() + (long)hi);
    // Example: objects 1, 3, 3 and 5 have entries and object 3 goes. lo is 1, hi is 3 and end is
    // 4; after the erase end is 2, and the entry at position 1 changes from 5 to 4. Entries from
    // end on are of another kind and keep their index.
    end -= hi - lo;
    for (size_t k = lo; k < end; k++)
        s->e[k].index--;
    tidyset(mapnum);
}

void copyitemprops(int frommap, int kind, int fromindex, int tomap, int toindex)
{
    propset_t *from = itemset(frommap, kind, fromindex);
    if (!from || !itemset(tomap, kind, toindex))
        return;
    size_t lo, hi;
    itemrange(from, kind, fromindex, &lo, &hi);
    // A source without properties leaves those of the target as they are.
    if (lo == hi)
        return;
    // Taken out first: the target may be the same set, which may move.
    std::vector<propentry_t> taken(from->e.begin() + (long)lo, from->e.begin() + (long)hi);
    for (propentry_t &q : taken)
        q.index = toindex;
    clearitemprops(tomap, kind, toindex);
    // Fetched only now, since clearing the target may have emptied and released the map's set. The
    // range is looked up afresh for the same reason.
    propset_t *s = ownset(tomap);
    itemrange(s, kind, toindex, &lo, &hi);
    s->e.insert(s->e.begin() + (long)lo, taken.begin(), taken.end());
}

// ---- whole maps ----

propset_t *holdmapprops(int mapnum) { return validmapnum(mapnum) ? holdprops(mapprops[mapnum]) : nullptr; }

// The map takes a reference of its own and the caller keeps his. This does not report the map as
// touched, so a caller that needs that does it himself, as copymapprops does.
void putmapprops(int mapnum, propset_t *p)
{
    if (!validmapnum(mapnum) || mapprops[mapnum] == p)
        return;
    // Taken before the old set is dropped, so that the count of p cannot reach zero in between.
    holdprops(p);
    dropprops(mapprops[mapnum]);
    // An empty set is stored as null to keep the rule of tidyset, and the reference just taken is
    // given back below.
    mapprops[mapnum] = p && !p->e.empty() ? p : nullptr;
    if (p && !mapprops[mapnum])
        dropprops(p);
}

static int sameentry(const propentry_t &a, const propentry_t &b)
{
    return a.kind == b.kind && a.index == b.index && strncmp(a.p.name, b.p.name, PROPNAMELEN) == 0 &&
           strncmp(a.p.value, b.p.value, PROPVALUELEN) == 0;
}

// Null and an empty set count as equal. Entries are compared by position, so a different order
// within an item is a difference.
int samemapprops(int mapnum, const propset_t *p)
{
    const propset_t *s = validmapnum(mapnum) ? mapprops[mapnum] : nullptr;
    if (s == p)
        return TRUE;
    size_t na = s ? s->e.size() : 0, nb = p ? p->e.size() : 0;
    if (na != nb)
        return FALSE;
    for (size_t k = 0; k < na; k++)
        if (!sameentry(s->e[k], p->e[k]))
            return FALSE;
    return TRUE;
}

// Counts the reserved capacity, not just the entries in use, and the full size even when the set
// is shared.
size_t propsetbytes(const propset_t *p) { return p ? sizeof *p + p->e.capacity() * sizeof(propentry_t) : 0; }

void copymapprops(int from, int to)
{
    if (!validmapnum(from) || !validmapnum(to))
        return;
    notetouched(to);
    // Both maps now share one set; the first edit of either one separates them in ownset.
    putmapprops(to, mapprops[from]);
}

void shiftmapprops(int at, int removed, int inserted)
{
    propset_t *was[MAXMAPS];
    // Works from a copy because old and new places overlap. The references move along with the
    // pointers, so no count changes except for dropped sets.
    memcpy(was, mapprops, sizeof was);
    memset(mapprops, 0, sizeof mapprops);
    for (int j = 0; j < MAXMAPS; j++) {
        // With at = 2, removed = 1 and inserted = 0, map 2 loses its set and map 3 becomes map 2.
        // With at = 1, removed = 0 and inserted = 2, map 1 becomes map 3, and 1 and 2 start
        // without properties. A map pushed past the last slot is dropped.
        int to = j < at ? j : j < at + removed ? -1 : j - removed + inserted;
        if (to >= 0 && to < MAXMAPS)
            mapprops[to] = was[j];
        else
            dropprops(was[j]);
    }
}

// ---- one order per map ----

int mappropcount(int mapnum)
{
    return validmapnum(mapnum) && mapprops[mapnum] ? (int)mapprops[mapnum]->e.size() : 0;
}

const prop_t *mappropat(int mapnum, int k, int *kind, int *index)
{
    if (k < 0 || k >= mappropcount(mapnum))
        return nullptr;
    const propentry_t &q = mapprops[mapnum]->e[(size_t)k];
    *kind = q.kind;
    *index = q.index;
    return &q.p;
}

// ---- built aside ----

void clearstagedprops()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    for (int m = 0; m < MAXMAPS; m++)
        std::vector<propentry_t>().swap(staged[m]);
}

void reservestagedprops(int mapnum, int n)
{
    if (validmapnum(mapnum) && n > 0)
        staged[mapnum].reserve(staged[mapnum].size() + (size_t)n);
}

// The strings come with their lengths and need no terminator; makeentry cuts those that are too
// long.
void stageprop(int mapnum, int kind, int index, const char *name, size_t namelen, const char *value,
               size_t valuelen)
{
    if (validmapnum(mapnum))
        staged[mapnum].emplace_back(makeentry(kind, index, name, namelen, value, valuelen));
}

// A name that two of the n (at most MAXPROPS) entries share, or null:
// names are hashed into a table twice the size, so most never meet.
static const char *repeatedname(const propentry_t *e, size_t n)
{
    enum { SLOTS = 2 * MAXPROPS };
    const char *slot[SLOTS] = {nullptr};
    for (size_t k = 0; k < n; k++) {
        const char *name = e[k].p.name;
        unsigned h = 2166136261u;
        for (const char *c = name; *c; c++)
            h = (h ^ (unsigned char)*c) * 16777619u;
        // On a collision the search goes on to the next slot. With at most MAXPROPS names in twice
        // as many slots a free one always remains, so the loop ends.
        for (unsigned s = h % SLOTS;; s = (s + 1) % SLOTS) {
            if (!slot[s]) {
                slot[s] = name;
                break;
            }
            if (strncmp(slot[s], name, PROPNAMELEN) == 0)
                return slot[s];
        }
    }
    return nullptr;
}

static bool entryless(const propentry_t &a, const propentry_t &b) { return keyless(a, b.kind, b.index); }

int checkstagedprops(int *mapnum, int *kind, int *index, char *dupname)
{
    for (int m = 0; m < MAXMAPS; m++) {
        std::vector<propentry_t> &v = staged[m];
        // Entries staged in item order skip the sort. Otherwise a stable sort keeps each item's
        // properties in the order they were staged, since entryless compares only the items.
        if (!std::is_sorted(v.begin(), v.end(), entryless))
            std::stable_sort(v.begin(), v.end(), entryless);
        for (size_t lo = 0, hi; lo < v.size(); lo = hi) {
            for (hi = lo + 1; hi < v.size() && v[hi].kind == v[lo].kind && v[hi].index == v[lo].index;)
                hi++;
            *mapnum = m;
            *kind = v[lo].kind;
            *index = v[lo].index;
            // On -1 an empty dupname means too many properties, and otherwise it is the repeated
            // name; the three numbers tell which item is at fault.
            dupname[0] = '\0';
            // Tested first because the table in repeatedname is sized for MAXPROPS entries.
            if (hi - lo > MAXPROPS)
                return -1;
            const char *dup = repeatedname(&v[lo], hi - lo);
            if (dup) {
                // Copies a full PROPNAMELEN bytes, so the caller's buffer must be at least that
                // large.
                memcpy(dupname, dup, PROPNAMELEN);
                return -1;
            }
        }
    }
    return 0;
}

// Expects checkstagedprops to have returned 0, since that call also puts the entries into the
// order lookups need. Maps from count on end up without properties, and whatever was staged for
// them is discarded.
void takestagedprops(int count)
{
    for (int m = 0; m < MAXMAPS; m++) {
        clearmapprops(m);
        if (m < count && !staged[m].empty()) {
            mapprops[m] = new propset_t{1, {}};
            // The swap hands over the vector without copying its entries.
            mapprops[m]->e.swap(staged[m]);
        }
    }
    clearstagedprops();
}
