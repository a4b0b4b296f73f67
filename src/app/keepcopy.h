// When the editor writes its recovery copy, and the offer to restore one
// found at start-up.
#pragma once

#include <SDL.h>

extern int recoveryms;     // least time between two copies, in ms (RECOVERYMS)
extern int recoveryoffer;  // a newer copy was found at start-up: key r restores it

#define RECOVERYMS 30000

// After an event (or a wait that ran out): writes the copy when the
// document has changed since the last one, no drag runs and the last copy
// is at least recoveryms old. The viewer writes none.
void keeprecovery(Uint32 now);
// The tick at which a copy is due when one waits for its time, else 0.
Uint32 recoverydue();
// At start-up: when the copy of the document just opened is newer than its
// file, says so in the status bar and opens the offer.
void offerrecovery();
// Key r: restores the copy while the offer is open. TRUE when it was open.
int takerecoveryoffer();
// Anything but r ends the offer.
void endrecoveryoffer();
// Forgets the copies written so far and the offer: the next change is
// copied at once, as at start-up.
void forgetrecovery();
