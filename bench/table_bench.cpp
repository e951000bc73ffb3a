// What the hash tables cost around the searches, as a GUI sees it, for this
// Torvanell and the baseline taking turns:
//
// - the system time a process spends against its user time over rounds of
//   "position fen" + "go nodes" at a large Hash (emptying tables must not make the
//   system hand out their pages again and again);
// - the first search after start-up at several Hash sizes, "isready" answered
//   first (no search should wait for the pages of its tables);
// - the time from "stop" to "bestmove", "stop" sent at random moments of a
//   "go infinite" that follows a "position fen".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_sections.h"
#include "engine_pipe.h"
#include "summary.h"
#include "uci/bench_positions.h"

namespace bench {

namespace {

// A Hash of 4096 MB may take a few seconds to be supplied.
constexpr int SetupTimeoutMs = 120000;
constexpr int SearchTimeoutMs = 120000;

// The positions of the built-in bench, in turn.
std::string BenchPositionLine(int i) {
    constexpr int count = sizeof uci::BenchPositions / sizeof uci::BenchPositions[0];
    return std::string("position ") + uci::BenchPositions[i % count].position;
}

// Waits for the banner, sets the Hash size, and waits for "readyok"; the time
// from the option to "readyok" in `readyMs`.
bool StartWithHash(EnginePipe& engine, int megabytes, double* readyMs = nullptr) {
    if (!engine.Started() || !engine.WaitForPrefix("", SetupTimeoutMs)) return false;
    const Clock::time_point sent = Clock::now();
    if (!engine.Send("setoption name Hash value " + std::to_string(megabytes) + "\nisready")) return false;
    if (!engine.WaitForPrefix("readyok", SetupTimeoutMs)) return false;
    if (readyMs) *readyMs = MillisecondsBetween(sent, engine.LineTime());
    return true;
}

// Sends the lines and waits for "bestmove"; the time from sending to it.
std::optional<double> UntilBestMove(EnginePipe& engine, const std::string& lines) {
    const Clock::time_point sent = Clock::now();
    if (!engine.Send(lines) || !engine.WaitForPrefix("bestmove", SearchTimeoutMs)) return std::nullopt;
    return MillisecondsBetween(sent, engine.LineTime());
}

// ---- system time against user time -------------------------------------------------

constexpr int RoundsHash = 1024;
constexpr int Rounds = 20;
constexpr int RoundNodes = 1000000;
constexpr int RoundRepeats = 3;
constexpr double SystemShareTarget = 0.1;

struct RoundsUsage {
    EnginePipe::Usage setUp;  // start-up and the Hash option, up to "readyok"
    EnginePipe::Usage whole;  // the whole process
};

std::optional<RoundsUsage> RunRounds(const std::string& program) {
    EnginePipe engine(program);
    if (!StartWithHash(engine, RoundsHash)) return std::nullopt;
    const auto setUp = engine.UsageSoFar();
    if (!setUp) return std::nullopt;
    for (int r = 0; r < Rounds; ++r) {
        if (!UntilBestMove(engine, BenchPositionLine(r) + "\ngo nodes " + std::to_string(RoundNodes))) return std::nullopt;
    }
    const auto whole = engine.Quit(SetupTimeoutMs);
    if (!whole) return std::nullopt;
    return RoundsUsage{*setUp, *whole};
}

bool MeasureSystemTime(const std::vector<NamedEngine>& engines) {
    std::printf("-- %d rounds of \"position fen\" + \"go nodes %d\" at Hash %d, the whole process "
                "(target: system under %.0f%% of user) --\n",
                Rounds, RoundNodes, RoundsHash, SystemShareTarget * 100);
    std::printf("%-12s %10s %10s %8s   %s\n", "engine", "user s", "system s", "sys/user",
                "of which before the rounds (start-up, Hash option): user, system s");
    for (int repeat = 0; repeat < RoundRepeats; ++repeat) {
        for (const NamedEngine& e : engines) {
            const auto usage = RunRounds(e.path);
            if (!usage) {
                std::printf("%-12s NO ANSWER\n", e.name.c_str());
                return false;
            }
            const EnginePipe::Usage& u = usage->whole;
            std::printf("%-12s %10.3f %10.3f %8.3f   %.2f, %.2f\n", e.name.c_str(), u.userSeconds, u.systemSeconds,
                        u.userSeconds > 0 ? u.systemSeconds / u.userSeconds : 0, usage->setUp.userSeconds,
                        usage->setUp.systemSeconds);
        }
    }
    std::printf("(the system time of a first touch varies with the machine: a virtual machine may have to\n"
                " fetch the memory from its host first)\n");
    return true;
}

// ---- the first search after start-up ----------------------------------------------

constexpr int FirstSearchHashes[] = {16, 128, 1024, 4096};
constexpr int FirstSearchRuns = 5;
constexpr const char* FirstSearch = "go depth 6";
constexpr double FirstSearchTarget = 1.25;  // of the same search at the smallest Hash

struct FirstSearchSamples {
    std::vector<double> ready, search;
};

bool MeasureFirstSearch(const std::vector<NamedEngine>& engines) {
    std::printf("-- start-up, \"setoption name Hash value N\" + \"isready\", then the first \"%s\" "
                "(start position), a fresh process each, median (min .. max) of %d --\n",
                FirstSearch, FirstSearchRuns);
    constexpr int hashes = sizeof FirstSearchHashes / sizeof FirstSearchHashes[0];
    std::vector<std::vector<FirstSearchSamples>> samples(engines.size(), std::vector<FirstSearchSamples>(hashes));
    for (int run = 0; run < FirstSearchRuns; ++run) {
        for (int h = 0; h < hashes; ++h) {
            for (size_t e = 0; e < engines.size(); ++e) {
                EnginePipe engine(engines[e].path);
                double ready = 0;
                if (!StartWithHash(engine, FirstSearchHashes[h], &ready)) return false;
                const auto search = UntilBestMove(engine, FirstSearch);
                if (!search) return false;
                samples[e][h].ready.push_back(ready);
                samples[e][h].search.push_back(*search);
            }
        }
    }
    std::printf("%-12s %6s %28s %28s %10s\n", "engine", "Hash", "option + isready ms", "first search ms",
                "vs Hash 16");
    for (size_t e = 0; e < engines.size(); ++e) {
        const double smallest = Summarise(samples[e][0].search).median;
        for (int h = 0; h < hashes; ++h) {
            const Summary ready = Summarise(samples[e][h].ready), search = Summarise(samples[e][h].search);
            std::printf("%-12s %6d %9.1f (%7.1f .. %7.1f) %9.1f (%7.1f .. %7.1f) %10.2f\n", engines[e].name.c_str(),
                        FirstSearchHashes[h], ready.median, ready.low, ready.high, search.median, search.low,
                        search.high, smallest > 0 ? search.median / smallest : 0);
        }
    }
    std::printf("(target: at Hash 1024 and 4096 the first search within %.2f times the one at Hash 16)\n",
                FirstSearchTarget);
    return true;
}

// ---- "stop" ------------------------------------------------------------------------

constexpr int StopHashes[] = {128, 1024};
constexpr int StopDelayMaxMs = 200;  // "stop" comes this long after "go" at most
constexpr double StopTargetMs = 50;

bool MeasureStop(const std::vector<NamedEngine>& engines, int tries) {
    std::printf("-- \"position fen\" + \"go infinite\", \"stop\" 0 to %d ms later: \"stop\" to \"bestmove\", "
                "%d tries, one process per engine and Hash (target: max under %.0f ms) --\n",
                StopDelayMaxMs, tries, StopTargetMs);
    std::printf("%-12s %6s %10s %10s %10s %10s\n", "engine", "Hash", "median ms", "90% ms", "max ms", "min ms");
    for (const int megabytes : StopHashes) {
        std::vector<std::unique_ptr<EnginePipe>> running;
        for (const NamedEngine& e : engines) {
            running.push_back(std::make_unique<EnginePipe>(e.path));
            if (!StartWithHash(*running.back(), megabytes)) return false;
        }
        // The same moments for every engine.
        std::mt19937 random(megabytes);
        std::vector<std::vector<double>> latencies(engines.size());
        for (int t = 0; t < tries; ++t) {
            const int delayMs = static_cast<int>(random() % StopDelayMaxMs);
            for (size_t e = 0; e < engines.size(); ++e) {
                EnginePipe& engine = *running[e];
                if (!engine.Send(BenchPositionLine(t) + "\ngo infinite")) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                const auto latency = UntilBestMove(engine, "stop");
                if (!latency) return false;
                latencies[e].push_back(*latency);
            }
        }
        for (size_t e = 0; e < engines.size(); ++e) {
            std::vector<double> sorted = latencies[e];
            std::sort(sorted.begin(), sorted.end());
            const Summary s = Summarise(sorted);
            std::printf("%-12s %6d %10.1f %10.1f %10.1f %10.1f\n", engines[e].name.c_str(), megabytes, s.median,
                        sorted[sorted.size() * 9 / 10], s.high, s.low);
        }
    }
    return true;
}

}  // namespace

std::vector<NamedEngine> EnginesToCompare(const BenchOptions& options) {
    std::vector<NamedEngine> engines = {{"Torvanell", options.engine}};
    if (!options.baseline.empty()) {
        if (ProgramExists(options.baseline))
            engines.push_back({"baseline", options.baseline});
        else
            std::printf("(no baseline at %s: it is left out)\n", options.baseline.c_str());
    }
    return engines;
}

bool RunTableBenchmarks(const BenchOptions& options) {
    const std::vector<NamedEngine> engines = EnginesToCompare(options);
    std::printf("== the hash tables around the searches ==\n");
    bool ok = MeasureSystemTime(engines);
    ok = MeasureFirstSearch(engines) && ok;
    ok = MeasureStop(engines, options.stopTries) && ok;
    if (!ok) std::printf("an engine did not answer in time\n");
    std::printf("\n");
    return ok;
}

}  // namespace bench
