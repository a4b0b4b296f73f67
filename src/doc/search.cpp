#include "doc/search.h"

#include <cstring>

#include "doc/document.h"
#include "doc/hierarchy.h"
#include "doc/props.h"

char searchpropname[PROPNAMELEN];

static int textcount(int m)
{
    int n = map[m].numtext;
    return n < 0 ? 0 : n > MAXTEXT ? MAXTEXT : n;
}

// A map's places to search: its text items, then the properties of its
// objects and links in the store's order.
static int placecount(int m) { return textcount(m) + mappropcount(m); }

static int matches(int m, int t)
{
    int kind, index, nt = textcount(m);
    if (t >= nt) {
        const prop_t *p = mappropat(m, t - nt, &kind, &index);
        return p && strstr(p->value, searchtext) != nullptr;
    }
    const char *s = map[m].textob[t].text;
    // Text from a file may lack its terminator; the search stays inside the record.
    if (!memchr(s, '\0', TEXTLEN))
        return FALSE;
    return strstr(s, searchtext) != nullptr;
}

static int showmatch(int m, int t)
{
    int kind = T_TEXT, index = t, nt = textcount(m);
    const prop_t *p = t >= nt ? mappropat(m, t - nt, &kind, &index) : nullptr;
    snprintf(searchpropname, sizeof searchpropname, "%s", p ? p->name : "");
    // Only a change of map is a step the way back can retrace.
    if (m != curmap)
        drillto(m);
    map[m].selecteditemtype = kind;
    map[m].selecteditem = index;
    searchmap = m;
    searchtob = t;
    return 0;
}

int dosearch(const char *what)
{
    snprintf(searchtext, sizeof searchtext, "%s", what);
    searchmap = searchtob = 0;
    searchwrap = FALSE;
    for (int m = 0; m < nummaps && m < MAXMAPS; m++)
        for (int t = 0, n = placecount(m); t < n; t++)
            if (matches(m, t))
                return showmatch(m, t);
    return -1;
}

int dosearchnext()
{
    int s = searchmap, p = searchtob;
    int maps = nummaps > MAXMAPS ? MAXMAPS : nummaps;
    searchwrap = FALSE;
    if (maps < 1)
        return -1;
    // A start that names no map any more begins at map 0, as a wrap does.
    int m = s, first = p + 1 < 0 ? 0 : p + 1;
    if (s < 0 || s >= maps) {
        m = 0;
        first = 0;
        searchwrap = TRUE;
    }
    // One full cycle: the start map's items from `first` on, every other
    // map, then the start map's items before `first`. The last match itself
    // ends it early. So a start past a map's texts ends too.
    for (int k = 0; k <= maps; k++) {
        if (m >= maps) {
            m = 0;
            searchwrap = TRUE;
        }
        int n = placecount(m);
        int from = k == 0 ? first : 0;
        int to = k == maps ? (first < n ? first : n) : n;
        for (int t = from; t < to; t++) {
            if (m == s && t == p) {
                searchwrap = FALSE;
                return -1;
            }
            if (matches(m, t))
                return showmatch(m, t);
        }
        m++;
    }
    searchwrap = FALSE;
    return -1;
}

void describematch(char *buf, size_t n)
{
    const map_t *m = &map[curmap];
    if (!searchpropname[0])
        snprintf(buf, n, "text object #%d", m->selecteditem);
    else
        snprintf(buf, n, "property '%s' of %s #%d", searchpropname,
                 m->selecteditemtype == T_LINK ? "link" : "object", m->selecteditem);
}
