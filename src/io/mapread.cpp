// Reading a map file into scratch tables, checking everything that later
// code would use as an index, before the document is touched.
#include <cstring>

#include "doc/document.h"
#include "io/mapfile.h"

// Large: never on the stack. Holds the file until it has been checked whole.
static map_t scratch[MAXMAPS];

struct reader_t {
    FILE *f;
    char *reason;
};

static int fail(reader_t *r, const char *fmt, int a = 0, int b = 0, int c = 0)
{
    snprintf(r->reason, REASONLEN, fmt, a, b, c);
    return -1;
}

static int readbytes(reader_t *r, void *buf, size_t n)
{
    if (n && fread(buf, 1, n, r->f) != n)
        return fail(r, "it ends early");
    return 0;
}

static int readint(reader_t *r, int *v)
{
    Uint8 b[4];
    if (readbytes(r, b, 4) < 0)
        return -1;
    *v = (int)((Uint32)b[0] | (Uint32)b[1] << 8 | (Uint32)b[2] << 16 | (Uint32)b[3] << 24);
    return 0;
}

static int readcolour(reader_t *r, SDL_Color *c)
{
    Uint8 b[4];
    if (readbytes(r, b, 4) < 0)
        return -1;
    c->r = b[0];
    c->g = b[1];
    c->b = b[2];
    c->unused = b[3];
    return 0;
}

static int readints(reader_t *r, int *const *fields, int n)
{
    for (int i = 0; i < n; i++)
        if (readint(r, fields[i]) < 0)
            return -1;
    return 0;
}

// A count read from the file must fit its table.
static int checkcount(reader_t *r, int mapnum, const char *what, int n, int limit)
{
    if (n < 0 || n > limit) {
        snprintf(r->reason, REASONLEN, "map %d has %d %s", mapnum, n, what);
        return -1;
    }
    return 0;
}

static int inrange(int v, int n) { return v >= 0 && v < n; }

static int readthings(reader_t *r, map_t *m, int mapnum)
{
    for (int i = 0; i < m->numthings; i++) {
        thing_t *t = &m->thing[i];
        if (readint(r, &t->id) < 0 || readint(r, &t->type) < 0)
            return -1;
        int limit = t->type == T_OBJECT ? m->numobjects : t->type == T_LINK ? m->numlinks
                  : t->type == T_TEXT ? m->numtext : -1;
        // Entries of unknown types are kept: the extent walk warns and skips them.
        if (limit >= 0 && !inrange(t->id, limit))
            return fail(r, "map %d: stacking entry %d names missing item %d", mapnum, i, t->id);
    }
    return 0;
}

static int readlinks(reader_t *r, map_t *m, int mapnum)
{
    for (int i = 0; i < m->numlinks; i++) {
        link_t *l = &m->olink[i];
        int *head[] = {&l->srcobj, &l->srcxoff, &l->srcyoff, &l->dstobj, &l->dstxoff, &l->dstyoff, &l->npoints};
        if (readints(r, head, 7) < 0)
            return -1;
        for (int p = 0; p < MAXLINKPOINTS; p++)
            if (readint(r, &l->point[p].x) < 0 || readint(r, &l->point[p].y) < 0)
                return -1;
        if (readcolour(r, &l->col) < 0 || readint(r, &l->style) < 0)
            return -1;
        if (!inrange(l->npoints, MAXLINKPOINTS + 1))
            return fail(r, "map %d: link %d has %d points", mapnum, i, l->npoints);
        if (!inrange(l->srcobj, m->numobjects) || !inrange(l->dstobj, m->numobjects))
            return fail(r, "map %d: link %d joins a missing object", mapnum, i);
    }
    return 0;
}

static int readobjects(reader_t *r, map_t *m, int mapnum, int nummapsinfile, int oldlayout)
{
    for (int i = 0; i < m->numobjects; i++) {
        mapobject_t *o = &m->obj[i];
        int *fields[] = {&o->type, &o->x, &o->y, &o->w, &o->h, &o->child};
        if (readints(r, fields, 6) < 0)
            return -1;
        if (oldlayout)
            o->fillcol = SDL_Color{0, 0, 0, 0};
        else if (readcolour(r, &o->fillcol) < 0)
            return -1;
        if (o->child != -1 && !inrange(o->child, nummapsinfile))
            return fail(r, "map %d: object %d leads to missing map %d", mapnum, i, o->child);
    }
    return 0;
}

static int readtexts(reader_t *r, map_t *m, int mapnum)
{
    for (int i = 0; i < m->numtext; i++) {
        text_t *t = &m->textob[i];
        if (readbytes(r, t->text, TEXTLEN) < 0)
            return -1;
        t->text[TEXTLEN - 1] = '\0';
        int *fields[] = {&t->x, &t->y, &t->w, &t->h};
        if (readints(r, fields, 4) < 0 || readcolour(r, &t->c) < 0 || readint(r, &t->anchor) < 0)
            return -1;
        if (t->anchor != -1 && !inrange(t->anchor, m->numobjects))
            return fail(r, "map %d: text %d is anchored to missing object %d", mapnum, i, t->anchor);
    }
    return 0;
}

static void resetdragfields(map_t *m)
{
    m->selecteditem = m->selecteditemtype = m->selectedlinkpoint = -1;
    m->selectedtype = 0;
    m->curobj = m->curlink = m->curlinkpoint = m->curtext = -1;
    m->startx = m->starty = m->textanchor = -1;
    m->text[0] = '\0';
}

// Flag bytes 'c' and 'd' stand for 0 and 1 in files of some versions.
static void normaliseflag(SDL_Color *c)
{
    if (c->unused == 99)
        c->unused = 0;
    else if (c->unused == 100)
        c->unused = 1;
}

static void normalisemap(map_t *m)
{
    for (int i = 0; i < m->numlinks; i++) {
        if (m->olink[i].style == 0)
            m->olink[i].style = 1;
        normaliseflag(&m->olink[i].col);
    }
    for (int i = 0; i < m->numobjects; i++)
        normaliseflag(&m->obj[i].fillcol);
    for (int i = 0; i < m->numtext; i++)
        normaliseflag(&m->textob[i].c);
}

static int readmapsection(reader_t *r, map_t *m, int mapnum, int nummapsinfile, int oldlayout)
{
    int namelen;
    int *head[] = {&m->width, &m->height, &m->bpp};
    if (readints(r, head, 3) < 0 || readcolour(r, &m->bgcol) < 0 || readcolour(r, &m->boxcol) < 0)
        return -1;
    int *counts[] = {&m->numthings, &m->numobjects, &m->numlinks, &m->numtext, &namelen};
    if (readints(r, counts, 5) < 0)
        return -1;
    if (checkcount(r, mapnum, "stacking entries", m->numthings, MAXTHINGS) < 0 ||
        checkcount(r, mapnum, "objects", m->numobjects, MAXOBJECTS) < 0 ||
        checkcount(r, mapnum, "links", m->numlinks, MAXLINKS) < 0 ||
        checkcount(r, mapnum, "text items", m->numtext, MAXTEXT) < 0)
        return -1;
    if (!inrange(namelen, TEXTLEN))
        return fail(r, "map %d has a name of %d bytes", mapnum, namelen);
    resetdragfields(m);
    if (readbytes(r, m->name, (size_t)namelen + 1) < 0)
        return -1;
    m->name[namelen] = '\0';
    if (readthings(r, m, mapnum) < 0 || readlinks(r, m, mapnum) < 0 ||
        readobjects(r, m, mapnum, nummapsinfile, oldlayout) < 0 || readtexts(r, m, mapnum) < 0)
        return -1;
    normalisemap(m);
    return 0;
}

int readmapfile(FILE *f, int *count, char *version, char *reason)
{
    reader_t r = {f, reason};
    char tag[FILETAGLEN];
    reason[0] = '\0';
    if (readbytes(&r, tag, FILETAGLEN) < 0)
        return -1;
    int oldlayout = tag[0] != 'V';
    if (oldlayout) {
        snprintf(version, VERSIONLEN, "OLD");
        if (fseek(f, 0, SEEK_SET) != 0)
            return fail(&r, "it cannot be read again from its start");
    } else {
        const char *space = (const char *)memchr(tag, ' ', FILETAGLEN);
        int n = space ? (int)(space - tag) : FILETAGLEN;
        memcpy(version, tag, (size_t)n);
        version[n] = '\0';
    }
    int n;
    if (readint(&r, &n) < 0)
        return -1;
    if (n < 1 || n > MAXMAPS)
        return fail(&r, "it holds %d maps", n);
    for (int i = 0; i < n; i++)
        if (readmapsection(&r, &scratch[i], i, n, oldlayout) < 0)
            return -1;
    *count = n;
    return 0;
}

void takemapfile(int count)
{
    for (int i = 0; i < count && i < MAXMAPS; i++)
        memcpy(&map[i], &scratch[i], sizeof map[i]);
    nummaps = count;
}
