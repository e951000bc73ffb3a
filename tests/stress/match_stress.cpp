// Match play against itself, as a match manager runs it: a new game, the whole game
// in every "position" line, real clocks (or a node limit per move), "isready" and
// "stop" at random moments, pondering with "ponderhit" or "stop", some games from
// FEN positions and some in Chess960 (engines and rule program switched to it) from
// its start positions. Every move and every expected reply is checked with an independent
// rule program; a move that overruns its clock, a missing answer, an engine that
// dies or stops answering are counted. The last line is the tally.
//
//   torvanell_stress [--games N] [--tc BASE+INC (ms)] [--nodes N] [--parallel P]
//                    [--seed S] [--engine PATH] [--oracle PATH] [--quiet]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "chess960_positions.h"
#include "peer.h"
#include "rules_oracle.h"

namespace {

using stress::NowMs;
using stress::Peer;
using stress::PositionFacts;
using stress::RulesOracle;

// ---- settings ---------------------------------------------------------------------------
constexpr int PlyCap = 600;
constexpr int64_t ClockGraceMs = 50;        // a move may overrun its clock by this much
constexpr int64_t HangAfterClockMs = 10000; // no answer this long after the clock ran out: a hang
constexpr int64_t NodeModeHangMs = 60000;   // the same for node-limited moves (sanitized builds are slow)
constexpr int ReplyTimeoutMs = 20000;       // readyok, and bestmove after stop
constexpr int IsReadyOneIn = 4;             // moves with an "isready" while they are searched
constexpr int StopOneIn = 20;               // moves ended by "stop"
constexpr int PonderGameOneIn = 3;          // games in which both sides ponder
constexpr int FenGameOneIn = 5;             // games from one of the positions below
constexpr int Chess960GameOneIn = 4;        // Chess960 games, from a start position drawn

const char* const StartFens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkb1r/pp1p1ppp/4pn2/2pP4/2P5/8/PP2PPPP/RNBQKBNR w KQkq c6 0 4",
    "8/8/4k3/8/2p5/8/B2P4/4K3 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/P6k/8/8/8/8/6pK/8 w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
};

struct Options {
    int games = 200;
    int64_t baseMs = 1000;
    int64_t incrementMs = 10;
    int nodes = 0;  // > 0: every move under this node limit instead of clocks
    int parallel = 0;
    uint64_t seed = 1;
    std::string engine = TORVANELL_BINARY;
    std::string oracle = "/usr/games/stockfish";
    bool quiet = false;
};
Options Settings;

struct Tally {
    std::atomic<int> games{0}, illegal{0}, timeLosses{0}, crashes{0}, hangs{0};
    std::atomic<int> earlyPonderAnswers{0}, unaskedAnswers{0};
    std::atomic<int> decisive{0}, draws{0}, moves{0};
    std::atomic<int64_t> leastTimeLeftMs{INT64_MAX};  // clock minus time taken, over all timed moves
};
Tally Counts;
std::mutex OutputMutex;

void Report(const std::string& text) {
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

bool ClockMode() { return Settings.nodes <= 0; }

// ---- one engine in a game -------------------------------------------------------------------
struct Player {
    Peer peer;
    int id = 0;
    bool searching = false;  // a "go" is out and its bestmove not read yet
    bool pondering = false;  // ... and it is a ponder search
    std::string ponderMove;
    std::string ponderPosition;
    int readiesOut = 0;      // "isready" sent, "readyok" not read yet
    std::string bestLine;    // the last bestmove line read
    uint64_t bestAt = 0;     // when it was read

    bool Restart() {
        searching = pondering = false;
        readiesOut = 0;
        bestLine.clear();
        return peer.Start(Settings.engine, false);
    }
};

// Reads every line the player has written so far.
void Drain(Player& p, const std::string& where) {
    std::string line;
    while (p.peer.TakeLine(line)) {
        if (line == "readyok") {
            --p.readiesOut;
        } else if (line.rfind("bestmove", 0) == 0) {
            if (!p.searching) {
                ++Counts.unaskedAnswers;
                Report("fault: " + where + ": engine " + std::to_string(p.id) + " wrote '" + line +
                       "' with no search running");
                continue;
            }
            p.searching = false;
            p.bestLine = line;
            p.bestAt = NowMs();
        }
    }
}

struct BestMove {
    std::string move, ponder;
};

BestMove ParseBest(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    BestMove best;
    words >> word >> best.move;
    while (words >> word) {
        if (word == "ponder") words >> best.ponder;
    }
    return best;
}

std::string Join(const std::string& base, const std::vector<std::string>& moves) {
    if (moves.empty()) return base;
    std::string line = base + " moves";
    for (const std::string& m : moves) line += " " + m;
    return line;
}

enum class Wait { Answered, Crashed, Hung };

// Waits for the player's bestmove (and for every readyok it owes), pumping the
// other player too; sends "isready" and "stop" at the given moments.
Wait AwaitAnswer(Player& p, Player& other, uint64_t hangAt, uint64_t readyAt, uint64_t stopAt,
                 const std::string& where) {
    for (;;) {
        Drain(p, where);
        Drain(other, where);
        if (!p.searching && p.readiesOut <= 0) return Wait::Answered;
        if (p.peer.OutputEnded()) return Wait::Crashed;
        const uint64_t now = NowMs();
        if (now >= hangAt) return Wait::Hung;
        if (now >= readyAt) {
            p.peer.Send("isready");
            ++p.readiesOut;
            readyAt = UINT64_MAX;
        }
        if (now >= stopAt && p.searching) {
            p.peer.Send("stop");
            stopAt = UINT64_MAX;
        }
        const uint64_t next = std::min({hangAt, readyAt, p.searching ? stopAt : UINT64_MAX});
        Peer::Pump({&p.peer, &other.peer}, static_cast<int>(std::min<uint64_t>(next - now, 1000)));
    }
}

// ---- one worker: two engines, one rule program, games one after another ----------------------
class Worker {
public:
    explicit Worker(int index) : oracle_(Settings.oracle), index_(index) {
        players_[0].id = 2 * index;
        players_[1].id = 2 * index + 1;
    }

    bool Start() { return oracle_.Start(); }

    void Play(int game);
    void Finish();

private:
    void PlayMoves(int game);
    void SettleSearches(const std::string& where);
    void Fault(std::atomic<int>& counter, Player* culprit, const std::string& text);
    bool NewGame(Player& p, const std::string& where, bool chess960);
    std::string GoLimits(bool ponder, const int64_t clocks[2]) const;

    RulesOracle oracle_;
    Player players_[2];
    int index_;
};

void Worker::Fault(std::atomic<int>& counter, Player* culprit, const std::string& text) {
    ++counter;
    Report("fault: " + text);
    // An engine that broke down is replaced; the one that kept going keeps its process.
    if (culprit) culprit->peer.Kill();
}

bool Worker::NewGame(Player& p, const std::string& where, bool chess960) {
    if (!p.peer.Running() && !p.Restart()) {
        Report("cannot start " + Settings.engine);
        std::exit(2);
    }
    p.peer.SendLines({std::string("setoption name UCI_Chess960 value ") + (chess960 ? "true" : "false"), "ucinewgame",
                      "isready"});
    ++p.readiesOut;
    Player& other = &p == &players_[0] ? players_[1] : players_[0];
    const Wait w = AwaitAnswer(p, other, NowMs() + ReplyTimeoutMs, UINT64_MAX, UINT64_MAX, where);
    if (w == Wait::Answered) return true;
    Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, &p,
          where + ": engine " + std::to_string(p.id) + (w == Wait::Crashed ? " died" : " gave no readyok") +
              " after ucinewgame");
    return false;
}

std::string Worker::GoLimits(bool ponder, const int64_t clocks[2]) const {
    std::string go = ponder ? "go ponder" : "go";
    if (!ClockMode()) return go + " nodes " + std::to_string(Settings.nodes);
    return go + " wtime " + std::to_string(clocks[0]) + " btime " + std::to_string(clocks[1]) + " winc " +
           std::to_string(Settings.incrementMs) + " binc " + std::to_string(Settings.incrementMs);
}

void Worker::Play(int game) {
    ++Counts.games;
    PlayMoves(game);
    SettleSearches("after game " + std::to_string(game));
}

// A search still running when a game ended (a ponder search, or the other side's
// after a fault) is stopped, as a manager does.
void Worker::SettleSearches(const std::string& where) {
    for (Player& p : players_) {
        // A ponder search that already answered by itself has nothing to stop.
        p.pondering = false;
        if (!p.peer.Running() || !p.searching) continue;
        p.peer.Send("stop");
        Player& other = &p == &players_[0] ? players_[1] : players_[0];
        const Wait w = AwaitAnswer(p, other, NowMs() + ReplyTimeoutMs, UINT64_MAX, UINT64_MAX, where);
        if (w != Wait::Answered)
            Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, &p,
                  where + ": engine " + std::to_string(p.id) + " did not answer stop");
    }
}

void Worker::PlayMoves(int game) {
    std::mt19937_64 random(Settings.seed * 1000003u + static_cast<uint64_t>(game));
    // Chess960 games take precedence over the FEN positions, which are standard chess.
    const bool chess960 = game % Chess960GameOneIn == 2;
    const bool fromFen = !chess960 && game % FenGameOneIn == FenGameOneIn - 1;
    std::string base = "position startpos";
    if (chess960) base = "position fen " + chess960::StartFen(static_cast<int>(random() % 960));
    else if (fromFen) base = std::string("position fen ") + StartFens[(game / FenGameOneIn) % std::size(StartFens)];
    oracle_.SetChess960(chess960);
    const bool ponderGame = game % PonderGameOneIn == 1;
    Player* bySide[2] = {&players_[game % 2], &players_[1 - game % 2]};  // [0] plays White
    const std::string name = "game " + std::to_string(game);
    for (Player& p : players_) {
        if (!NewGame(p, name, chess960)) return;
    }

    std::vector<std::string> moves;
    std::map<std::string, int> seen;
    int64_t clocks[2] = {Settings.baseMs, Settings.baseMs};
    const int bookPlies = static_cast<int>(random() % (fromFen ? 2 : 6));
    std::string ponderToCheck;  // the last expected reply, checked in the next position
    std::string result;

    for (;;) {
        const std::string position = Join(base, moves);
        const std::string where = name + " ply " + std::to_string(moves.size() + 1);
        const PositionFacts facts = oracle_.Facts(position);
        if (!facts.ok) {
            Report("the rule program failed on: " + position);
            std::exit(2);
        }
        if (!ponderToCheck.empty() && !facts.IsLegal(ponderToCheck)) {
            ++Counts.illegal;
            Report("fault: " + where + ": illegal ponder move " + ponderToCheck + " after: " + position);
        }
        ponderToCheck.clear();
        const int repeats = ++seen[facts.repetitionKey];
        if (facts.legal.empty()) result = facts.inCheck ? "checkmate" : "stalemate";
        else if (facts.halfmoveClock >= 100) result = "fifty moves";
        else if (repeats >= 3) result = "threefold repetition";
        else if (facts.deadDraw) result = "insufficient material";
        else if (static_cast<int>(moves.size()) >= PlyCap) result = "ply cap";
        if (!result.empty()) break;

        if (static_cast<int>(moves.size()) < bookPlies) {
            moves.push_back(facts.legal[random() % facts.legal.size()]);
            continue;
        }

        const int side = facts.whiteToMove ? 0 : 1;
        Player& mover = *bySide[side];
        Player& other = *bySide[1 - side];
        const int64_t clockBefore = clocks[side];
        uint64_t start = 0;
        bool answeredEarly = false;

        if (mover.pondering) {
            mover.pondering = false;
            Drain(mover, where);
            if (mover.ponderMove == moves.back()) {
                // The expected reply came: the ponder search goes on as the real one.
                answeredEarly = !mover.searching;
                mover.peer.Send("ponderhit");
                start = NowMs();
            } else {
                answeredEarly = !mover.searching;
                const uint64_t stopped = NowMs();
                mover.peer.Send("stop");
                const Wait w = AwaitAnswer(mover, other, stopped + ReplyTimeoutMs, UINT64_MAX, UINT64_MAX, where);
                if (w != Wait::Answered) {
                    Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, &mover,
                          where + ": engine " + std::to_string(mover.id) +
                              (w == Wait::Crashed ? " died" : " did not answer stop") + " while pondering");
                    return;
                }
                if (answeredEarly && ClockMode()) {
                    ++Counts.earlyPonderAnswers;
                    Report("fault: " + where + ": engine " + std::to_string(mover.id) +
                           " answered a ponder search before stop: " + mover.bestLine);
                }
                answeredEarly = false;
                const BestMove ponderBest = ParseBest(mover.bestLine);
                const PositionFacts ponderFacts = oracle_.Facts(mover.ponderPosition);
                const bool noMove = ponderFacts.legal.empty() && ponderBest.move == "0000";
                if (!noMove && !ponderFacts.IsLegal(ponderBest.move)) {
                    Fault(Counts.illegal, nullptr,
                          where + ": illegal move '" + mover.bestLine + "' after stop, pondering on: " +
                              mover.ponderPosition);
                    return;
                }
            }
        }
        if (start == 0) {
            mover.peer.SendLines({position, GoLimits(false, clocks)});
            mover.searching = true;
            start = NowMs();
        }
        if (answeredEarly && ClockMode()) {
            ++Counts.earlyPonderAnswers;
            Report("fault: " + where + ": engine " + std::to_string(mover.id) +
                   " answered a ponder search before ponderhit: " + mover.bestLine);
        }

        // A move takes about a 41st of the clock plus the increment.
        const uint64_t typical =
            ClockMode() ? static_cast<uint64_t>(std::max<int64_t>(clockBefore, 0) / 41 + Settings.incrementMs) : 5;
        const uint64_t readyAt = random() % IsReadyOneIn == 0 ? start + random() % (typical + 1) : UINT64_MAX;
        const uint64_t stopAt = random() % StopOneIn == 0 ? start + random() % (typical + 1) : UINT64_MAX;
        const uint64_t hangAt =
            start + static_cast<uint64_t>(ClockMode() ? std::max<int64_t>(clockBefore, 0) + HangAfterClockMs
                                                      : NodeModeHangMs);
        const Wait w = AwaitAnswer(mover, other, hangAt, readyAt, stopAt, where);
        if (w != Wait::Answered) {
            Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, &mover,
                  where + ": engine " + std::to_string(mover.id) +
                      (w == Wait::Crashed ? " died" : mover.searching ? " gave no bestmove" : " gave no readyok") +
                      " on: " + position);
            return;
        }
        const int64_t elapsed = answeredEarly ? 0 : static_cast<int64_t>(mover.bestAt - start);
        const BestMove best = ParseBest(mover.bestLine);
        ++Counts.moves;
        if (ClockMode()) {
            const int64_t left = clockBefore - elapsed;
            int64_t least = Counts.leastTimeLeftMs;
            while (left < least && !Counts.leastTimeLeftMs.compare_exchange_weak(least, left)) {
            }
        }
        if (ClockMode() && elapsed > clockBefore + ClockGraceMs) {
            Fault(Counts.timeLosses, nullptr,
                  where + ": engine " + std::to_string(mover.id) + " took " + std::to_string(elapsed) + " ms with " +
                      std::to_string(clockBefore) + " ms on its clock: " + position + " / " +
                      GoLimits(false, clocks));
            return;
        }
        if (!facts.IsLegal(best.move)) {
            Fault(Counts.illegal, nullptr, where + ": illegal move '" + mover.bestLine + "' on: " + position);
            return;
        }
        // An overrun within the grace empties the clock; it never goes below zero.
        if (ClockMode()) clocks[side] = std::max<int64_t>(clockBefore - elapsed, 0) + Settings.incrementMs;
        moves.push_back(best.move);
        ponderToCheck = best.ponder;

        if (ponderGame && !best.ponder.empty()) {
            std::vector<std::string> line = moves;
            line.push_back(best.ponder);
            mover.ponderMove = best.ponder;
            mover.ponderPosition = Join(base, line);
            mover.peer.SendLines({mover.ponderPosition, GoLimits(true, clocks)});
            mover.searching = mover.pondering = true;
        }
    }

    const bool decisive = result == "checkmate";
    ++(decisive ? Counts.decisive : Counts.draws);
    if (!Settings.quiet)
        Report(name + (fromFen ? " (fen)" : "") + (chess960 ? " (chess960)" : "") + (ponderGame ? " (ponder)" : "") + ": " + result + " after " +
               std::to_string(moves.size()) + " plies");
}

void Worker::Finish() {
    for (Player& p : players_) {
        if (!p.peer.Running()) continue;
        const int code = p.peer.Quit(ReplyTimeoutMs);
        if (code != 0) {
            ++Counts.crashes;
            Report("fault: engine " + std::to_string(p.id) + " ended with " + std::to_string(code) + " on quit");
        }
    }
}

int DefaultParallel() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp<long>(cores / 2, 1, 4));
}

bool ReadOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--quiet") {
            Settings.quiet = true;
        } else if (hasValue && arg == "--games") {
            Settings.games = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--nodes") {
            Settings.nodes = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--parallel") {
            Settings.parallel = std::atoi(argv[++i]);
        } else if (hasValue && arg == "--seed") {
            Settings.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (hasValue && arg == "--engine") {
            Settings.engine = argv[++i];
        } else if (hasValue && arg == "--oracle") {
            Settings.oracle = argv[++i];
        } else if (hasValue && arg == "--tc") {
            const std::string tc = argv[++i];
            const size_t plus = tc.find('+');
            Settings.baseMs = std::atoll(tc.c_str());
            Settings.incrementMs = plus == std::string::npos ? 0 : std::atoll(tc.c_str() + plus + 1);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    if (Settings.parallel <= 0) Settings.parallel = DefaultParallel();
    return Settings.games > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ReadOptions(argc, argv)) return 2;
    if (access(Settings.oracle.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "the rule program %s is missing\n", Settings.oracle.c_str());
        return 2;
    }
    const int workers = std::min(Settings.parallel, Settings.games);
    Report(std::to_string(Settings.games) + " games, " +
           (ClockMode() ? std::to_string(Settings.baseMs) + "+" + std::to_string(Settings.incrementMs) + " ms"
                        : std::to_string(Settings.nodes) + " nodes per move") +
           ", " + std::to_string(workers) + " at a time");
    std::atomic<int> nextGame{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([w, &nextGame] {
            Worker worker(w);
            if (!worker.Start()) {
                Report("cannot start the rule program " + Settings.oracle);
                std::exit(2);
            }
            for (int game; (game = nextGame++) < Settings.games;) worker.Play(game);
            worker.Finish();
        });
    }
    for (std::thread& t : threads) t.join();

    const int faults = Counts.earlyPonderAnswers + Counts.unaskedAnswers;
    Report("moves " + std::to_string(Counts.moves.load()) + " checkmates " + std::to_string(Counts.decisive.load()) +
           " draws " + std::to_string(Counts.draws.load()) +
           (ClockMode() ? " least-time-left-ms " + std::to_string(Counts.leastTimeLeftMs.load()) : std::string()));
    Report("protocol faults: bestmove before ponderhit " + std::to_string(Counts.earlyPonderAnswers.load()) +
           ", bestmove with no search " + std::to_string(Counts.unaskedAnswers.load()));
    Report("games " + std::to_string(Counts.games.load()) + " illegal " +
           std::to_string(Counts.illegal.load()) + " time-losses " + std::to_string(Counts.timeLosses.load()) +
           " crashes " + std::to_string(Counts.crashes.load()) + " hangs " + std::to_string(Counts.hangs.load()));
    const bool clean = Counts.illegal == 0 && Counts.timeLosses == 0 && Counts.crashes == 0 && Counts.hangs == 0;
    return clean && faults == 0 ? 0 : 1;
}
