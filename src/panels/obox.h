// The object palette panel.
#pragma once

// Draws the whole palette on the window surface.
void drawobox();
