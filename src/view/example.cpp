/*
 * Fills the global map table with generated documents: hand-placed campus maps, or pseudo-random
 * items that can be copied into all map slots. The campus builders go through small helpers that
 * append to a map's tables and enter the item in its stacking list, thing. Labels and links name
 * objects by index and read their sizes, so objects have to be added first. The busy builders
 * write the table slots directly and draw from one seeded sequence, so changing the order of the
 * draws changes the map.
 */
#include "view/example.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <SDL_ttf.h>

#include "doc/change.h"
#include "doc/document.h"
#include "doc/start.h"
#include "view/surface.h"
#include "view/viewport.h"

// Index of the object type called `name`, or 0.
static int typenamed(const char *name)
{
    for (int i = 0; i < numobjtypes && i < MAXOBJTYPES; i++)
        if (strcmp(objtype[i].name, name) == 0)
            return i;
    return 0;
}

// Puts the new object on top of the stacking list and returns its index in obj, which stays valid
// while links shift the stacking positions. The -1 means no child map until a builder sets one.
static int addobject(map_t *m, const char *type, int x, int y, int w, int h)
{
    int i = m->numobjects++;
    m->obj[i] = {typenamed(type), x, y, w, h, -1, {0, 0, 0, 0}};
    m->thing[m->numthings++] = {i, T_OBJECT};
    return i;
}

// With an anchor object, x and y are offsets from that object's corner; with anchor -1 they are
// map coordinates.
static int addlabel(map_t *m, const char *s, int x, int y, int size, int anchor, SDL_Color c)
{
    int i = m->numtext++;
    text_t *t = &m->textob[i];
    memset(t, 0, sizeof *t);
    snprintf(t->text, sizeof t->text, "%s", s);
    t->x = x, t->y = y, t->h = size, t->c = c, t->anchor = anchor;
    // Estimate that stands when no font of this size is open: 0.6 of the size per character, so
    // "Web" at size 9 gets 3 * 9 * 6 / 10 = 16. The multiplications come first to keep the
    // fraction.
    int tw = (int)strlen(s) * size * 6 / 10, th = 0;
    if (fontat(size))
        TTF_SizeText(fontat(size), t->text, &tw, &th);
    t->w = tw;
    m->thing[m->numthings++] = {i, T_TEXT};
    return i;
}

// A label centred under its object.
static void nameunder(map_t *m, int o, const char *s)
{
    // Added at x 0 first, because centring needs the width that addlabel works out. Under an
    // object 45 wide, a label 16 wide gets x = 22 - 8 = 14; a label wider than the object gets a
    // negative x and sticks out on both sides.
    int i = addlabel(m, s, 0, m->obj[o].h + 2, 9, o, black);
    m->textob[i].x = m->obj[o].w / 2 - m->textob[i].w / 2;
}

// A label beside its object, for objects whose links leave downwards.
static void namebeside(map_t *m, int o, const char *s)
{
    int i = addlabel(m, s, m->obj[o].w + 4, 0, 9, o, black);
    m->textob[i].y = m->obj[o].h / 2 - 6;
}

// A label left of its object.
static void nameleft(map_t *m, int o, const char *s)
{
    int i = addlabel(m, s, 0, 0, 9, o, black);
    // Puts the right edge of the text 4 units short of the object's left edge, whatever the text's
    // width.
    m->textob[i].x = -m->textob[i].w - 4;
    m->textob[i].y = m->obj[o].h / 2 - 6;
}

// Stacking position of an object's entry.
static int entryof(const map_t *m, int o)
{
    for (int i = 0; i < m->numthings; i++)
        if (m->thing[i].type == T_OBJECT && m->thing[i].id == o)
            return i;
    // An object without an entry counts as the bottom of the list.
    return 0;
}

// A link between the centres of two objects, entered directly below the
// lower of them so that it runs underneath both.
static int addconnection(map_t *m, int a, int b, int thick, int pattern, int arrow, SDL_Color c,
                         std::initializer_list<xy_t> bends = {})
{
    int i = m->numlinks++;
    link_t *l = &m->olink[i];
    memset(l, 0, sizeof *l);
    // The ends are stored as offsets from the objects' corners, taken from their sizes at this
    // moment; resizing an object later would leave its link off centre.
    l->srcobj = a, l->srcxoff = m->obj[a].w / 2, l->srcyoff = m->obj[a].h / 2;
    l->dstobj = b, l->dstxoff = m->obj[b].w / 2, l->dstyoff = m->obj[b].h / 2;
    // Bends beyond MAXLINKPOINTS are dropped without notice.
    for (xy_t p : bends)
        if (l->npoints < MAXLINKPOINTS) l->point[l->npoints++] = p;
    l->col = c;
    // One byte each, from the lowest: thickness, dash pattern, arrowhead. Thickness 4, pattern 2
    // and arrow 2 pack to 0x020204.
    l->style = (thick & 255) | (pattern & 255) << 8 | (arrow & 255) << 16;
    int ea = entryof(m, a), eb = entryof(m, b);
    int at = ea < eb ? ea : eb;
    // Moves the lower object and all entries above it up by one; the ranges overlap, hence
    // memmove. With the objects at 5 and 8, the link takes 5 and they end up at 6 and 9. Stacking
    // positions found earlier are stale after this, which is why entryof searches again for each
    // link.
    memmove(&m->thing[at + 1], &m->thing[at], (size_t)(m->numthings - at) * sizeof(thing_t));
    m->thing[at] = {i, T_LINK};
    m->numthings++;
    return i;
}

// The fourth member is SDL_Color's spare byte, which also holds flags such as COL_FLOW and
// COL_SET.
static const SDL_Color backbone = {0, 0, 160, 1};
static const SDL_Color uplink = {0, 120, 0, 1};
static const SDL_Color wan = {190, 0, 0, 1};
static const SDL_Color backup = {110, 110, 110, 1};
static const SDL_Color access = {0, 0, 0, 1};
static const SDL_Color title = {0, 0, 90, 1};

static void buildcore(map_t *m)
{
    snprintf(m->name, sizeof m->name, "Campus");
    addlabel(m, "Kelvane University - campus network", 20, 10, 16, -1, title);
    int inet = addobject(m, "internet", 350, 20, 100, 55);
    int fw = addobject(m, "firewall", 375, 110, 50, 50);
    int core = addobject(m, "router", 365, 200, 70, 50);
    int sw = addobject(m, "switch", 350, 290, 100, 40);
    int web = addobject(m, "server", 90, 230, 45, 60);
    int mail = addobject(m, "server", 160, 230, 45, 60);
    int db = addobject(m, "database", 95, 360, 50, 55);
    int store = addobject(m, "storage", 180, 365, 60, 45);
    int ap = addobject(m, "access-point", 240, 120, 40, 40);
    int remote = addobject(m, "building", 660, 40, 60, 70);
    int lib = addobject(m, "building", 620, 240, 70, 80);
    int sci = addobject(m, "building", 600, 410, 80, 90);
    int dorm = addobject(m, "building", 380, 440, 75, 85);
    int print = addobject(m, "printer", 250, 450, 45, 40);
    // These numbers have to match the slots that buildcampus hands to buildscience and builddorm.
    m->obj[sci].child = 1;
    m->obj[dorm].child = 2;
    m->obj[fw].fillcol = {250, 200, 60, COL_SET};  // highlighted: under review

    addconnection(m, inet, fw, 3, 0, 3, backbone);
    addconnection(m, fw, core, 3, 0, 2, backbone);
    addconnection(m, core, sw, 5, 0, 0, backbone);
    // Bends are map coordinates and do not follow the objects. Here x 112 is the server's centre,
    // 90 + 45 / 2, so the last leg runs straight up into it; 182 does the same for the mail
    // server.
    addconnection(m, sw, web, 2, 0, 0, access, {{300, 310}, {112, 310}});
    addconnection(m, sw, mail, 2, 0, 2, access, {{300, 310}, {182, 310}});
    addconnection(m, web, db, 1, 1, 1, access);
    addconnection(m, db, store, 1, 1, 3, access);
    addconnection(m, sw, lib, 4, 2, 2, uplink, {{540, 300}, {540, 280}});
    addconnection(m, sw, sci, 4, 2, 2, uplink, {{500, 330}, {500, 455}});
    addconnection(m, sw, dorm, 4, 2, 0, uplink);
    addconnection(m, sw, print, 1, 0, 2, access, {{400, 400}, {272, 400}});
    addconnection(m, core, remote, 2, 3, 3, wan, {{560, 225}, {690, 160}});
    addconnection(m, fw, ap, 1, 1, 2, backup, {{260, 135}});
    addconnection(m, fw, lib, 1, 1, 1, backup, {{655, 135}});
    // Nightly backup stream: shown with the traffic flows.
    int flow = addconnection(m, mail, store, 3, 0, 2, {200, 0, 200, 1}, {{240, 300}});
    m->olink[flow].col.unused |= COL_FLOW;

    namebeside(m, inet, "Internet");
    namebeside(m, fw, "Firewall");
    // numtext - 1 is the label added last, so an adjustment like this has to come directly after
    // the call that made the label.
    m->textob[m->numtext - 1].y = 2;  // clear of the backup links
    nameleft(m, core, "Core router");
    nameunder(m, sw, "Core switch");
    m->textob[m->numtext - 1].x = -40;  // clear of the links leaving downwards
    nameleft(m, web, "Web");
    namebeside(m, mail, "Mail");
    nameunder(m, db, "Records DB");
    nameunder(m, store, "Backup store");
    nameunder(m, ap, "Quad Wi-Fi");
    nameleft(m, remote, "Remote campus");
    nameunder(m, lib, "Library");
    nameunder(m, sci, "Science Hall");
    nameunder(m, dorm, "Dormitory");
    nameunder(m, print, "Print room");
    addlabel(m, "10 Gbit/s", 408, 262, 8, -1, backbone);
    addlabel(m, "leased line 100 Mbit/s", 455, 229, 8, -1, wan);
    addlabel(m, "Legend:", 20, 500, 10, -1, black);
    addlabel(m, "solid: backbone and access   dashed: building uplinks", 20, 515, 9, -1, black);
    addlabel(m, "dotted: backup   dash-dot: WAN   purple: traffic flow", 20, 528, 9, -1, black);
    addlabel(m, "Double-click a building to look inside.", 20, 541, 9, -1, grey);
}

static void buildscience(map_t *m)
{
    snprintf(m->name, sizeof m->name, "Science Hall");
    addlabel(m, "Science Hall - floor switch and labs", 20, 10, 16, -1, title);
    int sw = addobject(m, "switch", 330, 230, 90, 36);
    int up = addobject(m, "hub", 350, 60, 50, 40);
    int ap = addobject(m, "access-point", 560, 100, 40, 40);
    int pr = addobject(m, "printer", 580, 250, 50, 44);
    int cam = addobject(m, "camera", 120, 90, 40, 30);
    addlabel(m, "Physics lab", 60, 380, 11, -1, black);
    addlabel(m, "Chemistry lab", 430, 380, 11, -1, black);
    addconnection(m, up, sw, 4, 2, 2, uplink);
    addconnection(m, sw, ap, 2, 0, 2, access, {{480, 248}, {580, 170}});
    addconnection(m, sw, pr, 1, 0, 2, access);
    addconnection(m, sw, cam, 1, 3, 1, wan, {{140, 248}});
    nameunder(m, sw, "Floor switch");
    namebeside(m, up, "Uplink to core");
    namebeside(m, ap, "Lab Wi-Fi");
    nameunder(m, pr, "Plotter");
    nameunder(m, cam, "Door camera");
    for (int i = 0; i < 4; i++) {
        int ws = addobject(m, "workstation", 40 + i * 70, 420, 50, 45);
        // The links share a trunk straight down from the switch's centre, 330 + 90 / 2 = 375, then
        // run along y 330 to the centre of their own workstation, 40 + i * 70 + 25.
        addconnection(m, sw, ws, 1, 0, 0, access, {{375, 330}, {65 + i * 70, 330}});
        char name[32];
        snprintf(name, sizeof name, "PHY-%02d", i + 1);
        nameunder(m, ws, name);
    }
    for (int i = 0; i < 3; i++) {
        int lt = addobject(m, "laptop", 440 + i * 80, 420, 50, 36);
        // Each link runs 10 lower than the one before, at y 330, 340 and 350, so that the
        // horizontal stretches stay apart.
        addconnection(m, ap, lt, 1, 1, 0, backup, {{580, 330 + i * 10}, {465 + i * 80, 330 + i * 10}});
        char name[32];
        snprintf(name, sizeof name, "CHEM-%02d", i + 1);
        nameunder(m, lt, name);
    }
}

static void builddorm(map_t *m)
{
    snprintf(m->name, sizeof m->name, "Dormitory");
    addlabel(m, "Dormitory - residents' network", 20, 10, 16, -1, title);
    int sw = addobject(m, "switch", 340, 200, 90, 36);
    int up = addobject(m, "hub", 360, 60, 50, 40);
    int ap1 = addobject(m, "access-point", 150, 320, 44, 44);
    int ap2 = addobject(m, "access-point", 560, 320, 44, 44);
    addconnection(m, up, sw, 4, 2, 2, uplink);
    addconnection(m, sw, ap1, 2, 0, 3, access, {{172, 218}});
    addconnection(m, sw, ap2, 2, 0, 3, access, {{582, 218}});
    nameunder(m, sw, "Dorm switch");
    namebeside(m, up, "Uplink to core");
    nameunder(m, ap1, "West wing Wi-Fi");
    nameunder(m, ap2, "East wing Wi-Fi");
    const char *types[] = {"laptop", "mobile", "ip-phone"};
    for (int i = 0; i < 6; i++) {
        int ap = i < 3 ? ap1 : ap2;
        // Three devices to each access point: x is 40, 130, 220 for the first wing and 450, 540,
        // 630 for the second, with the same three types in both.
        int x = (i < 3 ? 40 : 450) + (i % 3) * 90;
        int o = addobject(m, types[i % 3], x, 450, 40, 40);
        addconnection(m, ap, o, 1, 1, 0, backup);
        char name[32];
        snprintf(name, sizeof name, "Room %d", 101 + i * 12);
        nameunder(m, o, name);
    }
    addlabel(m, "Guest traffic is kept apart from campus traffic.", 20, 535, 10, -1, grey);
}

void buildcampus()
{
    int keep = curmap;
    for (int i = 0; i < 3; i++) {
        curmap = i;
        // The builders append to whatever a map's tables hold, so each map is initialised before
        // any of them runs.
        initmap(i);
    }
    nummaps = 3;
    buildcore(&map[0]);
    buildscience(&map[1]);
    builddorm(&map[2]);
    // calcmapdimensions takes no map number, so curmap is pointed at each map in turn, after its
    // items are in place.
    for (int i = 2; i >= 0; i--) {
        curmap = i;
        calcmapdimensions();
    }
    (void)keep;
    curmap = 0;
    numhistory = 0;
    setmod(FALSE);
}

// A repeatable sequence of numbers 0 .. n - 1.
static unsigned busyseed;
static int busyrandom(int n)
{
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on; a signed seed would
    // overflow.
    busyseed = busyseed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so 8 are dropped. The first
    // draw from seed 12345 with n = 61 gives 45. An n of 0 or less gives 0 instead of dividing by
    // zero.
    return (int)((busyseed >> 8) % (unsigned)(n > 0 ? n : 1));
}

static void busyobjects(map_t *m, int nobj, int spanx, int spany)
{
    for (int i = 0; i < nobj; i++) {
        mapobject_t *o = &m->obj[i];
        // Sides are 20 to 80 and heights 3/4 to 5/4 of that, so side 65 gives a height of 48, 65
        // or 81. The largest object is 80 by 100, and a corner below span - 100 keeps it inside
        // the span. The braced list below is evaluated left to right, which fixes the order of its
        // draws.
        int side = 20 + busyrandom(61);
        *o = {i % (numobjtypes > 0 ? numobjtypes : 1), busyrandom(spanx - 100), busyrandom(spany - 100), side,
              side * (3 + busyrandom(3)) / 4, -1, {0, 0, 0, 0}};
        if (i % 7 == 0)
            o->fillcol = {(Uint8)busyrandom(256), (Uint8)busyrandom(256), (Uint8)busyrandom(256), COL_SET};
        m->thing[m->numthings++] = {i, T_OBJECT};
    }
    m->numobjects = nobj;
}

static void busylinks(map_t *m, int nlink, int nobj)
{
    for (int i = 0; i < nlink && nobj > 0; i++) {
        link_t *l = &m->olink[i];
        memset(l, 0, sizeof *l);
        // The target is one of the next 20 objects in the table, wrapping round: a = 95 and a draw
        // of 9 among 100 objects give 5. With 20 objects or fewer, a link can come back to its own
        // source.
        int a = busyrandom(nobj), b = (a + 1 + busyrandom(20)) % nobj;
        l->srcobj = a, l->srcxoff = m->obj[a].w / 2, l->srcyoff = m->obj[a].h / 2;
        l->dstobj = b, l->dstxoff = m->obj[b].w / 2, l->dstyoff = m->obj[b].h / 2;
        int ax = m->obj[a].x + l->srcxoff, ay = m->obj[a].y + l->srcyoff;
        int bx = m->obj[b].x + l->dstxoff, by = m->obj[b].y + l->dstyoff;
        l->npoints = 2;
        // Both bends lie at half height, so the link runs vertically, across, then vertically
        // again.
        l->point[0] = {ax, (ay + by) / 2};
        l->point[1] = {bx, (ay + by) / 2};
        l->col = {(Uint8)busyrandom(200), (Uint8)busyrandom(200), (Uint8)busyrandom(200), 1};
        // Thickness changes with each link, the pattern every 5 and the arrowhead every 20, so all
        // combinations appear within 80 links. Link 47 gets thickness 3, pattern 1 and arrowhead
        // 2.
        l->style = (1 + i % 5) | (i / 5 % 4) << 8 | (i / 20 % 4) << 16;
        m->thing[m->numthings++] = {i, T_LINK};
        // Counted one by one, since with no objects the loop adds no links whatever nlink says.
        m->numlinks++;
    }
}

static void busytexts(map_t *m, int ntext, int nobj, int spanx, int spany)
{
    for (int i = 0; i < ntext; i++) {
        text_t *t = &m->textob[i];
        memset(t, 0, sizeof *t);
        snprintf(t->text, sizeof t->text, "Label %d of the map", i);
        t->h = 6 + busyrandom(30);
        // Anchored texts read the height of their object, so busyobjects has to run before this.
        if (i % 3 == 0 && nobj > 0) {
            t->anchor = busyrandom(nobj);
            t->x = 0;
            t->y = m->obj[t->anchor].h + 2;
        } else {
            t->anchor = -1;
            t->x = busyrandom(spanx - 100);
            t->y = busyrandom(spany - 50);
        }
        int tw = 8 * (int)strlen(t->text), th = 0;
        if (fontat(t->h))
            TTF_SizeText(fontat(t->h), t->text, &tw, &th);
        t->w = tw;
        t->c = {(Uint8)busyrandom(150), (Uint8)busyrandom(150), (Uint8)busyrandom(150), 1};
        m->thing[m->numthings++] = {i, T_TEXT};
    }
    m->numtext = ntext;
}

void buildbusymap(int nobj, int nlink, int ntext)
{
    if (nobj < 0) nobj = 0;
    if (nobj > MAXOBJECTS) nobj = MAXOBJECTS;
    if (nlink < 0) nlink = 0;
    if (nlink > MAXLINKS) nlink = MAXLINKS;
    // Objects claim the stacking list first, links take what is left and texts come last. If the
    // list held 1000, then 600 objects and 500 links would leave 400 links and no texts.
    if (nlink > MAXTHINGS - nobj) nlink = MAXTHINGS - nobj;
    if (ntext < 0) ntext = 0;
    if (ntext > MAXTEXT) ntext = MAXTEXT;
    if (ntext > MAXTHINGS - nobj - nlink) ntext = MAXTHINGS - nobj - nlink;
    // The helpers write from slot 0 but append to the stacking list and count links upwards, so
    // the reset has to come before them.
    initvars();
    map_t *m = &map[curmap];
    // Seeded afresh on each call, so equal counts and an equal map area give the same places.
    busyseed = 12345;
    int spanx = 3 * mapareaw(), spany = 3 * mapareah();
    // The helpers draw from span - 100; at a span of 100 or less every draw would be 0 and the
    // items would pile up at the edge.
    if (spanx < 200) spanx = 200;
    if (spany < 200) spany = 200;
    busyobjects(m, nobj, spanx, spany);
    busylinks(m, nlink, nobj);
    busytexts(m, ntext, nobj, spanx, spany);
    setmod(FALSE);
}

void buildmaximaldocument(int nobj, int nlink, int ntext)
{
    buildbusymap(nobj, nlink, ntext);
    for (int n = 1; n < MAXMAPS; n++) {
        // Copied before map 0 gets its children below, so the objects in the copies keep child -1
        // and lead nowhere.
        map[n] = map[0];
        snprintf(map[n].name, sizeof map[n].name, "Map %d", n);
    }
    nummaps = MAXMAPS;
    map_t *top = &map[0];
    // With fewer than MAXMAPS - 1 objects, the later maps have no object leading to them: 3
    // objects reach maps 1 to 3.
    for (int i = 0; i < top->numobjects && i < MAXMAPS - 1; i++)
        top->obj[i].child = i + 1;
    curmap = 0;
    setmod(FALSE);
}
