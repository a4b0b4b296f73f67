#include "doc/search.h"

#include <cstring>

#include "doc/document.h"
#include "doc/hierarchy.h"

static int textcount(int m)
{
    int n = map[m].numtext;
    return n < 0 ? 0 : n > MAXTEXT ? MAXTEXT : n;
}

static int matches(int m, int t)
{
    const char *s = map[m].textob[t].text;
    // Text from a file may lack its terminator; the search stays inside the record.
    if (!memchr(s, '\0', TEXTLEN))
        return FALSE;
    return strstr(s, searchtext) != nullptr;
}

static int showmatch(int m, int t)
{
    drillto(m);
    map[m].selecteditemtype = T_TEXT;
    map[m].selecteditem = t;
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
        for (int t = 0, n = textcount(m); t < n; t++)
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
        int n = textcount(m);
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
