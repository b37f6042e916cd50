/* Preloaded into a test: records every open of a watched file made from outside the SQLite library.
 * The test names the file (korva_openwatch_watch) and reads the record (korva_openwatch_hits); an open by
 * the engine itself is told apart by the library its call comes from. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* Opens can come from several threads at once, so adding to the record and reading or resetting it
   happen under this lock. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
/* Compared as text with absolute paths, so it has to be absolute too. Empty means that nothing is
   watched. */
static char watched[PATH_MAX];
/* Always ends in a zero byte. Lines that no longer fit are cut or left out. */
static char hits[8192];
/* Bytes of text in `hits` without the zero byte, so at most sizeof hits - 1. */
static size_t hitsLength;
/* Goes on counting when the text is full, so it can exceed the number of lines in `hits`. */
static int count;

/* Starts a new record: text and count are reset together with the path, so earlier hits do not mix
   with those of the new file. A null path stops the watching. The symbol is exported so that the
   test can find it at run time. */
__attribute__((visibility("default"))) void korva_openwatch_watch(const char *path)
{
    pthread_mutex_lock(&lock);
    snprintf(watched, sizeof watched, "%s", path ? path : "");
    hitsLength = 0;
    hits[0] = 0;
    count = 0;
    pthread_mutex_unlock(&lock);
}

/* Number of opens seen since the last watch(); `out` gets "caller: path" lines. */
__attribute__((visibility("default"))) int korva_openwatch_hits(char *out, size_t size)
{
    pthread_mutex_lock(&lock);
    /* A null `out` or a size of 0 asks for the count only. A buffer that is too small gets the
       beginning of the text, still terminated. */
    if (out && size)
        snprintf(out, size, "%s", hits);
    /* Copied under the lock, so that it belongs to the same moment as the text. */
    const int n = count;
    pthread_mutex_unlock(&lock);
    return n;
}

/* Makes the path absolute by joining text: "erp.db" opened in /tmp/t becomes "/tmp/t/erp.db".
   Links and "." or ".." parts are not resolved, so the watched path must be spelled the way the
   opens spell it. */
static void fullPath(int dirfd, const char *path, char *out, size_t size)
{
    if (path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    char dir[PATH_MAX] = "";
    if (dirfd == AT_FDCWD) {
        /* On failure the directory stays empty and the path is joined to "/" alone. */
        if (!getcwd(dir, sizeof dir))
            dir[0] = 0;
    } else {
        char link[64];
        /* The kernel shows each open descriptor as a link to its file, which gives the directory
           an openat() call starts from. */
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        /* readlink writes no zero byte, so one byte is kept back for it. On an error n is -1 and
           the directory becomes empty. */
        const ssize_t n = readlink(link, dir, sizeof dir - 1);
        dir[n > 0 ? n : 0] = 0;
    }
    snprintf(out, size, "%s/%s", dir, path);
}

/* Called by the wrappers before each real open, so attempts that then fail are recorded too. The
   cheap checks come first, since every wrapped open in the process passes through here. */
static void note(int dirfd, const char *path, const void *caller)
{
    if (!path || !watched[0])
        return;
    /* Room for a directory and a relative path of full length each. */
    char full[PATH_MAX * 2];
    fullPath(dirfd, path, full, sizeof full);
    /* Watching /tmp/erp.db, the character after the common part decides: the end of the string
       (the file itself) and "-" (/tmp/erp.db-wal) count, while /tmp/erp.db2 does not. */
    const size_t n = strlen(watched);
    /* the database and its -wal, -shm and -journal */
    if (strncmp(full, watched, n) != 0 || (full[n] != 0 && full[n] != '-'))
        return;
    Dl_info info;
    /* dladdr finds the loaded object that holds the calling address. A caller it cannot place is
       shown as "?" and counts as outside the library. */
    const char *object = dladdr(caller, &info) && info.dli_fname ? info.dli_fname : "?";
    /* Tells the engine by its file name, so SQLite has to be loaded as a shared library; linked
       into the program, its opens would be recorded as the program's. */
    if (strstr(object, "libsqlite3"))
        return;
    pthread_mutex_lock(&lock);
    ++count;
    if (hitsLength < sizeof hits - 1) {
        const int w = snprintf(hits + hitsLength, sizeof hits - hitsLength, "%s: %s\n", object, full);
        /* snprintf returns the length it wanted, not what it wrote. With 8100 bytes used, 92 are
           left: a line of 120 writes 91 and the zero byte, so 91 is added and the length stops at
           8191. After that the check above skips the text. */
        if (w > 0)
            hitsLength += (size_t)w < sizeof hits - hitsLength ? (size_t)w : sizeof hits - 1 - hitsLength;
    }
    pthread_mutex_unlock(&lock);
}

/* Variadic like the C library's own functions, so that the mode is passed the way they expect it. */
typedef int (*OpenFn)(const char *, int, ...);
typedef int (*OpenAtFn)(int, const char *, int, ...);

/* Reads the third argument only when the flags say that the caller passed one; reading a missing
   one is undefined. __O_TMPFILE is the bare bit: O_TMPFILE also contains O_DIRECTORY and would
   match plain directory opens. Has to be expanded in the wrapper itself, since va_start needs its
   last named parameter. */
#define MODE_ARG(flags)                                                                                                \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                           \
        va_list ap;                                                                                                    \
        va_start(ap, flags);                                                                                           \
        mode = va_arg(ap, mode_t);                                                                                     \
        va_end(ap);                                                                                                    \
    }

/* Takes the place of the C library's function of that name. RTLD_NEXT looks behind this library,
   so the wrapper finds the real function and not itself; it is looked up once and kept. The cast
   through void ** is there because ISO C defines no conversion from dlsym's void * to a function
   pointer. The return address must be taken here: inside note() it would point into this library. */
#define OPEN_WRAPPER(name)                                                                                             \
    __attribute__((visibility("default"))) int name(const char *path, int flags, ...)                                  \
    {                                                                                                                  \
        static OpenFn real;                                                                                            \
        if (!real)                                                                                                     \
            *(void **)&real = dlsym(RTLD_NEXT, #name);                                                                 \
        MODE_ARG(flags)                                                                                                \
        note(AT_FDCWD, path, __builtin_return_address(0));                                                             \
        return real(path, flags, mode);                                                                                \
    }

/* As OPEN_WRAPPER, but hands on the directory descriptor, without which a relative path could not
   be completed. */
#define OPENAT_WRAPPER(name)                                                                                           \
    __attribute__((visibility("default"))) int name(int dirfd, const char *path, int flags, ...)                       \
    {                                                                                                                  \
        static OpenAtFn real;                                                                                          \
        if (!real)                                                                                                     \
            *(void **)&real = dlsym(RTLD_NEXT, #name);                                                                 \
        MODE_ARG(flags)                                                                                                \
        note(dirfd, path, __builtin_return_address(0));                                                                \
        return real(dirfd, path, flags, mode);                                                                         \
    }

/* Preloading replaces functions by symbol name, so each entry point needs a wrapper of its own.
   The fortified forms further down take no mode and call the next plain function directly, past
   these wrappers, so one open is noted once. */
OPEN_WRAPPER(open)
OPEN_WRAPPER(open64)
OPENAT_WRAPPER(openat)
OPENAT_WRAPPER(openat64)

/* The fortified forms a caller built with _FORTIFY_SOURCE reaches. */
#define FORTIFIED(name, target)                                                                                        \
    __attribute__((visibility("default"))) int name(const char *path, int flags)                                       \
    {                                                                                                                  \
        static OpenFn real;                                                                                            \
        if (!real)                                                                                                     \
            *(void **)&real = dlsym(RTLD_NEXT, #target);                                                               \
        note(AT_FDCWD, path, __builtin_return_address(0));                                                             \
        return real(path, flags);                                                                                      \
    }
#define FORTIFIED_AT(name, target)                                                                                     \
    __attribute__((visibility("default"))) int name(int dirfd, const char *path, int flags)                            \
    {                                                                                                                  \
        static OpenAtFn real;                                                                                          \
        if (!real)                                                                                                     \
            *(void **)&real = dlsym(RTLD_NEXT, #target);                                                               \
        note(dirfd, path, __builtin_return_address(0));                                                                \
        return real(dirfd, path, flags);                                                                               \
    }

FORTIFIED(__open_2, open)
FORTIFIED(__open64_2, open64)
FORTIFIED_AT(__openat_2, openat)
FORTIFIED_AT(__openat64_2, openat64)
