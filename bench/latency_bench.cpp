// How long Torvanell takes to start, and what a "position fen" command costs (it
// empties all three hash tables at the default Hash size); beside the baseline
// engine when one is given, the two taking turns.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_sections.h"
#include "engine_pipe.h"
#include "summary.h"

namespace bench {

namespace {

constexpr int StartupRuns = 20;
constexpr int CommandSamples = 60;
// Far fewer than the plain samples, since each one is preceded by a 300 ms search.
constexpr int SearchedSamples = 5;
constexpr const char* KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The label is padded to 52 columns so that the figures of all rows line up.
void PrintRow(const std::string& what, const Summary& s) {
    std::printf("%-52s %9.3f ms  (%.3f .. %.3f)\n", what.c_str(), s.median, s.low, s.high);
}

// Sends the lines together and times the "readyok" that the last of them asks for.
std::optional<double> RoundTrip(EnginePipe& engine, const std::string& lines) {
    const Clock::time_point sent = Clock::now();
    // The time ends when the answer was read, not when this function gets to look at it, so the
    // string handling in between is left out.
    if (!engine.Send(lines) || !engine.WaitForPrefix("readyok", 10000)) return std::nullopt;
    return MillisecondsBetween(sent, engine.LineTime());
}

// Each call starts a process of its own. The result is computed before the destructor runs, so
// stopping the engine is not part of the time.
std::optional<double> StartupTime(const std::string& program) {
    EnginePipe engine(program);
    if (!engine.Started() || !engine.WaitForPrefix("", 10000)) return std::nullopt;
    return MillisecondsBetween(engine.StartTime(), engine.LineTime());
}

bool MeasureStartup(const std::vector<NamedEngine>& engines) {
    std::vector<std::vector<double>> samples(engines.size());
    for (int i = 0; i < StartupRuns; ++i) {
        // The engines take turns within each round, so a slow spell of the machine touches both
        // instead of only one.
        for (size_t e = 0; e < engines.size(); ++e) {
            const auto t = StartupTime(engines[e].path);
            // One missing answer gives up the whole measurement, and no row is printed from
            // partial samples.
            if (!t) return false;
            samples[e].push_back(*t);
        }
    }
    for (size_t e = 0; e < engines.size(); ++e)
        PrintRow("start-up (process start to banner), " + engines[e].name, Summarise(samples[e]));
    return true;
}

bool MeasurePositionCommand(const NamedEngine& named) {
    EnginePipe engine(named.path);
    if (!engine.Started() || !engine.WaitForPrefix("", 10000)) return false;
    const std::string fen = std::string("position fen ") + KiwipeteFen;
    std::vector<double> bare, withFen;
    for (int i = 0; i < CommandSamples; ++i) {
        const auto a = RoundTrip(engine, "isready");
        // Both lines go out in one write, so no gap between two sends gets into the time. The bare
        // "isready" before it measures the pipe and scheduling cost alone.
        const auto b = RoundTrip(engine, fen + "\nisready");
        if (!a || !b) return false;
        bare.push_back(*a);
        withFen.push_back(*b);
    }
    const Summary bareSummary = Summarise(bare), fenSummary = Summarise(withFen);
    std::printf("%s:\n", named.name.c_str());
    PrintRow("  \"isready\" round trip", bareSummary);
    PrintRow("  \"position fen <Kiwipete>\" + \"isready\"", fenSummary);
    // Subtracting removes the cost of the round trip: medians of 1.250 ms and 0.050 ms leave 1.200
    // ms for the command.
    std::printf("%-52s %9.3f ms\n", "    so \"position fen\" itself (medians)", fenSummary.median - bareSummary.median);

    // After a search the tables hold touched pages, which emptying may have to give back.
    std::vector<double> searched;
    for (int i = 0; i < SearchedSamples; ++i) {
        // Waiting for "bestmove" makes sure the search is over before the next round trip is
        // timed.
        if (!engine.Send(fen + "\ngo movetime 300") || !engine.WaitForPrefix("bestmove", 20000)) {
            std::printf("(no \"bestmove\" from a search: the case after a search is skipped)\n");
            // The main figures are already printed by now, so a search without an answer does not
            // fail the section.
            return true;
        }
        const auto t = RoundTrip(engine, fen + "\nisready");
        if (!t) return false;
        searched.push_back(*t);
    }
    PrintRow("  the same right after a 300 ms search", Summarise(searched));
    return true;
}

}  // namespace

bool RunLatencyBenchmarks(const BenchOptions& options) {
    const std::vector<NamedEngine> engines = EnginesToCompare(options);
    std::printf("== start-up and position set-up at the default Hash, median (min .. max) ==\n");
    bool ok = MeasureStartup(engines);
    // The call stands before "&& ok" so that the remaining engines are still measured after one
    // has failed.
    for (const NamedEngine& engine : engines) ok = MeasurePositionCommand(engine) && ok;
    if (!ok) std::printf("an engine did not answer in time\n");
    std::printf("\n");
    return ok;
}

}  // namespace bench
