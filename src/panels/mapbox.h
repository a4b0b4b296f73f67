// The map box panel: map name, way back and the child maps.
#pragma once

// Draws the panel on the window surface and updates its strip.
void drawmapbox();
