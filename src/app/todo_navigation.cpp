// TEMPORARY: link stand-ins for the panels' mouse handling while it is being
// written. Deleted when it lands.
#include "app/panelmouse.h"

void xscrollpress(const SDL_MouseButtonEvent *) {}
void yscrollpress(const SDL_MouseButtonEvent *) {}
void oboxpress(const SDL_MouseButtonEvent *) {}
void endscrolldrag() {}
void panellrelease(int, int) {}
void toolboxrrelease(int, int) {}
void panelmotion(int, int) {}
