#include "panels/mapbox.h"

// The map box arrives with the panels; nothing is drawn yet.
void drawmapbox() {}
