// The toolbox panel: button pictures, live decorations, the mode's frame.
#pragma once

// Draws the whole toolbox on the window surface.
void drawtoolbox();
