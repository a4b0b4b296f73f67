// TEMPORARY: link stand-ins for the panels' mouse handling, the hierarchy,
// copy and paste and search while they are being written. Deleted when they
// land.
#include "app/panelmouse.h"
#include "doc/copypaste.h"
#include "doc/hierarchy.h"
#include "doc/search.h"

void xscrollpress(const SDL_MouseButtonEvent *) {}
void yscrollpress(const SDL_MouseButtonEvent *) {}
void oboxpress(const SDL_MouseButtonEvent *) {}
void endscrolldrag() {}
void panellrelease(int, int) {}
void toolboxrrelease(int, int) {}
void panelmotion(int, int) {}
void copy() {}
void paste() {}
int dosearch() { return -1; }
int dosearchnext() { return -1; }
void changemap(int) {}
void drillto(int) {}
void goback() {}
