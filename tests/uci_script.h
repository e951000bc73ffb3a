// tests/uci_script.h — one GUI session played against an engine however it was
// started: by the Linux tests over POSIX pipes (native binary, or the Windows .exe
// under Wine), and by a driver built for Windows over anonymous pipes or a console.
// Uses the standard library only, so that both systems compile it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uci_script {

// How the script talks to a running engine.
class Engine {
public:
    virtual ~Engine() = default;
    // Raw bytes; a line feed ends a line (a console types it as the Enter key).
    virtual bool Send(const std::string& bytes) = 0;
    // The next line the engine wrote (its banner first); nullopt after `timeoutMs`
    // or when its output has ended.
    virtual std::optional<std::string> NextLine(int timeoutMs) = 0;
    // Ends the engine's input without a "quit".
    virtual void CloseInput() = 0;
    // The exit code, or -1 when the engine is still running after `timeoutMs`.
    virtual int WaitExit(int timeoutMs) = 0;
    // Every byte read from the engine so far, line ends included.
    virtual std::string RawOutput() = 0;
    virtual uint64_t NowMs() = 0;
};

// Slow starts (Wine) and a loaded machine are covered; the one limit that is part
// of what is checked is the second between "stop" and "bestmove".
constexpr int ReplyTimeoutMs = 30000;
constexpr int StopReplyMs = 1000;
// A sanitized build, several times slower between its polls, may take longer.
extern int StopReplyLimitMs;

struct Transcript {
    std::vector<std::string> failures;      // empty when every check held
    std::vector<std::string> perft;         // root lines and the summary, time and speed cut
    std::vector<std::string> search;        // "go depth 6": variation lines with times cut, bestmove
};

// uci, isready, position startpos moves e2e4, perft 4, go depth 6, go infinite with
// an isready during it, stop, quit (exit code 0); every line must end in a single LF.
Transcript PlayGame(Engine& engine);

// uci, isready, go infinite, then the input is closed without quit: the search
// reports its move and the engine ends with exit code 0.
Transcript PlayUntilInputEnds(Engine& engine);

// A line of 200 kB, a CR LF, a line that arrives in pieces: each is read whole.
Transcript PlayAwkwardLines(Engine& engine);

// ponderhit between searches, during a clock search, and three times in a ponder
// search: it acts only on a running ponder search, and only once.
Transcript PlayStrayPonderHits(Engine& engine);

// Searches of four and then two threads, every kind of go, each answered with one
// legal move; quit during an infinite search of two threads (exit code 0).
Transcript PlayThreadedSearches(Engine& engine);

// Numbers past the 32-bit range and move lists in unusual forms: each go line with
// a huge figure searches far past any small limit (then stop), a wrapped perft
// depth is refused, and each unusual move list sets up the position its plain form
// does (perft 2 of both; the lines are kept in `perft`).
Transcript PlayUnusualInput(Engine& engine);

// "info ... time 12 nodes 3 nps 250 ..." without its clock readings; progress lines
// (no variation), which only the clock triggers, become empty.
std::string WithoutTimes(const std::string& line);

}  // namespace uci_script
