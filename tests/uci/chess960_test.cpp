// Chess960 through the binary: perft against an independent generator's counts,
// castling both ways in both notations of the FEN field, the rights each move
// takes away, the search's moves in the same notation, and the option off again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess960_positions.h"
#include "chess960_start_counts.h"
#include "engine_process.h"
#include "sanitized.h"
#include "test_positions.h"
#include "uci_replies.h"

using chess960::BackRank;
using chess960::StartFen;
using testing_engine::EngineProcess;
using testing_engine::ParseBestMove;
using testing_engine::PerftTotal;
using testing_engine::RootMoves;

namespace {

constexpr const char* Chess960On = "setoption name UCI_Chess960 value true";
constexpr const char* Chess960Off = "setoption name UCI_Chess960 value false";

struct Reply {
    std::string move, ponder;
    std::vector<std::string> lines;  // what the search printed, bestmove last
};

// Sets up `position`, runs `go` and waits for its bestmove.
Reply Search(EngineProcess& engine, const std::string& position, const std::string& go) {
    engine.SendLine(position);
    engine.TakeNewLines();
    engine.SendLine(go);
    Reply reply;
    const auto best = engine.WaitFor(testing_engine::IsBestMove);
    reply.lines = engine.TakeNewLines();
    if (best && ParseBestMove(*best)) {
        reply.move = ParseBestMove(*best)->move;
        reply.ponder = ParseBestMove(*best)->ponder;
    }
    return reply;
}

int64_t PerftOf(EngineProcess& engine, const std::string& position, int depth) {
    engine.Exchange({"position " + position});
    return PerftTotal(engine, depth);
}

}  // namespace

TEST(Chess960, TheStartPositionsAreNumberedTheStandardWay) {
    const struct { int n; const char* rank; } cases[] = {
        {0, "BBQNNRKR"}, {1, "BQNBNRKR"}, {518, "RNBQKBNR"}, {959, "RKRNNQBB"}, {105, "QNRBBNKR"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackRank(c.n), c.rank) << c.n;
    EXPECT_EQ(StartFen(1), "bqnbnrkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBNRKR w HFhf - 0 1");
}

TEST(Chess960, PerftOfEveryStartPositionMatchesAnIndependentGenerator) {
    // The sanitized build walks one ply less.
    const bool shallow = testing_engine::Sanitized();
    const int depth = shallow ? 3 : 4;
    const uint32_t* expected = shallow ? chess960_counts::StartLeaves3 : chess960_counts::StartLeaves4;
    EngineProcess engine;
    engine.Exchange({Chess960On});
    int failures = 0;
    for (int n = 0; n < 960 && failures < 5; ++n) {
        const int64_t got = PerftOf(engine, "fen " + StartFen(n), depth);
        if (got != expected[n]) ++failures;
        EXPECT_EQ(got, expected[n]) << "start position " << n << ": " << StartFen(n);
    }
}

TEST(Chess960, PerftMatchesAnIndependentGeneratorOnPlayedAndBuiltPositions) {
    struct Case { const char* fen; uint64_t leaves[7]; };
    const Case cases[] = {
        // Start positions: X-FEN rights, Shredder-FEN rights, the standard one.
        {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", {0, 20, 400, 9006, 201143, 4975808}},
        {"rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1", {0, 20, 400, 9006, 201143, 4973573}},
        {test_positions::StartPosition, {0, 20, 400, 8902, 197281, 4865609}},
        // Reached in play: rights partly lost, kings castled or moved, men between
        // king and rook.
        {"r1qkbr2/pppppp1n/7p/4b1p1/n2PP3/1P3KN1/P1P2PPP/RQN1B1RB w a - 3 11", {0, 24, 686, 16755, 483289}},
        {"rk1nrqbb/1p1ppppp/pn6/2p5/7P/5BP1/PPPPPP2/RKNNRQB1 w EAea - 0 4", {0, 27, 595, 16590, 403847}},
        {"2nbbrkr/p2pp1pp/n7/1p3p2/2q5/NB3PP1/PP1PP2P/1QN1BRKR w HFhf - 0 11", {0, 25, 746, 19948, 652403}},
        {"nrkqbr2/pppp1pbp/4p1p1/7n/3R1P1B/8/PPPPP1PP/NRKQ2NB w Bfb - 0 6", {0, 33, 927, 30119, 885038}},
        {"b1r1nqkB/bpppp3/4n1pp/p7/3PP2N/1P1Q4/P1P3PP/1BRN2KR b HC - 1 11", {0, 35, 1007, 35118, 1072523}},
        {"2br2nn/3ppqp1/rbpk3p/pp1P1pP1/PB3P2/1P4NN/2P1P1QP/RB1K3R b A - 3 16", {0, 4, 133, 3629, 119269, 3447720}},
        // Four plies down, a queen takes the bishop beside the castling rook, whose
        // castling would then leave its king (already on c1) in check.
        {"r1kbn3/p3pp1n/1p1p2rN/2p3pN/8/1PP1P1P1/P4q1P/BRKB1R1b b B - 3 16", {0, 48, 1150, 50002, 1302960}},
        {"k7/8/8/8/8/8/8/qRK5 w B - 0 1", {0, 4, 47, 592, 11702, 148043, 3118122}},
        {"2k5/8/8/8/8/8/8/qRK1R3 w EB - 0 1", {0, 16, 252, 4660, 93156, 1863259}},
        // King or rook already on its destination; king and rook trading squares.
        {"1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1", {0, 24, 576, 13518, 317204}},
        {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", {0, 24, 479, 10954, 237166, 5499831}},
        {"3rk2r/8/8/8/8/8/8/3RK2R w KQkq - 0 1", {0, 23, 441, 9853, 210681, 4836150}},
        {"4rkr1/8/8/8/8/8/8/4RKR1 w GEge - 0 1", {0, 20, 330, 6775, 135310, 2922640}},
        {"4rkr1/8/8/8/8/8/8/4RKR1 w KQkq - 0 1", {0, 20, 330, 6775, 135310, 2922640}},
        // Both notations of one field; an inner rook named by its file.
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", {0, 24, 479, 11099, 242723, 5689344}},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", {0, 24, 479, 11099, 242723, 5689344}},
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w GBgb - 0 1", {0, 31, 812, 24381, 684225}},
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w KQkq - 0 1", {0, 31, 812, 24521, 691084}},
        // Rights that cannot hold are dropped: no rook on that wing or file, a king
        // off its back rank.
        {"4k3/8/8/8/8/8/8/2b1K2R w KQkq - 0 1", {0, 14, 152, 2344, 28381, 468340}},
        {"r3k2r/8/8/8/8/8/8/4K3 b KQkq - 0 1", {0, 26, 112, 3189, 17945, 532933}},
        {"rk5r/8/8/8/8/8/8/RK5R w HAhaDdG - 0 1", {0, 24, 479, 11099, 242723, 5689344}},
    };
    // Each position at the deepest depth whose count stays within the budget.
    const uint64_t budget = testing_engine::Sanitized() ? 100000 : 2200000;
    EngineProcess engine;
    engine.Exchange({Chess960On});
    for (const Case& c : cases) {
        int depth = 1;
        while (depth + 1 < 7 && c.leaves[depth + 1] != 0 && c.leaves[depth + 1] <= budget) ++depth;
        EXPECT_EQ(PerftOf(engine, std::string("fen ") + c.fen, depth), static_cast<int64_t>(c.leaves[depth]))
            << c.fen << " at depth " << depth;
    }
}

// Each game reaches the position of the FEN beside it: the men, the side to move
// and the rights left all agree when the trees below them have the same size.
TEST(Chess960, CastlingBothWaysAndTheRightsMovesTakeAway) {
    const struct { const char* fen; const char* moves; const char* reached; } cases[] = {
        // King side and queen side, in either notation of the rights; Black too.
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", "b1h1", "rk5r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "b1a1", "rk5r/8/8/8/8/8/8/2KR3R b ha - 1 1"},
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", "a1a2 b8a8", "2kr3r/8/8/8/8/8/R7/1K5R w H - 2 2"},
        // The king already on its destination, then both castlings of one side.
        {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1h1", "1r4kr/8/8/8/8/8/8/1R3RK1 b hb - 1 1"},
        {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1b1 g8h8", "1r3rk1/8/8/8/8/8/8/2KR3R w - - 2 2"},
        // The rook already on its destination; king and rook trading squares.
        {"4k2r/8/8/8/8/8/8/3RK2R w KQk - 0 1", "e1d1", "4k2r/8/8/8/8/8/8/2KR3R b k - 1 1"},
        {"rkr5/8/8/8/8/8/8/4RKR1 w GEca - 0 1", "f1g1", "rkr5/8/8/8/8/8/8/4RRK1 b ca - 1 1"},
        // A king that goes and comes back has lost both rights, a rook its own, and
        // a capture on a rook's home square takes that rook's right.
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", "b1b2 a8a7 b2b1 a7a8", "rk5r/8/8/8/8/8/8/RK5R w h - 4 3"},
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", "h1h2 h8h7 h2h1 h7h8", "rk5r/8/8/8/8/8/8/RK5R w Aa - 4 3"},
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", "h1h8", "rk5R/8/8/8/8/8/8/RK6 b Aa - 0 1"},
        // A rook that is not the castling rook takes no right with it.
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w GBgb - 0 1", "h1h2", "1r2k1rr/8/8/8/8/8/7R/1R2K1R1 b GBgb - 1 1"},
        // The standard start position, castling written as the king taking its rook.
        {test_positions::StartPosition, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1h1",
         "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    };
    EngineProcess engine;
    engine.Exchange({Chess960On});
    for (const auto& c : cases) {
        const int64_t played = PerftOf(engine, std::string("fen ") + c.fen + " moves " + c.moves, 3);
        EXPECT_EQ(played, PerftOf(engine, std::string("fen ") + c.reached, 3)) << c.fen << " moves " << c.moves;
    }
}

TEST(Chess960, TheOptionChoosesHowCastlingIsWrittenAndReadAndCanBeTurnedOffAgain) {
    const std::string corners = std::string("fen ") + test_positions::CastlingCorners;
    auto castlings = [](EngineProcess& engine, const std::string& position) {
        engine.Exchange({"position " + position});
        std::vector<std::string> found;
        for (const std::string& m : RootMoves(engine))
            if (m.starts_with("e1") && (m[2] == 'a' || m[2] == 'c' || m[2] == 'g' || m[2] == 'h') && m[3] == '1')
                found.push_back(m);
        return found;
    };
    EngineProcess engine;
    ASSERT_EQ(castlings(engine, corners), (std::vector<std::string>{"e1c1", "e1g1"}));
    engine.Exchange({Chess960On});
    EXPECT_EQ(castlings(engine, corners), (std::vector<std::string>{"e1a1", "e1h1"}));
    // The king's two-file step is no move now, and the list stops at it.
    EXPECT_EQ(PerftOf(engine, "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", 1),
              PerftOf(engine, "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", 1));
    engine.Exchange({"setoption name uci_chess960 value FALSE"});
    EXPECT_EQ(castlings(engine, corners), (std::vector<std::string>{"e1c1", "e1g1"}));
    EXPECT_EQ(PerftOf(engine, "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", 3), 25740);
    // A value that is neither true nor false changes nothing.
    engine.Exchange({"setoption name UCI_Chess960 value yes"});
    EXPECT_EQ(castlings(engine, corners), (std::vector<std::string>{"e1c1", "e1g1"}));
}

TEST(Chess960, TheSearchPlaysAndReportsCastlingInTheSameNotation) {
    // Castling with the king on g8 already puts the rook on f8 and mates; the rook
    // itself cannot get there past its king.
    const std::string mate = "fen 6kr/8/8/8/8/8/P3P1P1/4RKR1";
    EngineProcess engine;
    engine.SendLine(Chess960On);
    EXPECT_EQ(Search(engine, "position " + mate + " b h - 0 1", "go depth 3").move, "g8h8");

    // The reply in the pv and as the ponder move.
    const Reply reply = Search(engine, "position " + mate + " w h - 0 1", "go depth 4 searchmoves a2a3");
    EXPECT_EQ(reply.move, "a2a3");
    EXPECT_EQ(reply.ponder, "g8h8");
    const bool reported = std::any_of(reply.lines.begin(), reply.lines.end(), [](const std::string& line) {
        return line.find("score mate -1") != std::string::npos && line.ends_with(" pv a2a3 g8h8");
    });
    EXPECT_TRUE(reported) << testing::PrintToString(reply.lines);

    // A castling the root is restricted to is the move played.
    EXPECT_EQ(Search(engine, "position fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1",
                     "go depth 3 searchmoves b1a1")
                  .move,
              "b1a1");
    // Any search answers with a move of the position.
    const std::string game = "position fen " + StartFen(314) + " moves e2e4 e7e5";
    const std::string move = Search(engine, game, "go depth 5").move;
    engine.SendLine(game);
    EXPECT_EQ(RootMoves(engine).count(move), 1u) << move;
}
