// Match play as a match manager runs it: a new game, the whole game in every
// "position" line, real clocks (or a node limit per move). Two sides, by default the
// engine against itself; each may be another program and gets its own options.
// Stress runs add "isready" and "stop" at random moments, pondering with
// "ponderhit" or "stop", random first moves, FEN starts and Chess960 games from its
// start positions (engines and rule program switched to it); a match (--match) plays
// the opening list in pairs, colours swapped, and is scored for the first side.
// Every move and every expected reply is checked with an independent rule program;
// a move that overruns its clock, an illegal move, a missing answer, an engine that
// dies or stops answering are counted, and lose the game. The last line is the tally.
//
//   torvanell_stress [--games N] [--tc BASE+INC (ms)] [--nodes N] [--parallel P]
//                    [--seed S] [--engine CMD] [--first CMD] [--second CMD]
//                    [--first-option NAME=VALUE]... [--second-option NAME=VALUE]...
//                    [--vary NAME=VALUE,VALUE...]... [--match] [--ponder] [--label TEXT]
//                    [--oracle PATH] [--quiet]
//   torvanell_stress --self-test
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
#include "elo.h"
#include "match_player.h"
#include "match_settings.h"
#include "openings.h"
#include "rules_oracle.h"
#include "self_test.h"

namespace {

using stress::AwaitAnswer;
using stress::BestMove;
using stress::Drain;
using stress::Join;
using stress::MatchSettings;
using stress::NowMs;
using stress::ParseBest;
using stress::Player;
using stress::PositionFacts;
using stress::RulesOracle;
using stress::Wait;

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
constexpr int MaxBookPlies = 6;             // random first moves of a stress game (fewer from FENs)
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

MatchSettings Settings;
// The order in which a match takes the openings, one per pair of games.
std::vector<int> OpeningOrder;
// Half points of the first side in each game; each game's worker writes its own.
std::vector<int> GameHalfPoints;

struct Tally {
    std::atomic<int> games{0}, illegal{0}, timeLosses{0}, crashes{0}, hangs{0};
    std::atomic<int> earlyPonderAnswers{0}, unaskedAnswers{0};
    std::atomic<int> decisive{0}, draws{0}, moves{0};
    // Clock minus time taken, over all timed moves of a side.
    std::atomic<int64_t> leastTimeLeftMs[2] = {INT64_MAX, INT64_MAX};
    // Game results of the first side; a game lost by a fault is counted in both.
    std::atomic<int> wins{0}, losses{0}, drawn{0};
    std::atomic<int> faultLosses[2] = {0, 0};  // [side]
};
Tally Counts;
std::mutex OutputMutex;

void Report(const std::string& text) {
    // One lock covers the print and its flush, so lines from different workers stay whole and a
    // fault is out before a later std::exit.
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

bool ClockMode() { return Settings.nodes <= 0; }

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// A bestmove with no search running is a protocol fault; the game goes on.
void CountUnasked(const Player& p, const std::string& where, const std::string& line) {
    ++Counts.unaskedAnswers;
    Report("fault: " + where + ": " + p.Name() + " wrote '" + line + "' with no search running");
}

// ---- one worker: two engines, one rule program, games one after another ----------------------

// How a game ended, for the first side's score.
struct GameEnd {
    int winner = -1;  // the side that won, -1 for a draw
    std::string reason;
};

class Worker {
public:
    explicit Worker(int index) : oracle_(Settings.oracle) {
        for (int side = 0; side < 2; ++side) {
            players_[side].id = 2 * index + side;
            players_[side].side = side;
            players_[side].program = &Settings.sides[side];
            players_[side].onUnasked = CountUnasked;
        }
    }

    // Starts the rule program alone; the engines are started by NewGame when a game first needs
    // them.
    bool Start() { return oracle_.Start(); }

    void Play(int game);
    void Finish();

private:
    GameEnd PlayMoves(int game);
    void SettleSearches(const std::string& where);
    // Counts a fault; an engine that broke down (`kill`) is replaced, the one that
    // kept going keeps its process. The culprit loses the game.
    GameEnd Fault(std::atomic<int>& counter, Player& culprit, bool kill, const std::string& text);
    // `options` are sent before "ucinewgame".
    bool NewGame(Player& p, const std::vector<std::string>& options, bool chess960, const std::string& where,
                 GameEnd& end);
    std::string GoLimits(bool ponder, const int64_t clocks[2]) const;
    Player& Other(const Player& p) { return players_[1 - p.side]; }

    RulesOracle oracle_;
    Player players_[2];  // [side]
};

GameEnd Worker::Fault(std::atomic<int>& counter, Player& culprit, bool kill, const std::string& text) {
    ++counter;
    Report("fault: " + text);
    if (kill) culprit.peer.Kill();
    return GameEnd{1 - culprit.side, "loss by fault of " + culprit.Name()};
}

bool Worker::NewGame(Player& p, const std::vector<std::string>& options, bool chess960, const std::string& where,
                     GameEnd& end) {
    Wait w = Wait::Answered;
    const char* what = "";
    if (!p.peer.Running()) {
        if (!stress::Introduce(p, ReplyTimeoutMs, w)) {
            Report("cannot start " + p.program->Describe());
            std::exit(2);
        }
        what = w == Wait::Crashed ? " died" : " gave no uciok";
    }
    if (w == Wait::Answered) {
        std::vector<std::string> lines;
        for (const std::string& option : options) lines.push_back(stress::OptionLine(option));
        if (!Settings.match) lines.push_back(std::string("setoption name UCI_Chess960 value ") + (chess960 ? "true" : "false"));
        lines.insert(lines.end(), {"ucinewgame", "isready"});
        p.peer.SendLines(lines);
        ++p.readiesOut;
        w = AwaitAnswer(p, Other(p), NowMs() + ReplyTimeoutMs, UINT64_MAX, UINT64_MAX, where);
        what = w == Wait::Crashed ? " died after ucinewgame" : " gave no readyok after ucinewgame";
    }
    if (w == Wait::Answered) return true;
    end = Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, p, true, where + ": " + p.Name() + what);
    return false;
}

// clocks[0] is White's time and clocks[1] Black's, whichever side is to move. With the default
// settings the first search gets "go wtime 1000 btime 1000 winc 10 binc 10"; under a node limit
// the clocks are left out.
std::string Worker::GoLimits(bool ponder, const int64_t clocks[2]) const {
    std::string go = ponder ? "go ponder" : "go";
    if (!ClockMode()) return go + " nodes " + std::to_string(Settings.nodes);
    return go + " wtime " + std::to_string(clocks[0]) + " btime " + std::to_string(clocks[1]) + " winc " +
           std::to_string(Settings.incrementMs) + " binc " + std::to_string(Settings.incrementMs);
}

void Worker::Play(int game) {
    ++Counts.games;
    const GameEnd end = PlayMoves(game);
    ++(end.winner < 0 ? Counts.drawn : end.winner == 0 ? Counts.wins : Counts.losses);
    GameHalfPoints[game] = end.winner < 0 ? 1 : end.winner == 0 ? 2 : 0;
    if (end.reason.rfind("loss by fault", 0) == 0) ++Counts.faultLosses[1 - end.winner];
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
        const Wait w = AwaitAnswer(p, Other(p), NowMs() + ReplyTimeoutMs, UINT64_MAX, UINT64_MAX, where);
        if (w != Wait::Answered)
            Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, p, true,
                  where + ": " + p.Name() + " did not answer stop");
    }
}

GameEnd Worker::PlayMoves(int game) {
    std::mt19937_64 random(Settings.seed * 1000003u + static_cast<uint64_t>(game));
    // Chess960 games take precedence over the FEN positions, which are standard chess.
    const bool chess960 = !Settings.match && game % Chess960GameOneIn == 2;
    const bool fromFen = !Settings.match && !chess960 && game % FenGameOneIn == FenGameOneIn - 1;
    const std::string base =
        chess960  ? "position fen " + chess960::StartFen(static_cast<int>(random() % 960))
        : fromFen ? std::string("position fen ") + StartFens[(game / FenGameOneIn) % std::size(StartFens)]
                  : std::string("position startpos");
    oracle_.SetChess960(chess960);
    const bool ponderGame = Settings.match ? Settings.ponder : game % PonderGameOneIn == 1;
    // Games go in pairs on one start, the first side White in the first of them.
    Player* bySide[2] = {&players_[game % 2], &players_[1 - game % 2]};  // [0] plays White
    const std::string name = "game " + std::to_string(game);
    GameEnd end;
    // Drawn options, for each side on its own, from numbers of their own: the
    // game's sequence stays as it was, and a mixed seed keeps neighbouring games'
    // draws apart (the first outputs of neighbouring plain seeds are alike).
    std::mt19937_64 draws(SplitMix(Settings.seed ^ SplitMix(static_cast<uint64_t>(game))));
    std::vector<std::string> drawn[2];
    std::string drawnText;
    for (int side = 0; side < 2 && !Settings.variations.empty(); ++side) {
        drawnText += side == 0 ? " [first" : "; second";
        for (const stress::Variation& v : Settings.variations) {
            drawn[side].push_back(v.name + "=" + v.values[draws() % v.values.size()]);
            drawnText += " " + drawn[side].back();
        }
        drawnText += side == 0 ? "" : "]";
    }
    for (Player& p : players_) {
        if (!NewGame(p, drawn[p.side], chess960, name + drawnText, end)) return end;
    }

    // The first moves: a line from the opening list in a match, random ones in a stress run.
    std::vector<std::string> book;
    if (Settings.match) {
        std::istringstream line(stress::Openings[OpeningOrder[(game / 2) % OpeningOrder.size()]]);
        for (std::string move; line >> move;) book.push_back(move);
    }
    const int bookPlies =
        Settings.match ? static_cast<int>(book.size()) : static_cast<int>(random() % (fromFen ? 2 : MaxBookPlies));

    std::vector<std::string> moves;
    std::map<std::string, int> seen;
    int64_t clocks[2] = {Settings.baseMs, Settings.baseMs};
    std::string ponderToCheck;  // the last expected reply, checked in the next position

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
        if (facts.legal.empty() && facts.inCheck) end = {facts.whiteToMove ? bySide[1]->side : bySide[0]->side, "checkmate"};
        else if (facts.legal.empty()) end.reason = "stalemate";
        else if (facts.halfmoveClock >= 100) end.reason = "fifty moves";
        else if (repeats >= 3) end.reason = "threefold repetition";
        else if (facts.deadDraw) end.reason = "insufficient material";
        else if (static_cast<int>(moves.size()) >= PlyCap) end.reason = "ply cap";
        if (!end.reason.empty()) break;

        if (static_cast<int>(moves.size()) < bookPlies) {
            if (!Settings.match) {
                moves.push_back(facts.legal[random() % facts.legal.size()]);
                continue;
            }
            if (!facts.IsLegal(book[moves.size()])) {
                Report("the opening list has an illegal move " + book[moves.size()] + " after: " + position);
                std::exit(2);
            }
            moves.push_back(book[moves.size()]);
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
                if (w != Wait::Answered)
                    return Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, mover, true,
                                 where + ": " + mover.Name() +
                                     (w == Wait::Crashed ? " died" : " did not answer stop") + " while pondering");
                if (answeredEarly && ClockMode()) {
                    ++Counts.earlyPonderAnswers;
                    Report("fault: " + where + ": " + mover.Name() +
                           " answered a ponder search before stop: " + mover.bestLine);
                }
                answeredEarly = false;
                const BestMove ponderBest = ParseBest(mover.bestLine);
                const PositionFacts ponderFacts = oracle_.Facts(mover.ponderPosition);
                const bool noMove = ponderFacts.legal.empty() && ponderBest.move == "0000";
                if (!noMove && !ponderFacts.IsLegal(ponderBest.move))
                    return Fault(Counts.illegal, mover, false,
                                 where + ": illegal move '" + mover.bestLine + "' after stop, pondering on: " +
                                     mover.ponderPosition);
            }
        }
        if (start == 0) {
            mover.peer.SendLines({position, GoLimits(false, clocks)});
            mover.searching = true;
            start = NowMs();
        }
        if (answeredEarly && ClockMode()) {
            ++Counts.earlyPonderAnswers;
            Report("fault: " + where + ": " + mover.Name() +
                   " answered a ponder search before ponderhit: " + mover.bestLine);
        }

        // A move takes about a 41st of the clock plus the increment.
        const uint64_t typical =
            ClockMode() ? static_cast<uint64_t>(std::max<int64_t>(clockBefore, 0) / 41 + Settings.incrementMs) : 5;
        const uint64_t readyAt = random() % IsReadyOneIn == 0 ? start + random() % (typical + 1) : UINT64_MAX;
        // A match never cuts a search short: that would weaken one side by chance.
        const bool stopEarly = random() % StopOneIn == 0 && !Settings.match;
        const uint64_t stopAt = stopEarly ? start + random() % (typical + 1) : UINT64_MAX;
        const uint64_t hangAt =
            start + static_cast<uint64_t>(ClockMode() ? std::max<int64_t>(clockBefore, 0) + HangAfterClockMs
                                                      : NodeModeHangMs);
        const Wait w = AwaitAnswer(mover, other, hangAt, readyAt, stopAt, where);
        if (w != Wait::Answered)
            return Fault(w == Wait::Crashed ? Counts.crashes : Counts.hangs, mover, true,
                         where + ": " + mover.Name() +
                             (w == Wait::Crashed ? " died" : mover.searching ? " gave no bestmove" : " gave no readyok") +
                             " on: " + position);
        const int64_t elapsed = answeredEarly ? 0 : static_cast<int64_t>(mover.bestAt - start);
        const BestMove best = ParseBest(mover.bestLine);
        ++Counts.moves;
        if (ClockMode()) {
            const int64_t left = clockBefore - elapsed;
            std::atomic<int64_t>& record = Counts.leastTimeLeftMs[mover.side];
            int64_t least = record;
            while (left < least && !record.compare_exchange_weak(least, left)) {
            }
        }
        if (ClockMode() && elapsed > clockBefore + ClockGraceMs)
            return Fault(Counts.timeLosses, mover, false,
                         where + ": " + mover.Name() + " took " + std::to_string(elapsed) + " ms with " +
                             std::to_string(clockBefore) + " ms on its clock: " + position + " / " +
                             GoLimits(false, clocks));
        if (!facts.IsLegal(best.move))
            return Fault(Counts.illegal, mover, false, where + ": illegal move '" + mover.bestLine + "' on: " + position);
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

    ++(end.reason == "checkmate" ? Counts.decisive : Counts.draws);
    if (!Settings.quiet) {
        const char* score = end.winner < 0 ? "1/2-1/2" : (end.winner == bySide[0]->side) ? "1-0" : "0-1";
        const std::string start =
            Settings.match ? " (opening " + std::to_string(OpeningOrder[(game / 2) % OpeningOrder.size()]) + ")"
                           : std::string(fromFen ? " (fen)" : chess960 ? " (chess960)" : "");
        Report(name + start + (ponderGame ? " (ponder)" : "") + drawnText + ", first side " +
               (game % 2 == 0 ? "White" : "Black") +
               ": " + score + " " + end.reason + " after " + std::to_string(moves.size()) + " plies");
    }
    return end;
}

void Worker::Finish() {
    for (Player& p : players_) {
        if (!p.peer.Running()) continue;
        const int code = p.peer.Quit(ReplyTimeoutMs);
        if (code != 0) {
            ++Counts.crashes;
            Report("fault: " + p.Name() + " ended with " + std::to_string(code) + " on quit");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!stress::ReadSettings(argc, argv, TORVANELL_BINARY, Settings)) return 2;
    if (access(Settings.oracle.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "the rule program %s is missing\n", Settings.oracle.c_str());
        return 2;
    }
    if (Settings.selfTest) return stress::RunSelfTest(Settings.oracle) ? 0 : 1;
    for (int i = 0; i < stress::OpeningCount; ++i) OpeningOrder.push_back(i);
    std::shuffle(OpeningOrder.begin(), OpeningOrder.end(), std::mt19937_64(Settings.seed));
    GameHalfPoints.assign(Settings.games, -1);

    const int workers = std::min(Settings.parallel, Settings.games);
    Report(std::to_string(Settings.games) + (Settings.match ? " match games, " : " games, ") +
           (ClockMode() ? std::to_string(Settings.baseMs) + "+" + std::to_string(Settings.incrementMs) + " ms"
                        : std::to_string(Settings.nodes) + " nodes per move") +
           ", " + std::to_string(workers) + " at a time");
    Report("first: " + Settings.sides[0].Describe());
    Report("second: " + Settings.sides[1].Describe());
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
    const int64_t least[2] = {Counts.leastTimeLeftMs[0], Counts.leastTimeLeftMs[1]};
    auto shown = [](int64_t ms) { return ms == INT64_MAX ? std::string("none") : std::to_string(ms); };
    Report("moves " + std::to_string(Counts.moves.load()) + " checkmates " + std::to_string(Counts.decisive.load()) +
           " draws " + std::to_string(Counts.draws.load()) +
           (ClockMode() ? " least-time-left-ms " + shown(std::min(least[0], least[1])) + " (first " + shown(least[0]) +
                              ", second " + shown(least[1]) + ")"
                        : std::string()));
    const stress::EloEstimate elo = stress::EstimateElo(Counts.wins, Counts.drawn, Counts.losses);
    char score[32];
    std::snprintf(score, sizeof score, "%.1f %%", 100 * elo.score);
    Report("elo" + (Settings.label.empty() ? std::string() : " " + Settings.label) + ": games " +
           std::to_string(elo.games) + " W/D/L " + std::to_string(Counts.wins.load()) + "/" +
           std::to_string(Counts.drawn.load()) + "/" + std::to_string(Counts.losses.load()) + " score " + score +
           " elo " + stress::FormatElo(elo) + " (95 %, trinomial, first side; lost by fault: first " +
           std::to_string(Counts.faultLosses[0].load()) + ", second " + std::to_string(Counts.faultLosses[1].load()) +
           ")");
    if (Settings.match) {
        // Both games of a pair played on one opening, from the first side's view.
        int pairs[5] = {0, 0, 0, 0, 0};
        for (int game = 0; game + 1 < Settings.games; game += 2) {
            if (GameHalfPoints[game] >= 0 && GameHalfPoints[game + 1] >= 0)
                ++pairs[GameHalfPoints[game] + GameHalfPoints[game + 1]];
        }
        const stress::EloEstimate paired = stress::EstimateEloFromPairs(pairs);
        Report("pairs " + std::to_string(paired.games / 2) + " by half points 0/1/2/3/4 " + std::to_string(pairs[0]) +
               "/" + std::to_string(pairs[1]) + "/" + std::to_string(pairs[2]) + "/" + std::to_string(pairs[3]) +
               "/" + std::to_string(pairs[4]) + " elo " + stress::FormatElo(paired) + " (95 %, pentanomial)");
    }
    Report("protocol faults: bestmove before ponderhit " + std::to_string(Counts.earlyPonderAnswers.load()) +
           ", bestmove with no search " + std::to_string(Counts.unaskedAnswers.load()));
    Report("games " + std::to_string(Counts.games.load()) + " illegal " +
           std::to_string(Counts.illegal.load()) + " time-losses " + std::to_string(Counts.timeLosses.load()) +
           " crashes " + std::to_string(Counts.crashes.load()) + " hangs " + std::to_string(Counts.hangs.load()));
    const bool clean = Counts.illegal == 0 && Counts.timeLosses == 0 && Counts.crashes == 0 && Counts.hangs == 0;
    return clean && faults == 0 ? 0 : 1;
}
