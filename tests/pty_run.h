#pragma once
// The program on a pseudo-terminal, for the tests that play the terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_files.h"

namespace bodeplot::testkit {

using namespace std::chrono_literals;

// The program on a pseudo-terminal of the given size; stderr to a file.
struct PtyRun {
    pid_t pid = -1;
    int master = -1;
    std::string output;
    std::string errPath;

    PtyRun(const TempDir& dir, const std::vector<std::string>& arguments, winsize size = {25, 80, 800, 500},
           const std::vector<std::string>& extraEnvironment = {}, bool inputClosed = false) {
        errPath = dir / ".err";
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            if (chdir(dir.path.c_str()) != 0) _exit(126);
            const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(e, 2);
            std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
            for (const std::string& extra : extraEnvironment) {
                // NAME=value in its place where the default has NAME; NAME= alone unsets it.
                const std::string name = extra.substr(0, extra.find('=') + 1);
                std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
                if (extra.size() > name.size()) env.push_back(extra);
            }
            std::vector<char*> envp;
            for (std::string& e2 : env) envp.push_back(e2.data());
            envp.push_back(nullptr);
            std::vector<char*> argv{const_cast<char*>(BODEPLOT_EXE)};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (inputClosed) close(STDIN_FILENO);  // <&-
            execve(BODEPLOT_EXE, argv.data(), envp.data());
            _exit(127);
        }
    }
    ~PtyRun() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
    }

    // Reads what comes for `time`, or until `text` has come.
    bool read(std::chrono::milliseconds time, const std::string& text = "") {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            if (!text.empty() && output.find(text) != std::string::npos) return true;
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, 20) > 0) {
                char buffer[65536];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0) break;
                output.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return !text.empty() && output.find(text) != std::string::npos;
    }
    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The status once ended, reading on meanwhile; -1 when it went on past `time`.
    int waitEnd(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                read(500ms);  // what it wrote last may still wait in the pty
                return status;
            }
            read(20ms);
        }
        return -1;
    }
    termios modes() const {
        termios t{};
        tcgetattr(master, &t);
        return t;
    }
};

}  // namespace bodeplot::testkit
