#include "engine_pipe.h"

#include "child_pipes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace bench {

bool ProgramExists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

EnginePipe::EnginePipe(const std::string& program) {
    started_ = Clock::now();
    const child_pipes::Child child = child_pipes::Start(program.c_str(), true);
    pid_ = child.pid;
    toEngine_ = child.toChild;
    fromEngine_ = child.fromChild;
}

EnginePipe::~EnginePipe() {
    if (pid_ > 0) {
        Send("quit");
        close(toEngine_);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) usleep(10000);
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    } else if (toEngine_ >= 0) {
        close(toEngine_);
    }
    if (fromEngine_ >= 0) close(fromEngine_);
}

bool EnginePipe::Send(std::string_view lines) {
    std::string text(lines);
    text += '\n';
    return child_pipes::WriteAll(toEngine_, text);
}

bool EnginePipe::NextLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line.assign(buffer_, 0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, end + 1);
            // A line arrived when the read that completed it returned.
            lineTime_ = bufferTime_;
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || fromEngine_ < 0) return false;
        pollfd p{fromEngine_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[65536];
        const ssize_t n = read(fromEngine_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bufferTime_ = Clock::now();
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> EnginePipe::WaitForPrefix(std::string_view prefix, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (NextLine(line, deadline)) {
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    }
    return std::nullopt;
}

}  // namespace bench
