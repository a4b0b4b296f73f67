// The small network of the live data tests, built in map[curmap] after
// freshdocument(): three 40 x 40 objects, core (100, 100), edge (400, 100)
// and dead (100, 300), and three black links joining their centres: core to
// edge, core to dead, edge to dead. No properties, no live data.
#pragma once

#include "doc/props.h"
#include "live/state.h"
#include "test_viewdoc.h"

namespace livedoc {

enum { CORE, EDGE, DEAD };
enum { ACROSS, DOWNWARD, DIAG };

inline void buildtriangle()
{
    using namespace viewdoc;
    freshdocument();
    clearallprops();
    clearlive();
    addobj(0, 100, 100, 40, 40);
    addobj(0, 400, 100, 40, 40);
    addobj(0, 100, 300, 40, 40);
    addlink(CORE, 20, 20, EDGE, 20, 20, 1, black);
    addlink(CORE, 20, 20, DEAD, 20, 20, 1, black);
    addlink(EDGE, 20, 20, DEAD, 20, 20, 1, black);
}

}  // namespace livedoc
