#include "support.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"

void startbenchgraphics()
{
    static bool started = false;
    if (started)
        return;
    if (!getenv("KELVANEDIR")) {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            exe[n] = '\0';
            std::string dir(exe);
            dir = dir.substr(0, dir.rfind('/')) + "/data";
            setenv("KELVANEDIR", dir.c_str(), 1);
        }
    }
    if (startheadless() != 0) {
        fprintf(stderr, "graphics start-up failed\n");
        exit(1);
    }
    started = true;
}
