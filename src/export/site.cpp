#include "export/site.h"

#include <errno.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include <strings.h>

#include "doc/document.h"
#include "doc/props.h"
#include "export/svg.h"
#include "io/safefile.h"

int siterefresh = 0;

static char sitenames[MAXMAPS][SITETEXTLEN];  // every map's name as page text, for the links

// The page text and the page's look; no script, so that it reads from file:// too.
static const char pagestyle[] =
    "body{font-family:Verdana,sans-serif;margin:16px;background:#d8d8d8;color:#000}"
    "nav{font-size:90%;margin-bottom:8px}"
    "h1{font-size:150%;margin:0 0 12px 0}"
    "h2{font-size:115%;margin:16px 0 4px 0}"
    ".map{display:inline-block;line-height:0;border:1px solid #666}"
    ".map svg{display:block}"
    ".map a:hover{opacity:.7}";

void sitepagename(int n, char *out, size_t len)
{
    if (n == 0)
        snprintf(out, len, "index.html");
    else
        snprintf(out, len, "map-%d.html", n);
}

int sitevalidchild(int child) { return child >= 0 && child < nummaps && child < MAXMAPS; }

static int mapcount() { return nummaps < 0 ? 0 : nummaps > MAXMAPS ? MAXMAPS : nummaps; }

static int objectcount(const map_t *m)
{
    return m->numobjects < 0 ? 0 : m->numobjects > MAXOBJECTS ? MAXOBJECTS : m->numobjects;
}

void siteparents(int parent[MAXMAPS])
{
    int n = mapcount(), seen[MAXMAPS] = {}, queue[MAXMAPS], head = 0, tail = 0;
    for (int i = 0; i < MAXMAPS; i++)
        parent[i] = -1;
    for (int root = 0; root < n; root++) {
        if (seen[root])
            continue;
        seen[root] = TRUE;
        queue[tail++] = root;
        while (head < tail) {
            int m = queue[head++];
            const map_t *mp = &map[m];
            for (int i = 0, k = objectcount(mp); i < k; i++) {
                int c = mp->obj[i].child;
                if (sitevalidchild(c) && !seen[c]) {
                    seen[c] = TRUE;
                    parent[c] = m;
                    queue[tail++] = c;
                }
            }
        }
    }
}

static char *put(char *p, const char *s)
{
    size_t n = strlen(s);
    memcpy(p, s, n);
    return p + n;
}

// At most n bytes of s as HTML and XML text at p (8 bytes room for each);
// returns the end, where a NUL has been put.
static char *puttext(char *p, const char *s, size_t n)
{
    for (size_t i = 0; i < n && s[i]; i++) {
        unsigned char c = (unsigned char)s[i];
        char ref[8];
        switch (c) {
        case '&': p = put(p, "&amp;"); break;
        case '<': p = put(p, "&lt;"); break;
        case '>': p = put(p, "&gt;"); break;
        case '"': p = put(p, "&quot;"); break;
        case '\'': p = put(p, "&#39;"); break;
        default:
            if (c >= 128) {
                snprintf(ref, sizeof ref, "&#%d;", c);
                p = put(p, ref);
            } else if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
                p = put(p, "&#xFFFD;");  // no XML document may hold these, not even as references
            } else {
                *p++ = (char)c;
            }
        }
    }
    *p = '\0';
    return p;
}

char *sitename(int n, char *out)
{
    const char *s = map[n].name;
    if (!s[0])
        snprintf(out, SITETEXTLEN, "(map %d)", n);
    else
        puttext(out, s, TEXTLEN - 1);
    return out;
}

// The tooltip of an object: the child map's name when it has one, then a
// line "name: value" for each property, all as page text.
static char tip[SITETEXTLEN + MAXPROPS * 8 * (PROPNAMELEN + PROPVALUELEN + 2)];

static const char *objecttip(int index, int child)
{
    char *p = tip;
    *p = '\0';
    if (child >= 0)
        p = put(p, sitenames[child]);
    for (int i = 0, n = propcount(curmap, T_OBJECT, index); i < n; i++) {
        const prop_t *q = propat(curmap, T_OBJECT, index, i);
        if (p != tip)
            *p++ = '\n';
        p = puttext(p, q->name, PROPNAMELEN);
        p = put(p, ": ");
        p = puttext(p, q->value, PROPVALUELEN);
    }
    *p = '\0';
    return tip;
}

int sitelinkable(const char *url)
{
    return strncasecmp(url, "http:", 5) == 0 || strncasecmp(url, "https:", 6) == 0 ||
           strncasecmp(url, "mailto:", 7) == 0;
}

// A child map's page is the link of its object; otherwise a `url` property
// of a scheme sitelinkable takes is. Properties are the tooltip.
static void linkobject(const mapobject_t *o, int after)
{
    const mapobject_t *table = map[curmap].obj;
    int index = o >= table && o < table + MAXOBJECTS ? (int)(o - table) : -1;
    int child = sitevalidchild(o->child) ? o->child : -1, props = propcount(curmap, T_OBJECT, index);
    const char *url = getprop(curmap, T_OBJECT, index, "url");
    int urllink = child < 0 && url && sitelinkable(url);
    if (child < 0 && props == 0)
        return;
    if (after) {
        fputs(child >= 0 || urllink ? "</a>\n" : "</g>\n", svgfile);
        return;
    }
    const char *title = objecttip(index, child);
    if (child >= 0) {
        char page[PAGENAMELEN];
        sitepagename(child, page, sizeof page);
        fprintf(svgfile, "<a href=\"%s\"><title>%s</title>\n", page, title);
    } else if (urllink) {
        char href[8 * PROPVALUELEN];
        puttext(href, url, PROPVALUELEN);
        fprintf(svgfile, "<a href=\"%s\"><title>%s</title>\n", href, title);
    } else {
        fprintf(svgfile, "<g><title>%s</title>\n", title);
    }
}

static void writeentry(FILE *f, int n)
{
    char page[PAGENAMELEN];
    sitepagename(n, page, sizeof page);
    fprintf(f, "<li><a href=\"%s\">%s</a></li>\n", page, sitenames[n]);
}

// The way down to map n: the maps above it as links, n itself plain.
static void writecrumbs(FILE *f, int n, const int parent[MAXMAPS])
{
    int way[MAXMAPS], len = 0;
    for (int m = n; m >= 0 && len < MAXMAPS; m = parent[m])
        way[len++] = m;
    fputs("<nav class=\"crumbs\">", f);
    if (way[len - 1] != 0)
        fputs("<a href=\"index.html#maps\">All maps</a> &#8250; ", f);
    for (int i = len - 1; i > 0; i--) {
        char page[PAGENAMELEN];
        sitepagename(way[i], page, sizeof page);
        fprintf(f, "<a href=\"%s\">%s</a> &#8250; ", page, sitenames[way[i]]);
    }
    fprintf(f, "<strong>%s</strong></nav>\n", sitenames[n]);
}

// The maps that objects of map n lead to, each once, sorted by name as the map box lists them.
static void writechildren(FILE *f, int n)
{
    int list[MAXMAPS], k = 0;
    const map_t *m = &map[n];
    for (int i = 0, no = objectcount(m); i < no; i++) {
        int c = m->obj[i].child;
        if (!sitevalidchild(c))
            continue;
        int j = 0;
        while (j < k && list[j] != c)
            j++;
        if (j == k)
            list[k++] = c;
    }
    for (int i = 1; i < k; i++)  // stable: maps of one name keep the order they were met in
        for (int j = i; j > 0 && strncmp(map[list[j - 1]].name, map[list[j]].name, TEXTLEN) > 0; j--) {
            int t = list[j];
            list[j] = list[j - 1];
            list[j - 1] = t;
        }
    fputs("<h2>Child maps</h2>\n", f);
    if (k == 0) {
        fputs("<p>None.</p>\n", f);
        return;
    }
    fputs("<ul class=\"children\">\n", f);
    for (int i = 0; i < k; i++)
        writeentry(f, list[i]);
    fputs("</ul>\n", f);
}

static int writepage(FILE *f, int n, const int parent[MAXMAPS])
{
    const map_t *m = &map[n];
    // The map's own Latin-1 bytes go into the picture's texts unchanged, so the page says so.
    fputs("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
          "<meta charset=\"iso-8859-1\"/>\n", f);
    // A wall display: the page fetches itself again as the exporter rewrites it.
    if (siterefresh > 0)
        fprintf(f, "<meta http-equiv=\"refresh\" content=\"%d\"/>\n", siterefresh);
    fprintf(f, "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n", sitenames[n], pagestyle);
    writecrumbs(f, n, parent);
    fprintf(f, "<h1>%s</h1>\n<div class=\"map\" style=\"background-color:rgb(%d,%d,%d)\">\n", sitenames[n],
            m->bgcol.r, m->bgcol.g, m->bgcol.b);
    curmap = n;
    gnum = 0;  // numbered as a fresh export of this map would number them
    if (drawSVGelement(f) != 0)
        return -1;
    fputs("</div>\n", f);
    writechildren(f, n);
    if (n == 0) {
        fputs("<h2 id=\"maps\">All maps</h2>\n<ul class=\"maps\">\n", f);
        for (int i = 0, k = mapcount(); i < k; i++)
            writeentry(f, i);
        fputs("</ul>\n", f);
    }
    fputs("</body>\n</html>\n", f);
    return ferror(f) ? -1 : 0;
}

static int makedir(const char *dir, char *err, size_t errlen)
{
    struct stat st;
    if (stat(dir, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return 0;
        errno = ENOTDIR;
    } else if (mkdir(dir, 0777) == 0) {
        return 0;
    }
    snprintf(err, errlen, "ERROR: Could not create directory '%s' (%s).\n", dir, strerror(errno));
    return -1;
}

static int writepagefile(const char *path, int n, const int parent[MAXMAPS])
{
    safefile_t sf;
    if (opensafe(&sf, path) < 0)
        return -1;
    svgobjecthook = linkobject;
    int bad = writepage(sf.f, n, parent);
    svgobjecthook = nullptr;
    if (bad) {
        abandonsafe(&sf);
        return -1;
    }
    return commitsafe(&sf);
}

int writesite(const char *dir, char *err, size_t errlen)
{
    err[0] = '\0';
    if (makedir(dir, err, errlen) < 0)
        return -1;
    size_t dirlen = strlen(dir);
    while (dirlen > 1 && dir[dirlen - 1] == '/')
        dirlen--;
    int parent[MAXMAPS];
    siteparents(parent);
    int n = mapcount();
    for (int i = 0; i < n; i++)
        sitename(i, sitenames[i]);
    int keepmap = curmap, keepgnum = gnum, result = 0;
    for (int i = 0; i < n && result == 0; i++) {
        char page[PAGENAMELEN], path[PATH_MAX];
        sitepagename(i, page, sizeof page);
        int len = snprintf(path, sizeof path, "%.*s/%s", (int)dirlen, dir, page);
        if (len < 0 || len >= (int)sizeof path || writepagefile(path, i, parent) < 0) {
            snprintf(err, errlen, "ERROR: Could not write '%.*s/%s'.\n", (int)dirlen, dir, page);
            result = -1;
        }
    }
    curmap = keepmap;
    gnum = keepgnum;
    return result;
}
