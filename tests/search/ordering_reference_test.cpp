// OrderMoves and SortMoves against the plain procedure they replace: each move
// scored on its own with LeavesKingAttacked for the check bonus, then the recursive
// quicksort on the records themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eval/piece_square.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/moves.h"
#include "position/position_fixture.h"
#include "position/state.h"
#include "search/ordering.h"
#include "search/search_state.h"
#include "uci/game_record.h"

namespace {

using position::Move;
using position::MoveLists;
using position::Current;

// ---- the reference ----------------------------------------------------------------

void ReferenceSort(Move* moves, int lo, int hi) {
    const int16_t pivot = moves[(lo + hi) / 2].score;
    int i = lo, j = hi;
    while (i <= j) {
        while (moves[i].score < pivot) ++i;
        while (moves[j].score > pivot) --j;
        if (i <= j) {
            const Move swap = moves[i];
            moves[i] = moves[j];
            moves[j] = swap;
            ++i;
            --j;
        }
    }
    if (lo < j) ReferenceSort(moves, lo, j);
    if (i < hi) ReferenceSort(moves, i, hi);
}

int16_t ReferenceScore(const Move& m) {
    const auto& hash = search::Thread().hashMove;
    if (m.slot == hash.slot && m.to == hash.to && m.promo == hash.promo) return 8192;
    if (position::SameMove(m, search::KillerMoves[position::PlyRow()][0])) return 1024;
    if (position::SameMove(m, search::KillerMoves[position::PlyRow()][1])) return 512;
    const int colour = position::SideToMove();
    const int kind = Current().pieceTable[m.slot].kind;
    const int from = Current().pieceTable[m.slot].square;
    const int16_t base = static_cast<int16_t>(Current().pieceTable[position::Current().board[m.to]].value +
                                              eval::PieceSquareTable[kind][colour][from] -
                                              eval::PieceSquareTable[kind][colour][m.to]);
    int16_t score = base;
    if (search::Thread().depthMark >= 2) {
        int32_t h = search::HistoryTable[position::PlyRow()][kind][m.to];
        if (h > 512) h = 512;
        score = static_cast<int16_t>((h + base) / 8);
    }
    if (m.promo != position::NoPromotion) score = static_cast<int16_t>(score + 100 * m.promo);
    if (position::LeavesKingAttacked(colour ^ 1, m.slot, from, m.to)) score = static_cast<int16_t>(score + 75);
    return score;
}

std::vector<Move> ReferenceOrder() {
    const position::MoveList& list = MoveLists[position::PlyRow()];
    std::vector<Move> moves(list.moves, list.moves + list.count + 1);
    for (int i = 1; i <= list.count; ++i) moves[i].score = ReferenceScore(moves[i]);
    if (list.count >= 2) ReferenceSort(moves.data(), 1, list.count);
    return moves;
}

bool SameRecords(const std::vector<Move>& expected, const position::MoveList& list) {
    for (int i = 1; i <= list.count; ++i) {
        const Move& a = expected[i];
        const Move& b = list.moves[i];
        if (!position::SameMove(a, b) || a.score != b.score) return false;
    }
    return true;
}

// ---- the walk ---------------------------------------------------------------------

class OrderingReference : public ::testing::Test {
protected:
    void TearDown() override {
        search::Thread().hashMove = {position::NoMoveSlot, 0, 0};
        search::Thread().depthMark = 0;
        uci::ResetGame();
    }
};

// Orders every node of the tree below the current position both ways, with killers,
// a hash move and history drawn at random, half of the nodes with history in play.
void CheckTree(int depth, std::mt19937& random, int& nodes, int& failures) {
    position::GenerateLegalMoves();
    position::MoveList& list = MoveLists[position::PlyRow()];
    if (list.count == 0) return;
    std::vector<Move> moves(list.moves + 1, list.moves + list.count + 1);
    auto pick = [&] { return moves[random() % moves.size()]; };
    search::KillerMoves[position::PlyRow()][0] = pick();
    search::KillerMoves[position::PlyRow()][1] = pick();
    const Move hash = pick();
    search::Thread().hashMove = random() % 3 ? hash::HashMoveBytes{position::NoMoveSlot, 0, 0}
                                    : hash::HashMoveBytes{hash.slot, hash.to, hash.promo};
    search::Thread().depthMark = random() % 2 ? 1 : 2;
    for (const Move& m : moves) search::HistoryTable[position::PlyRow()][Current().pieceTable[m.slot].kind][m.to] = random() % 700;

    const std::vector<Move> expected = ReferenceOrder();
    search::OrderMoves();
    ++nodes;
    if (!SameRecords(expected, list) && failures++ < 3) {
        ADD_FAILURE() << "order differs at ply " << Current().ply << " (in check " << int(position::InCheckAtPly[position::PlyRow()]) << ")";
    }
    // The lazy order, read from the top down as a search reads it, as far as a
    // cut-off at a random move lets it.
    if (list.count >= 2) {
        std::copy(moves.begin(), moves.end(), list.moves + 1);
        search::MoveOrder order;
        search::OrderMovesLazily(order);
        bool same = position::SameMove(list.moves[list.count], expected[list.count]);
        const int last = 1 + static_cast<int>(random() % list.count);
        for (int i = list.count; i >= last; --i) {
            const Move& m = search::OrderedMove(order, i);
            same = same && position::SameMove(m, expected[i]) && m.score == expected[i].score;
            // The search below the first move leaves a hash move of its own.
            const Move other = pick();
            search::Thread().hashMove = {other.slot, other.to, other.promo};
        }
        if (!same && failures++ < 3) ADD_FAILURE() << "lazy order differs at ply " << Current().ply;
    }
    if (depth == 1) return;
    for (const Move& m : moves) {
        position::MakeMove(Current().pieceTable[m.slot].square, m.to, position::PromotionArg(m));
        CheckTree(depth - 1, random, nodes, failures);
        position::UnmakeMove();
    }
}

TEST_F(OrderingReference, OrderMovesGivesTheScoresAndOrderOfThePlainProcedure) {
    // Discovered and direct checks of every kind, checks to answer, castling, en
    // passant and promotions.
    const char* const positions[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/8/1B2N3/8/4R3/K3Q3 w - - 0 1",
        "3k4/8/3K4/8/2B5/3R4/8/8 b - - 0 1",
        "q3k3/1P6/2N5/3K4/R7/5b2/8/8 w - - 0 1",
        // Pawns that step along the line between their rook and the enemy king.
        "4k3/8/8/8/4P3/8/8/K3R3 w - - 0 1",
        "k2r4/8/3p4/8/8/8/8/3K3R b - - 0 1",
        // In check, a block that checks off the line through the square left.
        "8/8/8/8/8/2k1N3/8/r3K3 w - - 0 1",
        "R3k3/8/2K1n3/8/8/8/8/8 b - - 0 1",
    };
    std::mt19937 random(11);
    int nodes = 0, failures = 0;
    for (const char* fen : positions) {
        ASSERT_TRUE(testing_support::SetUpFen(fen)) << fen;
        CheckTree(3, random, nodes, failures);
        EXPECT_EQ(failures, 0) << fen;
    }
    EXPECT_GT(nodes, 1000);
}

TEST_F(OrderingReference, SortMovesPutsEqualScoresWhereTheQuicksortDoes) {
    std::mt19937 random(5);
    position::MoveList& list = MoveLists[position::PlyRow()];
    int failures = 0;
    for (int round = 0; round < 20000; ++round) {
        // From all-equal to all-distinct, short lists to full ones.
        const int count = static_cast<int>(random() % (round % 5 == 0 ? 120 : 40));
        const int spread = 1 + static_cast<int>(random() % (round % 3 == 0 ? 4 : 200));
        const int16_t offset = static_cast<int16_t>(static_cast<int>(random() % 20000) - 10000);
        list.count = count;
        for (int i = 1; i <= count; ++i) {
            list.moves[i] = position::NewMove(i % 32 + 1, i % 64 + 1, -1);
            list.moves[i].promo = static_cast<uint8_t>(i);  // tags the record
            list.moves[i].score = static_cast<int16_t>(offset + static_cast<int>(random() % spread));
        }
        if (round % 7 == 0) {
            // Already ascending, or descending: the quicksort still moves ties around.
            std::sort(list.moves + 1, list.moves + count + 1,
                      [&](const Move& a, const Move& b) { return round % 2 ? a.score > b.score : a.score < b.score; });
        }
        std::vector<Move> expected(list.moves, list.moves + count + 1);
        if (count >= 1) ReferenceSort(expected.data(), 1, count);
        search::SortMoves(1, count);
        bool same = true;
        for (int i = 1; i <= count; ++i)
            same = same && expected[i].promo == list.moves[i].promo && expected[i].score == list.moves[i].score;
        if (!same && failures++ < 3) ADD_FAILURE() << "round " << round << ", " << count << " moves";
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(OrderingReference, SortMovesOrdersEveryPatternOfShortListsAsTheQuicksortDoes) {
    // Every way up to seven scores can compare, ties included, each list placed at a
    // few offsets so that the middle entry is not always the same one.
    position::MoveList& list = MoveLists[position::PlyRow()];
    int failures = 0;
    for (int count = 2; count <= 7; ++count) {
        int patterns = 1;
        for (int k = 0; k < count; ++k) patterns *= count;
        for (int lo = 1; lo <= 3; ++lo) {
            for (int pattern = 0; pattern < patterns; ++pattern) {
                const int hi = lo + count - 1;
                for (int k = 0, rest = pattern; k < count; ++k, rest /= count) {
                    Move& m = list.moves[lo + k];
                    m = position::NewMove(k + 1, k + 1, -1);
                    m.promo = static_cast<uint8_t>(k);
                    m.score = static_cast<int16_t>(100 * (rest % count) - 250);
                }
                std::vector<Move> expected(list.moves, list.moves + hi + 1);
                ReferenceSort(expected.data(), lo, hi);
                search::SortMoves(lo, hi);
                bool same = true;
                for (int i = lo; i <= hi; ++i) same = same && expected[i].promo == list.moves[i].promo;
                if (!same && failures++ < 3) ADD_FAILURE() << count << " moves from " << lo << ", pattern " << pattern;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
