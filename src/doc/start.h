// The document at its start: an empty map, and the whole document back to
// one empty map.
#pragma once

// Empty map `mapnum` with its start values and default name; clears the
// modified flag through setmod(FALSE). Item tables are left as they are.
void initmap(int mapnum);
// Whole document back to its start state: one empty map, no file name.
void initvars();
