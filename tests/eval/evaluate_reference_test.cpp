// Evaluate against a literal, square-by-square reading of the rules (board walks,
// 16-bit wrap after every step) over the positions of seeded random games and at
// every node of shallow perft trees (plus one capture below each leaf, made the
// quiescence way). The engine's version works from occupancy masks; this one never
// touches them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine_setup.h"
#include "eval/evaluate.h"
#include "eval/piece_square.h"
#include "hash/caches.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position/setup.h"
#include "position/state.h"
#include "position/tables.h"
#include "test_positions.h"

namespace {

using namespace position;

using S16 = int16_t;

bool OnBoard(int slot) { return Current().pieceTable[slot].square >= 1; }

int WalkMobility(int slot) {
    const PieceRecord& man = Current().pieceTable[slot];
    if (!OnBoard(slot) || man.kind < Knight || man.kind > King) return 0;
    const auto enemy = [slot](int occupant) { return occupant != 0 && SlotSide(occupant) != SlotSide(slot); };
    int count = 0;
    if (man.kind == Knight) {
        const Ray& jumps = RayTable[man.square][9];
        for (int i = 0; i < jumps.count; ++i) {
            const int occupant = Current().board[jumps.squares[i]];
            if (occupant == 0 || enemy(occupant)) ++count;
        }
        return count;
    }
    if (man.kind == King) {
        for (int d = 1; d <= 8; ++d) {
            const Ray& ray = RayTable[man.square][d];
            if (ray.count > 0 && Current().board[ray.squares[0]] == 0) ++count;
        }
        return count;
    }
    int directions[8], n = 0;
    if (man.kind != Rook) for (int d : BishopDirections) directions[n++] = d;
    if (man.kind != Bishop) for (int d : RookDirections) directions[n++] = d;
    for (int k = 0; k < n; ++k) {
        const Ray& ray = RayTable[man.square][directions[k]];
        for (int i = 0; i < ray.count; ++i) {
            const int occupant = Current().board[ray.squares[i]];
            if (occupant == 0) { ++count; continue; }
            if (enemy(occupant)) ++count;
            break;
        }
    }
    return count;
}

S16 ReadPawnTerm() {
    S16 files[2][9] = {};
    for (int slot = 1; slot <= 24; ++slot) {
        if (slot == 9) slot = 17;
        if (OnBoard(slot) && Current().pieceTable[slot].kind == Pawn) ++files[SlotSide(slot)][FileOfSquare[Current().pieceTable[slot].square]];
    }
    S16 faults[2];
    for (int side = 0; side < 2; ++side) {
        const S16* c = files[side];
        S16 doubled = 0, isolated = 0;
        for (int f = 1; f <= 8; ++f) {
            if (c[f] > 1) doubled = S16(doubled + c[f] - 1);
            const bool alone = f == 1 ? c[2] == 0 : f == 8 ? c[7] == 0 : c[f - 1] == 0 && c[f + 1] == 0;
            if (c[f] > 0 && alone) isolated = S16(isolated + c[f]);
        }
        faults[side] = S16(S16(doubled * 41) + S16(isolated * 31));
    }
    return S16(S16(faults[1] - faults[0]) / 4);
}

S16 ReadEvaluation() {
    if (Current().now.halfmoveClock >= 100) return 0;
    const int us = SideToMove(), them = us ^ 1;
    const int count[2] = {Current().now.whiteCount, Current().now.blackCount};
    const int kingSlot[2] = {WhiteKingSlot, BlackKingSlot};

    S16 dev = 0;
    if (Current().ply < 20) {
        const int start[2][4] = {{2, 7, 3, 6}, {58, 63, 59, 62}};
        for (int i = 0; i < 4; ++i) {
            if (Current().pieceTable[(us == 0 ? 9 : 25) + i].square == start[us][i]) dev = S16(dev - 11);
            if (Current().pieceTable[(them == 0 ? 9 : 25) + i].square == start[them][i]) dev = S16(dev + 11);
        }
    }
    S16 mobility[2] = {0, 0};
    for (int slot = 1; slot <= 32; ++slot) {
        if (Current().pieceTable[slot].kind != Pawn) mobility[SlotSide(slot)] = S16(mobility[SlotSide(slot)] + WalkMobility(slot));
    }
    S16 placement[2] = {0, 0};
    for (int slot = 1; slot <= 31; ++slot) {
        if (slot == 16 || !OnBoard(slot)) continue;
        const int side = SlotSide(slot);
        placement[side] = S16(placement[side] + eval::PieceSquareTable[Current().pieceTable[slot].kind][side][Current().pieceTable[slot].square]);
    }
    for (int side = 0; side < 2; ++side) {
        if (count[side] == 1) placement[side] = S16(placement[side] + eval::BareKingTable[Current().pieceTable[kingSlot[side]].square]);
    }
    const S16 pawn = us == 0 ? ReadPawnTerm() : S16(-ReadPawnTerm());
    S16 a = S16(mobility[us] - mobility[them]);
    a = S16(a + pawn);
    a = S16(a + placement[us]);
    a = S16(a - placement[them]);
    a = S16(a + dev);
    const uint32_t castled[2] = {WhiteCastled, BlackCastled}, pair[2] = {WhiteBishopPair, BlackBishopPair};
    if (Current().ply < 40) {
        if (!(Current().now.flags & castled[us])) a = S16(a - 50);
        if (!(Current().now.flags & castled[them])) a = S16(a + 50);
    }
    if ((Current().now.flags & pair[us]) && !(Current().now.flags & pair[them])) a = S16(a + 54);
    if ((Current().now.flags & pair[them]) && !(Current().now.flags & pair[us])) a = S16(a - 54);
    const int own = Current().pieceTable[kingSlot[us]].square, other = Current().pieceTable[kingSlot[them]].square;
    if (count[them] < 2) {
        const S16 distance = S16(std::abs(FileOfSquare[own] - FileOfSquare[other]) + std::abs(RankOfSquare[own] - RankOfSquare[other]));
        a = S16(a - S16(16 * S16(WalkMobility(kingSlot[them]) + distance)));
    } else if (count[us] < 2) {
        a = S16(a + S16(16 * WalkMobility(kingSlot[us])));
    }
    const int minor = us == 0 ? 9 : 25;
    if (count[us] == 2 && a > 0 && (OnBoard(minor) || OnBoard(minor + 1) || OnBoard(minor + 2) || OnBoard(minor + 3))) a = 0;
    if (count[0] == 2 && count[1] == 2 &&
        (((OnBoard(13) || OnBoard(14)) && (OnBoard(29) || OnBoard(30))) || (OnBoard(15) && OnBoard(31)))) a = 0;
    if (count[0] == 1 && count[1] == 1) a = 0;
    return S16(a / 4);
}

// Another key of the same cache record.
uint64_t Rival(uint64_t key, int32_t entries) {
    // A record is chosen by the key modulo the entry count, so a shift by that count keeps the
    // record and changes the key. With 1000 entries, 5 becomes 1005 and 1005 becomes 5.
    const uint64_t n = static_cast<uint64_t>(entries);
    return key >= n ? key - n : key + n;
}

// Makes the next probes of both caches miss, so that Evaluate computes afresh: a
// rival key takes each record.
void ForgetCachedValues() {
    const uint64_t key = Current().positionKey, pawnKey = Current().pawnKey;
    Current().positionKey = Rival(key, hash::EvalCacheEntries);
    Current().pawnKey = Rival(pawnKey, hash::PawnCacheEntries);
    hash::StoreEvalCache(0);
    hash::StorePawnCache(0);
    Current().positionKey = key;
    Current().pawnKey = pawnKey;
}

TEST(EvaluateReference, AgreesOnPositionsOfRandomGames) {
    EnsureEngineReady();
    const char* starts[] = {
        test_positions::StartPosition,
        test_positions::Kiwipete,
        test_positions::Position3,
        test_positions::Position4,
        "8/1P4k1/8/8/8/8/6p1/K7 w - - 0 1",  // promotions on both sides
        "8/8/8/4k3/8/8/8/NB5K w - - 0 1",    // lone king
    };
    std::mt19937 random(12345);
    int mismatches = 0;
    for (int game = 0; game < 40; ++game) {
        for (const char* fen : starts) {
            ResetPosition();
            ASSERT_TRUE(ParseFen(fen));
            for (int ply = 0; ply < 150 && mismatches < 5; ++ply) {
                ForgetCachedValues();
                const int16_t computed = eval::Evaluate();
                EXPECT_EQ(computed, ReadEvaluation()) << fen << " after " << ply << " random plies";
                mismatches += computed != ReadEvaluation();
                for (int slot = 1; slot <= 32; ++slot) ASSERT_EQ(eval::PieceMobility(slot), WalkMobility(slot));

                InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
                GenerateMoves();
                const MoveList& list = MoveLists[position::PlyRow()];
                if (list.count == 0) break;
                const Move m = list.moves[1 + random() % list.count];
                MakeMove(Current().pieceTable[m.slot].square, m.to, PromotionArg(m));
            }
        }
    }
}

// Evaluates the current node afresh and against the reference; the first few
// differences are reported.
void CheckNode(int& nodes, int& mismatches) {
    ++nodes;
    ForgetCachedValues();
    const int16_t computed = eval::Evaluate(), expected = ReadEvaluation();
    if (computed != expected && mismatches++ < 5) {
        ADD_FAILURE() << "evaluation " << computed << ", expected " << expected << " at ply " << Current().ply;
    }
}

// This node and every node below it, `depth` full moves deep; below the last level,
// each capture or promotion made by MakeCapture, as quiescence makes them.
void CheckTree(int depth, int& nodes, int& mismatches) {
    CheckNode(nodes, mismatches);
    const bool leaf = depth == 0;
    const MoveList& list = leaf ? GenerateCaptures() : GenerateLegalMoves();
    const std::vector<Move> moves(list.moves + 1, list.moves + 1 + list.count);
    for (const Move& m : moves) {
        if (leaf) {
            MakeCapture(Current().pieceTable[m.slot].square, m.to, PromotionArg(m));
            CheckNode(nodes, mismatches);
        } else {
            MakeMove(Current().pieceTable[m.slot].square, m.to, PromotionArg(m));
            CheckTree(depth - 1, nodes, mismatches);
        }
        UnmakeMove();
    }
}

TEST(EvaluateReference, AgreesAtEveryNodeOfPerftTrees) {
    EnsureEngineReady();
    // Two plies for the wide positions, three for the narrow ones: about 400000 nodes
    // with the captures below the leaves.
    for (const auto& position : test_positions::PerftPositions) {
        const int depth = position.leaves[3] < 20000 ? 3 : 2;
        ResetPosition();
        ASSERT_TRUE(ParseFen(position.fen));
        int nodes = 0, mismatches = 0;
        CheckTree(depth, nodes, mismatches);
        EXPECT_EQ(mismatches, 0) << position.fen << ": " << mismatches << " of " << nodes << " nodes differ";
    }
    // Leaves the start position behind for whichever test runs next in this process.
    ResetPosition();
}

}  // namespace
