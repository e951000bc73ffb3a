#include <gtest/gtest.h>

#include <cstdlib>

#include "position/move_count.h"
#include "position/tables.h"
#include "position_fixture.h"
#include "reference_generator.h"
#include "sanitized.h"
#include "test_positions.h"

using namespace position;
using testing_support::LegalMoves;
using testing_support::SetUpFen;
using testing_support::SetUpUnreachable;
using testing_support::Texts;

namespace {

// MoveList entries start at index 1, so a[i] is paired with b.moves[i + 1]. Scores must still be 0
// straight after generation.
bool SameLists(const std::vector<Move>& a, const MoveList& b) {
    if (static_cast<int>(a.size()) != b.count) return false;
    for (int i = 0; i < b.count; ++i) {
        if (!SameMove(a[i], b.moves[i + 1]) || b.moves[i + 1].score != 0) return false;
    }
    return true;
}

// Walks the whole tree and checks every generator against the oracle at every node.
uint64_t CheckedPerft(int depth, int& failures) {
    InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
    const std::vector<Move> expected = reference::Moves();
    GenerateMoves();
    if (!SameLists(expected, MoveLists[position::PlyRow()]) && failures++ < 3)
        ADD_FAILURE() << "moves differ at ply " << Current().ply << ": " << Texts(expected);
    if (CountLegalMoves() != static_cast<int>(expected.size()) && failures++ < 3)
        ADD_FAILURE() << "count differs at ply " << Current().ply;
    const std::vector<Move> captures = reference::Captures();
    GenerateCaptures();
    if (!SameLists(captures, MoveLists[position::PlyRow()]) && failures++ < 3)
        ADD_FAILURE() << "captures differ at ply " << Current().ply << ": " << Texts(captures);
    if (depth == 1) return expected.size();
    uint64_t nodes = 0, replies = 0;
    for (const Move& m : expected) {
        MakeMove(Current().pieceTable[m.slot].square, m.to, PromotionArg(m));
        InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
        replies += reference::Moves().size();
        nodes += CheckedPerft(depth - 1, failures);
        UnmakeMove();
    }
    if (CountMovesTwoPlies(CurrentMasks()) != replies && failures++ < 3)
        ADD_FAILURE() << "two-ply count differs at ply " << Current().ply;
    return nodes;
}

}  // namespace

TEST(GenerateMoves, MatchesTheReferenceGeneratorOnEveryNode) {
    const int depth = testing_engine::Sanitized() ? 3 : 4;
    for (const auto& p : test_positions::PerftPositions) {
        ASSERT_TRUE(SetUpFen(p.fen));
        int failures = 0;
        // The fixed leaf counts also catch a mistake that the fast and the reference generator
        // have in common.
        EXPECT_EQ(CheckedPerft(depth, failures), p.leaves[depth]) << p.fen;
        EXPECT_EQ(failures, 0) << p.fen;
    }
}

TEST(GenerateMoves, FollowsSlotAndTableOrder) {
    const struct { const char* fen; const char* moves; } cases[] = {
        {test_positions::StartPosition,
         "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1f3 g1h3"},
        // Promotions knight..queen, pushes before captures.
        {"3r1b1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8n e7e8b e7e8r e7e8q e7d8n e7d8b e7d8r e7d8q e7f8n e7f8b e7f8r "
                                             "e7f8q a1b1 a1a2 a1b2"},
        // En passant that would open the fifth rank to the rook is not generated.
        {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "b5b6 a5a4 a5a6 a5b6"},
        {"8/8/8/KPp5/8/8/8/7k w - c6 0 1", "b5b6 b5c6 a5a4 a5a6 a5b6"},
        // Castling: both sides free; f1 attacked; only b1 attacked.
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1g1 h1f1 h1h2 h1h3 "
                                             "h1h4 h1h5 h1h6 h1h7 h1h8 e1f1 e1d1 e1d2 e1e2 e1f2 e1g1 e1c1"},
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1g1 h1f1 h1h2 h1h3 "
                                              "h1h4 h1h5 h1h6 h1h7 h1h8 e1d1 e1d2 e1e2 e1c1"},
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1g1 h1f1 h1h2 h1h3 "
                                               "h1h4 h1h5 h1h6 h1h7 h1h8 e1f1 e1d1 e1d2 e1e2 e1f2 e1g1 e1c1"},
        // In check: no castling; checkmate and stalemate: nothing.
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", "e1f1 e1d1 e1e2"},
        {test_positions::Checkmated, ""},
        {"7k/8/6QK/8/8/8/8/8 b - - 0 1", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetUpFen(c.fen)) << c.fen;
        EXPECT_EQ(Texts(LegalMoves()), c.moves) << c.fen;
    }
}

TEST(GenerateMoves, NeverCapturesTheEnemyKing) {
    // Black's king stands en prise in a position only a test can build.
    ASSERT_TRUE(SetUpUnreachable("8/8/8/8/8/8/k7/R3K3 w - - 0 1"));
    for (const auto& m : LegalMoves()) EXPECT_NE(m.to, Current().pieceTable[BlackKingSlot].square);
}

TEST(GenerateCaptures, ListsCapturesAndPromotionsFromTheLastSlotDown) {
    const struct { const char* fen; const char* moves; } cases[] = {
        {test_positions::StartPosition, ""},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n b7b8b b7b8r b7b8q b7a8n b7a8b b7a8r b7a8q"},
        // King before queen before pawns; an en-passant capture is never listed.
        {"4k3/8/1Q6/8/3p4/2P1K3/8/8 w - - 0 1", "e3d4 b6d4 c3d4"},
        {"4k3/8/8/2pP4/8/8/8/4K3 w - c6 0 1", ""},
        // A slider blocked by its own man or first by the enemy king takes nothing there.
        {"k7/8/8/8/R1P1r3/8/n7/7K w - - 0 1", "a4a2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetUpFen(c.fen) || SetUpUnreachable(c.fen)) << c.fen;
        InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
        GenerateCaptures();
        const MoveList& list = MoveLists[position::PlyRow()];
        EXPECT_EQ(Texts(std::vector<Move>(list.moves + 1, list.moves + 1 + list.count)), c.moves) << c.fen;
    }
}
