#include "library/deffile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "doc/document.h"
#include "library/vector.h"

char progdir[TEXTLEN];
char prefixdatadir[TEXTLEN];

#define LINELEN 512  // one line of a definition file, newline included

int addvector(vectorimg_t *vimg, int type, int x1, int y1, int x2, int y2,
              const SDL_Color *c, const SDL_Color *fc)
{
    if (vimg->vnum + 1 > MAXVECTORSUSED)
        return -1;
    vector_t *v = &vimg->vector[vimg->vnum];
    v->type = type;
    v->x1 = x1;
    v->y1 = y1;
    v->x2 = x2;
    v->y2 = y2;
    v->c.r = c->r;
    v->c.g = c->g;
    v->c.b = c->b;
    v->c.unused = 0;
    if (fc)
        v->fc = *fc;
    else
        v->fc.r = v->fc.g = v->fc.b = v->fc.unused = 0;
    vimg->vnum++;
    return 0;
}

// The line that says why the file being read was refused.
static char *failmsg;

static int fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static int fail(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(failmsg, DEFMSGLEN, fmt, ap);
    va_end(ap);
    return -1;
}

// A fault of a definition file at start-up ends the program: one line, status 1.
static void failstartup(const char *msg) __attribute__((noreturn));
static void failstartup(const char *msg)
{
    fputs(msg, stdout);
    fflush(stdout);
    exit(1);
}

// The current directory, the shared directory, progdir, then the
// installation's own data directory.
static FILE *opendeffile(const char *name)
{
    char path[PATHLEN];
    if (FILE *f = fopen(name, "r"))
        return f;
    snprintf(path, sizeof path, "%s/%s", SHAREDIR, name);
    if (FILE *f = fopen(path, "r"))
        return f;
    snprintf(path, sizeof path, "%s/%s", progdir, name);
    if (FILE *f = fopen(path, "r"))
        return f;
    if (!prefixdatadir[0])
        return nullptr;
    snprintf(path, sizeof path, "%s/%s", prefixdatadir, name);
    return fopen(path, "r");
}

// One line into buf (LINELEN bytes) with its last character dropped; a
// final line without a newline sets the end-of-file flag and is not handled.
static void readline(FILE *f, char *buf)
{
    buf[0] = '\0';
    if (!fgets(buf, LINELEN, f))
        return;
    size_t len = strlen(buf);
    if (len > 0)
        buf[len - 1] = '\0';
}

static const char *nexttoken() { return strtok(nullptr, " "); }

static Uint8 colourpart(const char *tok) { return (Uint8)(atoi(tok) & 0xff); }

// Reads `n` numbers into v; FALSE when the line ends first.
static int readnumbers(int *v, int n)
{
    for (int i = 0; i < n; i++) {
        const char *tok = nexttoken();
        if (!tok)
            return FALSE;
        v[i] = atoi(tok);
    }
    return TRUE;
}

static SDL_Color makecolour(int r, int g, int b, Uint8 flag)
{
    SDL_Color c;
    c.r = (Uint8)(r & 0xff);
    c.g = (Uint8)(g & 0xff);
    c.b = (Uint8)(b & 0xff);
    c.unused = flag;
    return c;
}

// Section header "KEYWORD NAME W H"; stores the name and the size.
static int readheader(int lineno, char *name, int *w, int *h, const char *missing,
                      const char *badsize)
{
    const char *tok = nexttoken();
    if (!tok)
        return fail(missing, lineno);
    snprintf(name, TEXTLEN, "%s", tok);
    int size[2];
    if (!readnumbers(size, 2))
        return fail(missing, lineno);
    // A zero or negative space would divide by zero when the image is scaled.
    if (size[0] <= 0 || size[1] <= 0)
        return fail(badsize, lineno);
    *w = size[0];
    *h = size[1];
    return 0;
}

static int objheader(const char *keyword, int lineno)
{
    if (strcmp(keyword, "object") != 0)
        return fail("Expecting 'object' on line #%d of objects file (got '%s').\n", lineno, keyword);
    if (numobjtypes >= MAXOBJTYPES)
        return fail("FATAL: Too many object types found (max is %d).\n", MAXOBJTYPES);
    object_t *o = &objtype[numobjtypes];
    if (readheader(lineno, o->name, &o->vimg.w, &o->vimg.h, "Missing token on line #%d of objects file.\n",
                   "Invalid size on line #%d of objects file.\n") < 0)
        return -1;
    o->vimg.vnum = 0;
    o->canscale = TRUE;
    o->defw = 20;
    o->defh = 20;
    return 0;
}

static int objadd(int lineno, int type, int x1, int y1, int x2, int y2, const SDL_Color *c,
                   const SDL_Color *fc)
{
    if (addvector(&objtype[numobjtypes].vimg, type, x1, y1, x2, y2, c, fc) < 0)
        return fail("Too many vectors on line %d of objects file.\n", lineno);
    return 0;
}

// Two 16-bit coordinates in one int; unsigned so that no shift overflows.
static int packpair(int high, int low)
{
    return (int)((((unsigned)high & 0xffff) << 16) | ((unsigned)low & 0xffff));
}

// Operands of line, circle and bezier: n numbers, then R G B.
static int objplain(int lineno, int type, int n)
{
    int v[11];
    if (!readnumbers(v, n + 3))
        return fail("Missing token on line #%d of objects file.\n", lineno);
    SDL_Color c = makecolour(v[n], v[n + 1], v[n + 2], 0);
    if (type == V_BEZIER) {
        // A and B share x1 and y1, C and D share x2 and y2; the first point
        // of each pair goes in the high half.
        int p[8];
        memcpy(p, v, sizeof p);
        v[0] = packpair(p[0], p[2]);
        v[1] = packpair(p[1], p[3]);
        v[2] = packpair(p[4], p[6]);
        v[3] = packpair(p[5], p[7]);
    }
    return objadd(lineno, type, v[0], v[1], v[2], v[3], &c, nullptr);
}

static int objbox(int lineno)
{
    const char *missing = "Missing token on line #%d of objects file.\n";
    int v[7];
    if (!readnumbers(v, 7))
        return fail(missing, lineno);
    SDL_Color c = makecolour(v[4], v[5], v[6], 0);
    SDL_Color fc = makecolour(0, 0, 0, 0);
    const char *tok = nexttoken();
    if (!tok)
        return fail(missing, lineno);
    if (tok[0] != 'n') {
        int gb[2];
        if (!readnumbers(gb, 2))
            return fail(missing, lineno);
        fc = makecolour(atoi(tok), gb[0], gb[1], COL_SET);
    }
    return objadd(lineno, V_BOX, v[0], v[1], v[2], v[3], &c, &fc);
}

// A fill: `n...` for none, else R G B; the three messages name what is missing.
static int readfill(const char *tok, int lineno, const char *nog, const char *nob, SDL_Color *fill)
{
    if (tok[0] == 'n') {
        *fill = makecolour(0, 0, 0, 0);
        return 0;
    }
    const char *g = nexttoken();
    if (!g)
        return fail(nog, lineno);
    const char *b = nexttoken();
    if (!b)
        return fail(nob, lineno);
    *fill = makecolour(colourpart(tok), colourpart(g), colourpart(b), COL_SET);
    return 0;
}

// Reads the outline colour, the first point, the segments up to `f`, and the fill.
static int objpoly(int lineno)
{
    const char *part[3];
    const char *missing[3] = {"Missing line-R on line #%d of objects file.\n",
                              "Missing line-G on line #%d of objects file.\n",
                              "Missing line-B on line #%d of objects file.\n"};
    for (int i = 0; i < 3; i++)
        if (!(part[i] = nexttoken()))
            return fail(missing[i], lineno);
    SDL_Color c = makecolour(atoi(part[0]), atoi(part[1]), atoi(part[2]), 0);
    const char *tok = nexttoken();
    if (!tok || tok[0] != 'p')
        return fail("Invalid syntax on line #%d of objects file - missing 'f'.\n", lineno);
    if (!(tok = nexttoken()))
        return fail("Missing x1 on line #%d of objects file (polyline #%d).\n", lineno, 1);
    int px = atoi(tok);
    if (!(tok = nexttoken()))
        return fail("Missing y1 on line #%d of objects file (polyline #%d).\n", lineno, 1);
    int py = atoi(tok);
    for (int seg = 1;; seg++) {
        tok = nexttoken();
        if (tok && tok[0] == 'f')
            break;
        if (tok && tok[0] == ',')
            tok = nexttoken();
        if (!tok)
            return fail("Missing x2 on line #%d of objects file (polyline #%d).\n", lineno, seg);
        int x = atoi(tok);
        if (!(tok = nexttoken()))
            return fail("Missing y2 on line #%d of objects file (polyline #%d).\n", lineno, seg);
        int y = atoi(tok);
        if (objadd(lineno, V_POLY, px, py, x, y, &c, nullptr) < 0)
            return -1;
        px = x;
        py = y;
    }
    if (!(tok = nexttoken()))
        return fail("Missing FILLCOL on line #%d of objects file.\n", lineno);
    SDL_Color fill;
    if (readfill(tok, lineno, "Missing fillcol-G on line #%d of objects file.\n",
                 "Missing fillcol-B on line #%d of objects file.\n", &fill) < 0)
        return -1;
    return objadd(lineno, V_FILL, 0, 0, 0, 0, &fill, &fill);
}

static int objsubobj(int lineno)
{
    const char *tok = nexttoken();
    if (!tok)
        return fail("Missing line-R on line #%d of objects file.\n", lineno);
    SDL_Color fill;
    if (readfill(tok, lineno, "Missing line-G on line #%d of objects file.\n",
                 "Missing line-B on line #%d of objects file.\n", &fill) < 0)
        return -1;
    return objadd(lineno, V_SUBOBJ, 0, 0, 0, 0, &fill, &fill);
}

// One command inside an objects.dat section; 1 while the section goes on,
// 0 at its `end`, -1 on a fault.
static int objcommand(const char *keyword, int lineno)
{
    SDL_Color none = makecolour(0, 0, 0, 0);
    int r;
    if (!strcmp(keyword, "line"))
        r = objplain(lineno, V_LINE, 4);
    else if (!strcmp(keyword, "box"))
        r = objbox(lineno);
    else if (!strcmp(keyword, "circle"))
        r = objplain(lineno, V_CIRCLE, 4);
    else if (!strcmp(keyword, "bezier"))
        r = objplain(lineno, V_BEZIER, 8);
    else if (!strcmp(keyword, "poly"))
        r = objpoly(lineno);
    else if (!strcmp(keyword, "subobj"))
        r = objsubobj(lineno);
    else if (!strcmp(keyword, "endsub"))
        r = objadd(lineno, V_FILL, 0, 0, 0, 0, &none, &none);
    else if (!strcmp(keyword, "end")) {
        numobjtypes++;
        return 0;
    } else
        return fail("Invalid command '%s' on line #%d of objects file.\n", keyword, lineno);
    return r < 0 ? -1 : 1;
}

// The button being read: its primitives, kept until its `end`.
static vectorimg_t buttonimg;

static SDL_Surface *makebuttonsurface()
{
    int side = TOOLCELL - 2;
    if (side < 1)
        side = 1;
    const SDL_Surface *window = SDL_GetVideoSurface();
    const SDL_PixelFormat *f = window ? window->format : nullptr;
    SDL_Surface *s = f ? SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, f->BitsPerPixel, f->Rmask,
                                              f->Gmask, f->Bmask, f->Amask)
                       : SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 16, 0xf800, 0x07e0, 0x001f, 0);
    if (s)
        SDL_FillRect(s, nullptr, 0);
    return s;
}

static int buttonheader(const char *keyword, int lineno)
{
    if (strcmp(keyword, "button") != 0)
        return fail("Expecting 'button' on line #%d of buttons file (got '%s').\n", lineno, keyword);
    // The table has a fixed size; a longer file must not write past it.
    if (numbuttons >= MAXBUTTONS)
        return fail("FATAL: Too many buttons found (max is %d).\n", MAXBUTTONS);
    button_t *b = &button[numbuttons];
    if (readheader(lineno, b->name, &buttonimg.w, &buttonimg.h, "Missing token on line #%d of buttons file.\n",
                   "Invalid size on line #%d of buttons file.\n") < 0)
        return -1;
    // A slot refilled by a second reading gives its old picture back first.
    if (b->img)
        SDL_FreeSurface(b->img);
    b->img = makebuttonsurface();
    if (!b->img)
        return fail("Cannot create button picture on line #%d of buttons file.\n", lineno);
    buttonimg.vnum = 0;
    return 0;
}

// One command inside a buttons.dat section; 1, 0 at its `end`, -1 on a fault.
static int buttoncommand(const char *keyword, int lineno)
{
    int isline = !strcmp(keyword, "line");
    if (isline || !strcmp(keyword, "box")) {
        int v[7];
        if (!readnumbers(v, 7))
            return fail("Missing token on line #%d of buttons file.\n", lineno);
        SDL_Color c = makecolour(v[4], v[5], v[6], 0);
        if (addvector(&buttonimg, isline ? V_LINE : V_BOX, v[0], v[1], v[2], v[3], &c, nullptr) < 0)
            return fail("Too many vectors on line %d of buttons file.\n", lineno);
        return 1;
    }
    if (strcmp(keyword, "end") != 0)
        return fail("Invalid command '%s' on line #%d of buttons file.\n", keyword, lineno);
    int side = TOOLCELL - 2;
    drawvector(button[numbuttons].img, &buttonimg, 1, 1, side, side, nullptr, nullptr);
    numbuttons++;
    return 0;
}

// The line loop shared by both files: comments skipped, blank lines fatal,
// then the header or the command handler of the current mode.
static int readdeffile(FILE *f, char *msg, const char *missing, int (*header)(const char *, int),
                       int (*command)(const char *, int))
{
    char buf[LINELEN];
    int insection = FALSE;
    int lineno = 1;
    failmsg = msg;
    msg[0] = '\0';
    readline(f, buf);
    while (!feof(f) && !ferror(f)) {
        if (buf[0] != '#') {
            const char *keyword = strtok(buf, " ");
            if (!keyword)
                return fail(missing, lineno);
            if (!insection) {
                if (header(keyword, lineno) < 0)
                    return -1;
                insection = TRUE;
            } else {
                int r = command(keyword, lineno);
                if (r < 0)
                    return -1;
                insection = r > 0;
            }
        }
        readline(f, buf);
        lineno++;
    }
    return 0;
}

int parseobjects(FILE *f, char *msg)
{
    numobjtypes = 0;
    return readdeffile(f, msg, "Missing token on line #%d of objects file.\n", objheader, objcommand);
}

int parsebuttons(FILE *f, char *msg)
{
    numbuttons = 0;
    return readdeffile(f, msg, "Missing token on line #%d of buttons file.\n", buttonheader, buttoncommand);
}

void readobjects()
{
    char msg[DEFMSGLEN];
    FILE *f = opendeffile("objects.dat");
    if (!f)
        failstartup("Cannot open objects file!\n");
    int r = parseobjects(f, msg);
    fclose(f);
    if (r < 0)
        failstartup(msg);
}

void readbuttons()
{
    char msg[DEFMSGLEN];
    FILE *f = opendeffile("buttons.dat");
    if (!f)
        failstartup("Cannot open buttons file!\n");
    int r = parsebuttons(f, msg);
    fclose(f);
    if (r < 0)
        failstartup(msg);
}
