// bench/engine_pipe.h — a UCI engine as a child process over pipes, with the moment
// each of its lines arrived, so that a command can be timed from outside as a GUI
// would see it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// True when `path` names a program we may run.
bool ProgramExists(const std::string& path);

class EnginePipe {
public:
    // Starts the program with standard input and output on pipes (its standard
    // error goes to /dev/null). StartTime() is taken just before the fork.
    explicit EnginePipe(const std::string& program);
    // Sends "quit", then kills the child if it has not ended within a second.
    ~EnginePipe();
    EnginePipe(const EnginePipe&) = delete;
    EnginePipe& operator=(const EnginePipe&) = delete;

    bool Started() const { return pid_ > 0; }
    Clock::time_point StartTime() const { return started_; }

    // The processor time the child used over its whole life, as the system counted it.
    struct Usage {
        double userSeconds = 0;
        double systemSeconds = 0;
    };
    // What the running child has used so far (from /proc, in clock ticks).
    std::optional<Usage> UsageSoFar() const;
    // Sends "quit" and waits for the child to end (killing it after `timeoutMs`);
    // its usage when it ended by itself.
    std::optional<Usage> Quit(int timeoutMs = 10000);

    // Writes the text and a line feed in one write. Several lines may be joined by
    // "\n" so that they reach the engine together.
    bool Send(std::string_view lines);

    // Reads lines until one starts with `prefix` ("" takes the next line) and
    // returns it; nullopt when the output ends or `timeoutMs` passes first.
    std::optional<std::string> WaitForPrefix(std::string_view prefix, int timeoutMs = 60000);
    // When the line last returned by WaitForPrefix was read.
    Clock::time_point LineTime() const { return lineTime_; }

private:
    // Waits for the child; true when it ended within the time, its usage in `usage`.
    bool Reap(int timeoutMs, Usage& usage);
    bool NextLine(std::string& line, Clock::time_point deadline);

    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    Clock::time_point started_{};
    Clock::time_point lineTime_{};
    std::string buffer_;
    Clock::time_point bufferTime_{};
};

}  // namespace bench
