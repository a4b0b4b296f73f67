// TEMPORARY: link stand-ins for the map-area handling, drags and item
// operations while they are being written. Deleted when they land.
#include "app/loop.h"
#include "app/mapmouse.h"
#include "app/states.h"
#include "doc/items.h"
#include "doc/linkstyle.h"
#include "manip/drag.h"
#include "manip/linkdrag.h"
#include "manip/objdrag.h"
#include "panels/prompts.h"
#include "view/map.h"

int startobj = -1, endobj = -1;
int *linebg = nullptr;

void mappress(const SDL_MouseButtonEvent *, int, int) {}
void mapmotion(int, int) {}
// Only the quit question is answered here; in any other state a left release does nothing. An
// answer of 1 from getyn sets done and leaves the state as it is. Every other result, not just a
// plain no, goes back to S_NONE and redraws the map.
void maplrelease(int x, int y, int, int)
{
    if (state == S_CONFIRMQUIT) {
        if (getyn(x, y) == 1) {
            done = TRUE;
        } else {
            changestate(S_NONE);
            drawmap(TRUE);
        }
    }
}
void mapmrelease(int, int, int, int) {}
void maprrelease(int, int, int, int) {}
// The return value matters to pasteobject in copypaste.cpp: it takes 0 as success and also expects
// numobjects to have grown by one. With -1 it returns before it touches the new object's slot, so
// the map and its labels stay as they were.
int createobject(int, int, int) { return -1; }
void deletething(int, int) {}
void deleteobject(int) {}
void deletelink(int) {}
void deletetext(int) {}
void raiseselected(int) {}
void lowerselected(int) {}
void changelinethickness(int) {}
void changelinestyle(int) {}
void changelinearrow(int) {}
void addlinkpoint(int, int, int) {}
int findpointpos(const link_t *, int, int) { return 0; }
void deletelinkpoint(int, int) {}
void startobjmove(int, int) {}
void updatemoveshadow(int, int) {}
int endobjmove(int, int) { return -1; }
void startresize(int, int) {}
void updateresizeshadow(int, int) {}
void endresize(int, int) {}
void startlink(int, int) {}
void updatelinkshadow(int, int) {}
int endlink(int, int) { return -1; }
void startlinkmove(int, int) {}
void endlinkmove(int, int) {}
void startlinksrcmove(int, int) {}
void endlinksrcmove(int, int) {}
void startlinkdstmove(int, int) {}
void endlinkdstmove(int, int) {}
void startlinkpointmove(int, int) {}
void updatelinkpointshadow(int, int) {}
void endlinkpointmove(int, int) {}
