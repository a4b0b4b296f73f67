// TEMPORARY: link stand-ins for the key commands and text items while they
// are being written. Deleted when they land.
#include "app/keys.h"
#include "manip/textdrag.h"

int textanchor = -1;

void handlekey(const SDL_KeyboardEvent *) {}
int endtext() { return -1; }
void startedittext(int) {}
int endtextedit() { return -1; }
int starttextmove(int, int) { return 0; }
int updatetextshadow(int, int) { return 0; }
int endtextmove(int, int) { return -1; }
int startresizetext(int, int) { return 0; }
int updateresizetextshadow(int, int) { return 0; }
int endtextresize(int, int) { return 0; }
