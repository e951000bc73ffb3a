// One engine process analysing position after position, as an analysis GUI keeps it
// busy for hours: "position fen", "go infinite", "stop" after a while, the Hash
// option changed now and then, "isready" during and after the searches. At the end
// its resident memory must be where it was after the first position at the same
// Hash, and every "isready" must have been answered.
//
// The number of the engine's threads must not change either.
//
//   torvanell_long_session [--positions N] [--stop-after MS] [--tolerance PERCENT]
//                          [--engine PATH] [--option NAME=VALUE ...]
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "peer.h"
#include "session_positions.h"

namespace {

using stress::NowMs;
using stress::Peer;

constexpr int ReplyTimeoutMs = 20000;
// The Hash sizes visited, a block of positions each; the session begins and ends at
// the default size, so that the first and the last reading compare like with like.
constexpr int HashCycle[] = {128, 16, 1024, 128};
constexpr int BlocksPerCycle = static_cast<int>(std::size(HashCycle)) - 1;

struct Options {
    int positions = 500;
    int stopAfterMs = 50;
    double tolerancePercent = 5.0;
    std::string engine = TORVANELL_BINARY;
    std::vector<std::string> options;  // "NAME=VALUE", set after uciok
};

// A figure of a process's status file (the resident set in kilobytes, the number
// of threads); -1 when unreadable.
long StatusFigure(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    }
    return -1;
}
long ResidentKb(pid_t pid) { return StatusFigure(pid, "VmRSS:"); }
long ThreadCount(pid_t pid) { return StatusFigure(pid, "Threads:"); }

struct Session {
    Peer engine;
    int readiesSent = 0;
    int readiesAnswered = 0;
    bool searching = false;

    // Reads the engine's lines until `done` holds or the time is up.
    template <typename Done>
    bool ReadUntil(Done done, int timeoutMs) {
        const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
        for (;;) {
            std::string line;
            while (engine.TakeLine(line)) {
                if (line == "readyok") ++readiesAnswered;
                if (line.rfind("bestmove", 0) == 0) searching = false;
            }
            if (done()) return true;
            const uint64_t now = NowMs();
            if (now >= deadline || engine.OutputEnded()) return false;
            Peer::Pump({&engine}, static_cast<int>(deadline - now));
        }
    }

    void IsReady() {
        engine.Send("isready");
        ++readiesSent;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--positions") options.positions = std::atoi(argv[i + 1]);
        else if (arg == "--stop-after") options.stopAfterMs = std::atoi(argv[i + 1]);
        else if (arg == "--tolerance") options.tolerancePercent = std::atof(argv[i + 1]);
        else if (arg == "--engine") options.engine = argv[i + 1];
        else if (arg == "--option") options.options.push_back(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.positions < BlocksPerCycle + 1) options.positions = BlocksPerCycle + 1;

    Session s;
    if (!s.engine.Start(options.engine, false)) {
        std::fprintf(stderr, "cannot start %s\n", options.engine.c_str());
        return 2;
    }
    s.engine.Send("uci");
    std::string line;
    bool identified = false;
    while (!identified && s.engine.NextLine(line, ReplyTimeoutMs)) identified = line == "uciok";
    if (!identified) {
        std::printf("no uciok\n");
        return 1;
    }
    for (const std::string& option : options.options) {
        const size_t equals = option.find('=');
        s.engine.Send("setoption name " + option.substr(0, equals) + " value " +
                      (equals == std::string::npos ? "" : option.substr(equals + 1)));
    }

    const int blockLength = (options.positions + BlocksPerCycle - 1) / BlocksPerCycle;
    const int positionCount = static_cast<int>(std::size(stress::SessionPositions));
    std::map<int, long> firstAtHash, lastAtHash;
    int hash = 0;
    long firstKb = -1, firstThreads = -1, lastThreads = -1;
    int failures = 0;
    const uint64_t began = NowMs();

    for (int i = 0; i < options.positions; ++i) {
        // The last position always comes back to the first size.
        const int block = i == options.positions - 1 ? BlocksPerCycle : i / blockLength;
        const int wanted = HashCycle[block];
        if (wanted != hash) {
            s.engine.Send("setoption name Hash value " + std::to_string(wanted));
            hash = wanted;
        }
        s.engine.SendLines({std::string("position fen ") + stress::SessionPositions[i % positionCount], "go infinite"});
        s.searching = true;
        if (i % 3 == 0) {
            // One isready while the search runs: it must be answered at once.
            s.ReadUntil([] { return false; }, options.stopAfterMs / 2);
            s.IsReady();
            const int wantedReadies = s.readiesSent;
            if (!s.ReadUntil([&] { return s.readiesAnswered >= wantedReadies; }, ReplyTimeoutMs)) {
                std::printf("position %d: no readyok during the search\n", i + 1);
                ++failures;
                break;
            }
            s.ReadUntil([] { return false; }, options.stopAfterMs - options.stopAfterMs / 2);
        } else {
            s.ReadUntil([] { return false; }, options.stopAfterMs);
        }
        s.engine.Send("stop");
        s.IsReady();
        const int wantedReadies = s.readiesSent;
        if (!s.ReadUntil([&] { return !s.searching && s.readiesAnswered >= wantedReadies; }, ReplyTimeoutMs)) {
            std::printf("position %d: %s\n", i + 1,
                        s.engine.OutputEnded() ? "the engine died" : s.searching ? "no bestmove after stop"
                                                                                 : "no readyok after the search");
            ++failures;
            break;
        }
        const long kb = ResidentKb(s.engine.Pid());
        if (!firstAtHash.count(hash)) firstAtHash[hash] = kb;
        lastAtHash[hash] = kb;
        lastThreads = ThreadCount(s.engine.Pid());
        if (i == 0) {
            firstKb = kb;
            firstThreads = lastThreads;
        }
    }

    const long lastKb = lastAtHash.count(HashCycle[0]) ? lastAtHash[HashCycle[0]] : -1;
    const int code = s.engine.Quit(ReplyTimeoutMs);
    std::printf("positions %d in %.1f s, isready %d answered %d, exit code %d\n", options.positions,
                static_cast<double>(NowMs() - began) / 1000.0, s.readiesSent, s.readiesAnswered, code);
    for (const auto& [size, kb] : firstAtHash)
        std::printf("Hash %4d: resident %ld kB after its first position, %ld kB after its last\n", size, kb,
                    lastAtHash[size]);
    const double growth = firstKb > 0 ? 100.0 * static_cast<double>(lastKb - firstKb) / static_cast<double>(firstKb) : 0;
    const bool memoryOk = firstKb > 0 && lastKb > 0 && growth <= options.tolerancePercent;
    std::printf("resident memory at Hash %d: first %ld kB, last %ld kB, growth %+.1f %% (allowed %.1f %%)\n",
                HashCycle[0], firstKb, lastKb, growth, options.tolerancePercent);
    std::printf("threads: %ld after the first position, %ld after the last\n", firstThreads, lastThreads);
    if (firstThreads <= 0 || lastThreads != firstThreads) ++failures;
    if (code != 0) ++failures;
    if (s.readiesAnswered != s.readiesSent) ++failures;
    if (!memoryOk) ++failures;
    std::printf("%s\n", failures == 0 ? "long session: ok" : "long session: FAILED");
    return failures == 0 ? 0 : 1;
}
