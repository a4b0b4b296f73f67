// The properties prompt: an object's or link's properties as one line.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/propline.h"
#include "manip/drag.h"
#include "panels/prompts.h"
#include "panels/statusbar.h"
#include "view/map.h"
#include "view/viewport.h"

char propentry[PROPLINELEN];
int propkind = T_NONE, propitem = -1;

// Buffer and size both follow state, so a caller must fetch the two under the same state: their
// lengths differ.
char *entrybuffer() { return state == S_PROPS ? propentry : text; }
size_t entrysize() { return state == S_PROPS ? sizeof propentry : (size_t)TEXTLEN; }

static const char *kindword(int kind) { return kind == T_LINK ? "link" : "object"; }

const char *propsubject()
{
    // Static, so the pointer stays valid after the return, but the next call overwrites the text.
    static char s[TEXTLEN];
    const char *name = itemname(curmap, propkind, propitem);
    if (name)
        snprintf(s, sizeof s, "of %s #%d ('%.*s')", kindword(propkind), propitem, 200, name);
    else
        snprintf(s, sizeof s, "of %s #%d", kindword(propkind), propitem);
    return s;
}

// The selected object or link of the current map (a link point stands for
// its link); FALSE when there is none.
static int selectedpropitem(int *kind, int *item)
{
    const map_t *m = &map[curmap];
    *kind = m->selecteditemtype == T_LINKPOINT ? T_LINK : m->selecteditemtype;
    *item = m->selecteditem;
    // Any other kind gets a count of 0, so the range test below rejects it whatever the index is.
    int count = *kind == T_OBJECT ? m->numobjects : *kind == T_LINK ? m->numlinks : 0;
    return *item >= 0 && *item < count;
}

int startprops()
{
    int kind, item;
    if (!selectedpropitem(&kind, &item)) {
        seterror(255);
        setstatus("%s", "Cannot show properties - no object or link selected!");
        drawstatusbar();
        return -1;
    }
    // Set ahead of the viewer branch as well, because propsubject reads these two for the status
    // line.
    propkind = kind;
    propitem = item;
    if (readonly) {
        // The viewer shows the line and changes nothing.
        char line[TEXTLEN];
        formatprops(curmap, kind, item, line, sizeof line);
        setinfo(255);
        setstatus("Properties %s: %s", propsubject(), line[0] ? line : "(none)");
        drawstatusbar();
        return 0;
    }
    // Filled before the state changes, since entrybuffer hands out propentry from then on.
    formatprops(curmap, kind, item, propentry, sizeof propentry);
    startx = 1;
    starty = (windowh() - STATUSBARH) / 2 - 2;
    freebg();
    changestate(S_PROPS);
    textpos = propentry + strlen(propentry);
    setstatus("Properties %s: Return stores them, Escape abandons.", propsubject());
    markredraw(R_MAP);
    return 0;
}

int endprops()
{
    prop_t list[MAXPROPS];
    int n;
    char why[PROPWHYLEN];
    const map_t *m = &map[curmap];
    // The item is found by the kind and index kept when the prompt opened, not by the present
    // selection, and is checked against the present count.
    int count = propkind == T_OBJECT ? m->numobjects : propkind == T_LINK ? m->numlinks : 0;
    if (propitem < 0 || propitem >= count) {
        seterror(255);
        setstatus("%s", "ERROR: The item of the properties prompt is gone.");
        drawstatusbar();
        // 0 although nothing was stored: -1 would keep the prompt open for an item that no longer
        // exists.
        return 0;
    }
    // The line is parsed into a local list first, so a bad part leaves the item's stored
    // properties untouched.
    if (parseprops(propentry, list, &n, why) < 0) {
        seterror(255);
        setstatus("%s", why);
        drawstatusbar();
        return -1;
    }
    setinfo(255);
    // A true result means the properties differed, and only then is the document marked modified.
    // For object 3 with one property the bar reads "Object #3: 1 property stored."
    if (storeprops(curmap, propkind, propitem, list, n)) {
        setmod(TRUE);
        setstatus("%s #%d: %d %s stored.", propkind == T_LINK ? "Link" : "Object", propitem, n,
                  n == 1 ? "property" : "properties");
    } else {
        setstatus("%s #%d: properties unchanged.", propkind == T_LINK ? "Link" : "Object", propitem);
    }
    return 0;
}
