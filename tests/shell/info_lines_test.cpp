/*
 * Pins the exact text of the shell's info lines and of square and move names. The fixture gives
 * the global counters behind those lines (depth, nodes, hash fill) fixed values before each test,
 * and At moves the start time back so that the elapsed time is known too; whole lines can then be
 * compared as strings. The variation tests also rest on LastPvText and PvFirstMove, which carry
 * the last reported line from one call to the next, so the order of calls inside them matters.
 */
#include <gtest/gtest.h>

#include "engine_setup.h"
#include "hash/trans_table.h"
#include "search/search_state.h"
#include "shell/console.h"
#include "shell/info_lines.h"

using namespace shell;

namespace {

PvLine LineOf(std::initializer_list<PvMove> moves) {
    PvLine line{};
    for (const PvMove& m : moves) line.moves[line.count++] = m;
    return line;
}

// e2e4 = 13 -> 29; squares 1 (a1) .. 64 (h8).
constexpr PvMove E2E4{29, 255, 13};
// A move is written as target, promotion, source, with 255 for no promotion. A square is 8 * (rank
// - 1) + file: e7 is 48 + 5 = 53 and e5 is 32 + 5 = 37.
constexpr PvMove E7E5{37, 255, 53};
constexpr PvMove E7E6{45, 255, 53};
constexpr PvMove A7A8N{57, 2, 49};

// Runs `format` with the clock `elapsed` ms after InfoStartTime, repeating it if
// the millisecond changed meanwhile, so the time and speed fields are known. The
// reported line is put back before a repeat: a PV line already reported prints nothing.
template <typename Format>
std::string At(int elapsed, Format format) {
    const std::string lastPv = LastPvText;
    const std::string firstMove = PvFirstMove;
    for (;;) {
        const uint64_t now = ClockMs();
        InfoStartTime = now - static_cast<uint64_t>(elapsed);
        std::string text = format();
        if (ClockMs() == now) return text;
        LastPvText = lastPv;
        PvFirstMove = firstMove;
    }
}

struct InfoState : ::testing::Test {
    void SetUp() override {
        EnsureEngineReady();
        // The hash counters belong to the whole process, so they are kept aside here and put back
        // in TearDown for whatever runs next.
        savedFilled = hash::HashFilled;
        savedBuckets = hash::HashBuckets;
        hash::HashFilled = 0;
        // The expected fill counts four records per bucket: 4 * 1603704 = 6414816 is the number
        // that reads as 1000 permille below.
        hash::HashBuckets = 1603704;
        IterationDepth = 5;
        SelDepth = 7;
        search::NodeCount = 13;
        // A line left by an earlier test would make the first PV call of the next one print
        // nothing.
        LastPvText.clear();
        PvFirstMove.clear();
    }
    void TearDown() override {
        hash::HashFilled = savedFilled;
        hash::HashBuckets = savedBuckets;
    }
    uint64_t savedFilled = 0;
    int32_t savedBuckets = 0;
};

}  // namespace

TEST(MoveText, NamesSquaresAndPromotions) {
    EXPECT_STREQ(SquareName[1], "a1");
    EXPECT_STREQ(SquareName[8], "h1");
    EXPECT_STREQ(SquareName[29], "e4");
    EXPECT_STREQ(SquareName[57], "a8");
    EXPECT_STREQ(SquareName[64], "h8");
    const struct { int kind; const char* letter; } letters[] = {
        {2, "n"}, {3, "b"}, {4, "r"}, {5, "q"}, {1, ""}, {6, ""}, {-1, ""}, {255, ""}, {0, ""}};
    for (const auto& c : letters) EXPECT_STREQ(PromotionLetter(c.kind), c.letter) << c.kind;
    // The arguments are source, target and promotion kind. Castling is written as the king's own
    // move, and -1 means no promotion just as 255 does.
    EXPECT_EQ(MoveText(13, 29, 255), "e2e4");
    EXPECT_EQ(MoveText(5, 7, -1), "e1g1");
    EXPECT_EQ(MoveText(53, 61, 5), "e7e8q");
    EXPECT_EQ(MoveText(49, 57, 2), "a7a8n");
}

TEST_F(InfoState, ProgressLinesCarrySpeedOnlyOnceTimeHasPassed) {
    EXPECT_EQ(At(0, [] { return FormatSearchInfo(3, "g1f3"); }),
              "info depth 5 seldepth 7 currmove g1f3 currmovenumber 3 time 0 nodes 13 hashfull 0");
    // The division by the milliseconds comes first: 13 nodes in 7 ms is 1000 nps.
    EXPECT_EQ(At(7, [] { return FormatSearchInfo(3, "g1f3"); }),
              "info depth 5 seldepth 7 currmove g1f3 currmovenumber 3 time 7 nodes 13 nps 1000 hashfull 0");
    EXPECT_EQ(At(0, [] { return FormatQuiescenceInfo(); }), "info depth 5 seldepth 7 nodes 13 hashfull 0");
    EXPECT_EQ(At(7, [] { return FormatQuiescenceInfo(); }),
              "info depth 5 seldepth 7 nodes 13 nps 1000 hashfull 0");
}

TEST_F(InfoState, HashFullIsPermilleOfUsableRecordsCappedAt1000) {
    // A tenth of 6414816 is 641481.6, so 641482 is the smallest count that truncates to 100. The
    // last case lies beyond the full count and stays at 1000.
    const struct { uint64_t filled; const char* field; } cases[] = {
        {0, " hashfull 0"}, {641482, " hashfull 100"}, {6414816, " hashfull 1000"}, {9999999, " hashfull 1000"}};
    for (const auto& c : cases) {
        hash::HashFilled = c.filled;
        const std::string text = FormatQuiescenceInfo();
        EXPECT_TRUE(text.ends_with(c.field)) << text;
    }
}

TEST_F(InfoState, ScoresNearMateAreMateDistances) {
    // The expected distances fit (15000 - |score|) / 2, truncated, with the sign of the score:
    // 14996 gives 4 / 2 = 2 and -14997 gives 3 / 2 = 1, shown as -1. Below 14500 in size a score
    // is plain centipawns.
    const struct { int16_t score; const char* field; } cases[] = {
        {14998, " score mate 1 "},    {14996, " score mate 2 "}, {-14997, " score mate -1 "},
        {14500, " score mate 250 "}, {14499, " score cp 14499 "}, {-14499, " score cp -14499 "},
        {0, " score cp 0 "},         {-35, " score cp -35 "},
    };
    for (const auto& c : cases) {
        // Every case reports the same variation, so without this the second one would come back
        // empty.
        LastPvText.clear();
        const std::string text = FormatPvInfo(LineOf({E2E4}), c.score, 1, "e2e4");
        EXPECT_NE(text.find(c.field), std::string::npos) << c.score << ": " << text;
    }
}

TEST_F(InfoState, PvLineIsPrintedOnlyWhenTheVariationIsNew) {
    const std::string first = At(0, [] { return FormatPvInfo(LineOf({E2E4, E7E5}), 25, 1, "e2e4"); });
    EXPECT_EQ(first,
              "info depth 5 seldepth 7 currmove e2e4 currmovenumber 1 score cp 25 time 0 nodes 13 hashfull 0"
              " pv e2e4 e7e5 ");
    EXPECT_EQ(LastPvText, "e2e4 e7e5 ");
    EXPECT_EQ(PvFirstMove, "e2e4 ");

    // The same line again, or a beginning of it, prints nothing and changes nothing.
    EXPECT_EQ(FormatPvInfo(LineOf({E2E4, E7E5}), 30, 1, "e2e4"), "");
    EXPECT_EQ(FormatPvInfo(LineOf({E2E4}), 30, 1, "e2e4"), "");
    EXPECT_EQ(FormatPvInfo(LineOf({}), 30, 1, "e2e4"), "");
    EXPECT_EQ(LastPvText, "e2e4 e7e5 ");

    // The first move is the same but the second differs, so the text is no beginning of the stored
    // line and the whole variation is printed again.
    const std::string changed = FormatPvInfo(LineOf({E2E4, E7E6}), 30, 1, "e2e4");
    EXPECT_TRUE(changed.ends_with(" pv e2e4 e7e6 ")) << changed;
    EXPECT_EQ(LastPvText, "e2e4 e7e6 ");
}

TEST_F(InfoState, PvLineWithoutScoreHasNeitherScoreNorVariation) {
    // A score of -32767 leaves out both fields, yet the variation is still remembered, here with
    // its promotion letter.
    const std::string text = At(7, [] { return FormatPvInfo(LineOf({A7A8N, E7E5}), -32767, 2, "a7a8n"); });
    EXPECT_EQ(text, "info depth 5 seldepth 7 currmove a7a8n currmovenumber 2 time 7 nodes 13 nps 1000 hashfull 0");
    EXPECT_EQ(LastPvText, "a7a8n e7e5 ");
    EXPECT_EQ(PvFirstMove, "a7a8n");
}
