#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position_fixture.h"
#include "sanitized.h"
#include "test_positions.h"

using namespace position;
using testing_support::Play;
using testing_support::SetUpFen;

namespace {

// After every move of a tree, the quick check test (with the full test where it
// was foreseen as needed) agrees with asking whether the king stands attacked.
void WalkChecks(int depth, int& failures, int& checks) {
    const MoveList list = GenerateLegalMoves();
    for (int i = 1; i <= list.count; ++i) {
        const Move m = list.moves[i];
        const int from = Current().pieceTable[m.slot].square;
        const bool full = NeedsFullCheckTest(Current().pieceTable[m.slot].kind, from, m.to, Current().board[m.to] != 0);
        MakeMove(from, m.to, PromotionArg(m));
        const bool attacked = KingAttacked(SideToMove());
        checks += attacked;
        if (MoveGaveCheck(full, from, m.to) != attacked && failures++ < 3)
            ADD_FAILURE() << "check after the move from " << from << " to " << m.to << " at ply " << Current().ply;
        if (depth > 1) WalkChecks(depth - 1, failures, checks);
        UnmakeMove();
    }
}

}  // namespace

TEST(MoveGaveCheck, AgreesWithTheAttackTestAfterEveryMove) {
    const struct { const char* fen; int depth; } cases[] = {
        {test_positions::Kiwipete, 3},
        {test_positions::Position3, 4},  // en passant that uncovers a rook, pawn checks
        {test_positions::Position4, 3},  // promotions that check
        {test_positions::Position5, 3},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 2},          // castling that checks with the rook
        {"8/8/8/k2pP2Q/8/8/8/7K w - d6 0 1", 2},       // en passant that opens the rank
        {"8/8/8/8/r2pP2K/8/8/7k b - e3 0 1", 2},       // the same for Black
    };
    const int cut = testing_engine::Sanitized() ? 1 : 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(SetUpFen(c.fen)) << c.fen;
        int failures = 0, checks = 0;
        WalkChecks(c.depth - (c.depth > 2 ? cut : 0), failures, checks);
        EXPECT_EQ(failures, 0) << c.fen;
        EXPECT_GT(checks, 0) << c.fen;
    }
}

// Single moves, each the kind of check (or near miss) one line of the quick test decides.
TEST(MoveGaveCheck, SeesChecksThroughTheOriginAndTheDestination) {
    const struct { const char* fen; const char* move; bool check; } cases[] = {
        {"4k3/8/8/8/4N3/8/8/K7 w - - 0 1", "e4f6", true},    // knight check
        {"4k3/8/8/8/4N3/8/8/K7 w - - 0 1", "e4c3", false},
        {"4k3/3N4/8/1B6/8/8/8/4K3 w - - 0 1", "d7b6", true},  // uncovers the bishop
        {"4k3/3N4/8/1B6/8/8/8/4K3 w - - 0 1", "e1d1", false},
        {"4k3/4N3/8/8/8/8/8/4R1K1 w - - 0 1", "e7c6", true},  // uncovers the rook
        {"4k3/8/8/8/8/8/3R4/4K3 w - - 0 1", "d2e2", true},    // rook onto the king's file
        {"4k3/8/8/8/8/8/3R4/4K3 w - - 0 1", "d2d7", false},
        {"4k3/8/8/8/8/3Q4/8/K7 w - - 0 1", "d3b5", true},     // queen onto the king's diagonal
        {"4k3/8/8/8/8/3Q4/8/K7 w - - 0 1", "d3c4", false},
        // A pawn checks only along the two diagonals it attacks from.
        {"4k3/8/3P4/8/8/8/8/4K3 w - - 0 1", "d6d7", true},
        {"8/8/3Pk3/8/8/8/8/4K3 w - - 0 1", "d6d7", false},
        {"4k3/8/8/8/4p3/8/3K4/8 b - - 0 1", "e4e3", true},
        {"4k3/8/8/8/4pK2/8/8/8 b - - 0 1", "e4e3", false},    // pawns do not check backwards
        {"4k3/8/8/8/4p3/8/8/2K5 b - - 0 1", "e4e3", false},   // same diagonal, two files away
        {"3k4/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", true},   // promotes onto the king's rank
        {"3k4/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", false},
        // The moves the quick test leaves to the full one.
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},     // the castled rook checks
        {"8/8/8/k2pP2Q/8/8/8/7K w - d6 0 1", "e5d6", true},   // en passant opens the rank
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d2d4", false},
        {"8/8/8/4k3/8/8/3P4/4K3 w - - 0 1", "d2d4", true},    // the double step lands checking
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetUpFen(c.fen)) << c.fen;
        const int from = SquareFromText(std::string(c.move).substr(0, 2));
        const int to = SquareFromText(std::string(c.move).substr(2, 2));
        const bool full = NeedsFullCheckTest(Current().pieceTable[Current().board[from]].kind, from, to, Current().board[to] != 0);
        ASSERT_TRUE(Play(c.move)) << c.fen << " " << c.move;
        EXPECT_EQ(MoveGaveCheck(full, from, to), c.check) << c.fen << " " << c.move;
        EXPECT_EQ(KingAttacked(SideToMove()), c.check) << c.fen << " " << c.move;
    }
}
