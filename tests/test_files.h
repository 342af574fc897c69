#pragma once
// Helpers for tests that need real files: a temporary directory, files with
// given bytes, bytes read as a data file is, a child process that holds a
// lock, the message of a failure.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_end.h"
#include "drive/byte_stream.h"

namespace bodeplot::testkit {

// A fresh directory under /tmp (a short path, so that names typed with it
// stay well inside the name length limit), removed with all it holds.
struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/bpXXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes read as the run reads a data file: from a file of their own (in
// memory), through the reader's stream. Not to be moved: the stream reads
// from `file`.
struct FileBytes {
    explicit FileBytes(std::string_view bytes) : file(memfd_create("data-file", MFD_CLOEXEC)) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(file.descriptor, bytes.data() + written, bytes.size() - written);
            if (n <= 0) std::abort();
            written += static_cast<std::size_t>(n);
        }
        if (::lseek(file.descriptor, 0, SEEK_SET) != 0) std::abort();
        stream = fileStream(file);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    HostFile file;
    ByteStream stream;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class LockKind { fcntlWrite, fcntlRead, flockExclusive };

// A child process that holds a lock on a file until the record goes.
struct LockHolder {
    LockHolder(const std::string& path, LockKind kind) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child = fork();
        if (child == 0) {
            const int fd = open(path.c_str(), O_RDWR);
            bool locked = false;
            if (kind == LockKind::flockExclusive) {
                locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
            } else {
                struct flock lock {};
                lock.l_type = kind == LockKind::fcntlWrite ? F_WRLCK : F_RDLCK;
                lock.l_whence = SEEK_SET;
                locked = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
            }
            const char answer = locked ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(ready[1]);
        char answer = 'n';
        held = child > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~LockHolder() {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    pid_t child = -1;
    bool held = false;
};

// The message a failure ends the run with; empty when it does not fail.
template <class Action>
std::string failureOf(Action&& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.message;
    }
    return {};
}

// An environment as a null-terminated list of "NAME=value" strings.
struct Environment {
    explicit Environment(std::vector<std::string> entries) : strings(std::move(entries)) {
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    char** get() { return pointers.data(); }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

}  // namespace bodeplot::testkit
