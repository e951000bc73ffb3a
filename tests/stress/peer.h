// tests/stress/peer.h — a UCI program as a child process, read line by line with
// deadlines: the engine under test, or the program that checks the rules.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stress {

// Milliseconds of a monotonic clock.
uint64_t NowMs();

class Peer {
public:
    Peer() = default;
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Starts `program` on pipes (standard error stays ours unless `quiet`).
    bool Start(const std::string& program, bool quiet);
    // The same with arguments: `command` is the program followed by them.
    bool Start(const std::vector<std::string>& command, bool quiet);
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // One line plus a line feed; false once the program stopped reading.
    bool Send(std::string_view line);
    // Several lines in one write, as a GUI that sends them together.
    bool SendLines(const std::vector<std::string>& lines);

    // Takes the next whole line already read; false when none is waiting.
    bool TakeLine(std::string& line);
    // Waits at most `timeoutMs` for a line; false on timeout or end of output.
    bool NextLine(std::string& line, int timeoutMs);
    // True once the program's output has ended (it exited or closed it).
    bool OutputEnded() const { return ended_; }

    // Sends "quit" and waits for the exit: its code, 128 + signal, or -1 when it
    // had to be killed.
    int Quit(int timeoutMs);
    void Kill();

    // Reads what the peers wrote, waiting at most `timeoutMs` for the first byte.
    static void Pump(const std::vector<Peer*>& peers, int timeoutMs);

private:
    void Absorb(const char* bytes, size_t count);
    void ReadAvailable();

    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    bool ended_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

}  // namespace stress
