// perft speed of Torvanell and of the peer engine, both driven over pipes exactly
// as a GUI would drive them, timed from sending the command to the summary line.
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "bench_sections.h"
#include "engine_pipe.h"

namespace bench {

namespace {

struct PerftCase {
    const char* name;
    const char* position;  // the text after "position "
    int depth;
    // The known correct count, which Torvanell's answer must match for the run to pass.
    uint64_t nodes;
};

constexpr PerftCase Cases[] = {
    {"start position", "startpos", 6, 119060324},
    {"Kiwipete", "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690},
};

// Ten minutes, since a slow build still has to finish a perft of more than a hundred million
// nodes.
constexpr int PerftTimeoutMs = 600000;

struct Timing {
    // Starts as false, so each early return in TimePerft reports a failed run without further
    // work.
    bool ok = false;
    uint64_t nodes = 0;
    double ms = 0;
};

// One engine and how to ask it for a perft.
struct Dialect {
    const char* perftCommand;  // followed by the depth
    // Has to match the start of the line exactly, as WaitForPrefix skips all the others, such as
    // the counts per move.
    const char* totalPrefix;   // the line carrying the total
    const char* totalFormat;   // sscanf format reading the total from it
};
constexpr Dialect TorvanellDialect = {"perft ", "Nombre de noeuds", "Nombre de noeuds : %" SCNu64};
constexpr Dialect StockfishDialect = {"go perft ", "Nodes searched", "Nodes searched: %" SCNu64};

// An engine answers "isready" once it has dealt with the commands before it, so a "readyok" means
// that they are done.
bool Sync(EnginePipe& engine) { return engine.Send("isready") && engine.WaitForPrefix("readyok").has_value(); }

Timing TimePerft(EnginePipe& engine, const Dialect& dialect, const PerftCase& c) {
    Timing t;
    // Synchronising before the clock is read keeps the set-up of the position out of the perft
    // time.
    if (!engine.Send(std::string("position ") + c.position) || !Sync(engine)) return t;
    const Clock::time_point sent = Clock::now();
    if (!engine.Send(dialect.perftCommand + std::to_string(c.depth))) return t;
    const auto line = engine.WaitForPrefix(dialect.totalPrefix, PerftTimeoutMs);
    if (!line) return t;
    t.ms = MillisecondsBetween(sent, engine.LineTime());
    // A line with the right prefix but no readable number leaves ok false, although the time is
    // already filled in.
    t.ok = std::sscanf(line->c_str(), dialect.totalFormat, &t.nodes) == 1;
    return t;
}

// The empty prefix takes the first line the engine prints, its banner, so that process start-up is
// over before anything is timed.
bool StartTorvanell(EnginePipe& engine) { return engine.Started() && engine.WaitForPrefix("").has_value(); }

bool StartStockfish(EnginePipe& engine) {
    // Waiting for "uciok" also skips the banner and the option list printed before it.
    if (!engine.Started() || !engine.Send("uci") || !engine.WaitForPrefix("uciok")) return false;
    return engine.Send("setoption name Threads value 1") && Sync(engine);
}

// 119060324 nodes in 500 ms give about 238 million a second. A run without a time gives 0 instead
// of a division by zero.
double Nps(const Timing& t) { return t.ms > 0 ? static_cast<double>(t.nodes) * 1000.0 / t.ms : 0; }

// Keeps the fastest of the runs; a failed or wrong run spoils the whole entry.
void Keep(Timing& best, const Timing& run, bool first) {
    // The first run replaces the empty entry. A failed run replaces it too, and after that nothing
    // but a new first run can set ok to true again.
    if (first || !run.ok) {
        best = run;
        return;
    }
    // The count is fixed for a position and depth, so two runs that disagree mean that one of them
    // is wrong.
    if (run.nodes != best.nodes) best.ok = false;
    if (run.ms < best.ms) best.ms = run.ms;
}

}  // namespace

bool RunPerftComparison(const BenchOptions& options) {
    const bool withPeer = ProgramExists(options.stockfish);
    std::printf("== perft, one thread, timed over pipes from the command to the total (fastest of %d) ==\n",
                options.perftRuns);
    if (!withPeer) std::printf("(no %s: the comparison is skipped)\n", options.stockfish.c_str());

    EnginePipe torvanell(options.engine);
    if (!StartTorvanell(torvanell)) {
        std::printf("Torvanell did not start: %s\n", options.engine.c_str());
        return false;
    }
    EnginePipe* peer = nullptr;
    // The engine cannot be copied or moved, so it is built in place, and only when there is a
    // program to run. The pointer above stays null unless it also answered, and later code tests
    // just the pointer.
    std::optional<EnginePipe> stockfish;
    if (withPeer) stockfish.emplace(options.stockfish);
    if (withPeer && StartStockfish(*stockfish)) peer = &*stockfish;
    if (withPeer && peer == nullptr) std::printf("(stockfish did not answer: the comparison is skipped)\n");

    constexpr int CaseCount = sizeof Cases / sizeof Cases[0];
    Timing ours[CaseCount], theirs[CaseCount];
    for (int run = 0; run < options.perftRuns; ++run) {
        // Alternating the engines spreads any drift of the machine over both.
        for (int i = 0; i < CaseCount; ++i) {
            Keep(ours[i], TimePerft(torvanell, TorvanellDialect, Cases[i]), run == 0);
            if (peer) Keep(theirs[i], TimePerft(*peer, StockfishDialect, Cases[i]), run == 0);
        }
    }

    bool allRight = true;
    std::printf("%-16s %5s %11s %16s %16s %10s\n", "position", "depth", "nodes", "Torvanell nps",
                "stockfish nps", "ratio");
    for (int i = 0; i < CaseCount; ++i) {
        const PerftCase& c = Cases[i];
        // The time plays no part here: only a missing or wrong total makes the section fail.
        const bool right = ours[i].ok && ours[i].nodes == c.nodes;
        allRight = allRight && right;
        // The dashes stay in the row when there is no peer or its run failed.
        char peerNps[32] = "-", ratio[32] = "-";
        if (peer && theirs[i].ok) {
            std::snprintf(peerNps, sizeof peerNps, "%.1f M", Nps(theirs[i]) / 1e6);
            // Both engines search the same tree, so with equal counts this is also the peer's time
            // over ours: 2000 ms against 500 ms prints 4.00.
            std::snprintf(ratio, sizeof ratio, "%.2f", Nps(ours[i]) / Nps(theirs[i]));
        }
        std::printf("%-16s %5d %11" PRIu64 " %14.1f M %16s %10s\n", c.name, c.depth, c.nodes, Nps(ours[i]) / 1e6,
                    peerNps, ratio);
        if (!right) {
            std::printf("  WRONG: Torvanell %s (%" PRIu64 " nodes)\n", ours[i].ok ? "miscounted" : "gave no total",
                        ours[i].nodes);
        }
        // A different count from the peer is only noted and does not change the result of the run.
        if (peer && theirs[i].ok && theirs[i].nodes != c.nodes)
            std::printf("  note: stockfish counted %" PRIu64 "\n", theirs[i].nodes);
    }
    std::printf("(ratio: Torvanell's speed over stockfish's; above 1 means Torvanell is faster)\n\n");
    return allRight;
}

}  // namespace bench
