#include "io/mapfile.h"

#include <strings.h>

#include <cstring>

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "io/picture.h"
#include "io/safefile.h"
#include "io/svg.h"
#include "panels/statusbar.h"
#include "panels/toolbox.h"
#include "view/map.h"
#include "view/viewport.h"

int exportkind(const char *filename)
{
    size_t n = strlen(filename);
    if (n <= 4 || filename[n - 4] != '.')
        return EXPORT_NONE;
    const char *ext = filename + n - 3;
    if (strcasecmp(ext, "bmp") == 0) return EXPORT_BMP;
    if (strcasecmp(ext, "png") == 0) return EXPORT_PNG;
    if (strcasecmp(ext, "svg") == 0) return EXPORT_SVG;
    return EXPORT_NONE;
}

// Little-endian encoding into a record being assembled.
static Uint8 *put32(Uint8 *p, int v)
{
    Uint32 u = (Uint32)v;
    p[0] = (Uint8)u;
    p[1] = (Uint8)(u >> 8);
    p[2] = (Uint8)(u >> 16);
    p[3] = (Uint8)(u >> 24);
    return p + 4;
}

static Uint8 *putcolour(Uint8 *p, SDL_Color c)
{
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.unused;
    return p + 4;
}

static int clampcount(int n, int limit) { return n < 0 ? 0 : n > limit ? limit : n; }

static int writelink(FILE *f, const link_t *l)
{
    Uint8 rec[LINKLEN], *p = rec;
    p = put32(p, l->srcobj);
    p = put32(p, l->srcxoff);
    p = put32(p, l->srcyoff);
    p = put32(p, l->dstobj);
    p = put32(p, l->dstxoff);
    p = put32(p, l->dstyoff);
    p = put32(p, l->npoints);
    for (int i = 0; i < MAXLINKPOINTS; i++) {
        p = put32(p, l->point[i].x);
        p = put32(p, l->point[i].y);
    }
    p = putcolour(p, l->col);
    put32(p, l->style);
    return fwrite(rec, sizeof rec, 1, f) == 1 ? 0 : -1;
}

static int writeobject(FILE *f, const mapobject_t *o)
{
    Uint8 rec[OBJECTLEN], *p = rec;
    p = put32(p, o->type);
    p = put32(p, o->x);
    p = put32(p, o->y);
    p = put32(p, o->w);
    p = put32(p, o->h);
    p = put32(p, o->child);
    putcolour(p, o->fillcol);
    return fwrite(rec, sizeof rec, 1, f) == 1 ? 0 : -1;
}

static int writetext(FILE *f, const text_t *t)
{
    Uint8 rec[TEXTITEMLEN], *p = rec;
    memcpy(p, t->text, TEXTLEN);
    p[TEXTLEN - 1] = '\0';
    p += TEXTLEN;
    p = put32(p, t->x);
    p = put32(p, t->y);
    p = put32(p, t->w);
    p = put32(p, t->h);
    p = putcolour(p, t->c);
    put32(p, t->anchor);
    return fwrite(rec, sizeof rec, 1, f) == 1 ? 0 : -1;
}

static int writemapsection(FILE *f, const map_t *m)
{
    int nthings = clampcount(m->numthings, MAXTHINGS), nobj = clampcount(m->numobjects, MAXOBJECTS);
    int nlinks = clampcount(m->numlinks, MAXLINKS), ntext = clampcount(m->numtext, MAXTEXT);
    int namelen = (int)strnlen(m->name, TEXTLEN - 1);
    Uint8 head[MAPHEADERLEN], *p = head;
    p = put32(p, m->width);
    p = put32(p, m->height);
    p = put32(p, m->bpp);
    p = putcolour(p, m->bgcol);
    p = putcolour(p, m->boxcol);
    p = put32(p, nthings);
    p = put32(p, nobj);
    p = put32(p, nlinks);
    p = put32(p, ntext);
    put32(p, namelen);
    if (fwrite(head, sizeof head, 1, f) != 1 || fwrite(m->name, 1, (size_t)namelen, f) != (size_t)namelen ||
        fputc('\0', f) == EOF)
        return -1;
    for (int i = 0; i < nthings; i++) {
        Uint8 rec[THINGLEN];
        put32(put32(rec, m->thing[i].id), m->thing[i].type);
        if (fwrite(rec, sizeof rec, 1, f) != 1)
            return -1;
    }
    for (int i = 0; i < nlinks; i++)
        if (writelink(f, &m->olink[i]) < 0)
            return -1;
    for (int i = 0; i < nobj; i++)
        if (writeobject(f, &m->obj[i]) < 0)
            return -1;
    for (int i = 0; i < ntext; i++)
        if (writetext(f, &m->textob[i]) < 0)
            return -1;
    return 0;
}

int writemapfile(FILE *f)
{
    char tag[FILETAGLEN + 1];
    snprintf(tag, sizeof tag, "V%-7s", PROGVERSION);
    Uint8 count[4];
    int n = clampcount(nummaps, MAXMAPS);
    put32(count, n);
    if (fwrite(tag, FILETAGLEN, 1, f) != 1 || fwrite(count, 4, 1, f) != 1)
        return -1;
    for (int i = 0; i < n; i++)
        if (writemapsection(f, &map[i]) < 0)
            return -1;
    return 0;
}

static int failsave(const char *fmt, const char *filename)
{
    seterror(255);
    setstatus(fmt, filename);
    drawstatusbar();
    return -1;
}

static int savedocument(const char *filename)
{
    safefile_t sf;
    if (opensafe(&sf, filename) < 0)
        return failsave("ERROR: Could not open '%s'.\n", filename);
    if (writemapfile(sf.f) < 0) {
        abandonsafe(&sf);
        return failsave("ERROR: Could not write '%s'.\n", filename);
    }
    if (commitsafe(&sf) < 0)
        return failsave("ERROR: Could not write '%s'.\n", filename);
    setmod(FALSE);
    setinfo(255);
    setstatus("Successfully saved map to '%s'.\n", filename);
    snprintf(currentfilename, sizeof currentfilename, "%s", filename);
    updatewm();
    return 0;
}

static int exportdone(const char *fmt, const char *filename)
{
    setinfo(255);
    setstatus(fmt, filename);
    drawtoolbox();
    drawstatusbar();
    return 0;
}

static int savepicture(const char *filename, int kind)
{
    int bmp = kind == EXPORT_BMP;
    state = S_NONE;
    if (exportpicture(filename, kind) != 0)
        return failsave(bmp ? "ERROR: Could not export to BMP file '%s'.\n"
                            : "ERROR: Could not export to PNG file '%s'.\n", filename);
    return exportdone(bmp ? "Successfully exported map to Microsoft BMP file '%s'.\n"
                          : "Successfully exported map to PNG file '%s'.\n", filename);
}

static int savesvg(const char *filename)
{
    safefile_t sf;
    if (opensafe(&sf, filename) < 0)
        return failsave("ERROR: Could not export to SVG file '%s'.\n", filename);
    if (drawSVGto(sf.f) != 0) {
        abandonsafe(&sf);
        return failsave("ERROR: Could not export to SVG file '%s'.\n", filename);
    }
    if (commitsafe(&sf) < 0)
        return failsave("ERROR: Could not export to SVG file '%s'.\n", filename);
    state = S_NONE;
    return exportdone("Successfully exported map to Scalable Vector Graphics file '%s'.\n", filename);
}

int savemap()
{
    char filename[TEXTLEN];
    snprintf(filename, sizeof filename, "%s", text);
    setstatus("Saving map...\n");
    drawstatusbar();
    switch (exportkind(filename)) {
    case EXPORT_BMP: return savepicture(filename, EXPORT_BMP);
    case EXPORT_PNG: return savepicture(filename, EXPORT_PNG);
    case EXPORT_SVG: return savesvg(filename);
    default: return savedocument(filename);
    }
}

int loadmap()
{
    char filename[TEXTLEN], version[VERSIONLEN], reason[REASONLEN];
    int count = 0;
    snprintf(filename, sizeof filename, "%s", text);
    setstatus("Loading map...\n");
    drawstatusbar();
    FILE *f = fopen(filename, "rb");
    if (!f) {
        seterror(255);
        setstatus("ERROR: Cannot open '%s'.\n", filename);
        return -1;
    }
    int ok = readmapfile(f, &count, version, reason);
    fclose(f);
    if (ok < 0) {
        seterror(255);
        setstatus("ERROR: '%s' is not a valid map file (%s).\n", filename, reason);
        drawstatusbar();
        return -1;
    }
    takemapfile(count);
    curmap = 0;
    grid = FALSE;
    numhistory = 0;  // the old history and copy source may name maps that are gone
    copytype = -1;
    copymap = copyfrom = -1;
    setmod(FALSE);
    if (!autoload)
        setinfo(255);
    setstatus("Successfully loaded map from '%s' (%d maps). [file version: '%s']\n", filename, nummaps,
              version);
    snprintf(currentfilename, sizeof currentfilename, "%s", filename);
    updatewm();
    drawmap(TRUE);
    return 0;
}
