#include "io/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The file that a save replaces: the target of a symbolic link, the name itself otherwise.
static int resolvetarget(const char *filename, char *out)
{
    struct stat ls;
    if (lstat(filename, &ls) == 0 && S_ISLNK(ls.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(filename, resolved))
            return -1;
        snprintf(out, PATH_MAX, "%s", resolved);
        return 0;
    }
    if (strlen(filename) >= PATH_MAX)
        return -1;
    snprintf(out, PATH_MAX, "%s", filename);
    return 0;
}

static int currentumask()
{
    // umask reports the old mask only while setting a new one, so it is set to 0 and put straight
    // back.
    mode_t m = umask(0);
    umask(m);
    return (int)m;
}

static int openinplace(safefile_t *sf, const char *filename)
{
    sf->tmpname[0] = '\0';
    snprintf(sf->target, sizeof sf->target, "%s", filename);
    sf->f = fopen(filename, "wb");
    return sf->f ? 0 : -1;
}

volatile const char *opentmpname = "";

int opensafe(safefile_t *sf, const char *filename)
{
    sf->f = nullptr;
    sf->tmpname[0] = sf->target[0] = '\0';
    sf->oldmode = 0666 & ~currentumask();
    if (!filename[0]) {
        errno = ENOENT;
        return -1;  // names no file
    }
    if (resolvetarget(filename, sf->target) < 0)
        return openinplace(sf, filename);  // a dangling link: create what it names
    struct stat st;
    if (stat(sf->target, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return openinplace(sf, filename);
        sf->oldmode = (int)(st.st_mode & 07777);
    }
    const char *slash = strrchr(sf->target, '/');
    if (slash && !slash[1])
        return openinplace(sf, filename);  // a directory's name: fails as fopen does
    int dirlen = slash ? (int)(slash - sf->target) + 1 : 0;
    // The base name is cut so that a long one still leaves room for the suffix.
    int n = snprintf(sf->tmpname, sizeof sf->tmpname, "%.*s.%.200s.XXXXXX", dirlen, sf->target,
                     slash ? slash + 1 : sf->target);
    if (n < 0 || n >= (int)sizeof sf->tmpname) {
        sf->tmpname[0] = '\0';
        return -1;
    }
    int fd = mkstemp(sf->tmpname);
    if (fd < 0) {
        sf->tmpname[0] = '\0';
        return -1;
    }
    sf->f = fdopen(fd, "wb");
    if (!sf->f) {
        close(fd);
        unlink(sf->tmpname);
        sf->tmpname[0] = '\0';
        return -1;
    }
    opentmpname = sf->tmpname;
    return 0;
}

int commitsafe(safefile_t *sf)
{
    if (!sf->f)
        return -1;
    int bad = ferror(sf->f) || fflush(sf->f) != 0;
    if (!bad && sf->tmpname[0]) {
        int fd = fileno(sf->f);
        bad = fchmod(fd, (mode_t)sf->oldmode) != 0 || fsync(fd) != 0;
    }
    if (fclose(sf->f) != 0)
        bad = 1;
    sf->f = nullptr;
    opentmpname = "";
    if (!sf->tmpname[0])
        return bad ? -1 : 0;
    if (!bad && rename(sf->tmpname, sf->target) != 0)
        bad = 1;
    if (bad) {
        int why = errno;  // the failure's reason, not the clean-up's
        unlink(sf->tmpname);
        errno = why;
    }
    sf->tmpname[0] = '\0';
    return bad ? -1 : 0;
}

void abandonsafe(safefile_t *sf)
{
    int why = errno;  // the caller reports the failure that led here
    if (sf->f)
        fclose(sf->f);
    sf->f = nullptr;
    opentmpname = "";
    if (sf->tmpname[0])
        unlink(sf->tmpname);
    sf->tmpname[0] = '\0';
    errno = why;
}
