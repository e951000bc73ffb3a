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
        const int sq = PieceTable[slot].square;
        if (sq < 1) continue;
        k.key ^= PieceKeys[slot][sq];
        if (PieceTable[slot].kind == Pawn) k.pawnKey ^= PieceKeys[slot][sq];
    }
    if (!(PositionFlags & WhiteKingSideRight)) k.key ^= CastleKeyWhiteKingSide;
    if (!(PositionFlags & WhiteQueenSideRight)) k.key ^= CastleKeyWhiteQueenSide;
    if (!(PositionFlags & BlackKingSideRight)) k.key ^= CastleKeyBlackKingSide;
    if (!(PositionFlags & BlackQueenSideRight)) k.key ^= CastleKeyBlackQueenSide;
    if (whiteMoves & 1) k.key ^= WhiteMovedKey;
    if (blackMoves & 1) k.key ^= BlackMovedKey;
    return k;
}

bool Consistent() {
    int white = 0, black = 0, material = 0;
    for (int slot = 1; slot <= 32; ++slot) {
        const PieceRecord& r = PieceTable[slot];
        if (r.square < 1) continue;
        if (Board[r.square] != slot || r.value != PieceValue[r.kind]) return false;
        if (!(ColourMask[SlotSide(slot)] & SquareBit(r.square)) || !(KindMask[r.kind] & SquareBit(r.square))) return false;
        (slot <= 16 ? white : black)++;
        material += slot <= 16 ? r.value : -r.value;
    }
    return white == WhitePieceCount && black == BlackPieceCount && material == MaterialBalance &&
           PopCount(Occupied()) == white + black && KeyHistory[Ply] == PositionKey && PawnKeyHistory[Ply] == PawnKey;
}

struct Walk {
    ScratchKeys rootScratch;
    uint64_t rootKey, rootPawnKey;
    int rootSide;
    int failures = 0;

    void Fail(const char* what) {
        if (failures++ < 3) ADD_FAILURE() << what << " at ply " << Ply;
    }

    void Run(int depth, int made, bool captures) {
        const int whiteMoves = rootSide == 0 ? (made + 1) / 2 : made / 2;
        const int blackMoves = made - whiteMoves;
        const ScratchKeys now = Rebuild(whiteMoves, blackMoves);
        if ((rootKey ^ rootScratch.key ^ now.key) != PositionKey) Fail("position key");
        if ((rootPawnKey ^ rootScratch.pawnKey ^ now.pawnKey) != PawnKey) Fail("pawn key");
        if (!Consistent()) Fail("inconsistent state");
        if (depth == 0) return;
        InCheckAtPly[Ply] = KingAttacked(SideToMove());
        if (captures) GenerateCaptures(); else GenerateMoves();
        const MoveList list = MoveLists[Ply];
        for (int i = 1; i <= list.count; ++i) {
            const Move m = list.moves[i];
            const Snapshot before = Snapshot::Take();
            const int from = PieceTable[m.slot].square;
            // The key the searches prefetch with, worked out before the move: exact
            // but for the second man of castling and en passant, and for the castling
            // rights a capture make keeps.
            const uint64_t childKey = ChildKey(m);
            const int kind = PieceTable[m.slot].kind;
            const bool castles = kind == King && (m.to == from + 2 || m.to == from - 2 ||
                                                  (ColourMask[SideToMove()] & SquareBit(m.to)));
            const bool secondMan = castles || (kind == Pawn && m.to == EnPassantSquare);
            const bool keptRights = captures && (RightsLost(from, m.to) & PositionFlags);
            if (captures) MakeCapture(from, m.to, PromotionArg(m));
            else MakeMove(from, m.to, PromotionArg(m));
            if (Ply != before.ply + 1) Fail("ply");
            if (!secondMan && !keptRights && PositionKey != childKey) Fail("key worked out before the move");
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
            Walk walk{Rebuild(0, 0), PositionKey, PawnKey, SideToMove()};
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
        Walk walk{Rebuild(0, 0), PositionKey, PawnKey, SideToMove()};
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
    const uint64_t key = PositionKey, pawnKey = PawnKey;
    MakeMove(13, 29, -1);
    EXPECT_EQ(EnPassantSquare, 21);
    EXPECT_EQ(HalfmoveClock, 0);
    EXPECT_TRUE(PositionFlags & BlackToMove);
    EXPECT_EQ(PositionKey, key ^ PieceKeys[5][13] ^ PieceKeys[5][29] ^ WhiteMovedKey);
    EXPECT_EQ(PawnKey, pawnKey ^ PieceKeys[5][13] ^ PieceKeys[5][29]);
    EXPECT_EQ(Ply, 2);
    EXPECT_EQ(KeyHistory[2], PositionKey);
    UnmakeMove();
    EXPECT_TRUE(Snapshot::Take() == start);
}

TEST(MakeMove, KnightsOutAndBackGiveTheStartKey) {
    EnsureEngineReady();
    ResetPosition();
    const uint64_t key = PositionKey;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(Play(m)) << m;
    EXPECT_EQ(PositionKey, key);
}

TEST(MakeMove, CastlingMovesTheRookAndDropsBothRightsOnce) {
    ASSERT_TRUE(SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1"));
    const uint64_t key = PositionKey;
    MakeMove(5, 7, -1);
    EXPECT_EQ(Board[6], 14);
    EXPECT_EQ(Board[8], 0);
    EXPECT_EQ(PieceTable[14].square, 6);
    EXPECT_FALSE(PositionFlags & (WhiteKingSideRight | WhiteQueenSideRight));
    EXPECT_TRUE(PositionFlags & WhiteCastled);
    EXPECT_EQ(HalfmoveClock, 1);
    EXPECT_EQ(PositionKey, key ^ PieceKeys[16][5] ^ PieceKeys[16][7] ^ PieceKeys[14][8] ^ PieceKeys[14][6] ^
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
        const uint32_t before = PositionFlags;
        const uint64_t key = PositionKey;
        const ScratchKeys menBefore = Rebuild(0, 0);
        ASSERT_TRUE(Play(c.move)) << c.move;
        EXPECT_EQ(before & ~PositionFlags & 0x1E, c.lost) << c.fen << " " << c.move;
        // Rebuild() mixes the key of every absent right, so a lost right shows up once.
        const bool whiteMoved = !(before & BlackToMove);
        const ScratchKeys after = Rebuild(whiteMoved ? 1 : 0, whiteMoved ? 0 : 1);
        EXPECT_EQ(PositionKey, key ^ menBefore.key ^ after.key) << c.move;
    }
}

TEST(MakeMove, PromotionChangesKindButNotTheKey) {
    uint64_t keys[2];
    int i = 0;
    for (const char* move : {"e7e8q", "e7e8n"}) {
        ASSERT_TRUE(SetUpFen(PawnToPromote));
        const uint64_t pawnKey = PawnKey;
        const int material = MaterialBalance;
        const int slot = Board[53];
        ASSERT_TRUE(Play(move));
        EXPECT_EQ(PieceTable[slot].square, 61);
        EXPECT_EQ(PieceTable[slot].kind, move[4] == 'q' ? Queen : Knight);
        EXPECT_EQ(MaterialBalance, material + (move[4] == 'q' ? 875 : 225));
        EXPECT_EQ(PawnKey, pawnKey ^ PieceKeys[slot][53]);
        keys[i++] = PositionKey;
    }
    EXPECT_EQ(keys[0], keys[1]);
}

TEST(MakeMove, EnPassantTakesThePawnBehindTheDestination) {
    ASSERT_TRUE(SetUpFen(EnPassantOnD6));
    const int victim = Board[36];
    ASSERT_TRUE(Play("e5d6"));
    EXPECT_EQ(BlackPieceCount, 1);
    EXPECT_EQ(MaterialBalance, 100);
    EXPECT_EQ(PieceTable[victim].square, -1);
    EXPECT_EQ(Board[36], 0);
    EXPECT_EQ(HalfmoveClock, 0);
}

TEST(MakeMove, NullMovesCancelAndLeaveTheClock) {
    ASSERT_TRUE(SetUpFen("4k3/8/8/8/8/8/8/4K3 w - - 7 1"));
    HalfmoveClock = 7;
    const uint64_t key = PositionKey;
    MakeNullMove();
    MakeNullMove();
    EXPECT_EQ(PositionKey, key);
    EXPECT_EQ(HalfmoveClock, 7);
    EXPECT_EQ(Ply, 3);
    UnmakeMove();
    UnmakeMove();
    EXPECT_EQ(Ply, 1);
}

TEST(MakeCapture, KeepsRightsAndClockButGivesKeysOfItsOwn) {
    ASSERT_TRUE(SetUpFen("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    HalfmoveClock = 5;
    const uint32_t flags = PositionFlags;
    const uint64_t key = PositionKey;
    const int slot = Board[50];
    MakeCapture(50, 57, Queen);  // b7xa8=Q takes the corner rook
    EXPECT_EQ(PositionFlags & ~BlackToMove, flags & ~BlackToMove);
    EXPECT_EQ(HalfmoveClock, 5);
    EXPECT_NE(PositionKey, key);
    EXPECT_EQ(KeyHistory[Ply], PositionKey);
    UnmakeMove();
    // A push promotion takes nothing: slot 0 stays {0, 0, 0}.
    MakeCapture(50, 58, Knight);
    EXPECT_EQ(PieceTable[slot].kind, Knight);
    EXPECT_EQ(BlackPieceCount, 3);
    EXPECT_EQ(PieceTable[0].square, 0);
    EXPECT_EQ(PieceTable[0].kind, 0);
    UnmakeMove();
}
