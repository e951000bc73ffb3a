#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "hash/caches.h"
#include "search/search_fixture.h"
#include "test_positions.h"

using namespace search_testing;

namespace {

// Quiescence as a search would enter it, without a node limit unless given.
int16_t Quiesce(int16_t alpha, int16_t beta, int nodes = 0) {
    if (nodes > 0)
        LimitNodes(nodes);
    else
        LimitDepth(1);
    search::Thread().nodes = 1;  // off the poll, which has nothing to do here
    search::PrepareStackBound();
    return search::Quiescence(alpha, beta, false);
}

// Raises the lazy margin for one test, so that the evaluation is always asked.
struct WideLazyMargin {
    int16_t saved = eval::LazyEvalMargin();
    WideLazyMargin() { eval::LazyEvalMargin() = 2000; }
    ~WideLazyMargin() { eval::LazyEvalMargin() = saved; }
};

}  // namespace

TEST(Quiescence, WithoutCapturesReturnsTheStandPatEvenBelowAlpha) {
    ASSERT_TRUE(StartFrom("startpos"));
    const int16_t standPat = search::StaticValue();
    EXPECT_EQ(Quiesce(standPat + 40, standPat + 50), standPat);
    // Material alone far above beta: beta, whatever the position.
    ASSERT_TRUE(StartFrom("4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1"));
    EXPECT_EQ(Quiesce(-100, 100), 100);
}

TEST(Quiescence, AnAbortingSearchNeitherEvaluatesNorFillsTheCache) {
    ASSERT_TRUE(StartFrom("4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1"));
    search::Stopping = search::StopReason::Limit;
    EXPECT_EQ(search::Evaluation(), 0);
    EXPECT_EQ(search::StaticValue(), position::Current().now.material);
    search::Stopping = search::StopReason::None;
    EXPECT_EQ(hash::ProbeEvalCache(), hash::CacheMiss);
    EXPECT_NE(search::Evaluation(), 0);
    EXPECT_NE(hash::ProbeEvalCache(), hash::CacheMiss);
}

TEST(Quiescence, DeltaCutNeedsMoreThanAQueenBelowAlpha) {
    ASSERT_TRUE(StartFrom("startpos"));
    WideLazyMargin wide;
    const int16_t standPat = search::StaticValue();
    EXPECT_EQ(Quiesce(standPat + 975, standPat + 985), standPat) << "exactly a queen: searched";
    EXPECT_EQ(Quiesce(standPat + 976, standPat + 986), standPat + 976) << "cut, returns alpha";
}

TEST(Quiescence, InCheckStandsPatAndGeneratesOnlyLegalCaptures) {
    // Black is checked along the e-file; Nxa3 would leave the king attacked. The
    // capture generator finds the check itself, whatever a full-width node left in
    // the ply's in-check flag.
    ASSERT_TRUE(StartFrom("4k3/8/8/1n6/8/P7/4R3/4K3 b - - 0 1"));
    const int16_t standPat = search::StaticValue();
    for (const uint8_t staleFlag : {0, 1}) {
        position::InCheckAtPly[position::PlyRow()] = staleFlag;
        EXPECT_EQ(Quiesce(-32767, 32767), standPat);
        EXPECT_EQ(position::MoveLists[position::PlyRow()].count, 0);
    }
}

TEST(Quiescence, NodeLimitInsideACaptureSequenceLeavesTheRootPosition) {
    ASSERT_TRUE(StartFrom(test_positions::Kiwipete));
    const Snapshot before = Snapshot::Take();
    for (int limit = 2; limit <= 60; limit += 3) {
        Quiesce(-32767, 32767, limit);
        EXPECT_EQ(search::Thread().nodes, static_cast<uint64_t>(limit)) << limit;
        EXPECT_TRUE(Snapshot::Take() == before) << limit;
    }
}
