/*
 * Drains a descriptor into a memory file through a fixed buffer, and plugs closed standard
 * descriptors with /dev/null.
 */
#include "app/standard_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace bodeplot {

int keepWhole(int descriptor) {
    const int copy = memfd_create("bodeplot standard input", MFD_CLOEXEC);
    if (copy < 0) return -1;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        // The offset is left at the end of the data, so a reader must seek, map or use pread.
        if (got == 0) return copy;
        // A write may take less than asked: 40000 of 65536 leaves 25536 for the next turn.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(copy, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                ::close(copy);
                return -1;
            }
            done += put;
        }
    }
    ::close(copy);
    return -1;
}

unsigned reserveStandardDescriptors() {
    unsigned closed = 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Marked before the open, so a failed open is still reported; 0 and 2 closed give 5.
        closed |= 1u << fd;
        // The lowest free number is this one, those below it being open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // The numbers differ if, say, opening for 0 failed and the open for 1 then got 0.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            ::close(opened);
        }
    }
    return closed;
}

}  // namespace bodeplot
