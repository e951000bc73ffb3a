#include "search/ordering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/moves.h"
#include "position/move_text.h"
#include "position/setup.h"
#include "position/state.h"
#include "position/position_fixture.h"
#include "search/killers.h"
#include "search/move_scores.h"
#include "search/search_state.h"
#include "uci/game_record.h"

namespace {

using position::Move;
using position::MoveLists;
using position::Current;

// A killer slot as the process starts: never written, so its other bytes are 0.
constexpr Move NeverWritten = {position::NoMoveSlot, 0, 0, 0};

// Ordering reads globals that outlive a test: start every test from plain values.
class Ordering : public ::testing::Test {
protected:
    void SetUp() override {
        search::Thread().hashMove = {position::NoMoveSlot, 0, 0};
        search::Thread().depthMark = 1;
    }
    void TearDown() override {
        search::Thread().hashMove = {position::NoMoveSlot, 0, 0};
        search::Thread().depthMark = 0;
        uci::ResetGame();
    }

    // Sets up `fen` with its legal moves (or captures) in the list of the current
    // ply; false when the text is no position.
    [[nodiscard]] static bool Load(const char* fen, bool captures = false) {
        if (!testing_support::SetUpFen(fen)) return false;
        search::KillerMoves[position::PlyRow()][0] = NeverWritten;
        search::KillerMoves[position::PlyRow()][1] = NeverWritten;
        position::InCheckAtPly[position::PlyRow()] = position::KingAttacked(position::SideToMove());
        if (captures)
            position::GenerateCaptures();
        else
            position::GenerateMoves();
        return true;
    }

    // Index in the current list of the move written as coordinate text.
    static int IndexOf(const std::string& text) {
        const position::MoveList& list = MoveLists[position::PlyRow()];
        for (int i = 1; i <= list.count; ++i)
            if (testing_support::Text(list.moves[i]) == text) return i;
        ADD_FAILURE() << "no move " << text;
        return 1;
    }
    static const Move& MoveAt(int i) { return MoveLists[position::PlyRow()].moves[i]; }

    // Score of entry i once the whole list (of moves, or of captures) is scored.
    static int16_t ScoreMove(int i) {
        search::ScoreMoves(search::Thread().hashMove);
        return MoveAt(i).score;
    }
    static int16_t ScoreCapture(int i) {
        search::ScoreCaptures();
        return MoveAt(i).score;
    }
};

// Pawn e4 and queen d1 can take the queen on d5 or the pawn on b3.
constexpr const char* CaptureFen = "4k3/8/8/3q4/4P3/1p6/8/3QK3 w - - 0 1";
// A white pawn on a7 with a8 empty before it.
constexpr const char* PromotionFen = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";

TEST_F(Ordering, HashMoveAndKillersWinOverEverything) {
    ASSERT_TRUE(Load(CaptureFen));
    const int pawnTakesQueen = IndexOf("e4d5"), queenTakesPawn = IndexOf("d1b3"), quiet = IndexOf("e1f2");
    search::KillerMoves[position::PlyRow()][0] = MoveAt(pawnTakesQueen);
    search::KillerMoves[position::PlyRow()][1] = MoveAt(queenTakesPawn);
    // Killers score the same whatever they capture, and the score bytes never count.
    search::KillerMoves[position::PlyRow()][1].score = -77;
    EXPECT_EQ(ScoreMove(pawnTakesQueen), 1024);
    EXPECT_EQ(ScoreMove(queenTakesPawn), 512);
    EXPECT_EQ(ScoreCapture(pawnTakesQueen), 1024);
    EXPECT_EQ(ScoreCapture(queenTakesPawn), 512);

    // A hash move that also is killer 1 scores as the hash move.
    const Move& m = MoveAt(pawnTakesQueen);
    search::Thread().hashMove = {m.slot, m.to, m.promo};
    EXPECT_EQ(ScoreMove(pawnTakesQueen), 8192);
    search::Thread().hashMove = {MoveAt(quiet).slot, MoveAt(quiet).to, MoveAt(quiet).promo};
    EXPECT_EQ(ScoreMove(quiet), 8192);
    // Capture lists have no hash-move rule.
    EXPECT_EQ(ScoreCapture(pawnTakesQueen), 1024);
}

TEST_F(Ordering, HistoryCountsOnlyFromDepthMarkTwoAndIsCappedInsideTheScore) {
    // e4xd5: victim 975, pawn table e4 8 minus d5 10, so a base of 973.
    const struct { int depthMark; int32_t history; int16_t expected; } cases[] = {
        {0, 1000, 973}, {1, 1000, 973},
        {2, 0, 121},   // 973 / 8, towards zero
        {2, 7, 122},   // 980 / 8
        {9, 1000, 185},  // history capped at 512: 1485 / 8
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(CaptureFen));
        const int i = IndexOf("e4d5");
        search::HistoryTable[position::PlyRow()][position::Pawn][MoveAt(i).to] = c.history;
        search::Thread().depthMark = c.depthMark;
        EXPECT_EQ(ScoreMove(i), c.expected) << c.depthMark << " " << c.history;
        // Below both killers once history is in play.
        if (c.depthMark >= 2) {
            EXPECT_LT(ScoreMove(i), 512);
        }
        search::HistoryTable[position::PlyRow()][position::Pawn][MoveAt(i).to] = 0;
    }
}

TEST_F(Ordering, QuietMovesScoreTheSquareLeftMinusTheSquareReached) {
    const char* afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    // Knight e4 shields the e-file: every knight move uncovers the rook on e1.
    const char* discovered = "4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1";
    const struct { const char* fen; const char* move; int depthMark; int16_t expected; } cases[] = {
        // The push to the better square scores lower: e2 -2, e3 -1, e4 8.
        {position::StartFen, "e2e3", 1, -1},
        {position::StartFen, "e2e4", 1, -10},
        {position::StartFen, "e2e4", 2, -1},  // -10 / 8 rounds towards zero
        // Black reads its own table: e7 -2, e6 -1, e5 8 from its side.
        {afterE4, "e7e5", 1, -10},
        {afterE4, "e7e6", 1, -1},
        {afterE4, "g8f6", 1, -45 + 6},
        // Check bonus: knight e4 0, f6 2, c3 -6; the rook and king moves uncover nothing.
        {discovered, "e4f6", 1, -2 + 75},
        {discovered, "e4c3", 1, 6 + 75},
        {discovered, "e1d1", 1, 0},
        {discovered, "a1b1", 1, 0},
        // Promotions: a7 32, a8 64, then 100 per promotion kind.
        {PromotionFen, "a7a8q", 1, -32 + 500},
        {PromotionFen, "a7a8r", 1, -32 + 400},
        {PromotionFen, "a7a8b", 1, -32 + 300},
        {PromotionFen, "a7a8n", 1, -32 + 200},
        {PromotionFen, "a7a8q", 2, -4 + 500},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(c.fen)) << c.fen;
        search::Thread().depthMark = c.depthMark;
        EXPECT_EQ(ScoreMove(IndexOf(c.move)), c.expected) << c.fen << " " << c.move;
    }
}

TEST_F(Ordering, CaptureScoresTruncateTheTradeTermTowardsZero) {
    const struct { const char* move; int16_t expected; } cases[] = {
        {"e4d5", 13 + 975 + 8 - 10},   // 875 / 64 = 13
        {"d1d5", 0 + 975 + 0 - 16},    // queen takes queen
        {"d1b3", -13 + 100 + 0 - 8},   // -875 / 64 = -13, not -14
    };
    ASSERT_TRUE(Load(CaptureFen, true));
    for (const auto& c : cases) EXPECT_EQ(ScoreCapture(IndexOf(c.move)), c.expected) << c.move;
}

TEST_F(Ordering, OrderMovesPutsTheBestScoreLast) {
    ASSERT_TRUE(Load(CaptureFen));
    search::OrderMoves();
    const position::MoveList& list = MoveLists[position::PlyRow()];
    ASSERT_GE(list.count, 2);
    EXPECT_EQ(testing_support::Text(list.moves[list.count]), "e4d5");
    for (int i = 2; i <= list.count; ++i) EXPECT_LE(list.moves[i - 1].score, list.moves[i].score);

    ASSERT_TRUE(Load(CaptureFen, true));
    search::OrderCaptures();
    EXPECT_EQ(testing_support::Text(MoveLists[position::PlyRow()].moves[MoveLists[position::PlyRow()].count]), "e4d5");
}

// Fills the current list with records tagged by their slot byte.
void FillScores(const std::vector<int16_t>& scores) {
    position::MoveList& list = MoveLists[position::PlyRow()];
    list.count = static_cast<int>(scores.size());
    for (size_t k = 0; k < scores.size(); ++k) {
        Move& m = list.moves[k + 1];
        m = position::NewMove(static_cast<int>(k + 1), static_cast<int>(k + 10), -1);
        m.score = scores[k];
    }
}

std::vector<int> SlotOrder() {
    std::vector<int> slots;
    for (int i = 1; i <= MoveLists[position::PlyRow()].count; ++i) slots.push_back(MoveLists[position::PlyRow()].moves[i].slot);
    return slots;
}

TEST_F(Ordering, SortMovesKeepsTheTieOrderOfItsOwnProcedure) {
    const struct { std::vector<int16_t> scores; std::vector<int> order; } cases[] = {
        // Worked by hand: pivot 3 swaps 1<->5 and 3<->4, then the halves 1..3 and 4..5
        // settle; of the three 3s the first record ends below the fifth.
        {{3, 1, 3, 2, 3}, {2, 4, 5, 1, 3}},
        {{5, 5}, {2, 1}},                      // two equal scores trade places
        {{300, -300, 8192, 0}, {2, 4, 1, 3}},  // signed comparison
        {{7}, {1}},
    };
    for (const auto& c : cases) {
        FillScores(c.scores);
        search::SortMoves(1, MoveLists[position::PlyRow()].count);
        EXPECT_EQ(SlotOrder(), c.order);
    }
    // Whole records move with their scores.
    FillScores({4, 2});
    search::SortMoves(1, 2);
    EXPECT_EQ(MoveLists[position::PlyRow()].moves[1].to, 11);
    EXPECT_EQ(MoveLists[position::PlyRow()].moves[1].score, 2);
    // An empty range touches nothing, not even the unused entry 0.
    FillScores({9, 8});
    MoveLists[position::PlyRow()].moves[0].score = 99;
    search::SortMoves(1, 0);
    EXPECT_EQ(SlotOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(MoveLists[position::PlyRow()].moves[0].score, 99);
}

Move Record(int slot, int to, int promo) { return position::NewMove(slot, to, promo); }

TEST_F(Ordering, PvCutOffsAlwaysShiftIn) {
    ASSERT_TRUE(Load(position::StartFen));
    const Move m = MoveAt(IndexOf("e2e4"));
    search::UpdateKillersPv(m);
    search::UpdateKillersPv(m);
    EXPECT_TRUE(position::SameMove(search::KillerMoves[position::PlyRow()][0], m));
    EXPECT_TRUE(position::SameMove(search::KillerMoves[position::PlyRow()][1], m));
}

TEST_F(Ordering, RootAndQuiescenceShiftOnlyMovesThatDifferInEveryByte) {
    // Empty squares as destinations, so no even-trade test applies.
    ASSERT_TRUE(Load(PromotionFen));
    const Move emptiedByReset = {position::NoMoveSlot, 0, position::NoPromotion, 0};
    const Move a = Record(3, 20, -1), b = Record(9, 58, -1);
    const struct {
        const char* name;
        Move killer1, killer2, m;
        bool root, quiescence;
    } cases[] = {
        {"never-written slots let a first move in", NeverWritten, NeverWritten, a, true, true},
        {"emptied slots keep their old promotion byte", emptiedByReset, emptiedByReset, a, false, false},
        {"killer 2 never written", a, NeverWritten, b, true, true},
        {"both killers plain moves", a, b, Record(5, 30, -1), false, false},
        {"equal to neither killer, yet sharing a byte with each", a, b, Record(9, 20, 5), false, false},
        {"a promotion differs from killer 1 only", a, b, Record(9, 57, 5), true, false},
        {"a promotion differing from killer 2", b, a, Record(9, 57, 5), true, true},
    };
    for (const auto& c : cases) {
        for (const bool quiescence : {false, true}) {
            search::KillerMoves[position::PlyRow()][0] = c.killer1;
            search::KillerMoves[position::PlyRow()][1] = c.killer2;
            if (quiescence)
                search::UpdateKillersQuiescence(c.m);
            else
                search::UpdateKillersRoot(c.m);
            const bool shifted = position::SameMove(search::KillerMoves[position::PlyRow()][0], c.m);
            EXPECT_EQ(shifted, quiescence ? c.quiescence : c.root) << c.name << (quiescence ? " (quiescence)" : " (root)");
            if (shifted) {
                EXPECT_TRUE(position::SameMove(search::KillerMoves[position::PlyRow()][1], c.killer1)) << c.name;
            }
        }
    }
}

TEST_F(Ordering, EvenTradesNeverBecomeKillers) {
    // Only the board matters here: each row takes a man on its square with another.
    ASSERT_TRUE(Load("rnbqk3/p7/8/8/8/8/P7/RNBQK3 w - - 0 1"));
    const struct { const char* from; const char* to; bool kept; } cases[] = {
        {"d1", "d8", false},  // queen takes queen
        {"a1", "a8", false},  // rook takes rook
        {"c1", "c8", false},  // bishop takes bishop
        {"b1", "c8", false},  // knight takes bishop
        {"c1", "b8", false},  // bishop takes knight
        {"a2", "a7", false},  // pawn takes pawn
        {"b1", "b8", true},   // knight takes knight is not on the list
        {"d1", "a8", true},   // queen takes rook
        {"a1", "a7", true},   // rook takes pawn
        {"a2", "a3", true},   // nothing taken (as en passant leaves the square empty)
    };
    for (const auto& c : cases) {
        const Move m = Record(position::Current().board[position::SquareFromText(c.from)],
                              position::SquareFromText(c.to), -1);
        for (const bool quiescence : {false, true}) {
            search::KillerMoves[position::PlyRow()][0] = NeverWritten;
            search::KillerMoves[position::PlyRow()][1] = NeverWritten;
            if (quiescence)
                search::UpdateKillersQuiescence(m);
            else
                search::UpdateKillersRoot(m);
            EXPECT_EQ(position::SameMove(search::KillerMoves[position::PlyRow()][0], m), c.kept)
                << c.from << c.to << (quiescence ? " (quiescence)" : " (root)");
        }
    }
}

TEST_F(Ordering, HistoryGrowsByTheMoverKindAndSaturates) {
    ASSERT_TRUE(Load(PromotionFen));
    const Move promotion = MoveAt(IndexOf("a7a8q"));
    int32_t& pawnRow = search::HistoryTable[position::PlyRow()][position::Pawn][promotion.to];
    pawnRow = 7;
    search::AddHistory(promotion, 3);  // a promotion counts as a pawn move
    EXPECT_EQ(pawnRow, 10);
    EXPECT_EQ(search::HistoryTable[position::PlyRow()][position::Queen][promotion.to], 0);
    pawnRow = INT32_MAX - 5;
    search::AddHistory(promotion, 10);
    EXPECT_EQ(pawnRow, INT32_MAX);
    search::AddHistory(promotion, INT32_MAX);
    EXPECT_EQ(pawnRow, INT32_MAX);
    pawnRow = 0;
}


}  // namespace
