// The search benchmark, through the real binary over pipes as a GUI drives it:
//
// - The positions of the built-in bench, each searched to its depth ("go depth D")
//   by an engine process of its own, right after "ucinewgame", and timed. The exact
//   node counts (taken on the engine's code in a child process, as the binary prints
//   no final total) add up to the built-in bench's signature: a fresh process is in
//   the start-up state that every bench search starts from.
// - "go nodes" on some of those positions for Torvanell and for the peer engine,
//   alternating position by position, each timed from "go" to "bestmove".
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_sections.h"
#include "bench_signature.h"
#include "engine_pipe.h"
#include "hash/trans_table.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "uci/bench_positions.h"
#include "uci/game_record.h"
#include "uci/interpreter.h"

namespace bench {

namespace {

using uci::BenchPosition;
using uci::BenchPositions;

// The positions also searched side by side with the peer engine: the openings,
// middlegames and heavy endings whose ratio the target was set on.
constexpr std::string_view ComparedPositions[] = {
    "start position", "Sicilian, Najdorf", "Queen's Gambit Decl.", "Kiwipete",
    "perft position 6", "French, Classical", "rook ending", "queen ending",
};

constexpr bool Compared(const BenchPosition& c) {
    for (const std::string_view name : ComparedPositions)
        if (name == c.name) return true;
    return false;
}

// A name that matches no bench position would drop it from the comparison unseen.
constexpr bool EveryComparedNameIsABenchPosition() {
    int found = 0;
    for (const BenchPosition& c : BenchPositions) found += Compared(c);
    return found == sizeof ComparedPositions / sizeof ComparedPositions[0];
}
static_assert(EveryComparedNameIsABenchPosition());

constexpr int CompareNodes = 3000000;
constexpr int SearchTimeoutMs = 120000;
constexpr int SetupTimeoutMs = 10000;

// What one search printed, read as a GUI reads it.
struct SearchResult {
    bool answered = false;  // a "bestmove" line came
    double ms = 0;          // from sending "go" to reading "bestmove"
    std::string bestMove;
    // The latest info line that carries a node count.
    uint64_t lastNodes = 0;
    // The latest info line with nodes and a nonzero time: the engine's own rate.
    uint64_t clockNodes = 0;
    uint64_t clockMs = 0;
};

// The number after " key " in an info line.
std::optional<uint64_t> InfoField(const std::string& line, std::string_view key) {
    std::string token(1, ' ');
    token.append(key).push_back(' ');
    const size_t at = line.find(token);
    if (at == std::string::npos) return std::nullopt;
    const char* begin = line.c_str() + at + token.size();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin) return std::nullopt;
    return static_cast<uint64_t>(value);
}

void ReadInfo(const std::string& line, SearchResult& r) {
    const auto nodes = InfoField(line, "nodes");
    if (!nodes) return;
    r.lastNodes = *nodes;
    const auto time = InfoField(line, "time");
    if (time && *time > 0) {
        r.clockNodes = *nodes;
        r.clockMs = *time;
    }
}

// Sends the "go" line and reads everything up to the "bestmove" line.
SearchResult Search(EnginePipe& engine, const std::string& go) {
    SearchResult r;
    const Clock::time_point sent = Clock::now();
    if (!engine.Send(go)) return r;
    for (;;) {
        const int left = SearchTimeoutMs - static_cast<int>(MillisecondsBetween(sent, Clock::now()));
        if (left <= 0) return r;
        const auto line = engine.WaitForPrefix("", left);
        if (!line) return r;
        if (line->starts_with("bestmove")) {
            r.answered = true;
            r.ms = MillisecondsBetween(sent, engine.LineTime());
            const size_t begin = line->find_first_not_of(' ', 8);
            if (begin != std::string::npos) r.bestMove = line->substr(begin, line->find(' ', begin) - begin);
            return r;
        }
        if (line->starts_with("info")) ReadInfo(*line, r);
    }
}

bool Sync(EnginePipe& engine) {
    return engine.Send("isready") && engine.WaitForPrefix("readyok", SetupTimeoutMs).has_value();
}

// A fresh game in the case's position, ready to search.
bool SetUp(EnginePipe& engine, const BenchPosition& c) {
    return engine.Send(std::string("ucinewgame\nposition ") + c.position) && Sync(engine);
}

// The exact node count of one search. The binary prints no final total, so the same
// commands run on the engine's own code in a child process of ours: a fresh engine
// state per position, the search's output thrown away, and an input that never ends.
std::optional<uint64_t> ExactNodes(const BenchPosition& c) {
    int result[2];
    if (pipe(result) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(result[0]);
        int silence[2];
        if (pipe(silence) != 0) _exit(1);
        dup2(silence[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        hash::AllocateHashTables();
        search::PlyLimit = search::PlyLimitDefault;
        position::InitBoardTables();
        uci::ResetGame();
        uci::InterpretCommand("ucinewgame");
        uci::InterpretCommand(std::string("position ") + c.position);
        uci::InterpretCommand("go depth " + std::to_string(c.depth));
        const uint64_t nodes = search::Thread().nodes;
        _exit(write(result[1], &nodes, sizeof nodes) == sizeof nodes ? 0 : 1);
    }
    close(result[1]);
    uint64_t nodes = 0;
    const ssize_t got = read(result[0], &nodes, sizeof nodes);
    close(result[0]);
    waitpid(pid, nullptr, 0);
    if (got != static_cast<ssize_t>(sizeof nodes)) return std::nullopt;
    return nodes;
}

double Mnps(uint64_t nodes, double ms) { return ms > 0 ? static_cast<double>(nodes) / ms / 1000.0 : 0; }

// One fixed search in a fresh process of `program`; not answered on any failure.
SearchResult FixedSearch(const std::string& program, const BenchPosition& c) {
    EnginePipe engine(program);
    SearchResult r;
    if (engine.Started() && engine.WaitForPrefix("", SetupTimeoutMs) && SetUp(engine, c))
        r = Search(engine, "go depth " + std::to_string(c.depth));
    return r;
}

// The fastest of `runs` searches of this build and, when there is one, of the
// baseline, taken in turn.
void TimeFixedSearch(const BenchOptions& options, const BenchPosition& c, SearchResult& ours, SearchResult& theirs) {
    const bool withBaseline = !options.baseline.empty();
    for (int run = 0; run < options.searchRuns; ++run) {
        const SearchResult a = FixedSearch(options.engine, c);
        if (!a.answered) {
            ours = a;
            return;
        }
        if (run == 0 || a.ms < ours.ms) ours = a;
        if (!withBaseline) continue;
        const SearchResult b = FixedSearch(options.baseline, c);
        if (b.answered && (!theirs.answered || b.ms < theirs.ms)) theirs = b;
    }
}

bool RunFixedDepths(const BenchOptions& options) {
    const bool withBaseline = !options.baseline.empty() && ProgramExists(options.baseline);
    std::printf("== fixed search: \"go depth D\" after \"ucinewgame\", one fresh engine process per position%s ==\n",
                withBaseline ? ", beside the baseline" : "");
    if (!options.baseline.empty() && !withBaseline) std::printf("(no %s: no baseline)\n", options.baseline.c_str());
    std::printf("%-22s %5s %12s %10s %9s", "position", "depth", "nodes", "time ms", "Mnps");
    if (withBaseline) std::printf(" %10s %8s", "base ms", "speed-up");
    std::printf("  %s\n", "bestmove");
    uint64_t signature = 0;
    double totalMs = 0, countedMs = 0, baseMs = 0, pairedMs = 0;
    int uncounted = 0;
    bool ok = true;
    BenchOptions timing = options;
    if (!withBaseline) timing.baseline.clear();
    for (const BenchPosition& c : BenchPositions) {
        SearchResult r, base;
        TimeFixedSearch(timing, c, r, base);
        if (!r.answered) {
            std::printf("%-22s %5d  NO ANSWER: the engine gave no \"bestmove\"\n", c.name, c.depth);
            ok = false;
            ++uncounted;
            continue;
        }
        totalMs += r.ms;
        char nodes[32] = "NO COUNT";
        double rate = 0;
        const auto exact = ExactNodes(c);
        if (exact) {
            std::snprintf(nodes, sizeof nodes, "%" PRIu64, *exact);
            signature += *exact;
            countedMs += r.ms;
            rate = Mnps(*exact, r.ms);
        } else {
            ++uncounted;
            ok = false;
        }
        std::printf("%-22s %5d %12s %10.1f %9.2f", c.name, c.depth, nodes, r.ms, rate);
        if (withBaseline && base.answered) {
            std::printf(" %10.1f %8.2f", base.ms, base.ms / r.ms);
            baseMs += base.ms;
            pairedMs += r.ms;
        } else if (withBaseline) {
            std::printf(" %10s %8s", "-", "-");
        }
        std::printf("  %s\n", r.bestMove.c_str());
    }
    std::printf("%-22s %5s %12" PRIu64 " %10.1f %9.2f", "TOTAL", "", signature, totalMs, Mnps(signature, countedMs));
    if (withBaseline && pairedMs > 0) std::printf(" %10.1f %8.2f", baseMs, baseMs / pairedMs);
    std::printf("\n");
    std::printf("node signature: %" PRIu64 "%s\n", signature,
                uncounted > 0 ? "  (INCOMPLETE: a position above gave no count)" : "");
    if (uncounted == 0 && signature != testing_engine::BenchSignature) {
        std::printf("SIGNATURE CHANGED: recorded %" PRIu64 ", now %" PRIu64 "\n", testing_engine::BenchSignature,
                    signature);
        ok = false;
    }
    std::printf("(nodes: every node each search entered, counted on the engine's own code in a fresh child\n"
                " process, since the binary prints no final total. time: the binary, from \"go\" to \"bestmove\",\n"
                " the fastest of %d. Mnps: those nodes over that time.%s)\n\n",
                options.searchRuns,
                withBaseline ? " speed-up: the baseline's time over this build's, the same searches;\n"
                               " target: a TOTAL speed-up of at least 1.4 over the engine of a9f8905" : "");
    return ok;
}

bool StartStockfish(EnginePipe& engine) {
    if (!engine.Started() || !engine.Send("uci") || !engine.WaitForPrefix("uciok", SetupTimeoutMs)) return false;
    return engine.Send("setoption name Threads value 1\nsetoption name Hash value 64") && Sync(engine);
}

bool StartTorvanell(EnginePipe& engine) {
    // Threads is not one of Torvanell's options and is ignored; it is sent alike to both.
    return engine.Started() && engine.WaitForPrefix("", SetupTimeoutMs) &&
           engine.Send("setoption name Threads value 1\nsetoption name Hash value 64") && Sync(engine);
}

bool RunComparison(const BenchOptions& options) {
    std::printf("== side by side: \"go nodes %d\", one thread, Hash 64, timed from \"go\" to \"bestmove\" ==\n",
                CompareNodes);
    if (!ProgramExists(options.stockfish)) {
        std::printf("(no %s: the comparison is skipped)\n\n", options.stockfish.c_str());
        return true;
    }
    // One process each for the whole comparison, as in a match.
    EnginePipe torvanell(options.engine);
    if (!StartTorvanell(torvanell)) {
        std::printf("Torvanell did not start: %s\n\n", options.engine.c_str());
        return false;
    }
    EnginePipe stockfish(options.stockfish);
    if (!StartStockfish(stockfish)) {
        std::printf("(stockfish did not answer: the comparison is skipped)\n\n");
        return true;
    }

    const std::string go = "go nodes " + std::to_string(CompareNodes);
    std::printf("%-22s %13s %13s %16s  %s\n", "position", "Torvanell ms", "stockfish ms", "stockfish nodes",
                "bestmoves");
    double oursMs = 0, theirsMs = 0;
    uint64_t theirNodes = 0;
    int compared = 0;
    bool ok = true;
    for (const BenchPosition& c : BenchPositions) {
        if (!Compared(c)) continue;
        // Alternating the engines spreads any drift of the machine over both.
        SearchResult ours, theirs;
        if (SetUp(torvanell, c)) ours = Search(torvanell, go);
        if (SetUp(stockfish, c)) theirs = Search(stockfish, go);
        if (!ours.answered || !theirs.answered) {
            std::printf("%-22s  NO ANSWER from %s\n", c.name, !ours.answered ? "Torvanell" : "stockfish");
            ok = ok && ours.answered;
            continue;
        }
        ++compared;
        oursMs += ours.ms;
        theirsMs += theirs.ms;
        theirNodes += theirs.lastNodes;
        std::printf("%-22s %13.1f %13.1f %16" PRIu64 "  %s / %s\n", c.name, ours.ms, theirs.ms, theirs.lastNodes,
                    ours.bestMove.c_str(), theirs.bestMove.c_str());
    }
    if (compared > 0 && oursMs > 0 && theirsMs > 0) {
        // Torvanell stops at exactly the node limit; stockfish a little past it.
        const uint64_t ourNodes = static_cast<uint64_t>(compared) * CompareNodes;
        std::printf("%-22s %13.1f %13.1f %16" PRIu64 "\n", "TOTAL", oursMs, theirsMs, theirNodes);
        std::printf("Torvanell %.2f Mnps, stockfish %.2f Mnps\n", Mnps(ourNodes, oursMs), Mnps(theirNodes, theirsMs));
        std::printf("ratio of the total times (stockfish / Torvanell): %.2f  (nodes per second counted: %.2f; "
                    "target: at least 10)\n",
                    theirsMs / oursMs, Mnps(ourNodes, oursMs) / Mnps(theirNodes, theirsMs));
    }
    std::printf("\n");
    return ok;
}

bool RunBuiltInBench(const BenchOptions& options) {
    std::printf("== \"torvanell bench\": the built-in fixed searches, in one process ==\n");
    const std::string command = options.engine + " bench </dev/null";
    const Clock::time_point started = Clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    std::string last, line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
        } else {
            if (!line.empty()) last = line;
            line.clear();
        }
    }
    const bool exited = pclose(out) == 0;
    const double ms = MillisecondsBetween(started, Clock::now());
    unsigned long long nodes = 0, nps = 0;
    if (!exited || std::sscanf(last.c_str(), "%llu nodes %llu nps", &nodes, &nps) != 2) {
        std::printf("NO TOTAL: the bench ended without its \"N nodes M nps\" line\n\n");
        return false;
    }
    std::printf("%llu nodes, %llu nps by its own clock, %.1f ms for the whole process\n", nodes, nps, ms);
    if (nodes != testing_engine::BenchSignature) {
        std::printf("SIGNATURE CHANGED: recorded %" PRIu64 ", now %llu\n\n", testing_engine::BenchSignature, nodes);
        return false;
    }
    std::printf("\n");
    return true;
}

}  // namespace

bool RunSearchBenchmark(const BenchOptions& options) {
    bool ok = RunBuiltInBench(options);
    ok = RunFixedDepths(options) && ok;
    ok = RunComparison(options) && ok;
    return ok;
}

}  // namespace bench
