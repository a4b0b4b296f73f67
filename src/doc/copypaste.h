// Copy and paste of maps, objects and text items.
#pragma once

#define PASTEOFFSET 10  // how far a pasted object lies from its original

void copy();
// Pastes the copy source: an object PASTEOFFSET pixels right of and below
// its original, one grid step while snapping is on.
void paste();
// Keeps the copy source on its item when item `id` of item type `type`
// (T_OBJECT or T_TEXT; others do nothing) is deleted from the current map:
// the source itself is dropped, a later one in the same table moves down.
// Every deletion of an object or text item calls it.
void copysourcedeleted(int type, int id);
// Keeps the copy source on its map when map `d` is deleted: dropped when it
// lived there, renumbered when it lived in a later map.
void copysourcemapdeleted(int d);
