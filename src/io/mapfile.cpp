#include "io/mapfile.h"

#include "app/app.h"
#include "panels/statusbar.h"

// The map file arrives with the file subsystem; until then nothing is read.
int savemap()
{
    seterror(255);
    setstatus("ERROR: Could not open '%s'.\n", text);
    return -1;
}

int loadmap()
{
    seterror(255);
    setstatus("ERROR: Could not open '%s'.\n", text);
    return -1;
}
