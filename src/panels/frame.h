// The one redraw of the window: what the change service marked, each part
// drawn once in a fixed order, and one flip.
#pragma once

// Draws what redrawmask names together with the R_ bits `what`, now: the map
// area (in the prompt and chart states their prompt or chart instead) with
// the map box, the status bar and the scrollbars the map needs, and one flip;
// or the map box and the status bar alone where only they are marked; then
// the toolbox. Clears those bits; R_LAYOUT and R_CAPTION stay.
void drawframe(int what);
