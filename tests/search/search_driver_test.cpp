#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "eval/evaluate.h"
#include "position/make_move.h"
#include "position/move_count.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position/position_fixture.h"
#include "search/search_fixture.h"
#include "search/reports.h"
#include "test_positions.h"
#include "uci/go_command.h"

using namespace search_testing;
using namespace test_positions;

namespace {

// The text of the first legal move in generation order.
std::string FirstLegalMove() {
    using namespace position;
    InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
    GenerateMoves();
    const Move& m = MoveLists[position::PlyRow()].moves[1];
    return position::MoveText(Current().pieceTable[m.slot].square, m.to, m.promo);
}

// Ra8 mates at once.
constexpr const char* BackRankMate = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";

// Drops the trailing blank that a best move taken from a reported line keeps.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

TEST(RootSearch, ScoresMatesByTheirDistanceAndRootsWithoutMoves) {
    const struct {
        const char* fen;
        int depth;
        int16_t score;
    } cases[] = {
        {BackRankMate, 2, 14998},
        {MateInTwo, 4, 14996},
        {Checkmated, 3, -14999},  // mated at the root
        {Stalemated, 3, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(StartFrom(c.fen)) << c.fen;
        EXPECT_EQ(RootScore(c.depth), c.score) << c.fen;
    }
}

TEST(RootSearch, ExtendsASingleLegalReply) {
    // Kxg2 is the only move: iteration 1 searches it two plies deep.
    ASSERT_TRUE(StartFrom(OneLegalMove));
    RootScore(1);
    EXPECT_EQ(search::Thread().selDepth, 2);
}

TEST(SearchDriver, FindsTheMateAndLeavesTheBoardAsItWas) {
    const struct {
        const char* fen;
        const char* move;
    } cases[] = {
        {BackRankMate, "a1a8"},
        {OneLegalMove, "h1g2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(StartFrom(c.fen));
        const Snapshot before = Snapshot::Take();
        const SearchResult r = GoDepth(5);
        EXPECT_EQ(Trimmed(r.best), c.move) << c.fen;
        EXPECT_EQ(r.result.bestMove, c.move) << c.fen;
        EXPECT_EQ(r.result.reason, search::StopReason::None) << c.fen;
        EXPECT_TRUE(Snapshot::Take() == before) << "the caller plays the move";
    }
    // After Ra8 the side to move is mated.
    ASSERT_TRUE(StartFrom(BackRankMate));
    PlayResult(GoDepth(4));
    EXPECT_TRUE(position::KingAttacked(position::SideToMove()));
    EXPECT_EQ(position::CountLegalMoves(), 0);
}

TEST(SearchDriver, AnswersNullMoveWhenTheRootHasNoMove) {
    for (const char* fen : {Checkmated, Stalemated}) {
        ASSERT_TRUE(StartFrom(fen));
        const Snapshot before = Snapshot::Take();
        const SearchResult r = RunDriver("go");  // no limit: ends through the iteration bound
        EXPECT_EQ(r.best, "0000") << fen;
        EXPECT_EQ(r.ponder, "") << fen;
        EXPECT_TRUE(Snapshot::Take() == before) << fen;
        EXPECT_EQ(r.output, "") << fen;
    }
}

TEST(SearchDriver, StopBeforeTheFirstMoveAnswersTheFirstLegalMoveWithoutPlayingIt) {
    ASSERT_TRUE(StartFrom("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
    const std::string first = FirstLegalMove();
    const Snapshot before = Snapshot::Take();
    SendInput("stop\n");
    const SearchResult r = RunDriver("go infinite");
    EXPECT_EQ(r.best, first);
    EXPECT_EQ(r.ponder, "");
    EXPECT_EQ(r.result.reason, search::StopReason::Command);
    EXPECT_TRUE(Snapshot::Take() == before);
}

TEST(SearchDriver, NodeLimitUnwindsToTheRoot) {
    ASSERT_TRUE(StartFrom(Kiwipete));
    const Snapshot before = Snapshot::Take();
    const SearchResult r = RunDriver("go nodes 20000");
    EXPECT_EQ(r.nodes, 20000u) << "every level stops at the limit";
    EXPECT_EQ(r.result.reason, search::StopReason::None);
    EXPECT_TRUE(Snapshot::Take() == before);
    PlayResult(r);
    EXPECT_EQ(position::Current().ply, before.ply + 1);
}

TEST(SearchDriver, SameSearchSameNodesAndLines) {
    auto run = [] {
        // A fresh engine: the lazy margin only grows within a process, and a reset
        // empties killers by their slot byte alone, so the rest of them carries over.
        eval::LazyEvalMargin() = 85;
        std::memset(search::KillerMoves, 0, sizeof search::KillerMoves);
        EXPECT_TRUE(StartFrom(Middlegame));
        return GoDepth(6);
    };
    const SearchResult a = run();
    const SearchResult b = run();
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.ponder, b.ponder);
}

TEST(SearchDriver, NamesTheFirstMoveOfTheLastLinePrinted) {
    // The driver reports the first move of the last line printed, blank included.
    ASSERT_TRUE(StartFrom(Middlegame));
    const SearchResult r = GoDepth(6);
    const size_t pv = r.output.rfind(" pv ");
    ASSERT_NE(pv, std::string::npos) << r.output;
    EXPECT_EQ(r.best, r.output.substr(pv + 4, 5));
    EXPECT_EQ(r.best, search::Thread().tables->pvFirstMove);
    if (!r.ponder.empty()) {
        EXPECT_EQ(r.output.substr(pv + 9, r.ponder.size()), r.ponder);
    }
}

TEST(SearchDriver, StaysWithinThePerPlyStackAtTheEndOfAVeryLongGame) {
    using namespace position;
    ASSERT_TRUE(StartFrom("startpos"));
    // Knights out and back; the clock is held at 0 so that neither the fifty-move
    // rule nor the repetition test cuts the search short.
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; Current().ply < StackPlies - 6; ++i) {
        ASSERT_TRUE(testing_support::Play(shuffle[i % 4]));
        Current().now.halfmoveClock = 0;
    }
    std::set<std::string> legal;
    for (const Move& m : testing_support::LegalMoves()) legal.insert(testing_support::Text(m));
    const int root = Current().ply;
    const SearchResult r = GoDepth(7);
    EXPECT_EQ(legal.count(Trimmed(r.best)), 1u) << r.best;
    // Nodes reached the stack's last usable ply and none went past it.
    EXPECT_EQ(search::Thread().selDepth, StackPlies - 1 - root);
    EXPECT_EQ(Current().ply, root);
    // A game this long is past what a position command accepts: the go command
    // answers but plays nothing.
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    uci::GoCommand("go depth 2");
    dup2(saved, 1);
    close(saved);
    close(null);
    EXPECT_EQ(Current().ply, root);
    ResetPosition();
}
