#include "platform/window/window_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace bodeplot {

namespace {

// Waits for the child's one byte, or for its end (the pipe closes), or for the time.
bool answered(int fd, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // waitpid tells what became of the child
    }
}

pid_t waitForChild(pid_t child, int& status) {
    pid_t got;
    do got = waitpid(child, &status, 0);
    while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

std::string tryInChildProcess(bool (*attempt)(), int timeoutMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        // The real start, in the parent, says what there is to say.
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        const char ok = attempt() ? 1 : 0;
        ssize_t written;
        do written = write(fds[1], &ok, 1);
        while (written < 0 && errno == EINTR);
        _exit(0);  // no clean-up of the parent's copies: the child only tried
    }
    close(fds[1]);
    const bool gotAnswer = answered(fds[0], timeoutMs);
    char ok = 0;
    ssize_t got = 0;
    if (gotAnswer) {
        do got = read(fds[0], &ok, 1);
        while (got < 0 && errno == EINTR);
    }
    close(fds[0]);
    if (!gotAnswer) kill(child, SIGKILL);
    int status = 0;
    if (waitForChild(child, status) < 0) return {};
    if (!gotAnswer) return "gave no answer within " + std::to_string(timeoutMs) + " ms";
    if (got == 1) return ok ? std::string() : std::string("failed");
    if (WIFSIGNALED(status)) return std::string("crashed (") + strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace bodeplot
