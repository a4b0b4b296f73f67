// Prompts drawn over the map area: the one-line entry, the yes/no
// question, the map list and the colour chart.
#pragma once

#include <SDL.h>

extern int maplistpos;  // first map shown in the map list

// Composes the one-line prompt in buffer and copies it to the window; 0.
int showfiledialog();
// Redraws the entry after a key; 0.
int updatetextcursor();
// The yes/no question over the whole window.
void drawyn(const char *prompt);
// 1 when a press at window x answers Yes, 0 for No.
int getyn(int x, int y);
void drawmaplist(SDL_Surface *dest);
void scrollmaplist(int amt);
void drawcolorchart(SDL_Surface *dest);
