// Rendering of the whole map area.
#pragma once

// Renders the current map into `buffer`, copies it to the window, and with
// `wantdecs` also the status bar and scrollbars; flips the display.
void drawmap(int wantdecs);
