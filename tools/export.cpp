// kelvane-export: converts a map file to and from its JSON text form,
// exports its maps as SVG, PNG or BMP pictures or as a web site, or the
// whole document as GraphML, DOT or draw.io, without a display. Errors go to standard error; exit status 0 on success, 1 on any
// error, 2 on wrong arguments.
#include <getopt.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "doc/change.h"
#include "doc/document.h"
#include "export/exchange.h"
#include "export/picture.h"
#include "export/save.h"
#include "export/site.h"
#include "io/jsonform.h"
#include "io/mapfile.h"
#include "live/source.h"
#include "live/state.h"
#include "view/liveview.h"

// Parses the arguments, loads INPUT into the program's global document and writes it out along one
// of four paths: a web site, one picture per map, a converted map file, or a picture of one map.
// The global buffer text carries the file name into both loadmap and savemap, so it is filled just
// before each call. When either fails, the reason is read back from statustext.
#define EXIT_ARGS 2

static const char usage[] =
    "usage: kelvane-export [-m N] [-f] INPUT OUTPUT\n"
    "       kelvane-export -a [-f] INPUT OUTPUT\n"
    "       kelvane-export --site DIR [-f] INPUT\n"
    "       kelvane-export --scale N [-a | -m N] [-f] INPUT PICTURE\n"
    "       kelvane-export --text INPUT\n"
    "All but --text also take [--live SOURCE [--interval N]], the site also [--refresh N].\n";

static int badargs()
{
    fputs(usage, stderr);
    return EXIT_ARGS;
}

// The message the editor would show, as one line on standard error.
static int failed()
{
    size_t n = strlen(statustext);
    fprintf(stderr, "%s%s", statustext, n && statustext[n - 1] == '\n' ? "" : "\n");
    return 1;
}

static int savemapnumber(int n, const char *output)
{
    if (n >= nummaps) {
        fprintf(stderr, "kelvane-export: map %d does not exist (the file has %d maps)\n", n, nummaps);
        return 1;
    }
    curmap = n;
    return savemap(output) == 0 ? 0 : failed();
}

// Every map, as OUTPUT's stem, "-", the map number and OUTPUT's ending.
static int saveall(const char *output)
{
    // Relies on a four-character ending, which parseargs ensures by refusing -a unless exportkind
    // knows the output's ending. For "out.svg" the stem is 3, giving "out-0.svg", "out-1.svg" and
    // so on.
    size_t stem = strlen(output) - 4;
    for (int i = 0; i < nummaps; i++) {
        char name[TEXTLEN];
        int n = snprintf(name, sizeof name, "%.*s-%d%s", (int)stem, output, i, output + stem);
        // OUTPUT itself fits, but the added dash and number can push the name past the buffer.
        if (n < 0 || n >= (int)sizeof name) {
            fprintf(stderr, "kelvane-export: file name too long: %s\n", output);
            return 1;
        }
        if (savemapnumber(i, name) != 0)
            return 1;
    }
    return 0;
}

// The text form of the loaded document on the stream of descriptor fd.
static int writetext(int fd)
{
    FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    int bad = !f || writemapjson(f) < 0;
    if (f && fclose(f) != 0)
        bad = 1;
    if (bad)
        fprintf(stderr, "kelvane-export: could not write the text form to standard output\n");
    return bad ? 1 : 0;
}

struct options_t {
    int all, flows, mapnum;
    int scale;  // PNG and BMP pictures drawn this many times larger
    const char *input, *output;
    const char *site;  // directory of the web site, or null
    const char *textof;  // file whose text form goes to standard output, or null
    int refresh;         // seconds between reloads of the site's pages, or 0
};

static const struct option longopts[] = {
    {"site", required_argument, nullptr, 's'},
    {"text", required_argument, nullptr, 't'},
    {"live", required_argument, nullptr, 'L'},
    {"interval", required_argument, nullptr, 'I'},
    {"refresh", required_argument, nullptr, 'R'},
    {"scale", required_argument, nullptr, 'S'},
    {nullptr, 0, nullptr, 0},
};

// A whole number from 1 to `most`, or -1.
static int wholenumber(const char *arg, long most)
{
    char *end;
    long v = strtol(arg, &end, 10);
    return !*arg || *end || v < 1 || v > most ? -1 : (int)v;
}

static int parseargs(int argc, char **argv, options_t *o)
{
    *o = options_t{FALSE, FALSE, -1, 1, nullptr, nullptr, nullptr, nullptr, 0};
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "+am:f", longopts, nullptr)) != -1) {
        char *end;
        switch (c) {
        case 'a': o->all = TRUE; break;
        case 'f': o->flows = TRUE; break;
        case 's': o->site = optarg; break;
        case 't': o->textof = optarg; break;
        case 'L': {
            char err[LIVEMESSAGELEN];
            if (setlivesource(optarg, err, sizeof err) < 0) {
                fprintf(stderr, "kelvane-export: %s: %s\n", err, optarg);
                return -1;
            }
            break;
        }
        case 'I':
            if (setliveinterval(optarg) < 0)
                return -1;
            break;
        case 'R':
            if ((o->refresh = wholenumber(optarg, MAXREFRESH)) < 0)
                return -1;
            break;
        case 'S':
            if ((o->scale = wholenumber(optarg, MAXPICTURESCALE)) < 0)
                return -1;
            break;
        case 'm': {
            long v = strtol(optarg, &end, 10);
            if (!*optarg || *end || v < 0 || v > INT_MAX)
                return -1;
            o->mapnum = (int)v;
            break;
        }
        default: return -1;
        }
    }
    if (o->refresh && !o->site)
        return -1;
    if (o->textof) {
        if (argc != optind || o->all || o->flows || o->mapnum >= 0 || o->site || livekind || o->scale != 1)
            return -1;
        o->input = o->textof;
        return strlen(o->input) >= TEXTLEN ? -1 : 0;
    }
    if (o->site) {
        if (argc - optind != 1 || o->all || o->mapnum >= 0 || o->scale != 1 || strlen(o->site) >= TEXTLEN)
            return -1;
        o->input = argv[optind];
        return strlen(o->input) >= TEXTLEN ? -1 : 0;
    }
    if (argc - optind != 2 || (o->all && o->mapnum >= 0))
        return -1;
    o->input = argv[optind];
    o->output = argv[optind + 1];
    if (strlen(o->input) >= TEXTLEN || strlen(o->output) >= TEXTLEN)
        return -1;
    if (o->all && exportkind(o->output) == EXPORT_NONE)
        return -1;
    // A scale is a picture's: the other outputs have no pixels to enlarge.
    int kind = exportkind(o->output);
    if (o->scale != 1 && kind != EXPORT_PNG && kind != EXPORT_BMP)
        return -1;
    // An exchange format holds the whole document.
    if (exchangekind(o->output) != EXCHANGE_NONE && (o->all || o->mapnum >= 0))
        return -1;
    if (o->mapnum < 0)
        o->mapnum = 0;
    return 0;
}

int main(int argc, char **argv)
{
    options_t o;
    if (parseargs(argc, argv, &o) < 0)
        return badargs();
    // The tool's own messages go to standard error from here on; the text
    // form keeps the real standard output.
    int out = o.textof ? dup(STDOUT_FILENO) : -1;
    if (startcommandtool() != 0)
        return 1;
    autoload = TRUE;
    if (loadmap(o.input) != 0)
        return failed();
    if (o.textof)
        return writetext(out);
    showflows = o.flows;
    if (livekind) {
        char err[LIVEMESSAGELEN];
        liveon = TRUE;
        uselivesvg();
        if (readlivenow(err, sizeof err) < 0) {
            fprintf(stderr, "kelvane-export: live data: %s\n", err);
            return 1;
        }
    }
    siterefresh = o.refresh;
    picturescale = o.scale;
    if (o.site) {
        char err[SITEERRLEN];
        if (writesite(o.site, err, sizeof err) == 0)
            return 0;
        fputs(err, stderr);
        return 1;
    }
    if (int kind = exchangekind(o.output)) {
        char err[EXCHANGEERRLEN];
        if (writeexchange(o.output, kind, err, sizeof err) == 0)
            return 0;
        fputs(err, stderr);
        return 1;
    }
    if (o.all)
        return saveall(o.output);
    if (exportkind(o.output) == EXPORT_NONE)
        return savemap(o.output) == 0 ? 0 : failed();
    return savemapnumber(o.mapnum, o.output);
}
