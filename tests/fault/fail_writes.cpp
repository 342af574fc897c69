// Preloaded into the program (LD_PRELOAD) to make the terminal fail on cue:
// once the file named by BODEPLOT_TEST_FAIL_WRITES exists, every write to
// standard output fails with EIO, as on a terminal whose line is gone.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* trigger = std::getenv("BODEPLOT_TEST_FAIL_WRITES");
    if (fd == STDOUT_FILENO && trigger != nullptr && access(trigger, F_OK) == 0) {
        errno = EIO;
        return -1;
    }
    return real(fd, bytes, count);
}
