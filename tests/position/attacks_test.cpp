#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position_fixture.h"
#include "sanitized.h"
#include "test_positions.h"

using namespace position;
using testing_support::SetUpFen;

namespace {

// After every move of a tree, the quick check test (with the full test where it
// was foreseen as needed) agrees with asking whether the king stands attacked.
void WalkChecks(int depth, int& failures, int& checks) {
    const MoveList list = GenerateLegalMoves();
    for (int i = 1; i <= list.count; ++i) {
        const Move m = list.moves[i];
        const int from = PieceTable[m.slot].square;
        const bool full = NeedsFullCheckTest(PieceTable[m.slot].kind, from, m.to, Board[m.to] != 0);
        MakeMove(from, m.to, PromotionArg(m));
        const bool attacked = KingAttacked(SideToMove());
        checks += attacked;
        if (MoveGaveCheck(full, from, m.to) != attacked && failures++ < 3)
            ADD_FAILURE() << "check after the move from " << from << " to " << m.to << " at ply " << Ply;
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
