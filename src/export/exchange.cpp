/*
 * Picks an export format from a file name's ending and runs that format's writer on an opened
 * safefile, which is then committed or abandoned. exchangekind yields the index that writeexchange
 * looks up in the formats table. The remaining functions are helpers for the writers: they decide
 * which items are left out and how labels, styles and text are spelled.
 */
#include "export/exchange.h"

#include <strings.h>

#include <cstring>

#include "doc/document.h"
#include "doc/props.h"
#include "io/safefile.h"

struct format_t {
    const char *ending;  // with its dot
    const char *name;    // in messages
    int (*write)(FILE *f);
};

// Indexed by the EXCHANGE_ values, so the rows must keep the enum's order; row 0 stands for
// EXCHANGE_NONE and has no writer to call.
static const format_t formats[] = {
    {nullptr, nullptr, nullptr},
    {".graphml", "GraphML", writegraphml},
    {".dot", "DOT", writedot},
    {".drawio", "draw.io", writedrawio},
};

int exchangekind(const char *filename)
{
    size_t n = strlen(filename);
    for (int k = EXCHANGE_GRAPHML; k <= EXCHANGE_DRAWIO; k++) {
        size_t e = strlen(formats[k].ending);
        // For "x.dot" n is 5 and e is 4, so the comparison starts at offset 1; a bare ".dot" fails
        // n > e.
        if (n > e && strcasecmp(filename + n - e, formats[k].ending) == 0)
            return k;
    }
    return EXCHANGE_NONE;
}

int writeexchange(const char *filename, int kind, char *err, size_t errlen)
{
    if (kind < EXCHANGE_GRAPHML || kind > EXCHANGE_DRAWIO)
        return -1;
    const format_t *fm = &formats[kind];
    safefile_t sf;
    int bad = opensafe(&sf, filename) < 0;
    // A writer may return 0 although a buffered write failed earlier, so the stream's error flag
    // is checked too before anything is committed.
    if (!bad && (fm->write(sf.f) < 0 || ferror(sf.f))) {
        abandonsafe(&sf);
        bad = 1;
    } else if (!bad && commitsafe(&sf) < 0) {
        bad = 1;
    }
    if (bad)
        snprintf(err, errlen, "ERROR: Could not export to %s file '%s'.\n", fm->name, filename);
    return bad ? -1 : 0;
}

int exchangeshown(const map_t *m, int kind, int index)
{
    // The flow flag sits in a spare byte of the item's colour; a kind that is neither object nor
    // link is taken to index textob.
    Uint8 flag = kind == T_OBJECT ? m->obj[index].fillcol.unused
                 : kind == T_LINK ? m->olink[index].col.unused
                                  : m->textob[index].c.unused;
    return !(flag & COL_FLOW) || showflows;
}

int exchangelinkshown(const map_t *m, int i)
{
    // An edge with an omitted end would name a node that the output does not hold.
    const link_t *l = &m->olink[i];
    return exchangeshown(m, T_LINK, i) && exchangeshown(m, T_OBJECT, l->srcobj) &&
           exchangeshown(m, T_OBJECT, l->dstobj);
}

const char *exchangelabel(int mapnum, int index)
{
    const char *s = itemname(mapnum, T_OBJECT, index);
    return s ? s : "";
}

const char *exchangetypename(int type) { return type >= 0 && type < numobjtypes ? objtype[type].name : ""; }

void putxml(FILE *f, const char *s)
{
    // Line ends and tabs become references because XML parsers turn raw ones in an attribute value
    // into spaces.
    for (size_t i = 0; i < TEXTLEN - 1 && s[i]; i++) {
        unsigned char c = (unsigned char)s[i];
        switch (c) {
        case '&': fputs("&amp;", f); break;
        case '<': fputs("&lt;", f); break;
        case '>': fputs("&gt;", f); break;
        case '"': fputs("&quot;", f); break;
        case '\'': fputs("&#39;", f); break;
        case '\n': fputs("&#10;", f); break;
        case '\r': fputs("&#13;", f); break;
        case '\t': fputs("&#9;", f); break;
        default:
            if (c >= 128)
                fprintf(f, "&#%d;", c);
            else if (c < 32)
                fputs("&#xFFFD;", f);  // no XML document may hold these, not even as references
            else
                putc(c, f);
        }
    }
}

const char *dashname(int style)
{
    static const char *const names[] = {"solid", "dotted", "dashed", "dashdot"};
    // Style 0x00020103 has pattern byte 1, "dotted", and arrow byte 2, "end"; bytes above 3 fall
    // back to the first name.
    int d = style >> 8 & 255;
    return d < 4 ? names[d] : "solid";
}

const char *arrowsname(int style)
{
    static const char *const names[] = {"none", "start", "end", "both"};
    int a = style >> 16 & 255;
    return a < 4 ? names[a] : "none";
}
