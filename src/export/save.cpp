/*
 * Saves under a name, letting its ending choose between a picture, an SVG file and the map
 * document. savemap copies the name, refuses an empty one and shows a status message before it
 * hands over to the matching function. Those functions report failure through failsave and success
 * through exportdone.
 */
#include "export/save.h"

#include <cerrno>
#include <cstdio>

#include "app/states.h"
#include "doc/change.h"
#include "doc/records.h"
#include "export/picture.h"
#include "export/svg.h"
#include "io/mapfile.h"
#include "io/safefile.h"

static int exportdone(const char *fmt, const char *filename)
{
    setinfo(255);
    setstatus(fmt, filename);
    markredraw(R_TOOLBOX | R_STATUS);
    return 0;
}

static int savepicture(const char *filename, int kind)
{
    int bmp = kind == EXPORT_BMP;
    // Set before the export, so that it also holds when exportpicture fails before anything is
    // drawn.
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
    // A failed drawing must be abandoned here, so that the partial file does not replace an
    // existing one; state changes just after a successful commit.
    if (drawSVGto(sf.f) != 0) {
        abandonsafe(&sf);
        return failsave("ERROR: Could not export to SVG file '%s'.\n", filename);
    }
    if (commitsafe(&sf) < 0)
        return failsave("ERROR: Could not export to SVG file '%s'.\n", filename);
    state = S_NONE;
    return exportdone("Successfully exported map to Scalable Vector Graphics file '%s'.\n", filename);
}

int savemap(const char *name)
{
    char filename[TEXTLEN];
    // A longer name is cut to TEXTLEN - 1 bytes, and the ending is read from this copy.
    snprintf(filename, sizeof filename, "%s", name);
    if (!filename[0])
        return refusenoname();
    setstatus("Saving map...\n");
    paintstatus();
    // A picture export that fails for a reason of its own names none.
    errno = 0;
    switch (exportkind(filename)) {
    case EXPORT_BMP: return savepicture(filename, EXPORT_BMP);
    case EXPORT_PNG: return savepicture(filename, EXPORT_PNG);
    case EXPORT_SVG: return savesvg(filename);
    default: return savedocument(filename);
    }
}
