#include <gtest/gtest.h>

#include "position/castling.h"
#include "position/geometry.h"
#include "position/tables.h"
#include "position_fixture.h"
#include "test_positions.h"

using namespace position;
using namespace test_positions;

TEST(ResetPosition, SetsTheInitialArray) {
    EnsureEngineReady();
    ResetPosition();
    const int rank1[8] = {13, 9, 11, 15, 16, 12, 10, 14};
    const int rank8[8] = {29, 25, 27, 31, 32, 28, 26, 30};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Current().board[1 + i], rank1[i]);
        EXPECT_EQ(Current().board[9 + i], 1 + i);
        EXPECT_EQ(Current().board[49 + i], 17 + i);
        EXPECT_EQ(Current().board[57 + i], rank8[i]);
    }
    for (int sq = 17; sq <= 48; ++sq) EXPECT_EQ(Current().board[sq], 0);
    EXPECT_EQ(Current().now.flags, 0x19Eu);
    EXPECT_EQ(Current().now.enPassant, -1);
    EXPECT_EQ(Current().now.halfmoveClock, 0);
    EXPECT_EQ(Current().now.material, 0);
    EXPECT_EQ(Current().now.whiteCount, 16);
    EXPECT_EQ(Current().now.blackCount, 16);
    EXPECT_EQ(Current().ply, 1);
    EXPECT_EQ(Current().positionKey, 0xe0ec3a38b6841d6dULL);
    EXPECT_EQ(Current().pawnKey, 0x85ceecc1f30c7dc4ULL);
    EXPECT_EQ(KeyHistory[1], Current().positionKey);
    EXPECT_EQ(Current().pieceTable[0].square, 0);
}

TEST(ParseFen, AcceptsAndRejectsTexts) {
    const struct { const char* fen; bool ok; } cases[] = {
        {BareKings, true},
        {"8/8/8/8/8/8/8/K6k w -", false},          // fewer than four characters after the blank
        {"8/8/8/8/8/8/8/K6k w - -", true},
        {"8/8/8/8/8/8/8/K6k x - - 0 1", false},    // side letter
        {"8/8/8/8/8/8/8/K7 w - - 0 1", false},     // no black king
        {TwoWhiteKings, false},
        {"8/8/8/8/8/8/8/K6k", false},              // no blank before the end
        {"NNN5/8/8/8/8/8/8/K6k w - - 0 1", true},  // a third knight takes a pawn slot
        {"NNN5/PPPPPPPP/8/8/8/8/8/K6k w - - 0 1", false},  // ... and then a ninth is needed
        {"P7/8/8/8/8/8/8/K6k w - - 0 1", false},   // a pawn on the last rank
        {"8/8/8/8/8/8/8/K5pk b - - 0 1", false},   // a pawn on the first rank
        {"8/8/8/8/8/8/8/K6k/8/8 w - - 0 1", false},  // runs off the board
        {"rnbqkbnrpp/8/8/8/8/8/8/K7 w - - 0 1", false},  // a rank that runs over
        {"rn6/NNNNNNNNNN/8/8/8/8/8/K6k w - - 0 1", false},  // ... onto men already placed
        {"qk1/pQK w e7", false},                   // Black in check with White to move
        {"4k3/8/8/8/8/8/8/3K1r2 b - - 0 1", false},  // White in check with Black to move
        {"8/8/8/8/8/8/8/Kk6 w - - 0 1", false},    // kings side by side
        {"4k3/8/8/8/8/8/8/3K1r2 w - - 0 1", true},  // the side to move may stand in check
    };
    for (const auto& c : cases) {
        EnsureEngineReady();
        ResetPosition();
        EXPECT_EQ(ParseFen(c.fen), c.ok) << c.fen;
    }
}

TEST(ParseFen, FillsSlotsByRole) {
    EnsureEngineReady();
    ResetPosition();
    ASSERT_TRUE(ParseFen(BareKings));
    EXPECT_EQ(Current().board[1], 16);
    EXPECT_EQ(Current().board[8], 32);
    for (int slot = 1; slot <= 32; ++slot) {
        if (slot == 16 || slot == 32) continue;
        EXPECT_EQ(Current().pieceTable[slot].square, -1);
        EXPECT_EQ(Current().pieceTable[slot].kind, -1);
    }
    EXPECT_EQ(Current().now.flags & 0x1F, 0u);
    EXPECT_EQ(Current().now.material, 0);
    EXPECT_EQ(Current().now.whiteCount, 1);
    EXPECT_EQ(Current().now.blackCount, 1);

    ResetPosition();
    ASSERT_TRUE(ParseFen("NNN5/8/8/8/8/8/8/K6k w - - 0 1"));
    EXPECT_EQ(Current().board[57], 9);
    EXPECT_EQ(Current().board[58], 10);
    EXPECT_EQ(Current().board[59], 1);
    EXPECT_EQ(Current().pieceTable[1].kind, Knight);
    EXPECT_EQ(Current().pieceTable[1].value, 325);
}

TEST(ParseFen, KeepsOnlyCastlingRightsWithKingAndRookAtHome) {
    const struct { const char* fen; uint32_t rights; } cases[] = {
        {CastlingCorners, 0x1E},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", WhiteKingSideRight | BlackQueenSideRight},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", 0x1E},
        {"r3k3/8/8/8/8/8/8/R4K1R w KQkq - 0 1", BlackQueenSideRight},  // king off e1, no h8 rook
        {"1r2k2r/8/8/8/8/8/8/R3K2n w KQkq - 0 1", WhiteQueenSideRight | BlackKingSideRight},
    };
    for (const auto& c : cases) {
        EnsureEngineReady();
        ResetPosition();
        ASSERT_TRUE(ParseFen(c.fen)) << c.fen;
        EXPECT_EQ(Current().now.flags & 0x1E, c.rights) << c.fen;
        // Castled and bishop-pair flags keep their reset values.
        EXPECT_EQ(Current().now.flags & 0x1E0, 0x180u) << c.fen;
    }
}

TEST(ParseFen, Chess960ReadsBothNotationsOfTheCastlingField) {
    // The rook each right castles with, by side and wing (0: no right).
    const struct { const char* fen; int rooks[2][2]; } cases[] = {
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1", {{H1, A1}, {H8, A8}}},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", {{H1, A1}, {H8, A8}}},
        {"rk5r/8/8/8/8/8/8/RK5R w Hq - 0 1", {{H1, 0}, {0, A8}}},
        // K and Q name the outermost rook; a file letter an inner one.
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w KQkq - 0 1", {{H1, B1}, {H8, B8}}},
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w GBgb - 0 1", {{G1, B1}, {G8, B8}}},
        // The first letter for a wing holds.
        {"1r2k1rr/8/8/8/8/8/8/1R2K1RR w GH - 0 1", {{G1, 0}, {0, 0}}},
        // Dropped: no rook on the file or wing, the king's own file, a king off its
        // back rank, the other side's rook.
        {"rk6/8/8/8/8/8/8/1K5R w KQkqDh - 0 1", {{H1, 0}, {0, A8}}},
        {"rk5r/8/8/8/8/8/8/RK5R w B - 0 1", {{0, 0}, {0, 0}}},
        {"r6r/1k6/8/8/8/8/8/RK5R w HAha - 0 1", {{H1, A1}, {0, 0}}},
        {"rk5R/8/8/8/8/8/8/RK6 b Hh - 0 1", {{0, 0}, {0, 0}}},
        {"rk5r/8/8/8/8/8/8/RK5R w - - 0 1", {{0, 0}, {0, 0}}},
    };
    EnsureEngineReady();
    SetChess960(true);
    for (const auto& c : cases) {
        ResetPosition();
        ASSERT_TRUE(ParseFen(c.fen)) << c.fen;
        for (int side = 0; side < 2; ++side) {
            for (const Wing wing : {KingSide, QueenSide}) {
                const int rook = c.rooks[side][wing];
                EXPECT_EQ((Current().now.flags & CastlingRight(side, wing)) != 0, rook != 0) << c.fen << side << wing;
                if (!rook) continue;
                const CastlingSquares& rule = CastlingRules[side][wing];
                EXPECT_EQ(rule.rookFrom, rook) << c.fen;
                EXPECT_EQ(rule.kingFrom, KingSquare(side)) << c.fen;
                EXPECT_EQ(rule.moveTo, rook) << c.fen;  // the king takes its own rook
                // The rook's home square takes its right, the king's home both.
                EXPECT_TRUE(RightsLostOn[rook] & CastlingRight(side, wing)) << c.fen;
                EXPECT_EQ(RightsLostOn[KingSquare(side)] & CastlingRight(side, wing), CastlingRight(side, wing));
            }
        }
    }
    // Another rook of the side leaves the rights alone.
    ResetPosition();
    ASSERT_TRUE(ParseFen("1r2k1rr/8/8/8/8/8/8/1R2K1RR w GBgb - 0 1"));
    EXPECT_EQ(RightsLostOn[H1], 0);
    SetChess960(false);
    // Without Chess960 the field is read as before: file letters end it.
    ResetPosition();
    ASSERT_TRUE(ParseFen("r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1"));
    EXPECT_EQ(Current().now.flags & 0x1E, 0u);
    EXPECT_EQ(CastlingRules[0][KingSide].moveTo, G1);
    ResetPosition();
}

TEST(ParseFen, KeepsAnEnPassantSquareOnlyAfterARealDoubleStep) {
    const struct { const char* fen; int square; } cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", 21},
        {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", -1},   // wrong rank for the side to move
        {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1", -1},     // no pawn in front of it
        {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1", -1}, // the square itself is taken
        {"4k3/8/8/8/4P3/8/4N3/4K3 b - e3 0 1", -1}, // the square behind it is taken
        {EnPassantOnD6, 44},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", -1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - z9 0 1", -1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w KQkq d6 0 1", 44},
    };
    for (const auto& c : cases) {
        EnsureEngineReady();
        ResetPosition();
        ASSERT_TRUE(ParseFen(c.fen)) << c.fen;
        EXPECT_EQ(Current().now.enPassant, c.square) << c.fen;
    }
}

TEST(ParseFen, ShortTextGivesTheStartAndFailureLeavesItToo) {
    EnsureEngineReady();
    ResetPosition();
    ASSERT_TRUE(ParseFen("8/8/8 w"));
    EXPECT_EQ(Current().board[5], 16);
    EXPECT_EQ(Current().now.whiteCount, 16);

    // A failure puts the start position back.
    ResetPosition();
    EXPECT_FALSE(ParseFen(TwoWhiteKings));
    EXPECT_EQ(Current().board[5], 16);
    EXPECT_EQ(Current().board[61], 32);
    EXPECT_EQ(Current().now.whiteCount, 16);
    EXPECT_EQ(Current().positionKey, 0xe0ec3a38b6841d6dULL);
}
