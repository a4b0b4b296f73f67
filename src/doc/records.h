// Record types, limits and item codes shared by every subsystem.
#pragma once

#include <SDL.h>

#ifndef TRUE
#define TRUE (-1)
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define TEXTLEN 512        // every name and text buffer: 511 characters and the NUL
#define MAXMAPS 60         // maps in one document
#define MAXOBJECTS 512     // placed objects per map
#define MAXLINKS 512       // links per map
#define MAXTEXT 512        // text items per map
#define MAXTHINGS 1024     // stacking entries per map: one per object, link and text item
#define MAXLINKPOINTS 20   // bend points per link
#define MAXOBJTYPES 50     // object types in the library
#define MAXBUTTONS 18      // toolbox buttons
#define MAXVECTORS 120     // primitive slots of a vector image; 119 can be used
#define MAXHISTORY 50      // navigation history entries
#define MAXCHILDREN 30     // child list of the map box
#define NUMFONTS 100       // font[1..99], index = point size
#define NUMTYPEDESC 6      // item type names

#define PROGVERSION "1.9c"  // the program's version, also the tag of the files it writes

// The window: its size at start, and the parts around the map area.
#define INITIALW 900
#define INITIALH 600
#define INITIALBPP 16
#define PANELW 100      // width of the right-hand column
#define STATUSBARH 14   // height of the status bar
#define TOOLCELL 30     // side of a toolbox cell; a button picture is 2 less

// Item types: the type of a stacking entry, a selection or a copy source.
#define T_NONE 0
#define T_OBJECT 1
#define T_LINK 2
#define T_TEXT 3
#define T_LINKPOINT 4
#define T_MAP 5

// Vector primitive codes; 2 and 3 are unused and draw nothing.
#define V_LINE 0
#define V_BOX 1
#define V_CIRCLE 4
#define V_POLY 5
#define V_BEZIER 6
#define V_FILL 7
#define V_SUBOBJ 8

// Bits of a colour's flag byte (SDL_Color.unused).
#define COL_SET 1   // the colour is present (fill colours)
#define COL_FLOW 2  // the item is a traffic-flow item

struct xy_t {
    int x, y;
};

struct thing_t {
    int id;    // index into obj, olink or textob
    int type;  // T_OBJECT, T_LINK or T_TEXT
};

struct mapobject_t {
    int type;  // index into objtype
    int x, y;  // top-left corner, map coordinates
    int w, h;
    int child; // map this object leads to, or -1
    SDL_Color fillcol;
};

// Placed object of the oldest file layout: no fill colour.
struct mapobject099a_t {
    int type;
    int x, y;
    int w, h;
    int child;
};

struct link_t {
    int srcobj;
    int srcxoff, srcyoff;  // start point relative to obj[srcobj].x, .y
    int dstobj;
    int dstxoff, dstyoff;
    int npoints;           // bend points in use, 0..MAXLINKPOINTS
    xy_t point[MAXLINKPOINTS];  // absolute map coordinates, start to end
    SDL_Color col;
    int style;             // thickness | pattern << 8 | arrows << 16
};

struct text_t {
    char text[TEXTLEN];
    int x, y;    // absolute, or offset from the anchor object when anchor != -1
    int w;       // rendered width in pixels
    int h;       // point size (index into font), also the item's height
    SDL_Color c;
    int anchor;  // object index or -1
};

struct vector_t {
    int type;
    int x1, y1, x2, y2;
    SDL_Color c;
    SDL_Color fc;
};

struct vectorimg_t {
    int w, h;
    vector_t vector[MAXVECTORS];
    int vnum;
};

struct object_t {
    char name[TEXTLEN];
    int canscale;
    int defw, defh;
    vectorimg_t vimg;
};

struct button_t {
    char name[TEXTLEN];
    SDL_Surface *img;  // owned by the table for the whole run
};

struct map_t {
    int width, height;
    int bpp;
    SDL_Color bgcol;
    SDL_Color boxcol;
    int numthings, numobjects, numlinks, numtext;
    int selecteditem;
    int selecteditemtype;
    int selectedlinkpoint;
    int selectedtype;
    int curobj, curlink, curlinkpoint, curtext;
    int startx, starty, textanchor;
    char text[TEXTLEN];
    char name[TEXTLEN];
    text_t textob[MAXTEXT];
    mapobject_t obj[MAXOBJECTS];
    thing_t thing[MAXTHINGS];
    link_t olink[MAXLINKS];
};

// Layout of one right-hand panel (toolbox, map box, object palette).
struct panel_t {
    int x, y;
    int width, height;
    int gridsize;    // cell side in pixels
    int gridrowlen;  // cells per row
    int pos;         // palette: first visible row
    int offset;      // map box: first child entry shown
    SDL_Color gridcol;
    SDL_Color gridbgcol;
    SDL_Color bgcol;
};

// A wide value held inside the int range (positions from a file may lie
// anywhere in it, and sums of two must stop at its ends).
inline int clampint(long long v)
{
    return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (-2147483647 - 1) : (int)v;
}
