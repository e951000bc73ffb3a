#include <gtest/gtest.h>

#include <cstring>

#include "position/bitboards.h"
#include "position/castling.h"
#include "position/make_move.h"
#include "position/move_effect.h"
#include "position/tables.h"
#include "position_fixture.h"
#include "sanitized.h"
#include "test_positions.h"

using namespace position;
using testing_support::Play;
using testing_support::Snapshot;
using testing_support::SetUpFen;
using namespace test_positions;

namespace {

// Keys rebuilt from the men on the board, the rights lost and the movers' parity,
// relative to the root of the walk (a FEN position keeps the start position's keys).
struct ScratchKeys {
    uint64_t key, pawnKey;
};
ScratchKeys Rebuild(int whiteMoves, int blackMoves) {
    ScratchKeys k{0, 0};
    for (int slot = 1; slot <= 32; ++slot) {
        const int sq = Current().pieceTable[slot].square;
        if (sq < 1) continue;
        k.key ^= PieceKeys[slot][sq];
        if (Current().pieceTable[slot].kind == Pawn) k.pawnKey ^= PieceKeys[slot][sq];
    }
    if (!(Current().now.flags & WhiteKingSideRight)) k.key ^= CastleKeyWhiteKingSide;
    if (!(Current().now.flags & WhiteQueenSideRight)) k.key ^= CastleKeyWhiteQueenSide;
    if (!(Current().now.flags & BlackKingSideRight)) k.key ^= CastleKeyBlackKingSide;
    if (!(Current().now.flags & BlackQueenSideRight)) k.key ^= CastleKeyBlackQueenSide;
    if (whiteMoves & 1) k.key ^= WhiteMovedKey;
    if (blackMoves & 1) k.key ^= BlackMovedKey;
    return k;
}

bool Consistent() {
    int white = 0, black = 0, material = 0;
    for (int slot = 1; slot <= 32; ++slot) {
        const PieceRecord& r = Current().pieceTable[slot];
        if (r.square < 1) continue;
        if (Current().board[r.square] != slot || r.value != PieceValue[r.kind]) return false;
        if (!(Current().now.colourMask[SlotSide(slot)] & SquareBit(r.square)) || !(Current().now.kindMask[r.kind] & SquareBit(r.square))) return false;
        (slot <= 16 ? white : black)++;
        material += slot <= 16 ? r.value : -r.value;
    }
    return white == Current().now.whiteCount && black == Current().now.blackCount && material == Current().now.material &&
           PopCount(Occupied()) == white + black && KeyHistory[position::PlyRow()] == Current().positionKey && PawnKeyHistory[position::PlyRow()] == Current().pawnKey;
}

struct Walk {
    ScratchKeys rootScratch;
    // Live keys at the root. Together with rootScratch they are the baseline for every later node,
    // and the test fills these members by position, so their order matters.
    uint64_t rootKey, rootPawnKey;
    int rootSide;
    int failures = 0;

    void Fail(const char* what) {
        if (failures++ < 3) ADD_FAILURE() << what << " at ply " << Current().ply;
    }

    void Run(int depth, int made, bool captures) {
        const int whiteMoves = rootSide == 0 ? (made + 1) / 2 : made / 2;
        const int blackMoves = made - whiteMoves;
        const ScratchKeys now = Rebuild(whiteMoves, blackMoves);
        if ((rootKey ^ rootScratch.key ^ now.key) != Current().positionKey) Fail("position key");
        if ((rootPawnKey ^ rootScratch.pawnKey ^ now.pawnKey) != Current().pawnKey) Fail("pawn key");
        if (!Consistent()) Fail("inconsistent state");
        if (depth == 0) return;
        InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
        if (captures) GenerateCaptures(); else GenerateMoves();
        const MoveList list = MoveLists[position::PlyRow()];
        for (int i = 1; i <= list.count; ++i) {
            const Move m = list.moves[i];
            const Snapshot before = Snapshot::Take();
            const int from = Current().pieceTable[m.slot].square;
            // The key the searches prefetch with, worked out before the move: exact
            // but for the second man of castling and en passant, and for the castling
            // rights a capture make keeps.
            const uint64_t childKey = ChildKey(m);
            const int kind = Current().pieceTable[m.slot].kind;
            const bool castles = kind == King && (m.to == from + 2 || m.to == from - 2 ||
                                                  (Current().now.colourMask[SideToMove()] & SquareBit(m.to)));
            const bool secondMan = castles || (kind == Pawn && m.to == Current().now.enPassant);
            const bool keptRights = captures && (RightsLost(from, m.to) & Current().now.flags);
            if (captures) MakeCapture(from, m.to, PromotionArg(m));
            else MakeMove(from, m.to, PromotionArg(m));
            if (Current().ply != before.ply + 1) Fail("ply");
            if (!secondMan && !keptRights && Current().positionKey != childKey) Fail("key worked out before the move");
            Run(depth - 1, made + 1, captures);
            UnmakeMove();
            if (!(Snapshot::Take() == before)) Fail("unmake");
        }
    }
};

}  // namespace

TEST(MakeMove, UnmakeRestoresEveryFieldAndKeysMatchARebuild) {
    const char* positions[] = {StartPosition, Kiwipete, Position4, Position5, Position3};
    const int depth = testing_engine::Sanitized() ? 2 : 3;
    for (const char* fen : positions) {
        for (bool captures : {false, true}) {
            ASSERT_TRUE(SetUpFen(fen));
            Walk walk{Rebuild(0, 0), Current().positionKey, Current().pawnKey, SideToMove()};
            walk.Run(captures ? 4 : depth, 0, captures);
            EXPECT_EQ(walk.failures, 0) << fen << (captures ? " (captures)" : "");
        }
    }
}

// Chess960 castling: king and rook landing on each other's squares, or staying.
TEST(MakeMove, Chess960CastlingUnmakesAndKeysMatchARebuild) {
    const char* positions[] = {
        "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1",
        "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1",
        "4rkr1/8/8/8/8/8/8/4RKR1 b GEge - 0 1",
        "3rk2r/8/8/8/8/8/8/3RK2R w KQkq - 0 1",
        "2nbbrkr/p2pp1pp/n7/1p3p2/2q5/NB3PP1/PP1PP2P/1QN1BRKR w HFhf - 0 11",
    };
    const int depth = testing_engine::Sanitized() ? 2 : 3;
    SetChess960(true);
    for (const char* fen : positions) {
        ASSERT_TRUE(SetUpFen(fen));
        Walk walk{Rebuild(0, 0), Current().positionKey, Current().pawnKey, SideToMove()};
        walk.Run(depth, 0, false);
        EXPECT_EQ(walk.failures, 0) << fen;
    }
    SetChess960(false);
    ResetPosition();
}

TEST(MakeMove, DoubleStepFromTheStart) {
    ASSERT_TRUE(SetUpFen(StartPosition));
    position::ResetPosition();
    const Snapshot start = Snapshot::Take();
    const uint64_t key = Current().positionKey, pawnKey = Current().pawnKey;
    MakeMove(13, 29, -1);
    EXPECT_EQ(Current().now.enPassant, 21);
    EXPECT_EQ(Current().now.halfmoveClock, 0);
    EXPECT_TRUE(Current().now.flags & BlackToMove);
    EXPECT_EQ(Current().positionKey, key ^ PieceKeys[5][13] ^ PieceKeys[5][29] ^ WhiteMovedKey);
    EXPECT_EQ(Current().pawnKey, pawnKey ^ PieceKeys[5][13] ^ PieceKeys[5][29]);
    EXPECT_EQ(Current().ply, 2);
    EXPECT_EQ(KeyHistory[2], Current().positionKey);
    UnmakeMove();
    EXPECT_TRUE(Snapshot::Take() == start);
}

TEST(MakeMove, KnightsOutAndBackGiveTheStartKey) {
    EnsureEngineReady();
    ResetPosition();
    const uint64_t key = Current().positionKey;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(Play(m)) << m;
    EXPECT_EQ(Current().positionKey, key);
}

TEST(MakeMove, CastlingMovesTheRookAndDropsBothRightsOnce) {
    ASSERT_TRUE(SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1"));
    const uint64_t key = Current().positionKey;
    MakeMove(5, 7, -1);
    EXPECT_EQ(Current().board[6], 14);
    EXPECT_EQ(Current().board[8], 0);
    EXPECT_EQ(Current().pieceTable[14].square, 6);
    EXPECT_FALSE(Current().now.flags & (WhiteKingSideRight | WhiteQueenSideRight));
    EXPECT_TRUE(Current().now.flags & WhiteCastled);
    EXPECT_EQ(Current().now.halfmoveClock, 1);
    EXPECT_EQ(Current().positionKey, key ^ PieceKeys[16][5] ^ PieceKeys[16][7] ^ PieceKeys[14][8] ^ PieceKeys[14][6] ^
                               CastleKeyWhiteKingSide ^ CastleKeyWhiteQueenSide ^ WhiteMovedKey);
}

TEST(MakeMove, CornerMovesAndCapturesTakeTheirRightAway) {
    const struct { const char* fen; const char* move; uint32_t lost; } cases[] = {
        {CastlingCorners, "a1a8", WhiteQueenSideRight | BlackQueenSideRight},
        {CastlingCorners, "h1h8", WhiteKingSideRight | BlackKingSideRight},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", WhiteQueenSideRight | BlackQueenSideRight},
        {CastlingCorners, "e1d1", WhiteKingSideRight | WhiteQueenSideRight},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", "a1a8", BlackQueenSideRight},
        {CastlingCorners, "a1b1", WhiteQueenSideRight},
        // The rook listed first in the text is not on a corner: moving it keeps the rights.
        {"r3k2r/8/8/8/8/8/R7/R3K2R w KQkq - 0 1", "a2a3", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetUpFen(c.fen));
        const uint32_t before = Current().now.flags;
        const uint64_t key = Current().positionKey;
        const ScratchKeys menBefore = Rebuild(0, 0);
        ASSERT_TRUE(Play(c.move)) << c.move;
        EXPECT_EQ(before & ~Current().now.flags & 0x1E, c.lost) << c.fen << " " << c.move;
        // Rebuild() mixes the key of every absent right, so a lost right shows up once.
        const bool whiteMoved = !(before & BlackToMove);
        const ScratchKeys after = Rebuild(whiteMoved ? 1 : 0, whiteMoved ? 0 : 1);
        EXPECT_EQ(Current().positionKey, key ^ menBefore.key ^ after.key) << c.move;
    }
}

TEST(MakeMove, PromotionChangesKindButNotTheKey) {
    uint64_t keys[2];
    int i = 0;
    for (const char* move : {"e7e8q", "e7e8n"}) {
        ASSERT_TRUE(SetUpFen(PawnToPromote));
        const uint64_t pawnKey = Current().pawnKey;
        const int material = Current().now.material;
        const int slot = Current().board[53];
        ASSERT_TRUE(Play(move));
        EXPECT_EQ(Current().pieceTable[slot].square, 61);
        EXPECT_EQ(Current().pieceTable[slot].kind, move[4] == 'q' ? Queen : Knight);
        EXPECT_EQ(Current().now.material, material + (move[4] == 'q' ? 875 : 225));
        EXPECT_EQ(Current().pawnKey, pawnKey ^ PieceKeys[slot][53]);
        keys[i++] = Current().positionKey;
    }
    EXPECT_EQ(keys[0], keys[1]);
}

TEST(MakeMove, EnPassantTakesThePawnBehindTheDestination) {
    ASSERT_TRUE(SetUpFen(EnPassantOnD6));
    const int victim = Current().board[36];
    ASSERT_TRUE(Play("e5d6"));
    EXPECT_EQ(Current().now.blackCount, 1);
    EXPECT_EQ(Current().now.material, 100);
    EXPECT_EQ(Current().pieceTable[victim].square, -1);
    EXPECT_EQ(Current().board[36], 0);
    EXPECT_EQ(Current().now.halfmoveClock, 0);
}

TEST(MakeMove, NullMovesCancelAndLeaveTheClock) {
    ASSERT_TRUE(SetUpFen("4k3/8/8/8/8/8/8/4K3 w - - 7 1"));
    Current().now.halfmoveClock = 7;
    const uint64_t key = Current().positionKey;
    MakeNullMove();
    MakeNullMove();
    EXPECT_EQ(Current().positionKey, key);
    EXPECT_EQ(Current().now.halfmoveClock, 7);
    EXPECT_EQ(Current().ply, 3);
    UnmakeMove();
    UnmakeMove();
    EXPECT_EQ(Current().ply, 1);
}

TEST(MakeCapture, KeepsRightsAndClockButGivesKeysOfItsOwn) {
    ASSERT_TRUE(SetUpFen("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    Current().now.halfmoveClock = 5;
    const uint32_t flags = Current().now.flags;
    const uint64_t key = Current().positionKey;
    const int slot = Current().board[50];
    MakeCapture(50, 57, Queen);  // b7xa8=Q takes the corner rook
    EXPECT_EQ(Current().now.flags & ~BlackToMove, flags & ~BlackToMove);
    EXPECT_EQ(Current().now.halfmoveClock, 5);
    EXPECT_NE(Current().positionKey, key);
    EXPECT_EQ(KeyHistory[position::PlyRow()], Current().positionKey);
    UnmakeMove();
    // A push promotion takes nothing: slot 0 stays {0, 0, 0}.
    MakeCapture(50, 58, Knight);
    EXPECT_EQ(Current().pieceTable[slot].kind, Knight);
    EXPECT_EQ(Current().now.blackCount, 3);
    EXPECT_EQ(Current().pieceTable[0].square, 0);
    EXPECT_EQ(Current().pieceTable[0].kind, 0);
    UnmakeMove();
}
