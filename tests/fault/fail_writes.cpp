// Preloaded into the program (LD_PRELOAD) to make the terminal fail on cue:
// once the file named by BODEPLOT_TEST_FAIL_WRITES exists, every write to
// standard output, or to the terminal it is opened anew, fails with EIO, as
// on a terminal whose line is gone.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool toStandardOutput(int fd) {
    if (fd == STDOUT_FILENO) return true;
    struct stat a {
    }, b{};
    return fstat(fd, &a) == 0 && fstat(STDOUT_FILENO, &b) == 0 && S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) &&
           a.st_rdev == b.st_rdev;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* trigger = std::getenv("BODEPLOT_TEST_FAIL_WRITES");
    if (trigger != nullptr && access(trigger, F_OK) == 0 && toStandardOutput(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, bytes, count);
}
