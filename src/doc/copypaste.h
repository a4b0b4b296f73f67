// Copy and paste of maps, objects and text items.
#pragma once

void copy();
void paste();
