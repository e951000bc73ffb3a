/*
 * Starts a program on two pipes and writes to it in full. Start returns the parent's ends, which
 * the caller must close, or a Child still at -1 when a pipe or the fork fails.
 */
#include "child_pipes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace child_pipes {

Child Start(const char* program, bool quiet) { return Start(std::vector<std::string>{program}, quiet); }

Child Start(const std::vector<std::string>& command, bool quiet) {
    signal(SIGPIPE, SIG_IGN);
    Child child;
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return child;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return child;
    }
    // Built before the fork: the child may only call async-signal-safe functions.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies on 0 and 1 do not inherit O_CLOEXEC and survive the exec, while the original
        // pipe ends close with it.
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
        }
        execv(argv[0], argv.data());
        // A failed exec shows up as exit code 127, not as a failed Start.
        _exit(127);
    }
    close(in[0]);
    // If the parent kept this write end, fromChild would never reach end of file after the child
    // exits.
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        return child;
    }
    child.pid = pid;
    child.toChild = in[1];
    child.fromChild = out[0];
    return child;
}

bool WriteAll(int fd, std::string_view bytes) {
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

}  // namespace child_pipes
