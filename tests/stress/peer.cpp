#include "peer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "child_pipes.h"

namespace stress {

uint64_t NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

Peer::~Peer() { Kill(); }

bool Peer::Start(const std::string& program, bool quiet) { return Start(std::vector<std::string>{program}, quiet); }

bool Peer::Start(const std::vector<std::string>& command, bool quiet) {
    Kill();
    const child_pipes::Child child = child_pipes::Start(command, quiet);
    if (child.pid < 0) return false;
    pid_ = child.pid;
    toPeer_ = child.toChild;
    fromPeer_ = child.fromChild;
    ended_ = false;
    partial_.clear();
    lines_.clear();
    next_ = 0;
    return true;
}

bool Peer::Send(std::string_view line) {
    std::string bytes(line);
    bytes.push_back('\n');
    return child_pipes::WriteAll(toPeer_, bytes);
}

bool Peer::SendLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return child_pipes::WriteAll(toPeer_, bytes);
}

// A read may stop in mid-line, so the tail waits in partial_: "ab\ncd" and then "e\n" give "ab"
// and "cde".
void Peer::Absorb(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            lines_.push_back(std::move(partial_));
            partial_.clear();
        } else {
            partial_.push_back(bytes[i]);
        }
    }
}

void Peer::ReadAvailable() {
    char chunk[65536];
    const ssize_t got = read(fromPeer_, chunk, sizeof chunk);
    if (got > 0) {
        Absorb(chunk, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        // Zero bytes mean end of file. A last line without a line feed is still handed over.
        ended_ = true;
        if (!partial_.empty()) lines_.push_back(std::move(partial_));
        partial_.clear();
    }
}

void Peer::Pump(const std::vector<Peer*>& peers, int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<Peer*> owners;
    for (Peer* p : peers) {
        if (p == nullptr || p->ended_ || p->fromPeer_ < 0) continue;
        fds.push_back(pollfd{p->fromPeer_, POLLIN, 0});
        owners.push_back(p);
    }
    if (fds.empty()) {
        // Without a descriptor to watch, poll is a plain sleep; it keeps the loop in Quit from
        // spinning once the output has ended.
        if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
        return;
    }
    if (poll(fds.data(), fds.size(), timeoutMs < 0 ? 0 : timeoutMs) <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        // Any event leads to a read: a closed pipe may report POLLHUP without POLLIN, and only the
        // read sets ended_.
        if (fds[i].revents != 0) owners[i]->ReadAvailable();
    }
}

bool Peer::TakeLine(std::string& line) {
    if (next_ == lines_.size()) return false;
    line = std::move(lines_[next_++]);
    if (next_ == lines_.size()) {
        lines_.clear();
        next_ = 0;
    }
    return true;
}

bool Peer::NextLine(std::string& line, int timeoutMs) {
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        // The queue comes first, so lines read before the end or the deadline are still delivered.
        if (TakeLine(line)) return true;
        if (ended_) return false;
        const uint64_t now = NowMs();
        if (now >= deadline) return false;
        Pump({this}, static_cast<int>(deadline - now));
    }
}

int Peer::Quit(int timeoutMs) {
    if (pid_ <= 0) return -1;
    Send("quit");
    close(toPeer_);
    toPeer_ = -1;
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            if (fromPeer_ >= 0) close(fromPeer_);
            fromPeer_ = -1;
            // A child ended by SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (NowMs() >= deadline) {
            Kill();
            return -1;
        }
        // Keep its output flowing so that it never blocks on a full pipe.
        Pump({this}, 10);
        std::string ignored;
        while (TakeLine(ignored)) {
        }
    }
}

void Peer::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (toPeer_ >= 0) close(toPeer_);
    if (fromPeer_ >= 0) close(fromPeer_);
    toPeer_ = fromPeer_ = -1;
    ended_ = true;
}

}  // namespace stress
