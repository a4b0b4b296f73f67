// kelvane-import: builds maps from inventory files (CSV, lldpctl JSON,
// NetBox API JSON, containerlab topologies), laid out by Graphviz, or
// re-imports them into an existing map file keeping what was placed by hand.
// The report goes to standard output, warnings and errors to standard
// error; exit status 0 on success, 1 on any error, 2 on wrong arguments.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/app.h"
#include "doc/change.h"
#include "doc/document.h"
#include "export/save.h"
#include "import/import.h"
#include "import/readers.h"
#include "import/types.h"
#include "io/mapfile.h"

#define EXIT_ARGS 2

static const char usage[] =
    "usage: kelvane-import [--layout auto|dot|neato|sfdp] [--types FILE] [--into MAP [--prune]] INPUT... OUTPUT\n"
    "       kelvane-import --list-types [--types FILE]\n";

struct options_t {
    importopts_t imp;
    const char *types;  // --types FILE, or null
    const char *into;   // --into MAP, or null
    int listtypes;
    std::vector<const char *> inputs;
    const char *output;
};

static const struct option longopts[] = {
    {"layout", required_argument, nullptr, 'l'}, {"types", required_argument, nullptr, 't'},
    {"into", required_argument, nullptr, 'i'},   {"prune", no_argument, nullptr, 'p'},
    {"list-types", no_argument, nullptr, 'L'},   {nullptr, 0, nullptr, 0},
};

static int parseargs(int argc, char **argv, options_t *o)
{
    *o = options_t{};
    o->imp.layout = LAYOUT_AUTO;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "+", longopts, nullptr)) != -1) {
        switch (c) {
        case 'l': o->imp.layout = layoutnamed(optarg); break;
        case 't': o->types = optarg; break;
        case 'i': o->into = optarg; break;
        case 'p': o->imp.prune = TRUE; break;
        case 'L': o->listtypes = TRUE; break;
        default: return -1;
        }
    }
    if (o->imp.layout < 0 || (o->imp.prune && !o->into))
        return -1;
    if (o->listtypes)
        return optind == argc && !o->into ? 0 : -1;
    if (argc - optind < 2)
        return -1;
    for (int i = optind; i < argc - 1; i++)
        o->inputs.push_back(argv[i]);
    o->output = argv[argc - 1];
    if (strlen(o->output) >= TEXTLEN || (o->into && strlen(o->into) >= TEXTLEN))
        return -1;
    return 0;
}

// The date new and removed items are marked with: SOURCE_DATE_EPOCH when
// set (reproducible runs), else today, in UTC.
static void setdate(char *out, size_t n)
{
    const char *epoch = getenv("SOURCE_DATE_EPOCH");
    time_t t = epoch && *epoch ? (time_t)strtoll(epoch, nullptr, 10) : time(nullptr);
    struct tm tm;
    gmtime_r(&t, &tm);
    strftime(out, n, "%Y-%m-%d", &tm);
}

static int failed(const char *err)
{
    fprintf(stderr, "kelvane-import: %s\n", err);
    return 1;
}

// The editor's message of a failed load or save, as one line.
static int failedstatus()
{
    size_t n = strlen(statustext);
    fprintf(stderr, "kelvane-import: %s%s", statustext, n && statustext[n - 1] == '\n' ? "" : "\n");
    return 1;
}

static void report(FILE *out, const importreport_t *r)
{
    fprintf(out, "devices: %d added, %d kept, %d moved by layout, %d removed\n", r->added, r->kept, r->moved,
            r->removed);
    fprintf(out, "links: %d added, %d kept, %d removed\n", r->linksadded, r->linkskept, r->linksremoved);
    fprintf(out, "maps: %d", r->maps);
    const char *sep = " (laid out: ";
    for (int m = 0; m < r->maps; m++)
        if (r->method[m] >= 0) {
            fprintf(out, "%s%s %s", sep, map[m].name, layoutname(r->method[m]));
            sep = ", ";
        }
    fputs(*sep == ',' ? ")\n" : "\n", out);
}

static int readinputs(const options_t *o, inventory_t *inv)
{
    char err[ERRLEN];
    for (const char *in : o->inputs)
        if (readinventoryfile(in, inv, err, sizeof err) < 0)
            return failed(err);
    resolvecables(inv);
    return 0;
}

int main(int argc, char **argv)
{
    options_t o;
    if (parseargs(argc, argv, &o) < 0) {
        fputs(usage, stderr);
        return EXIT_ARGS;
    }
    // The report goes to the real standard output, which the start-up
    // below joins to standard error.
    FILE *out = fdopen(dup(STDOUT_FILENO), "w");
    if (!out || startcommandtool() != 0)
        return 1;
    defaulttypes();
    char err[ERRLEN];
    if (o.types && readtypes(o.types, err, sizeof err) < 0)
        return failed(err);
    if (o.listtypes) {
        fflush(stdout);
        dup2(fileno(out), STDOUT_FILENO);
        printtypes();
        return 0;
    }
    inventory_t inv;
    if (readinputs(&o, &inv) != 0)
        return 1;
    if (o.into) {
        autoload = TRUE;
        if (loadmap(o.into) != 0)
            return failedstatus();
    }
    setdate(o.imp.date, sizeof o.imp.date);
    importreport_t rep;
    if (importinventory(&inv, &o.imp, &rep, err, sizeof err) < 0)
        return failed(err);
    if (savemap(o.output) != 0)
        return failedstatus();
    report(out, &rep);
    fclose(out);
    return 0;
}
