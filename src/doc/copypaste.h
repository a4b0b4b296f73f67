// Copy and paste of maps, objects and text items.
#pragma once

#define PASTEOFFSET 10  // how far a pasted object lies from its original

void copy();
// Pastes the copy source: an object PASTEOFFSET pixels right of and below
// its original, one grid step while snapping is on.
void paste();
