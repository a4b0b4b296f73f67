/*
 * Merges an inventory into the maps of the open document, so that a repeated import updates what
 * an earlier one drew. importinventory indexes the named objects, gives each site its own map,
 * deletes, adds or marks devices, then brings the links of each map in line with the cables and
 * lays out the maps that got new objects. The steps share a run_t and work directly on the global
 * maps. Their order matters, because deletions renumber items and later steps keep item numbers. A
 * failing step ends the run, with the changes made so far left in the maps.
 */
#include "import/import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include <SDL_ttf.h>

#include "doc/append.h"
#include "doc/document.h"
#include "doc/grid.h"
#include "doc/hierarchy.h"
#include "doc/items.h"
#include "doc/props.h"
#include "import/types.h"
#include "view/surface.h"

// Items this run made: the layout places these objects and routes these links.
static char objnew[MAXMAPS][MAXOBJECTS];
// Both tables go by current item numbers, so an entry may be set only after the deletions that
// could shift it: objects are deleted before the first new one is made, and links of a map before
// its new links are.
static char linknew[MAXMAPS][MAXLINKS];

// Good only until an object of that map is deleted, since numbers then shift.
struct place_t {
    int map, obj;
};

// What the document held before the import, by name.
struct docindex_t {
    std::unordered_map<std::string, place_t> device;  // `name` of the devices
    std::unordered_map<std::string, place_t> site;    // site objects of the top map
};

static const char *objprop(int m, int i, const char *name) { return getprop(m, T_OBJECT, i, name); }

static int issite(int m, int i)
{
    const char *k = objprop(m, i, "kind");
    return k && strcmp(k, "site") == 0;
}

static void indexdocument(docindex_t *ix)
{
    for (int m = 0; m < nummaps; m++)
        for (int i = 0; i < map[m].numobjects; i++) {
            // The property name is what ties an object to the inventory. Objects without it are
            // not indexed, so a later step neither updates, marks nor prunes them.
            const char *name = objprop(m, i, "name");
            if (!name)
                continue;
            if (issite(m, i)) {
                int child = map[m].obj[i].child;
                // A site counts only on the top map and with a valid map of its own below it;
                // child 0 would be the top map itself. The first object of a name wins.
                if (m == 0 && child > 0 && child < nummaps && !ix->site.count(name))
                    ix->site[name] = place_t{m, i};
            } else if (!ix->device.count(name)) {
                ix->device[name] = place_t{m, i};
            } else {
                warn("device '%s' is on the maps twice; the one on map %d is left alone", name, m);
            }
        }
}

// Deletes objects and links of map m (an object with its links and its
// labels); properties follow their items to their new numbers.
static void deleteitems(int m, const std::vector<char> &objgone, const std::vector<char> &linkgone)
{
    const map_t *mp = &map[m];
    int keep = curmap;
    changemap(m);
    // Links go before objects, since deleting an object takes its links along and would shift the
    // numbers linkgone refers to. Both loops run downwards so that a deletion leaves the numbers
    // still to be visited unchanged. deletething works on the current map, hence the changemap
    // around them.
    for (int l = mp->numlinks - 1; l >= 0; l--)
        if (linkgone[l])
            deletething(l, T_LINK);
    for (int i = mp->numobjects - 1; i >= 0; i--)
        if (objgone[i])
            deletething(i, T_OBJECT);
    changemap(keep);
}

// A deleted device that comes back in another map.
struct moved_t {
    int dev;
    // The record and its properties are copies, because the original object is deleted before the
    // new one is made.
    mapobject_t rec;
    std::vector<prop_t> props;
};

// The run's state beside the document.
struct run_t {
    const inventory_t *inv;
    const importopts_t *o;
    importreport_t *rep;
    docindex_t ix;
    std::vector<int> target;            // map of each device; -1 until its site map exists
    // Filled by removeold for devices that stay and by adddevices for the rest; wantlinks needs it
    // complete.
    std::vector<place_t> at;            // where each device's object is now, or {-1, -1}
    std::vector<std::string> sites;     // in the order the inventory names them
    std::unordered_map<std::string, int> sitemap;  // site -> its map
    std::vector<moved_t> moved;
    char *err;
    size_t n;
};

static int fail(run_t *r, const char *fmt, const char *site, int count, int limit)
{
    // Each format passed in has to take a string and two ints, in that order.
    snprintf(r->err, r->n, fmt, site, count, limit);
    return -1;
}

// Sites in the order of their first device; the maps they have already.
static void findsites(run_t *r)
{
    for (const device_t &d : r->inv->dev)
        if (d.site[0] && !r->sitemap.count(d.site)) {
            // -1 stands for a site that has no map yet; addsites replaces it. A site is listed
            // once, at its first device.
            auto it = r->ix.site.find(d.site);
            r->sitemap[d.site] = it == r->ix.site.end() ? -1 : map[0].obj[it->second.obj].child;
            r->sites.push_back(d.site);
        }
}

// Devices without a site belong on the top map, 0. For a new site this gives -1 until addsites has
// run.
static int targetof(run_t *r, const device_t &d) { return d.site[0] ? r->sitemap[d.site] : 0; }

// Devices whose site changed leave their map; with --prune devices gone from
// the inventory go too.
static void removeold(run_t *r)
{
    std::vector<std::vector<char>> gone(nummaps);
    for (int m = 0; m < nummaps; m++)
        gone[m].assign(map[m].numobjects, 0);
    r->at.assign(r->inv->dev.size(), place_t{-1, -1});
    for (size_t d = 0; d < r->inv->dev.size(); d++) {
        auto it = r->ix.device.find(r->inv->dev[d].name);
        if (it == r->ix.device.end())
            continue;
        place_t p = it->second;
        // A device stays if it is already on its target map. For a new site the target is still
        // -1, which no map number equals, so the device is taken as moved. Example: a device on
        // map 2 whose site has map 3 is copied to moved and its object deleted.
        if (p.map == targetof(r, r->inv->dev[d])) {
            r->at[d] = p;
            continue;
        }
        moved_t mv{(int)d, map[p.map].obj[p.obj], {}};
        for (int k = 0; k < propcount(p.map, T_OBJECT, p.obj); k++)
            mv.props.push_back(*propat(p.map, T_OBJECT, p.obj, k));
        r->moved.push_back(mv);
        gone[p.map][p.obj] = 1;
    }
    // Goes through the indexed devices only, so pruning does not touch site objects or objects
    // without a name.
    if (r->o->prune)
        for (auto &e : r->ix.device)
            if (finddevice(r->inv, e.first.c_str()) < 0) {
                place_t p = e.second;
                gone[p.map][p.obj] = 1;
                r->rep->removed++;
                // Its links go with it.
                for (int l = 0; l < map[p.map].numlinks; l++)
                    if (getprop(p.map, T_LINK, l, "a") &&
                        (map[p.map].olink[l].srcobj == p.obj || map[p.map].olink[l].dstobj == p.obj))
                        r->rep->linksremoved++;
            }
    // Deleting waits until all maps are marked, since the places in the index hold the numbers
    // from before any deletion. No links are named here; they go with their objects.
    for (int m = 0; m < nummaps; m++)
        if (std::find(gone[m].begin(), gone[m].end(), 1) != gone[m].end())
            deleteitems(m, gone[m], std::vector<char>(map[m].numlinks, 0));
    // Numbers moved: find the devices that stayed again.
    r->ix = docindex_t{};
    indexdocument(&r->ix);
    for (size_t d = 0; d < r->inv->dev.size(); d++) {
        auto it = r->ix.device.find(r->inv->dev[d].name);
        // A moved device keeps {-1, -1}, which tells adddevices to make an object for it.
        if (r->at[d].map >= 0 && it != r->ix.device.end())
            r->at[d] = it->second;
    }
}

// Width of `s` as the font draws it at `size` points (an estimate without
// the font).
static int measuretext(const char *s, int size)
{
    char cut[TEXTLEN];
    snprintf(cut, sizeof cut, "%s", s);
    // The estimate takes six tenths of the size per byte: 10 bytes at size 12 give 72. It is
    // replaced by the measured width when the font is there.
    int w = (int)strlen(cut) * size * 6 / 10, h = 0;
    if (fontat(size))
        TTF_SizeText(fontat(size), cut, &w, &h);
    return w;
}

// A name under object i of map m, centred.
static int labelunder(int m, int i, const char *s)
{
    const mapobject_t *o = &map[m].obj[i];
    // The label is anchored to the object, so its position is relative to the object's corner. It
    // is centred once its width is known: under an object 60 wide, a label 100 wide gets x = 30 -
    // 50 = -20.
    int t = appendtext(m, s, 0, o->h + 2, LABELSIZE, measuretext(s, LABELSIZE), black, i);
    if (t >= 0)
        map[m].textob[t].x = o->w / 2 - map[m].textob[t].w / 2;
    return t;
}

// Room in map m for `objs` more objects and `things` more stacking entries.
static int checkroom(run_t *r, int m, int objs, int things, const char *what)
{
    const map_t *mp = &map[m];
    if (mp->numobjects + objs > MAXOBJECTS)
        return fail(r, "%s needs %d objects, a map holds %d", what, mp->numobjects + objs, MAXOBJECTS);
    if (mp->numthings + things > MAXTHINGS)
        return fail(r, "%s needs %d items (objects, labels and links), a map holds %d", what,
                    mp->numthings + things, MAXTHINGS);
    return 0;
}

static int newobject(run_t *r, int m, int type, int size, const char *label)
{
    // The object starts at 0,0 and objnew makes the layout place it. Its label is the last text
    // added to the map, which adddevices relies on when it moves the label of a resized object.
    int i = appendobject(m, type, 0, 0, size, size);
    if (i < 0 || labelunder(m, i, label) < 0)
        return fail(r, "map '%s' is full (%d objects, a map holds %d)", map[m].name, map[m].numobjects,
                    MAXOBJECTS);
    objnew[m][i] = 1;
    setprop(m, T_OBJECT, i, "import", r->o->date);
    return i;
}

static int addsites(run_t *r)
{
    int need = 0;
    // Counts the sites still without a map, so that the limits are checked before the first one is
    // added.
    for (const std::string &s : r->sites)
        need += r->sitemap[s] < 0;
    if (nummaps + need > MAXMAPS) {
        snprintf(r->err, r->n, "%d sites need %d maps, a document holds %d", (int)r->sites.size(), nummaps + need,
                 MAXMAPS);
        return -1;
    }
    // Each new site takes two stacking entries, its object and its label.
    if (checkroom(r, 0, need, 2 * need, "the top map") < 0)
        return -1;
    int building = objtypenamed(SITETYPE);
    for (const std::string &s : r->sites) {
        if (r->sitemap[s] >= 0) {
            r->rep->kept++;
            continue;
        }
        int i = newobject(r, 0, building < 0 ? 0 : building, SITESIZE, s.c_str());
        if (i < 0)
            return -1;
        // With these two properties and a child map, the next import finds the site again through
        // indexdocument.
        setprop(0, T_OBJECT, i, "name", s.c_str());
        setprop(0, T_OBJECT, i, "kind", "site");
        int m = appendmap(s.c_str());
        // The link from the site object to its map; findsites reads the map number from here on
        // the next run.
        map[0].obj[i].child = m;
        r->sitemap[s] = m;
        r->rep->added++;
    }
    return 0;
}

// The inventory's fields as properties of the device's object.
static void setdeviceprops(int m, int i, const device_t &d)
{
    setprop(m, T_OBJECT, i, "name", d.name);
    // An empty field leaves the object's property as it was. The inventory's own properties come
    // last, so one with the same name as a field wins.
    if (d.type[0])
        setprop(m, T_OBJECT, i, "type", d.type);
    if (d.site[0])
        setprop(m, T_OBJECT, i, "site", d.site);
    if (d.label[0])
        setprop(m, T_OBJECT, i, "label", d.label);
    for (const prop_t &p : d.prop)
        setprop(m, T_OBJECT, i, p.name, p.value);
}

// Unknown types are told once each, with how many devices have them.
static int devicetype(const device_t &d, std::unordered_map<std::string, int> *unknown)
{
    // A type that is not known falls back to GENERICTYPE, and to type 0 if that is not defined
    // either.
    int tier, t = typefor(d.type, &tier);
    if (t >= 0)
        return t;
    (*unknown)[d.type]++;
    int g = objtypenamed(GENERICTYPE);
    return g < 0 ? 0 : g;
}

// An item that is in the inventory again: no longer marked removed.
static void unmark(int m, int kind, int i)
{
    // Does nothing unless the status is exactly removed, so it can be called for any item that is
    // kept.
    const char *st = getprop(m, kind, i, "status");
    if (!st || strcmp(st, "removed") != 0)
        return;
    delprop(m, kind, i, "status");
    if (kind == T_OBJECT) {
        SDL_Color *c = &map[m].obj[i].fillcol;
        // Only the pure red that markremoved sets is dropped; a fill changed since then stays.
        if (c->r == 255 && c->g == 0 && c->b == 0)
            c->unused &= (Uint8)~COL_SET;
    } else {
        // The colour from before the marking is not stored, so the link goes back to black,
        // keeping its COL_FLOW bit. setlinkfields then applies a colour from the inventory if
        // there is one.
        SDL_Color *c = &map[m].olink[i].col;
        *c = SDL_Color{0, 0, 0, (Uint8)(COL_SET | (c->unused & COL_FLOW))};
    }
}

static int adddevices(run_t *r)
{
    // Counts the new objects per map and checks the room in each map before adding the first.
    // addsites must have run, since demand is indexed by the target map and a site without one
    // would give -1.
    std::vector<int> demand(nummaps, 0);
    for (size_t d = 0; d < r->inv->dev.size(); d++)
        if (r->at[d].map < 0)
            demand[targetof(r, r->inv->dev[d])]++;
    for (int m = 0; m < nummaps; m++) {
        char what[TEXTLEN + 16];
        snprintf(what, sizeof what, m == 0 ? "the top map" : "site '%.500s'", map[m].name);
        if (demand[m] && checkroom(r, m, demand[m], 2 * demand[m], what) < 0)
            return -1;
    }
    std::unordered_map<std::string, int> unknown;
    // Points into r->moved, which must not change while this map is in use.
    std::unordered_map<int, const moved_t *> movedof;
    for (const moved_t &mv : r->moved)
        movedof[mv.dev] = &mv;
    for (size_t d = 0; d < r->inv->dev.size(); d++) {
        const device_t &dev = r->inv->dev[d];
        if (r->at[d].map >= 0) {
            unmark(r->at[d].map, T_OBJECT, r->at[d].obj);
            setdeviceprops(r->at[d].map, r->at[d].obj, dev);
            r->rep->kept++;
            continue;
        }
        int m = targetof(r, dev);
        auto mv = movedof.find((int)d);
        // A moved device keeps the type it was drawn with, even when the inventory names another.
        int type = mv != movedof.end() ? mv->second->rec.type : devicetype(dev, &unknown);
        int i = newobject(r, m, type, OBJECTSIZE, dev.label[0] ? dev.label : dev.name);
        if (i < 0)
            return -1;
        if (mv != movedof.end()) {
            mapobject_t *o = &map[m].obj[i];
            o->w = mv->second->rec.w, o->h = mv->second->rec.h, o->fillcol = mv->second->rec.fillcol;
            // newobject placed the label for OBJECTSIZE, so it is set again for the size taken
            // over. The label is the last text of the map at this point.
            map[m].textob[map[m].numtext - 1].y = o->h + 2;
            map[m].textob[map[m].numtext - 1].x = o->w / 2 - map[m].textob[map[m].numtext - 1].w / 2;
            // Drops the import date newobject set, so the device carries on with its old
            // properties alone, an earlier import date among them. The inventory's values are laid
            // over these by setdeviceprops below.
            clearitemprops(m, T_OBJECT, i);
            for (const prop_t &q : mv->second->props)
                setprop(m, T_OBJECT, i, q.name, q.value);
            // Comes after the properties are copied back, since it looks for the status among
            // them.
            unmark(m, T_OBJECT, i);
            r->rep->moved++;
        } else {
            r->rep->added++;
        }
        setdeviceprops(m, i, dev);
        r->at[d] = place_t{m, i};
    }
    // For an empty type the leading %s prints nothing, which lets both formats take the same three
    // arguments.
    for (auto &u : unknown)
        warn(u.first.empty() ? "%s%d device(s) without a type drawn as '%s'"
                             : "unknown type '%s': %d device(s) drawn as '%s'",
             u.first.c_str(), u.second, GENERICTYPE);
    return 0;
}

static void markremoved(run_t *r, int m, int kind, int i)
{
    const char *st = getprop(m, kind, i, "status");
    // An item marked earlier is left as it is, so its import date stays that of the run that first
    // missed it.
    if (st && strcmp(st, "removed") == 0)
        return;
    setprop(m, kind, i, "status", "removed");
    setprop(m, kind, i, "import", r->o->date);
    SDL_Color *c = kind == T_OBJECT ? &map[m].obj[i].fillcol : &map[m].olink[i].col;
    *c = SDL_Color{255, 0, 0, (Uint8)(COL_SET | (c->unused & COL_FLOW))};
}

// Devices gone from the inventory are marked (deleted before with --prune);
// sites without devices are marked in either case, their maps kept.
static void markgone(run_t *r)
{
    // The index was rebuilt after the deletions and objects have only been appended since, so its
    // numbers still hold.
    for (auto &e : r->ix.device)
        if (!r->o->prune && finddevice(r->inv, e.first.c_str()) < 0) {
            markremoved(r, e.second.map, T_OBJECT, e.second.obj);
            r->rep->removed++;
        }
    for (auto &e : r->ix.site)
        if (!r->sitemap.count(e.first)) {
            markremoved(r, e.second.map, T_OBJECT, e.second.obj);
            r->rep->removed++;
        }
}

// A link the inventory asks for on one map.
struct wantlink_t {
    std::string key;   // kind, both ends' names in order, and its number among links of that pair
    int src, dst;      // objects
    // Points into the inventory, which has to outlive the list.
    const cable_t *cable;  // the cable of a device link; null for a link between sites
    int cables;        // cables a link between sites stands for
    std::string a, b;  // names of its ends
};

static std::string pairkey(const char *kind, const std::string &a, const std::string &b)
{
    // The names are sorted so that a cable matches a link drawn from the other end: leaf1 to
    // spine1 and spine1 to leaf1 give one key. The separator keeps the names ab, c apart from a,
    // bc.
    return std::string(kind) + "\x1f" + (a < b ? a + "\x1f" + b : b + "\x1f" + a);
}

// Site objects of the top map as they are numbered now.
static std::unordered_map<std::string, int> siteobjects()
{
    // Built afresh because the index in run_t was made before addsites added its objects.
    std::unordered_map<std::string, int> out;
    for (int i = 0; i < map[0].numobjects; i++)
        if (issite(0, i) && objprop(0, i, "name"))
            out.emplace(objprop(0, i, "name"), i);
    return out;
}

static void wantlinks(run_t *r, std::vector<std::vector<wantlink_t>> *want)
{
    want->assign(nummaps, {});
    std::unordered_map<std::string, int> sites = siteobjects(), ordinal;
    std::unordered_map<std::string, size_t> between;  // key -> index in (*want)[0]
    for (const cable_t &c : r->inv->cable) {
        const device_t &da = r->inv->dev[c.a], &db = r->inv->dev[c.b];
        place_t pa = r->at[c.a], pb = r->at[c.b];
        // Both devices on one map get a link of their own for each cable: either inside a site, or
        // on the top map when neither has a site.
        if (pa.map == pb.map && (pa.map != 0 || (!da.site[0] && !db.site[0]))) {
            std::string k = pairkey("d", da.name, db.name);
            // Numbers the cables of a pair, so two between leaf1 and spine1 get keys ending in 0
            // and 1 and stay two links.
            k += "\x1f" + std::to_string(ordinal[k]++);
            (*want)[pa.map].push_back(wantlink_t{k, pa.obj, pb.obj, &c, 1, da.name, db.name});
            continue;
        }
        // Across sites: one link on the top map per pair of its objects.
        std::string ua = da.site[0] ? da.site : da.name, ub = db.site[0] ? db.site : db.name;
        // An end is drawn at its site's object, or at the device itself when it has no site and so
        // stands on the top map.
        int oa = da.site[0] ? sites[da.site] : pa.obj, ob = db.site[0] ? sites[db.site] : pb.obj;
        std::string k = pairkey("s", ua, ub);
        auto it = between.find(k);
        // Further cables of the pair only raise the count: three cables between two sites become
        // one link with cables 3.
        if (it != between.end()) {
            (*want)[0][it->second].cables++;
            continue;
        }
        between[k] = (*want)[0].size();
        (*want)[0].push_back(wantlink_t{k, oa, ob, nullptr, 1, ua, ub});
    }
}

// Key of an imported link of the document (one with `a` and `b`), else "".
static std::string havekey(int m, int l, std::unordered_map<std::string, int> *ordinal)
{
    // Only links that carry both a and b are compared with the inventory; the empty key tells the
    // caller to leave the others alone.
    const char *a = getprop(m, T_LINK, l, "a"), *b = getprop(m, T_LINK, l, "b");
    if (!a || !b)
        return "";
    const char *k = getprop(m, T_LINK, l, "kind");
    if (k && strcmp(k, "sitelink") == 0)
        return pairkey("s", a, b);
    std::string key = pairkey("d", a, b);
    // Numbered in the order of the map's links, to match the numbering wantlinks gives the cables.
    // If three links stand for a pair that now has two cables, the third, ending in 2, finds no
    // match.
    return key + "\x1f" + std::to_string((*ordinal)[key]++);
}

static int linkstyle(const cablestyle_t &s, int old)
{
    // The style packs three bytes: width lowest, then dash, then arrows. A negative field was not
    // given and keeps the old byte. Width 2, dash -1 and arrows 2 over an old style of 1 give 2 +
    // 2 * 65536 = 131074.
    int thick = s.width >= 0 ? s.width : old & 255;
    int dash = s.dash >= 0 ? s.dash : (old >> 8) & 255;
    int arrows = s.arrows >= 0 ? s.arrows : (old >> 16) & 255;
    return thick | dash << 8 | arrows << 16;
}

// Properties and style of a link as the inventory gives them.
static void setlinkfields(int m, int l, const wantlink_t &w)
{
    setprop(m, T_LINK, l, "a", w.a.c_str());
    setprop(m, T_LINK, l, "b", w.b.c_str());
    link_t *k = &map[m].olink[l];
    if (!w.cable) {
        char n[16];
        snprintf(n, sizeof n, "%d", w.cables);
        setprop(m, T_LINK, l, "kind", "sitelink");
        setprop(m, T_LINK, l, "cables", n);
        // One cable gives width 1, two or three give 2, four or more give 3. The mask clears the
        // width byte alone, so dash and arrows set on the link are kept.
        k->style = (w.cables >= 4 ? 3 : w.cables >= 2 ? 2 : 1) | (k->style & ~255);
        return;
    }
    const cable_t &c = *w.cable;
    if (c.label[0])
        setprop(m, T_LINK, l, "label", c.label);
    for (const prop_t &p : c.prop)
        setprop(m, T_LINK, l, p.name, p.value);
    k->style = linkstyle(c.style, k->style);
    // Without a colour in the inventory the link keeps the one it has, and the COL_FLOW bit
    // survives in both cases.
    if (c.style.hascolour)
        k->col = SDL_Color{c.style.colour.r, c.style.colour.g, c.style.colour.b,
                           (Uint8)(COL_SET | (k->col.unused & COL_FLOW))};
}

static int syncmaplinks(run_t *r, int m, const std::vector<wantlink_t> &want)
{
    std::unordered_map<std::string, size_t> wanted;
    // Keys do not repeat within one map: device links carry a number, and links between sites are
    // merged into one per pair.
    for (size_t i = 0; i < want.size(); i++)
        wanted[want[i].key] = i;
    std::vector<char> have(want.size(), 0), gone(map[m].numlinks, 0);
    std::unordered_map<std::string, int> ordinal;
    for (int l = 0; l < map[m].numlinks; l++) {
        std::string k = havekey(m, l, &ordinal);
        if (k.empty())
            continue;  // drawn by hand
        auto it = wanted.find(k);
        const link_t &lk = map[m].olink[l];
        // The key alone is not enough: the link must still join the same two objects, in either
        // direction. One attached elsewhere counts as gone and a new one is added. have stops a
        // second link between the same sites, whose keys have no number, from matching again.
        if (it != wanted.end() && !have[it->second] &&
            ((lk.srcobj == want[it->second].src && lk.dstobj == want[it->second].dst) ||
             (lk.srcobj == want[it->second].dst && lk.dstobj == want[it->second].src))) {
            have[it->second] = 1;
            unmark(m, T_LINK, l);
            setlinkfields(m, l, want[it->second]);
            r->rep->linkskept++;
            continue;
        }
        gone[l] = 1;
        r->rep->linksremoved++;
        if (!r->o->prune)
            markremoved(r, m, T_LINK, l);
    }
    // Deleting waits until the loop is over, as it would shift the link numbers the loop runs on.
    // Only links go, so the object numbers in want remain right.
    if (r->o->prune && std::find(gone.begin(), gone.end(), 1) != gone.end())
        deleteitems(m, std::vector<char>(map[m].numobjects, 0), gone);
    int add = (int)std::count(have.begin(), have.end(), 0);
    char what[TEXTLEN + 16];
    snprintf(what, sizeof what, m == 0 ? "the top map" : "site '%.500s'", map[m].name);
    // Counted after the deletion, so room freed by pruning can be used. Links that were only
    // marked still take their place.
    if (map[m].numlinks + add > MAXLINKS)
        return fail(r, "%s needs %d links, a map holds %d", what, map[m].numlinks + add, MAXLINKS);
    if (checkroom(r, m, 0, add, what) < 0)
        return -1;
    for (size_t i = 0; i < want.size(); i++) {
        if (have[i])
            continue;
        // Starts as a plain black line of width 1; setlinkfields puts the inventory's style over
        // it.
        int l = appendlink(m, want[i].src, want[i].dst, black, 1);
        if (l < 0)
            return fail(r, "%s needs %d links, a map holds %d", what, map[m].numlinks + 1, MAXLINKS);
        setlinkfields(m, l, want[i]);
        setprop(m, T_LINK, l, "import", r->o->date);
        // Set only now that this map's deletions are done, so l is the number the layout will see.
        linknew[m][l] = 1;
        r->rep->linksadded++;
    }
    return 0;
}

// The tier an object's type, role or group names.
static int objtier(int m, int i)
{
    // Tried in this order: a type that names a tier wins over the role, and the role over the
    // group.
    static const char *const fields[] = {"type", "role", "group"};
    for (const char *f : fields) {
        const char *v = objprop(m, i, f);
        int t = v ? tierfor(v) : NOTIER;
        if (t != NOTIER)
            return t;
    }
    return NOTIER;
}

// The box of object i with its labels, relative to the object's corner.
static void itembox(int m, int i, int *x0, int *y0, int *x1, int *y1)
{
    const map_t *mp = &map[m];
    *x0 = 0, *y0 = 0, *x1 = mp->obj[i].w, *y1 = mp->obj[i].h;
    for (int t = 0; t < mp->numtext; t++)
        if (mp->textob[t].anchor == i) {
            // Starts from the object and grows by each label, whose height counts one and a half
            // times. An object 60 by 60 with a label 100 by 16 at -20,62 gives a box from -20,0 to
            // 80,86.
            const text_t &tx = mp->textob[t];
            *x0 = std::min(*x0, tx.x), *y0 = std::min(*y0, tx.y);
            *x1 = std::max(*x1, tx.x + tx.w), *y1 = std::max(*y1, tx.y + tx.h + tx.h / 2);
        }
}

int chooselayout(const mapgraph_t *g)
{
    int tiered = 0, seen[NUMTIERS] = {0};
    for (const lnode_t &v : g->node)
        if (v.rank >= 0) {
            tiered++;
            // The rank is used as an index, so it has to stay below NUMTIERS.
            seen[v.rank] = 1;
        }
    int tiers = 0;
    for (int t = 0; t < NUMTIERS; t++)
        tiers += seen[t];
    // Layers need at least two different tiers and a tier on at least half the nodes. With 10
    // nodes, 5 tiered ones over two tiers give LAYOUT_DOT; with 4 the number of nodes decides
    // between the other two.
    if (tiers >= 2 && 2 * tiered >= (int)g->node.size())
        return LAYOUT_DOT;
    return g->node.size() > SFDPNODES ? LAYOUT_SFDP : LAYOUT_NEATO;
}

// Free nodes start beside the pinned nodes they are linked to.
static void startnearneighbours(mapgraph_t *g)
{
    size_t n = g->node.size();
    std::vector<long> sx(n, 0), sy(n, 0), cnt(n, 0);
    for (const ledge_t &e : g->edge)
        for (int end = 0; end < 2; end++) {
            int v = end ? e.b : e.a, u = end ? e.a : e.b;
            // Only links from a free node to a pinned one count; between two free nodes there is
            // no fixed position to start from.
            if (g->free[v] && !g->free[u]) {
                sx[v] += g->node[u].x + g->node[u].w / 2;
                sy[v] += g->node[u].y + g->node[u].h / 2;
                cnt[v]++;
            }
        }
    for (size_t v = 0; v < n; v++)
        if (g->free[v] && cnt[v]) {
            g->node[v].start = TRUE;
            // The start is the mean centre of the pinned neighbours, moved down by two object
            // sizes. The -20, 0 or 20 sideways, from the node's number modulo 3, keeps nodes with
            // the same neighbours from all starting on one point.
            g->node[v].x = (int)(sx[v] / cnt[v]) - g->node[v].w / 2 + (int)(v % 3) * 20 - 20;
            g->node[v].y = (int)(sy[v] / cnt[v]) - g->node[v].h / 2 + OBJECTSIZE * 2;
        }
}

static void buildgraph(int m, const importopts_t *o, mapgraph_t *g)
{
    const map_t *mp = &map[m];
    g->mapnum = m;
    int pins = 0;
    // Every object gets a node, in order, so node number and object number are the same. The
    // links' ends and placegraph both rely on it.
    for (int i = 0; i < mp->numobjects; i++) {
        int x0, y0, x1, y1;
        itembox(m, i, &x0, &y0, &x1, &y1);
        lnode_t v{};
        v.w = x1 - x0 + 2 * NODEMARGIN;
        v.h = y1 - y0 + 2 * NODEMARGIN;
        v.x = mp->obj[i].x + x0 - NODEMARGIN;
        v.y = mp->obj[i].y + y0 - NODEMARGIN;
        v.pinned = !objnew[m][i];
        v.rank = objtier(m, i);
        pins += v.pinned;
        g->node.push_back(v);
        g->free.push_back(objnew[m][i]);
        // Leads from the node's corner back to the object's, as the node also covers labels and
        // margin. A label reaching 20 to the left makes x0 -20 and the offset NODEMARGIN + 20.
        g->offset.push_back(xy_t{NODEMARGIN - x0, NODEMARGIN - y0});
    }
    for (int l = 0; l < mp->numlinks; l++) {
        const link_t &k = mp->olink[l];
        // A link from an object to itself is left out, so the layout does not change its points.
        if (k.srcobj == k.dstobj)
            continue;
        ledge_t e{};
        e.a = k.srcobj, e.b = k.dstobj;
        g->edge.push_back(e);
        // Runs parallel to edge. Old links take part in the layout but get -1, so placegraph
        // leaves their bends as they are.
        g->newlink.push_back(linknew[m][l] ? l : -1);
    }
    // Only neato keeps pinned nodes where they are.
    g->method = pins ? LAYOUT_NEATO : o->layout != LAYOUT_AUTO ? o->layout : chooselayout(g);
    if (pins)
        startnearneighbours(g);
}

int buildgraphs(const importopts_t *o, std::vector<mapgraph_t> *graphs)
{
    graphs->clear();
    for (int m = 0; m < nummaps; m++) {
        int fresh = 0;
        for (int i = 0; i < map[m].numobjects; i++)
            fresh |= objnew[m][i];
        // A map without new objects is not laid out at all; links added to it stay as appendlink
        // made them.
        if (!fresh)
            continue;
        graphs->emplace_back();
        buildgraph(m, o, &graphs->back());
    }
    return (int)graphs->size();
}

static int overlaps(const lnode_t &a, const lnode_t &b)
{
    // Boxes that only touch do not overlap: one from 0 to 10 and one starting at 10 are apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

static int isfreespot(const mapgraph_t *g, const std::vector<char> &placed, size_t v, const lnode_t &at)
{
    // Tests the object's corner, not the node's, so the margin and a wide label may reach past the
    // map's edge.
    if (at.x + g->offset[v].x < 0 || at.y + g->offset[v].y < 0)
        return FALSE;
    for (size_t u = 0; u < g->node.size(); u++)
        if (u != v && placed[u] && overlaps(at, g->node[u]))
            return FALSE;
    return TRUE;
}

// Rounds to the nearest multiple, the same way on both sides of zero. On a grid of 15, 22 gives
// 15, 23 gives 30 and -23 gives -30.
static int snapped(int v, int grid) { return grid > 0 ? (v + (v >= 0 ? grid / 2 : -grid / 2)) / grid * grid : v; }

// Node v on the grid, at the nearest free spot from where the layout put it.
// TRUE when it had to leave that spot.
static int settle(mapgraph_t *g, const std::vector<char> &placed, size_t v, int grid)
{
    lnode_t &nd = g->node[v];
    // It is the object's corner that has to be on the grid, so the offset is added before rounding
    // and taken off again.
    nd.x = snapped(nd.x + g->offset[v].x, grid) - g->offset[v].x;
    nd.y = snapped(nd.y + g->offset[v].y, grid) - g->offset[v].y;
    if (isfreespot(g, placed, v, nd))
        return FALSE;
    for (int ring = 1; ring < 400; ring++)
        for (int dy = -ring; dy <= ring; dy++)
            for (int dx = -ring; dx <= ring; dx++) {
                // Looks at the border of the square only, since the inside was covered by smaller
                // rings. Steps are whole grid cells, so any spot found is on the grid as well.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                lnode_t at = nd;
                at.x += dx * grid, at.y += dy * grid;
                if (isfreespot(g, placed, v, at)) {
                    nd = at;
                    return TRUE;
                }
            }
    return TRUE;
}

void placegraph(mapgraph_t *g)
{
    int grid = gridsize > 0 ? gridsize : 15;
    size_t n = g->node.size();
    int pins = 0;
    for (size_t v = 0; v < n; v++)
        pins += !g->free[v];
    std::vector<char> placed(n, 0), shifted(n, 0);
    for (size_t v = 0; v < n; v++) {
        // Pinned nodes are obstacles from the start. A free node becomes one once it is settled,
        // so a lower number gets the first choice of spots.
        placed[v] = !g->free[v];
        if (!pins)
            g->node[v].x += grid, g->node[v].y += grid;  // clear of the map's edge
    }
    for (size_t v = 0; v < n; v++)
        if (g->free[v]) {
            shifted[v] = settle(g, placed, v, grid);
            placed[v] = 1;
        }
    map_t *mp = &map[g->mapnum];
    for (size_t v = 0; v < n; v++)
        if (g->free[v]) {
            mp->obj[v].x = g->node[v].x + g->offset[v].x;
            mp->obj[v].y = g->node[v].y + g->offset[v].y;
        }
    for (size_t k = 0; k < g->edge.size(); k++) {
        int l = g->newlink[k];
        if (l < 0)
            continue;
        const ledge_t &e = g->edge[k];
        link_t *lk = &mp->olink[l];
        // A node that left its spot would leave the bends behind.
        int straight = shifted[e.a] || shifted[e.b] || !g->free[e.a] || !g->free[e.b];
        // Bends are kept only between two free nodes that stayed where the layout put them; next
        // to a pinned node the link is straight too.
        lk->npoints = straight ? 0 : e.npoints;
        // Without pins all nodes were shifted by one grid step above, so the bends have to be
        // shifted by the same amount.
        for (int p = 0; p < lk->npoints; p++)
            lk->point[p] = xy_t{e.point[p].x + (pins ? 0 : grid), e.point[p].y + (pins ? 0 : grid)};
    }
}

static int layoutmaps(run_t *r)
{
    std::vector<mapgraph_t> graphs;
    buildgraphs(r->o, &graphs);
    for (mapgraph_t &g : graphs) {
        char why[ERRLEN];
        if (layoutgraph(g.node.data(), (int)g.node.size(), g.edge.data(), (int)g.edge.size(), g.method, why,
                        sizeof why) < 0) {
            snprintf(r->err, r->n, "map '%.200s': %s", map[g.mapnum].name, why);
            return -1;
        }
        placegraph(&g);
        // Maps that are not laid out keep the -1 importinventory set.
        r->rep->method[g.mapnum] = g.method;
    }
    return 0;
}

int importinventory(const inventory_t *inv, const importopts_t *o, importreport_t *rep, char *err, size_t n)
{
    // The marks are global and would otherwise carry over from an earlier import.
    memset(objnew, 0, sizeof objnew);
    memset(linknew, 0, sizeof linknew);
    *rep = importreport_t{};
    for (int &m : rep->method)
        m = -1;
    run_t r{inv, o, rep, {}, {}, {}, {}, {}, {}, err, n};
    indexdocument(&r.ix);
    findsites(&r);
    // Needs the site maps from findsites and must come before anything is added, as it renumbers
    // objects. Sites then come before devices, which need a map to go to.
    removeold(&r);
    if (addsites(&r) < 0 || adddevices(&r) < 0)
        return -1;
    markgone(&r);
    std::vector<std::vector<wantlink_t>> want;
    // Needs the place of every device, so it runs after adddevices. All links are brought in line
    // before the layout, which arranges objects by them.
    wantlinks(&r, &want);
    for (int m = 0; m < nummaps; m++)
        if (syncmaplinks(&r, m, want[m]) < 0)
            return -1;
    if (layoutmaps(&r) < 0)
        return -1;
    int keep = curmap;
    for (int m = 0; m < nummaps; m++) {
        // fitmapextent takes no map number and works on the current one, so each map is made
        // current in turn and the earlier one restored afterwards.
        changemap(m);
        fitmapextent();
    }
    changemap(keep < nummaps ? keep : 0);
    rep->maps = nummaps;
    return 0;
}
