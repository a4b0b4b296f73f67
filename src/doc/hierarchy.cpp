#include "doc/hierarchy.h"

#include "doc/document.h"

int isinhistory(int mapid)
{
    // A history longer than its table can only come from a fault elsewhere.
    int n = numhistory > MAXHISTORY ? MAXHISTORY : numhistory;
    for (int i = n - 1; i >= 0; i--)
        if (history[i] == mapid)
            return i;
    return -1;
}
