/*
 * Writes a recovery copy once changecount differs from the count noted at the last one, no more
 * often than recoveryms allows, and runs the offer to restore a copy found at start-up.
 * keeprecovery and recoverydue share copywanted, so a tick is reported as due only while a write
 * is really wanted.
 */
#include "app/keepcopy.h"

#include "app/app.h"
#include "app/states.h"
#include "doc/change.h"
#include "doc/document.h"
#include "io/recovery.h"
#include "manip/drag.h"

int recoveryms = RECOVERYMS;
int recoveryoffer = FALSE;

static int written = FALSE;       // a copy was written in this run
static Uint32 lastwrite = 0;      // when
static int writtenchange = 0;     // changecount the copy holds

static int copywanted()
{
    return recoveryon && !readonly && modified && changecount != writtenchange && !isdragstate(state);
}

void keeprecovery(Uint32 now)
{
    // The unsigned difference stays right when the tick counter wraps; the first copy skips the
    // wait.
    if (!copywanted() || (written && now - lastwrite < (Uint32)recoveryms))
        return;
    // A copy that cannot be written is tried again after the next change;
    // the work itself is still in memory.
    writerecovery(currentfilename);
    written = TRUE;
    lastwrite = now;
    writtenchange = changecount;
}

Uint32 recoverydue()
{
    if (!copywanted() || !written)
        return 0;
    Uint32 due = lastwrite + (Uint32)recoveryms;
    // 0 means that nothing waits, so a due tick that wraps to exactly 0 is given as 1.
    return due ? due : 1;
}

void offerrecovery()
{
    recoveryoffer = FALSE;
    if (!recoveryon || readonly || !recoverynewer(currentfilename))
        return;
    recoveryoffer = TRUE;
    if (currentfilename[0])
        setstatus("A recovery copy newer than '%s' was found: press r to restore it.", currentfilename);
    else
        setstatus("%s", "A recovery copy of unsaved work was found: press r to restore it.");
    markredraw(R_STATUS);
}

int takerecoveryoffer()
{
    if (!recoveryoffer)
        return FALSE;
    recoveryoffer = FALSE;
    char name[TEXTLEN];
    snprintf(name, sizeof name, "%s", currentfilename);
    if (loadrecovery(name) == 0) {
        setinfo(255);
        setstatus("Recovery copy of '%s' restored.", name[0] ? name : "(no file)");
    }
    markredraw(R_MAP | R_CAPTION | R_STATUS);
    return TRUE;
}

void endrecoveryoffer() { recoveryoffer = FALSE; }

void forgetrecovery()
{
    written = FALSE;
    lastwrite = 0;
    // Counts the present content as copied, so only a later change leads to a write.
    writtenchange = changecount;
    recoveryoffer = FALSE;
}
