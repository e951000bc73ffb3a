/*
 * Runs a program as a child process over two pipes and notes when its output was read. Commands
 * leave through Send; answers come back through WaitForPrefix, which takes lines from NextLine,
 * and that fills buffer_ from the pipe and reads the clock after each successful read. Quit ends
 * the child through Reap and sets pid_ to -1, which the destructor, UsageSoFar and a second Quit
 * all take to mean that there is no child left.
 */
#include "engine_pipe.h"

#include "child_pipes.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    if (pid_ > 0) Quit(1000);
    if (toEngine_ >= 0) close(toEngine_);
    if (fromEngine_ >= 0) close(fromEngine_);
}

bool EnginePipe::Reap(int timeoutMs, Usage& usage) {
    int status = 0;
    rusage used{};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // wait4 returns the child's resource usage together with its status. With WNOHANG it
        // returns 0 while the child still runs, so the loop looks again every millisecond until
        // the deadline.
        const pid_t got = wait4(pid_, &status, WNOHANG, &used);
        if (got == pid_) break;
        if (got < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        usleep(1000);
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    usage.userSeconds = seconds(used.ru_utime);
    usage.systemSeconds = seconds(used.ru_stime);
    return true;
}

std::optional<EnginePipe::Usage> EnginePipe::UsageSoFar() const {
    if (pid_ <= 0) return std::nullopt;
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (!stat) return std::nullopt;
    char text[1024];
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[got] = 0;
    // The fields after the command name, which ends with the last ')': the state is
    // the third field, user and system time the 14th and 15th.
    const char* rest = std::strrchr(text, ')');
    unsigned long user = 0, system = 0;
    // The starred conversions skip ten fields after the state (4 to 13) and are not counted in the
    // result, so success is exactly 2.
    if (!rest || std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return std::nullopt;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks become 2.5 seconds.
    return Usage{user / tick, system / tick};
}

std::optional<EnginePipe::Usage> EnginePipe::Quit(int timeoutMs) {
    if (pid_ <= 0) return std::nullopt;
    Send("quit");
    close(toEngine_);
    // Marked as closed so that the destructor does not close the same descriptor number again.
    toEngine_ = -1;
    Usage usage;
    const bool ended = Reap(timeoutMs, usage);
    if (!ended) {
        kill(pid_, SIGKILL);
        // A killed child still has to be waited for, or it stays behind as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (!ended) return std::nullopt;
    return usage;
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
            // Whatever follows the line feed stays for the next call, so lines that came in one
            // read all get the same time.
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
        // Zero means the output has ended. An unfinished last line stays in buffer_ and is not
        // returned.
        if (n <= 0) return false;
        bufferTime_ = Clock::now();
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> EnginePipe::WaitForPrefix(std::string_view prefix, int timeoutMs) {
    // One deadline covers all the lines together, so an engine that keeps printing other lines
    // cannot stretch the wait. Lines that do not match are dropped.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (NextLine(line, deadline)) {
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    }
    return std::nullopt;
}

}  // namespace bench
