/*
 * Runs a program on a new pseudo-terminal and gathers what it shows. The parent keeps the master
 * side; a forked child makes the slave side its standard input, output and error, then executes
 * the program. One loop in the parent reads the screen, looks for the child's exit and checks a
 * monotonic deadline.
 */
#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace terminal {

namespace {

uint64_t NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

constexpr unsigned short Rows = 25, Columns = 80;

}  // namespace

Outcome Run(const std::vector<std::string>& command, int timeoutMs) {
    Outcome outcome;
    // Close-on-exec keeps the master out of the program that the child executes.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0) close(master);
        return outcome;
    }
    const winsize size{Rows, Columns, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    const std::string slaveName = ptsname(master);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        setsid();  // the terminal becomes the child's controlling terminal
        // Opened after setsid and without O_NOCTTY, so Linux makes it the controlling terminal of
        // the new session.
        const int slave = open(slaveName.c_str(), O_RDWR);
        if (slave < 0) _exit(127);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    if (pid < 0) {
        close(master);
        return outcome;
    }
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    bool exited = false;
    int status = 0;
    for (;;) {
        // Whatever it shows is read at once: a full terminal would stop it.
        pollfd p{master, POLLIN, 0};
        // Waits at most 20 ms, so a silent program still gets its exit and deadline checked.
        if (poll(&p, 1, 20) > 0) {
            char chunk[4096];
            const ssize_t got = read(master, chunk, sizeof chunk);
            if (got > 0) outcome.screen.append(chunk, static_cast<size_t>(got));
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        if (exited) {
            // Take what is still in the terminal, then stop.
            while (poll(&p, 1, 0) > 0) {
                char chunk[4096];
                if (read(master, chunk, sizeof chunk) <= 0) break;
            }
            break;
        }
        if (NowMs() >= deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child; exitCode stays -1.
            waitpid(pid, &status, 0);
            close(master);
            return outcome;
        }
    }
    close(master);
    // Death by signal 11 gives 139.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace terminal
