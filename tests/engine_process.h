// tests/engine_process.h — the real engine binary as a child process, driven over
// pipes the way a GUI drives it.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_engine {

// Generous: the sanitized build is several times slower, and a failure costs no
// time anyway since a waited-for line normally comes within milliseconds.
constexpr int DefaultTimeoutMs = 20000;

class EngineProcess {
public:
    // Starts TORVANELL_BINARY with its standard input and output on pipes, and
    // waits for its banner line; its standard error stays ours, so sanitizer
    // reports show in the test log.
    EngineProcess();
    // The same for another command (a program and its arguments), such as the
    // Windows build under Wine.
    explicit EngineProcess(const std::vector<std::string>& command);
    // Kills the engine if it still runs.
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The first line the engine wrote (empty when none came).
    const std::string& Banner() const { return banner_; }

    // Raw bytes, exactly as given.
    bool Send(const std::string& bytes);
    // One line with a line feed.
    bool SendLine(const std::string& line) { return Send(line + "\n"); }
    // Closes the engine's standard input (end of input).
    void CloseInput();

    // Reads lines until one satisfies `match`, and returns it; nullopt on timeout or
    // when the engine's output ends first. Every line read stays in Lines().
    std::optional<std::string> WaitFor(const std::function<bool(const std::string&)>& match,
                                       int timeoutMs = DefaultTimeoutMs);
    std::optional<std::string> WaitForRegex(const std::string& pattern, int timeoutMs = DefaultTimeoutMs);
    std::optional<std::string> WaitForLine(const std::string& exact, int timeoutMs = DefaultTimeoutMs);

    // Sends "isready" and returns the lines written before "readyok": everything the
    // commands sent before it printed.
    std::vector<std::string> Sync(int timeoutMs = DefaultTimeoutMs);
    // Sends the lines, then syncs; returns what they printed (including the
    // "readyok" of any "isready" among them).
    std::vector<std::string> Exchange(const std::vector<std::string>& lines, int timeoutMs = DefaultTimeoutMs);

    // Waits for the process to end: its exit code, 128 + signal when killed by one,
    // or -1 on timeout (the engine is killed then).
    int WaitExit(int timeoutMs = DefaultTimeoutMs);

    // Every complete line read so far, and the raw bytes (line ends included).
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& RawOutput() const { return raw_; }
    // Lines read since the last call (or since the start).
    std::vector<std::string> TakeNewLines();

private:
    // Reads what the engine wrote within `timeoutMs`; false when its output ended.
    bool ReadSome(int timeoutMs);
    void Kill();

    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    bool outputEnded_ = false;
    bool exited_ = false;
    int exitCode_ = -1;
    std::string banner_;
    std::string raw_;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t checked_ = 0;  // lines already offered to a WaitFor
    size_t taken_ = 0;    // lines already returned by TakeNewLines
};

}  // namespace testing_engine
