/*
 * Drives a child program over pipes as a conversation of lines. ReadSome is the one place that
 * reads: it polls the output, keeps the bytes in raw_ and cuts finished lines into lines_, where
 * they stay. WaitFor walks through lines_ with checked_ and calls ReadSome when it runs out; Sync
 * and Exchange build on it, using "readyok" to tell where the replies end. taken_ is a separate
 * mark, so TakeNewLines also returns lines that a wait has passed over.
 */
#include "engine_process.h"

#include "child_pipes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

namespace testing_engine {

namespace {

uint64_t NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

}  // namespace

EngineProcess::EngineProcess() : EngineProcess(std::vector<std::string>{TORVANELL_BINARY}) {}

EngineProcess::EngineProcess(const std::vector<std::string>& command) {
    const child_pipes::Child child = child_pipes::Start(command, false);
    if (child.pid < 0) return;
    pid_ = child.pid;
    toEngine_ = child.toChild;
    fromEngine_ = child.fromChild;
    if (auto first = WaitFor([](const std::string&) { return true; })) banner_ = *first;
    // The banner counts as taken, so TakeNewLines starts with the line after it.
    taken_ = checked_;
}

EngineProcess::~EngineProcess() {
    Kill();
    if (toEngine_ >= 0) close(toEngine_);
    if (fromEngine_ >= 0) close(fromEngine_);
}

void EngineProcess::Kill() {
    // Once the process has been reaped its number may belong to another one, so it must not be
    // signalled again.
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    exitCode_ = 128 + SIGKILL;
}

bool EngineProcess::Send(const std::string& bytes) { return child_pipes::WriteAll(toEngine_, bytes); }

void EngineProcess::CloseInput() {
    if (toEngine_ >= 0) close(toEngine_);
    toEngine_ = -1;
}

bool EngineProcess::ReadSome(int timeoutMs) {
    if (outputEnded_ || fromEngine_ < 0) return false;
    pollfd p{fromEngine_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    // A timeout or an interrupted poll also returns true: the result says only that the output has
    // not ended, and WaitFor checks the deadline itself.
    if (ready <= 0) return true;
    char chunk[65536];
    const ssize_t got = read(fromEngine_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
        outputEnded_ = true;
        // A last line without a line feed is still offered as a line.
        if (!partial_.empty()) lines_.push_back(std::move(partial_));
        partial_.clear();
        return false;
    }
    raw_.append(chunk, static_cast<size_t>(got));
    for (ssize_t i = 0; i < got; ++i) {
        if (chunk[i] == '\n') {
            lines_.push_back(std::move(partial_));
            partial_.clear();
        } else {
            // A line may be split over reads: "ready" waits here until "ok" and its line feed
            // arrive.
            partial_.push_back(chunk[i]);
        }
    }
    return true;
}

std::optional<std::string> EngineProcess::WaitFor(const std::function<bool(const std::string&)>& match,
                                                  int timeoutMs) {
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    for (;;) {
        while (checked_ < lines_.size()) {
            // Advanced before the match, so a returned line is never offered to a later wait.
            const std::string& line = lines_[checked_++];
            if (match(line)) return line;
        }
        const uint64_t now = NowMs();
        if (now >= deadline) return std::nullopt;
        // The last read may have added an unfinished line, so the end of output gives up only when
        // every line has been checked.
        if (!ReadSome(static_cast<int>(deadline - now)) && checked_ == lines_.size()) return std::nullopt;
    }
}

std::optional<std::string> EngineProcess::WaitForRegex(const std::string& pattern, int timeoutMs) {
    const std::regex re(pattern);
    return WaitFor([&](const std::string& line) { return std::regex_search(line, re); }, timeoutMs);
}

std::optional<std::string> EngineProcess::WaitForLine(const std::string& exact, int timeoutMs) {
    return WaitFor([&](const std::string& line) { return line == exact; }, timeoutMs);
}

std::vector<std::string> EngineProcess::Sync(int timeoutMs) {
    const size_t from = checked_;
    SendLine("isready");
    std::vector<std::string> before;
    if (!WaitForLine("readyok", timeoutMs)) {
        before.assign(lines_.begin() + static_cast<long>(from), lines_.end());
        before.push_back("<no readyok>");
        return before;
    }
    before.assign(lines_.begin() + static_cast<long>(from), lines_.begin() + static_cast<long>(checked_ - 1));
    return before;
}

std::vector<std::string> EngineProcess::Exchange(const std::vector<std::string>& lines, int timeoutMs) {
    std::string bytes;
    int readies = 0;  // their replies belong to what the lines printed
    for (const std::string& line : lines) {
        bytes += line + "\n";
        const std::regex ready(R"([\x00-\x20]*(isready|ISREADY)[\x00-\x20]*)");
        if (std::regex_match(line, ready)) ++readies;
    }
    Send(bytes);
    std::vector<std::string> printed;
    for (int i = 0; i < readies; ++i) {
        const size_t from = checked_;
        if (!WaitForLine("readyok", timeoutMs)) break;
        // Unlike in Sync, the range includes the "readyok" itself, since the given lines asked for
        // it.
        printed.insert(printed.end(), lines_.begin() + static_cast<long>(from), lines_.begin() + static_cast<long>(checked_));
    }
    const std::vector<std::string> rest = Sync(timeoutMs);
    printed.insert(printed.end(), rest.begin(), rest.end());
    return printed;
}

int EngineProcess::WaitExit(int timeoutMs) {
    if (pid_ <= 0) return -1;
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    while (!exited_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (NowMs() >= deadline) {
            // Kill records 137 as the exit code, so this call returns -1 but a later one returns
            // 137.
            Kill();
            return -1;
        }
        // Keep draining the output so that the engine never blocks on a full pipe.
        ReadSome(5);
    }
    // The engine is gone, so its output ends: take the rest of it.
    while (!outputEnded_ && NowMs() < deadline + 1000) ReadSome(50);
    return exitCode_;
}

std::vector<std::string> EngineProcess::TakeNewLines() {
    std::vector<std::string> fresh(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

}  // namespace testing_engine
