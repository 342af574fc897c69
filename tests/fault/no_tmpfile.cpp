// Preloaded into the program (LD_PRELOAD) to take away unnamed files: every
// open with O_TMPFILE fails with EOPNOTSUPP, as on a file system that has
// none, so files are written through named temporary files. Each fchmod
// (made once a temporary file is written) takes 20 ms, so that a batch
// always holds a few of them when a signal comes.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdarg>

namespace {

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int openat(int directory, const char* path, int flags, ...) {
    using OpenAt = int (*)(int, const char*, int, ...);
    static const OpenAt next = real<OpenAt>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next(directory, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openat(AT_FDCWD, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int fchmod(int fd, mode_t mode) {
    using FChmod = int (*)(int, mode_t);
    static const FChmod next = real<FChmod>("fchmod");
    const timespec pause{0, 20000000};
    nanosleep(&pause, nullptr);
    return next(fd, mode);
}
