#include "platform/terminal/terminal_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

namespace bodeplot {

namespace {

struct ProcessIds {
    long parent = 0;
    long group = 0;
    long session = 0;
};

// Writes "/proc/PID/stat" into `path` without the C library's formatting.
void statPath(long pid, char (&path)[40]) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + pid % 10);
        pid /= 10;
    } while (pid > 0 && count < 20);
    const char prefix[] = "/proc/";
    int at = 0;
    for (const char* c = prefix; *c != '\0'; ++c) path[at++] = *c;
    while (count > 0) path[at++] = digits[--count];
    const char suffix[] = "/stat";
    for (const char* c = suffix; *c != '\0'; ++c) path[at++] = *c;
    path[at] = '\0';
}

// The parent, group and session of `pid` from /proc/PID/stat: the fields
// after the command's name, which ends at the last ')'.
bool readIds(long pid, ProcessIds& ids) {
    char path[40];
    statPath(pid, path);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    ssize_t length = 0;
    for (;;) {
        const ssize_t n = read(fd, text + length, sizeof text - 1 - static_cast<std::size_t>(length));
        if (n <= 0) break;
        length += n;
        if (length >= static_cast<ssize_t>(sizeof text - 1)) break;
    }
    close(fd);
    text[length] = '\0';
    const char* at = nullptr;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ')') at = c;
    }
    if (at == nullptr) return false;
    // ") S PPID PGRP SESSION"
    long fields[3] = {0, 0, 0};
    int field = -1;  // -1: the state letter still to pass
    bool inNumber = false;
    for (const char* c = at + 1; *c != '\0' && field < 3; ++c) {
        if (*c == ' ') {
            if (inNumber) inNumber = false;
            continue;
        }
        if (*c >= '0' && *c <= '9') {
            if (!inNumber) {
                ++field;
                inNumber = true;
                if (field >= 3) break;
            }
            fields[field] = fields[field] * 10 + (*c - '0');
        } else if (field >= 0) {
            return false;
        }
    }
    if (field < 2) return false;
    ids = {fields[0], fields[1], fields[2]};
    return true;
}

}  // namespace

bool processGroupOrphaned() {
    ProcessIds self;
    if (!readIds(getpid(), self)) return false;
    ProcessIds current = self;
    // A chain of ancestors is short; the bound only guards against a loop.
    for (int depth = 0; depth < 64; ++depth) {
        if (current.parent <= 0) return true;
        ProcessIds parent;
        if (!readIds(current.parent, parent)) return current.parent == 0;
        if (parent.session != self.session) return true;
        if (parent.group != self.group) return false;
        current = parent;
    }
    return false;
}

}  // namespace bodeplot
