/*
 * Keeps one pending yes/no question in globals: asking records the action and the file and enters
 * S_CONFIRMQUIT, and the answer reads them back. The request functions ask only when changes would
 * be lost and otherwise act at once. A confirmed quit just sets done, while a clear or load runs
 * here after the prompt state has been left.
 */
#include "app/confirm.h"

#include <cstdio>

#include "app/app.h"
#include "app/loop.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "doc/hierarchy.h"
#include "io/mapfile.h"
#include "io/recovery.h"
#include "manip/drag.h"
#include "panels/statusbar.h"
#include "view/map.h"

int confirmaction = CONFIRM_QUIT;
char confirmfile[TEXTLEN];

void askconfirm(int action, const char *question, const char *file)
{
    confirmaction = action;
    // A null file is stored as an empty string, since "%s" must not be given a null pointer.
    snprintf(confirmfile, sizeof confirmfile, "%s", file ? file : "");
    snprintf(text, sizeof text, "%s", question);
    textpos = text;
    changestate(S_CONFIRMQUIT);
    markredraw(R_MAP);
}

void answerconfirm(int yes)
{
    if (state != S_CONFIRMQUIT)
        return;
    if (yes && confirmaction == CONFIRM_QUIT) {
        done = TRUE;
        return;
    }
    dropdragsurfaces();
    changestate(S_NONE);
    if (yes) {
        // The unsaved work was given up: its copy goes with it.
        char old[TEXTLEN];
        // Copied before the clear or load, so that the removal names the document given up even if
        // currentfilename changes meanwhile.
        snprintf(old, sizeof old, "%s", currentfilename);
        if (confirmaction == CONFIRM_CLEAR) {
            clearallmaps(TRUE);
            removerecovery(old);
        } else if (loadmap(confirmfile) == 0) {
            // Reached only when the load succeeded; after a failed one the recovery copy stays.
            removerecovery(old);
        }
    } else if (confirmaction == CONFIRM_LOAD) {
        setstatus("%s", "Aborted.");
    }
    // The question covered the panels too: all of the window is drawn again.
    drawscreen();
}

int confirmkey(int c, int k, int ctrl)
{
    // Ctrl + Y is redo, whatever the translation gives.
    if ((c == 'y' && !ctrl) || k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        answerconfirm(TRUE);
        return TRUE;
    }
    if ((c == 'n' && !ctrl) || k == SDLK_ESCAPE) {
        answerconfirm(FALSE);
        return TRUE;
    }
    return FALSE;
}

void requestclear(int shift)
{
    if (shift && modified && !readonly) {
        askconfirm(CONFIRM_CLEAR, "Changes not saved - really delete all maps?", nullptr);
        return;
    }
    clearallmaps(shift);
}

void requestload(const char *file)
{
    if (modified) {
        askconfirm(CONFIRM_LOAD, "Changes not saved - really load?", file);
        return;
    }
    loadmap(file);
}
