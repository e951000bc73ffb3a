// The go command at the edges, through the real binary: a game at the ply limit,
// clocks with next to no time, a first iteration that cannot finish, infinite and
// ponder searches that end by themselves, and stops queued behind other lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"
#include "sanitized.h"
#include "engine_setup.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "position/state.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

constexpr const char* KingsFen = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

// e1e2 e8e7 e2e1 e7e8, over and over: `count` king moves.
std::vector<std::string> KingShuffle(int count) {
    const char* cycle[4] = {"e1e2", "e8e7", "e2e1", "e7e8"};
    std::vector<std::string> moves;
    for (int i = 0; i < count; ++i) moves.push_back(cycle[i % 4]);
    return moves;
}

std::string Joined(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& m : moves) text += " " + m;
    return text;
}

// Plays `moves` in-process from `fen`, as the engine's own board would.
bool PlayInProcess(const char* fen, const std::vector<std::string>& moves) {
    EnsureEngineReady();
    position::ResetPosition();
    if (!position::ParseFen(fen)) return false;
    for (const std::string& text : moves) {
        int from, to, promo;
        if (!position::ReadMoveText(text, from, to, promo) || !position::IsLegalMove(from, to, promo)) return false;
        position::MakeMove(from, to, promo);
    }
    return true;
}

bool LegalHere(const std::string& text) {
    int from, to, promo;
    return position::ReadMoveText(text, from, to, promo) && position::IsLegalMove(from, to, promo);
}

// Sends the lines in one write and reads until `answers` best-move lines came;
// returns everything printed meanwhile.
std::vector<std::string> RunSearches(EngineProcess& engine, const std::vector<std::string>& lines, int answers) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    engine.TakeNewLines();
    engine.Send(bytes);
    for (int i = 0; i < answers; ++i) {
        if (!engine.WaitFor(IsBestMove, 120000)) break;
    }
    return engine.TakeNewLines();
}

std::vector<std::string> BestMoves(const std::vector<std::string>& lines) {
    std::vector<std::string> moves;
    for (const std::string& line : lines) {
        if (!IsBestMove(line)) continue;
        const auto reply = ParseBestMove(line);
        moves.push_back(reply ? reply->move : line);
    }
    return moves;
}

}  // namespace

TEST(GoEdges, AtThePlyLimitTheEngineAnswersButPlaysNoMore) {
    // 11996 moves bring the game to ply 11997; a position command accepts up to ply
    // 12000, so three of the engine's own moves still fit and the rest must not.
    const std::vector<std::string> game = KingShuffle(11996);
    const int searches = Sanitized() ? 120 : 400;
    EngineProcess engine;
    std::vector<std::string> lines = {std::string("position fen ") + KingsFen + " moves" + Joined(game)};
    for (int i = 0; i < searches; ++i) lines.push_back("go depth 1");
    const std::vector<std::string> best = BestMoves(RunSearches(engine, lines, searches));
    ASSERT_EQ(best.size(), static_cast<size_t>(searches));
    const std::vector<std::string> printed = engine.Exchange({"perft 3"});

    std::vector<std::string> played = game;
    played.insert(played.end(), best.begin(), best.begin() + 3);
    ASSERT_TRUE(PlayInProcess(KingsFen, played));
    EXPECT_EQ(position::Current().ply, position::MaxGamePlies);
    // Every later answer is a legal move of the position at the limit: the board
    // stayed where it was.
    for (int i = 3; i < searches; ++i) EXPECT_TRUE(LegalHere(best[i])) << i << ": " << best[i];
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(printed.back().starts_with("Nombre de noeuds : ")) << printed.back();
}

TEST(GoEdges, AClockSearchNeverPlansWithTheIncrementItHasNotReceived) {
    // 50 ms on the clock: the increment counts only after the move, so the engine
    // answers after its first iteration instead of searching for 900 ms.
    EngineProcess engine;
    const std::vector<std::string> printed =
        RunSearches(engine, {"position startpos moves e2e4 e7e5", "go wtime 50 btime 50 winc 1000 binc 1000"}, 1);
    const std::vector<std::string> best = BestMoves(printed);
    ASSERT_EQ(best.size(), 1u) << testing::PrintToString(printed);
    ASSERT_TRUE(PlayInProcess("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e2e4", "e7e5"}));
    EXPECT_TRUE(LegalHere(best[0])) << best[0];
    for (const std::string& line : printed) {
        const auto at = line.find(" nodes ");
        if (at != std::string::npos) {
            EXPECT_LT(std::stoull(line.substr(at + 7)), 100000u) << line;
        }
    }
}

TEST(GoEdges, AFirstIterationThatCannotFinishEndsAtItsHardLimit) {
    // Depth 1 here follows every promotion through quiescence: hundreds of millions
    // of nodes. A timed search still answers, with the first legal move in
    // generation order since nothing was reported.
    EngineProcess engine;
    for (const char* go : {"go movetime 5", "go wtime 1000 btime 1000", "go wtime 0 btime 0"}) {
        const std::vector<std::string> printed =
            RunSearches(engine, {"position fen K7/PPPPPPPP/8/8/8/8/pppppppp/7k w - - 0 1", go}, 1);
        EXPECT_EQ(BestMoves(printed), std::vector<std::string>{"b7b8n"}) << go;
    }
}

TEST(GoEdges, InfiniteAndPonderSearchesWaitToBeAskedEvenWithoutAMove) {
    const char* mated = "position startpos moves f2f3 e7e5 g2g4 d8h4";
    const struct {
        const char* go;
        const char* release;  // the line that asks for the move
    } cases[] = {
        {"go infinite", "stop"},
        {"go ponder wtime 10000 btime 10000", "ponderhit"},
        {"go infinite", "quit"},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        // Two round trips: the search has surely ended by itself by the second.
        const std::vector<std::string> first = engine.Exchange({mated, c.go, "isready"});
        const std::vector<std::string> second = engine.Exchange({"isready", "perft 1"});
        EXPECT_TRUE(BestMoves(first).empty() && BestMoves(second).empty()) << c.go;
        engine.SendLine(c.release);
        EXPECT_TRUE(engine.WaitForLine("bestmove 0000")) << c.go;
        if (std::string(c.release) == "quit") {
            EXPECT_EQ(engine.WaitExit(), 0);
            continue;
        }
        // The perft read while waiting is carried out after the answer.
        const auto summary = engine.WaitForRegex("^Nombre de noeuds : 0 ");
        EXPECT_TRUE(summary.has_value()) << c.go;
    }

    // A mate found at once ends the deepening long before anybody says stop.
    EngineProcess engine;
    engine.SendLine("position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1");
    engine.SendLine("go infinite");
    ASSERT_TRUE(engine.WaitForRegex("score mate 1 "));
    engine.TakeNewLines();
    EXPECT_TRUE(BestMoves(engine.Sync()).empty());
    engine.SendLine("stop");
    const auto best = engine.WaitFor(IsBestMove);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(ParseBestMove(*best)->move, "a1a8");
    EXPECT_TRUE(BestMoves(engine.Sync()).empty()) << "one answer only";
}

TEST(GoEdges, AStopBehindOtherLinesEndsTheSearchAtTheNextRead) {
    // All the lines wait from the start: the search reads them all at its first look
    // at the input, so the stop ends it long before the node limit would.
    EngineProcess engine;
    std::vector<std::string> lines = {"position startpos", "go nodes 12000000"};
    for (int i = 0; i < 120; ++i) lines.push_back("isready");
    lines.push_back("stop");
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    engine.Send(bytes);
    const auto best = engine.WaitFor(IsBestMove, 120000);
    ASSERT_TRUE(best.has_value());
    int readies = 0;
    for (const std::string& line : engine.Lines()) readies += line == "readyok";
    EXPECT_EQ(readies, 120);
    // Stopped, not run out: the move was not played, White is still to move.
    EXPECT_EQ(PerftTotal(engine, 2), 400);
}
