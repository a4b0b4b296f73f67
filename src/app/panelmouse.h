// The mouse on the toolbox, the palette, the map box and the scrollbars,
// and the pointer-over hints of the normal state.
#pragma once

#include <SDL.h>

// Press of any button on the horizontal or vertical scrollbar.
void xscrollpress(const SDL_MouseButtonEvent *b);
void yscrollpress(const SDL_MouseButtonEvent *b);
// Press on the palette (only the wheel acts).
void oboxpress(const SDL_MouseButtonEvent *b);
// Left release in state 27 or 28, wherever the pointer is.
void endscrolldrag();
// Left release outside the map area: palette, map box, toolbox in turn.
void panellrelease(int x, int y);
// Right release on the toolbox: the button's right action.
void toolboxrrelease(int x, int y);
// Motion in state 0 (hints and highlight) and in 27 / 28 (scrollbar drag).
void panelmotion(int x, int y);
