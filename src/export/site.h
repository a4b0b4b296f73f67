// The whole document as a static web site: one page per map with the map's
// SVG drawing, whose objects with a child map link to that map's page (and
// those with a `url` property to that address); an object's properties
// are its tooltip.
#pragma once

#include <cstddef>

#include "doc/records.h"

#define PAGENAMELEN 16            // "map-59.html" and its NUL
#define SITETEXTLEN (8 * TEXTLEN) // a name escaped for HTML: each byte at most "&#xFFFD;"
#define SITEERRLEN (TEXTLEN + 128) // a path, the message around it and the reason

#define MAXREFRESH 86400  // seconds between two reloads of a page: a day
extern int siterefresh;   // seconds after which each page reloads itself; 0 never

// The file name of map n's page: "index.html" for map 0, "map-N.html" otherwise.
void sitepagename(int n, char *out, size_t len);
// TRUE when `child` names a map of the document (an object's child field).
int sitevalidchild(int child);
// The way every map is reached, breadth-first from map 0 through the objects
// in map order, then object order; maps not reached that way start new walks
// in map order, reached from the index of all maps. parent[n] is the map whose
// object first leads to n, or -1 for map 0 and for the start of such a walk.
void siteparents(int parent[MAXMAPS]);
// Copies s into out (SITETEXTLEN bytes) as HTML and XML text: & < > " '
// escaped, bytes from 128 as the Latin-1 characters the screen draws, other
// control bytes as U+FFFD. An empty name becomes "(map N)". Returns out.
char *sitename(int n, char *out);
// TRUE when a `url` property is made a link: it starts with http:, https:
// or mailto: in any letter case. Any other value is only shown.
int sitelinkable(const char *url);
// Writes the pages of maps 0 .. nummaps - 1 into `dir`, creating it (not its
// parents) when it does not exist; flow items are drawn while showflows is set. Each page is
// written through a temporary file that replaces it only when complete.
// 0, or -1 with the message in err (errlen bytes).
int writesite(const char *dir, char *err, size_t errlen);
