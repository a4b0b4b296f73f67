/*
 * Maps a document's name to one recovery copy in the user's state directory, then writes, removes,
 * compares or loads that copy. Each operation gets its path from recoverypath, so a relative name
 * finds the same copy only while the current directory is unchanged. Writing fills a temporary
 * file and ends in either commitsafe or abandonsafe; loading puts the document's own name back
 * after loadmap has read the copy.
 */
#include "io/recovery.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "doc/change.h"
#include "doc/document.h"
#include "io/mapfile.h"
#include "io/safefile.h"

int recoveryon = FALSE;

// The copies' directory, without its trailing '/'. 0, or -1.
static int recoverydir(char *out, size_t outlen)
{
    const char *state = getenv("XDG_STATE_HOME");
    const char *home = getenv("HOME");
    int n;
    if (state && state[0] == '/')
        n = snprintf(out, outlen, "%s/kelvane", state);
    else if (home && home[0] == '/')
        n = snprintf(out, outlen, "%s/.local/state/kelvane", home);
    else
        return -1;
    // snprintf returns the length it needed, so n >= outlen means a cut path, which is refused.
    return n > 0 && (size_t)n < outlen ? 0 : -1;
}

// The file's absolute path, without resolving links: the current directory
// joined to a relative name. 0, or -1 when it does not fit.
static int absolutename(const char *file, char *out, size_t outlen)
{
    if (file[0] == '/') {
        int n = snprintf(out, outlen, "%s", file);
        return n > 0 && (size_t)n < outlen ? 0 : -1;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return -1;
    // In the root directory the prefix is empty, giving "/a" and not "//a".
    int n = snprintf(out, outlen, "%s/%s", strcmp(cwd, "/") == 0 ? "" : cwd, file);
    return n > 0 && (size_t)n < outlen ? 0 : -1;
}

int recoverypath(const char *file, char *out, size_t outlen)
{
    char dir[PATH_MAX], name[PATH_MAX];
    if (recoverydir(dir, sizeof dir) < 0)
        return -1;
    if (!file || !file[0]) {
        snprintf(name, sizeof name, "%s", "unnamed");
    } else {
        if (absolutename(file, name, sizeof name) < 0)
            return -1;
        // Flattens the path into one directory entry: "/home/u/a" becomes "%home%u%a", before the
        // suffix.
        for (char *p = name; *p; p++)
            if (*p == '/')
                *p = '%';
    }
    int n = snprintf(out, outlen, "%s/%s%s", dir, name, RECOVERYSUFFIX);
    return n > 0 && (size_t)n < outlen ? 0 : -1;
}

// Makes every missing directory of `dir`, the new ones for the user alone.
static int makedirs(const char *dir)
{
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s", dir);
    // Starts past the leading '/' and treats the terminator as a separator too: "/a/b" makes "/a",
    // then "/a/b".
    for (char *p = path + 1;; p++) {
        if (*p != '/' && *p != '\0')
            continue;
        char c = *p;
        *p = '\0';
        if (mkdir(path, 0700) < 0 && errno != EEXIST)
            return -1;
        *p = c;
        if (c == '\0')
            return 0;
    }
}

int writerecovery(const char *file)
{
    char dir[PATH_MAX], path[PATH_MAX];
    if (recoverydir(dir, sizeof dir) < 0 || recoverypath(file, path, sizeof path) < 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    if (makedirs(dir) < 0)
        return -1;
    safefile_t sf;
    if (opensafe(&sf, path) < 0)
        return -1;
    if (writemapfile(sf.f) < 0) {
        // Keeps errno, so the caller still sees why the write failed.
        abandonsafe(&sf);
        return -1;
    }
    return commitsafe(&sf);
}

void removerecovery(const char *file)
{
    char path[PATH_MAX];
    if (recoveryon && recoverypath(file, path, sizeof path) == 0)
        unlink(path);
}

int recoverynewer(const char *file)
{
    char path[PATH_MAX];
    struct stat copy, orig;
    if (recoverypath(file, path, sizeof path) < 0 || stat(path, &copy) < 0 || !S_ISREG(copy.st_mode))
        return FALSE;
    if (!file || !file[0] || stat(file, &orig) < 0)
        return TRUE;
    // Nanoseconds count only when the seconds are equal: 100 s + 5 ns is newer than 99 s + 900 ns.
    // Identical times give FALSE.
    if (copy.st_mtim.tv_sec != orig.st_mtim.tv_sec)
        return copy.st_mtim.tv_sec > orig.st_mtim.tv_sec;
    return copy.st_mtim.tv_nsec > orig.st_mtim.tv_nsec;
}

int loadrecovery(const char *file)
{
    // The loader takes names of TEXTLEN bytes.
    char name[TEXTLEN], path[TEXTLEN];
    // Copied before loadmap runs, so the name survives even if `file` points into currentfilename.
    snprintf(name, sizeof name, "%s", file ? file : "");
    if (recoverypath(name, path, sizeof path) < 0 || loadmap(path) < 0)
        return -1;
    snprintf(currentfilename, sizeof currentfilename, "%s", name);
    setmod(TRUE);
    return 0;
}
