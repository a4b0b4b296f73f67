// The object palette panel: the object types in a grid of three columns,
// scrolled by whole rows (obox.pos), the selected type framed in red.
#pragma once

// Draws the whole palette on the window surface (no display update).
void drawobox();
// Scrolls by `amt` rows (negative up), never above the first row nor past
// the row that shows the last type; redraws and updates the panel.
void scrollobox(int amt);
// Number of cells the palette shows for its current size.
int oboxvisible();
