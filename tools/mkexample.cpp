// kelvane-mkexample: writes the bundled campus example as a map file.
// Usage: kelvane-mkexample OUTPUT. Needs no display.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "export/save.h"
#include "io/mapfile.h"
#include "panels/statusbar.h"
#include "view/example.h"

int main(int argc, char **argv)
{
    if (argc != 2 || strlen(argv[1]) >= TEXTLEN || exportkind(argv[1]) != EXPORT_NONE) {
        fputs("usage: kelvane-mkexample OUTPUT\n", stderr);
        return 2;
    }
    if (startcommandtool() != 0)
        return 1;
    buildcampus();
    if (savemap(argv[1]) != 0) {
        size_t n = strlen(statustext);
        fprintf(stderr, "%s%s", statustext, n && statustext[n - 1] == '\n' ? "" : "\n");
        return 1;
    }
    return 0;
}
