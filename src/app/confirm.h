// The yes/no prompt of state S_CONFIRMQUIT, asked before an action that
// would lose unsaved changes: the quit, a load over the document.
#pragma once

#include "doc/records.h"

enum { CONFIRM_QUIT = 0, CONFIRM_LOAD, CONFIRM_CLEAR };

extern int confirmaction;             // what a yes does: CONFIRM_QUIT or CONFIRM_LOAD
extern char confirmfile[TEXTLEN];     // the file a confirmed load reads

// Puts `question` into text and opens the prompt for `action`; `file` is
// the file a confirmed load reads (ignored for the quit).
void askconfirm(int action, const char *question, const char *file);
// Answers the open prompt: yes runs its action, no keeps the document and
// repaints the whole window.
void answerconfirm(int yes);
// A key while the prompt shows (character c, symbol k, Ctrl held): y and
// Return answer yes, n and Escape no. TRUE when the key was an answer.
int confirmkey(int c, int k, int ctrl);
// Loads `file` over the document, asking first when it has unsaved changes.
void requestload(const char *file);
// The toolbox's new project (Shift held: `shift`), asking first when the
// document has unsaved changes.
void requestclear(int shift);
