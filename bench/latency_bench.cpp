// How long Torvanell takes to start, and what a "position fen" command costs (it
// empties all three hash tables at the default Hash size).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_sections.h"
#include "engine_pipe.h"

namespace bench {

namespace {

constexpr int StartupRuns = 20;
constexpr int CommandSamples = 60;
constexpr int SearchedSamples = 5;
constexpr const char* KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct Summary {
    double median = 0, low = 0, high = 0;
};

Summary Summarise(std::vector<double> samples) {
    Summary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.median = samples[samples.size() / 2];
    s.low = samples.front();
    s.high = samples.back();
    return s;
}

void PrintRow(const char* what, const Summary& s) {
    std::printf("%-44s %9.3f ms  (%.3f .. %.3f)\n", what, s.median, s.low, s.high);
}

// Sends the lines together and times the "readyok" that the last of them asks for.
std::optional<double> RoundTrip(EnginePipe& engine, const std::string& lines) {
    const Clock::time_point sent = Clock::now();
    if (!engine.Send(lines) || !engine.WaitForPrefix("readyok", 10000)) return std::nullopt;
    return MillisecondsBetween(sent, engine.LineTime());
}

bool MeasureStartup(const BenchOptions& options) {
    std::vector<double> samples;
    for (int i = 0; i < StartupRuns; ++i) {
        EnginePipe engine(options.engine);
        if (!engine.Started() || !engine.WaitForPrefix("", 10000)) return false;
        samples.push_back(MillisecondsBetween(engine.StartTime(), engine.LineTime()));
    }
    PrintRow("start-up (process start to banner)", Summarise(samples));
    return true;
}

bool MeasurePositionCommand(const BenchOptions& options) {
    EnginePipe engine(options.engine);
    if (!engine.Started() || !engine.WaitForPrefix("", 10000)) return false;
    const std::string fen = std::string("position fen ") + KiwipeteFen;
    std::vector<double> bare, withFen;
    for (int i = 0; i < CommandSamples; ++i) {
        const auto a = RoundTrip(engine, "isready");
        const auto b = RoundTrip(engine, fen + "\nisready");
        if (!a || !b) return false;
        bare.push_back(*a);
        withFen.push_back(*b);
    }
    const Summary bareSummary = Summarise(bare), fenSummary = Summarise(withFen);
    PrintRow("\"isready\" round trip", bareSummary);
    PrintRow("\"position fen <Kiwipete>\" + \"isready\"", fenSummary);
    std::printf("%-44s %9.3f ms\n", "  so \"position fen\" itself (medians)", fenSummary.median - bareSummary.median);

    // After a search the tables hold touched pages, which emptying must give back.
    std::vector<double> searched;
    for (int i = 0; i < SearchedSamples; ++i) {
        if (!engine.Send(fen + "\ngo movetime 300") || !engine.WaitForPrefix("bestmove", 20000)) {
            std::printf("(no \"bestmove\" from a search: the case after a search is skipped)\n");
            return true;
        }
        const auto t = RoundTrip(engine, fen + "\nisready");
        if (!t) return false;
        searched.push_back(*t);
    }
    PrintRow("the same right after a 300 ms search", Summarise(searched));
    return true;
}

}  // namespace

bool RunLatencyBenchmarks(const BenchOptions& options) {
    std::printf("== start-up and position set-up at the default Hash, median (min .. max) ==\n");
    bool ok = MeasureStartup(options);
    ok = MeasurePositionCommand(options) && ok;
    if (!ok) std::printf("Torvanell did not answer in time\n");
    std::printf("\n");
    return ok;
}

}  // namespace bench
