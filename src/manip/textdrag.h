// Entering, editing, moving and resizing text items.
#pragma once

extern int textanchor;  // object a text being typed is attached to, or -1

// 0 when an item was added, -1 when the entry was empty.
int endtext();
void startedittext(int o);
// 0 when the item was updated, -1 when the entry is empty.
int endtextedit();
int starttextmove(int x, int y);
int updatetextshadow(int x, int y);
// 0 moved, -1 refused.
int endtextmove(int x, int y);
int startresizetext(int x, int y);
int updateresizetextshadow(int x, int y);
int endtextresize(int x, int y);
