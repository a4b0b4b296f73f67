// The bundled example: a small campus network on three maps.
#pragma once

// Replaces the document with the campus example: map 0 "Campus" with the
// core, the servers and the buildings, and two child maps ("Science Hall",
// "Dormitory") reached through their building objects. Object types are
// looked up by name in the loaded library (type 0 when a name is missing).
// Text widths are measured with the fonts when they are open. Leaves map 0
// current and the document unmodified.
void buildcampus();

// Replaces the document with one busy map of nobj objects (every type,
// assorted sizes, some with a fill colour), nlink links with two bend
// points each (every thickness 1-5, dash pattern and arrowhead kind) and
// ntext text items (sizes 6-35, a third anchored), at random but repeatable
// places over a map three times the map area in each direction. The counts
// are held so that the stacking list does not overflow.
void buildbusymap(int nobj, int nlink, int ntext);

// Replaces the document with MAXMAPS busy maps of nobj, nlink, ntext items
// each (as buildbusymap), named "Map N"; the first MAXMAPS - 1 objects of
// map 0 lead to maps 1 .. MAXMAPS - 1. Leaves map 0 current, unmodified.
void buildmaximaldocument(int nobj, int nlink, int ntext);
