#include <gtest/gtest.h>

#include "engine_setup.h"
#include "hash/trans_table.h"
#include "output_capture.h"
#include "platform/clock.h"
#include "search/reports.h"
#include "search/scores.h"
#include "search/search_state.h"

using namespace search;

namespace {

// Zeroing the line first makes count start at 0, so an empty list gives a line without moves. The
// list must fit the moves array, as nothing here checks its length.
PvLine LineOf(std::initializer_list<PvMove> moves) {
    PvLine line{};
    for (const PvMove& m : moves) line.moves[line.count++] = m;
    return line;
}

// e2e4 = 13 -> 29; squares 1 (a1) .. 64 (h8).
constexpr PvMove E2E4{29, 255, 13};
constexpr PvMove E7E5{37, 255, 53};
constexpr PvMove E7E6{45, 255, 53};
// The fields run destination, promotion, origin: a7 is 6 * 8 + 1 = 49 and a8 is 57. A promotion
// value of 2 prints as n, while 255 prints no letter.
constexpr PvMove A7A8N{57, 2, 49};

// Runs `format` with the clock `elapsed` ms after Thread().infoStartTime, repeating it if
// the millisecond changed meanwhile, so the time and speed fields are known. The
// reported line is put back before a repeat: a PV line already reported prints nothing.
template <typename Format>
std::string At(int elapsed, Format format) {
    const std::string lastPv = Thread().tables->lastPvText;
    const std::string firstMove = Thread().tables->pvFirstMove;
    for (;;) {
        const uint64_t now = platform::ClockMs();
        Thread().infoStartTime = now - static_cast<uint64_t>(elapsed);
        std::string text = format();
        if (platform::ClockMs() == now) return text;
        Thread().tables->lastPvText = lastPv;
        Thread().tables->pvFirstMove = firstMove;
    }
}

struct InfoState : ::testing::Test {
    void SetUp() override {
        EnsureEngineReady();
        savedFilled = hash::HashFilled;
        savedBuckets = hash::HashBuckets;
        hash::HashFilled = 0;
        hash::HashBuckets = 1603704;
        Thread().iterationDepth = 5;
        Thread().selDepth = 7;
        Thread().nodes = 13;
        Thread().tables->lastPvText.clear();
        Thread().tables->pvFirstMove.clear();
    }
    void TearDown() override {
        hash::HashFilled = savedFilled;
        hash::HashBuckets = savedBuckets;
    }
    uint64_t savedFilled = 0;
    int32_t savedBuckets = 0;
};

}  // namespace

TEST_F(InfoState, ProgressLinesCarrySpeedOnlyOnceTimeHasPassed) {
    EXPECT_EQ(At(0, [] { return FormatSearchInfo(3, "g1f3"); }),
              "info depth 5 seldepth 7 currmove g1f3 currmovenumber 3 time 0 nodes 13 hashfull 0");
    // The division by the milliseconds comes first: 13 nodes in 7 ms is 1000 nps.
    EXPECT_EQ(At(7, [] { return FormatSearchInfo(3, "g1f3"); }),
              "info depth 5 seldepth 7 currmove g1f3 currmovenumber 3 time 7 nodes 13 nps 1000 hashfull 0");
    // Quiescence lines have no time field, so elapsed time shows only through nps, which is left
    // out at 0 ms, where there is nothing to divide by.
    EXPECT_EQ(At(0, [] { return FormatQuiescenceInfo(); }), "info depth 5 seldepth 7 nodes 13 hashfull 0");
    EXPECT_EQ(At(7, [] { return FormatQuiescenceInfo(); }),
              "info depth 5 seldepth 7 nodes 13 nps 1000 hashfull 0");
}

// The fixture's 1603704 buckets at four records each make 6414816 usable records. A tenth of that
// is 641481.6, so 641482 is the smallest count that reaches 100.
TEST_F(InfoState, HashFullIsPermilleOfUsableRecordsCappedAt1000) {
    const struct { uint64_t filled; const char* field; } cases[] = {
        {0, " hashfull 0"}, {641482, " hashfull 100"}, {6414816, " hashfull 1000"}, {9999999, " hashfull 1000"}};
    for (const auto& c : cases) {
        hash::HashFilled = c.filled;
        const std::string text = FormatQuiescenceInfo();
        EXPECT_TRUE(text.ends_with(c.field)) << text;
    }
}

// The mate distances fit (15000 - |score|) / 2 rounded down: 14996 gives 2, and -14997 gives 3 / 2
// = 1 with the sign kept. From 14499 down the score is in centipawns.
TEST_F(InfoState, ScoresNearMateAreMateDistances) {
    const struct { int16_t score; const char* field; } cases[] = {
        {14998, " score mate 1 "},    {14996, " score mate 2 "}, {-14997, " score mate -1 "},
        {14500, " score mate 250 "}, {14499, " score cp 14499 "}, {-14499, " score cp -14499 "},
        {0, " score cp 0 "},         {-35, " score cp -35 "},
    };
    for (const auto& c : cases) {
        const std::string text = FormatPvInfo("e2e4 ", c.score, 1, "e2e4");
        // The blanks around each field keep a number from matching the beginning of a longer one,
        // such as mate 1 in mate 10.
        EXPECT_NE(text.find(c.field), std::string::npos) << c.score << ": " << text;
    }
}

TEST_F(InfoState, VariationIsReportedOnlyWhenItIsNew) {
    const auto report = [](std::initializer_list<PvMove> moves, int16_t score) {
        return CaptureOutput([&] { ReportVariation(LineOf(moves), score, 1, "e2e4"); });
    };
    const std::string first = At(0, [&] { return report({E2E4, E7E5}, 25); });
    EXPECT_EQ(first,
              "info depth 5 seldepth 7 currmove e2e4 currmovenumber 1 score cp 25 time 0 nodes 13 hashfull 0"
              " pv e2e4 e7e5\n");
    EXPECT_EQ(Thread().tables->lastPvText, "e2e4 e7e5 ");
    EXPECT_EQ(Thread().tables->pvFirstMove, "e2e4 ");

    // The same line again, or a beginning of it, prints nothing and changes nothing.
    EXPECT_EQ(report({E2E4, E7E5}, 30), "");
    EXPECT_EQ(report({E2E4}, 30), "");
    EXPECT_EQ(report({}, 30), "");
    EXPECT_EQ(Thread().tables->lastPvText, "e2e4 e7e5 ");
    EXPECT_EQ(Thread().tables->pvFirstMove, "e2e4 ");

    const std::string changed = report({E2E4, E7E6}, 30);
    EXPECT_TRUE(changed.ends_with(" pv e2e4 e7e6\n")) << changed;
    EXPECT_EQ(Thread().tables->lastPvText, "e2e4 e7e6 ");
}

TEST_F(InfoState, VariationWithoutScoreHasNeitherScoreNorMoves) {
    EXPECT_EQ(VariationText(LineOf({A7A8N, E7E5})), "a7a8n e7e5 ");
    const std::string text = At(7, [] { return FormatPvInfo("a7a8n e7e5 ", NoScore, 2, "a7a8n"); });
    EXPECT_EQ(text, "info depth 5 seldepth 7 currmove a7a8n currmovenumber 2 time 7 nodes 13 nps 1000 hashfull 0");
    // Reported, it still names the move to play.
    CaptureOutput([] { ReportVariation(LineOf({A7A8N, E7E5}), NoScore, 2, "a7a8n"); });
    EXPECT_EQ(Thread().tables->lastPvText, "a7a8n e7e5 ");
    EXPECT_EQ(Thread().tables->pvFirstMove, "a7a8n");
}
