#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include "hash/trans_table.h"
#include "hash_fixture.h"
#include "position/setup.h"
#include "sanitized.h"

using namespace hash;

namespace {

// Lies below the smallest bucket count used here (154202), so it names a real bucket after every
// resize.
constexpr int64_t Bucket = 4242;

bool SameMove(const HashMoveBytes& a, const HashMoveBytes& b) {
    return a.slot == b.slot && a.to == b.to && a.promo == b.promo;
}

}  // namespace

TEST_F(HashTest, ProbeOfAnEmptyTableFindsNeitherScoreNorMoveNorHint) {
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    ProbeResult found = ProbeHash(0, -32767, 32767);
    EXPECT_EQ(found.score, HashMiss);
    EXPECT_EQ(found.move.slot, NoMoveByte);
    EXPECT_EQ(found.hint, HintNone);

    // Another position of the same bucket does not answer for this one.
    position::Current().positionKey = KeyInBucket(Bucket, 2);
    StoreHash(5, 40, BoundExact, 7, 20, 255);
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    found = ProbeHash(0, -32767, 32767);
    EXPECT_EQ(found.score, HashMiss);
    EXPECT_EQ(found.move.slot, NoMoveByte);
}

TEST_F(HashTest, ProbeGivesExactScoresWindowBoundsOrTheHint) {
    const struct {
        const char* name;
        int16_t storedDepth;
        uint8_t bound;
        int16_t score;
        int16_t depth, alpha, beta;
        int16_t expected;
        uint8_t hint;
    } cases[] = {
        {"exact", 5, BoundExact, 33, 5, -100, 100, 33, HintNone},
        {"exact outside the window, deeper record", 9, BoundExact, 700, 5, -100, 100, 700, HintNone},
        {"upper bound below alpha", 5, BoundUpper, 50, 5, 60, 100, 60, HintNone},
        {"upper bound at alpha", 5, BoundUpper, 60, 4, 60, 100, 60, HintNone},
        {"upper bound above alpha", 5, BoundUpper, 50, 5, 40, 100, HashMiss, HintNone},
        {"lower bound above beta", 5, BoundLower, 120, 5, 40, 100, 100, HintNone},
        {"lower bound at beta", 5, BoundLower, 100, 5, 40, 100, 100, HintNone},
        {"lower bound below beta", 5, BoundLower, 120, 5, 40, 150, HashMiss, HintNoNullMove},
        {"too shallow lower bound", 3, BoundLower, 120, 4, 40, 150, HashMiss, HintNone},
        {"too shallow exact", 3, BoundExact, 33, 4, -100, 100, HashMiss, HintNone},
    };
    for (const auto& c : cases) {
        ClearHashTables();
        position::Current().positionKey = KeyInBucket(Bucket, 3);
        SearchGeneration = 10;
        StoreHash(c.storedDepth, c.score, c.bound, 7, 20, 255);
        const ProbeResult found = ProbeHash(c.depth, c.alpha, c.beta);
        EXPECT_EQ(found.score, c.expected) << c.name;
        EXPECT_EQ(found.hint, c.hint) << c.name;
        // Found at any depth, the record always hands over its move.
        EXPECT_TRUE(SameMove(found.move, {7, 20, 255})) << c.name;
    }
}

TEST_F(HashTest, ShallowRecordStillGivesItsMoveAndTakesTheCurrentAge) {
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    SearchGeneration = 5;
    StoreHash(2, 0, BoundLower, 12, 44, 5);
    ASSERT_EQ(Read(Bucket, 1).age, 5);

    const struct { int32_t generation; uint8_t age; } cases[] = {{9, 9}, {300, 44}, {301, 45}};
    for (const auto& c : cases) {
        SearchGeneration = c.generation;
        const ProbeResult found = ProbeHash(6, -50, 50);
        EXPECT_EQ(found.score, HashMiss);
        EXPECT_TRUE(SameMove(found.move, {12, 44, 5})) << c.generation;
        EXPECT_EQ(Read(Bucket, 1).age, c.age) << c.generation;
        EXPECT_EQ(found.hint, HintNone);
    }
}

TEST_F(HashTest, StoreWithoutMoveKeepsTheOldMoveBytesAndProbeReportsNoMove) {
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    StoreHash(3, -250, BoundUpper, 3, 20, 5);
    const Fields r = Read(Bucket, 1);
    EXPECT_EQ(r.key, position::Current().positionKey);
    EXPECT_EQ(r.depth, 3);
    EXPECT_EQ(r.bound, BoundUpper);
    EXPECT_EQ(r.score, -250);
    EXPECT_EQ(r.age, 10);

    StoreHash(7, 90, BoundExact, 255, 0, 0);
    EXPECT_EQ(Read(Bucket, 1).moveSlot, 255);
    EXPECT_EQ(Read(Bucket, 1).moveTo, 20);
    EXPECT_EQ(Read(Bucket, 1).movePromo, 5);
    EXPECT_EQ(Read(Bucket, 1).depth, 7);

    const ProbeResult found = ProbeHash(7, -100, 100);
    EXPECT_EQ(found.score, 90);
    EXPECT_EQ(found.move.slot, NoMoveByte);
}

TEST_F(HashTest, StoreChoosesShallowerSamePositionThenOlderThenShallowest) {
    // n = 0 is a record never written (key 0, depth 0, age 0); other n name keys
    // of the same bucket. The search generation is 10.
    struct Slot { int n; int16_t depth; uint8_t age; };
    const struct {
        const char* name;
        Slot bucket[4];
        int n;
        int16_t depth;
        int expected;
    } cases[] = {
        {"empty bucket fills record 1", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1, 4, 1},
        {"same position shallower beats older records",
         {{2, 1, 9}, {1, 3, 10}, {3, 0, 9}, {4, 0, 10}}, 1, 5, 2},
        {"first shallower copy of the same position",
         {{1, 6, 10}, {1, 2, 10}, {1, 3, 10}, {4, 1, 10}}, 1, 4, 2},
        {"equal depth is passed over", {{1, 5, 10}, {2, 3, 10}, {3, 6, 10}, {4, 8, 10}}, 1, 5, 2},
        {"deeper copy is passed over for an older record",
         {{1, 6, 10}, {2, 7, 9}, {3, 2, 10}, {4, 8, 9}}, 1, 4, 2},
        {"the shallowest may still be the position's own record",
         {{1, 4, 10}, {2, 6, 10}, {3, 5, 10}, {4, 8, 10}}, 1, 4, 1},
        {"older search beats a shallower current record",
         {{1, 1, 10}, {2, 9, 9}, {3, 4, 9}, {4, 2, 10}}, 5, 6, 3},
        {"first of equally shallow older records", {{1, 9, 10}, {2, 4, 8}, {3, 4, 7}, {4, 1, 10}}, 5, 6, 2},
        {"all current: first of the shallowest", {{1, 5, 10}, {2, 3, 10}, {3, 7, 10}, {4, 3, 10}}, 5, 9, 2},
        {"an empty record counts as older", {{1, 1, 10}, {2, 2, 10}, {0, 0, 0}, {4, 0, 10}}, 5, 9, 3},
    };
    for (const auto& c : cases) {
        ClearHashTables();
        for (int i = 0; i < 4; ++i) {
            Record r;
            r.key = c.bucket[i].n == 0 ? 0 : KeyInBucket(Bucket, c.bucket[i].n);
            r.depth = c.bucket[i].depth;
            r.age = c.bucket[i].age;
            WriteRecord(Bucket, i + 1, r);
        }
        const bool wasEmpty = c.bucket[c.expected - 1].n == 0;
        position::Current().positionKey = KeyInBucket(Bucket, c.n);
        StoreHash(c.depth, 11, BoundExact, 255, 0, 0);

        for (int i = 1; i <= 4; ++i) {
            const Slot& before = c.bucket[i - 1];
            const Fields r = Read(Bucket, i);
            if (i == c.expected) {
                EXPECT_EQ(r.key, position::Current().positionKey) << c.name;
                EXPECT_EQ(r.depth, c.depth) << c.name;
                EXPECT_EQ(r.age, 10) << c.name;
            } else {
                EXPECT_EQ(r.depth, before.depth) << c.name << ", record " << i;
                EXPECT_EQ(r.age, before.age) << c.name << ", record " << i;
            }
        }
        EXPECT_EQ(HashFilled.load(), wasEmpty ? 1u : 0u) << c.name;
    }
}

TEST_F(HashTest, ProbeFindsTheFirstCopyWhenAPositionIsStoredTwice) {
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    StoreHash(6, 100, BoundExact, 1, 2, 255);
    StoreHash(3, -100, BoundExact, 4, 5, 255);  // lands in record 2
    ASSERT_EQ(Read(Bucket, 2).key, position::Current().positionKey);
    const ProbeResult found = ProbeHash(3, -200, 200);
    EXPECT_EQ(found.score, 100);
    EXPECT_TRUE(SameMove(found.move, {1, 2, 255}));
}

TEST_F(HashTest, HashOptionSplitsTheBudgetAndAnyValueOutOfRangeMeans128) {
    const struct { int32_t megabytes; int32_t buckets, pawnEntries, evalEntries; } cases[] = {
        {16, 154202, 209715, 419430},     {31, 385505, 209715, 419430},
        {32, 308404, 419430, 838860},     {63, 786432, 419430, 838860},
        {64, 616809, 838860, 1677721},    {4096, 62791198, 838860, 1677721},
        {0, 1603704, 838860, 1677721},    {16, 154202, 209715, 419430},
        {15, 1603704, 838860, 1677721},   {64, 616809, 838860, 1677721},
        {4097, 1603704, 838860, 1677721}, {32, 308404, 419430, 838860},
        {-1, 1603704, 838860, 1677721},
    };
    for (const auto& c : cases) {
        position::Current().positionKey = KeyInBucket(Bucket, 1);
        StoreHash(4, 1, BoundExact, 255, 0, 0);
        ResizeHashTables(c.megabytes);
        EXPECT_EQ(HashBuckets, c.buckets) << c.megabytes;
        EXPECT_EQ(PawnCacheEntries, c.pawnEntries) << c.megabytes;
        EXPECT_EQ(EvalCacheEntries, c.evalEntries) << c.megabytes;
        EXPECT_EQ(HashFilled.load(), 0u) << c.megabytes;

        // The new tables are empty and reach their extra last record.
        EXPECT_EQ(ProbeHash(0, -100, 100).score, HashMiss) << c.megabytes;
        TransTable[HashBuckets].age[RecordsPerBucket - 1] = 1;
        PawnCache[PawnCacheEntries / CacheRecordsPerLine].record[PawnCacheEntries % CacheRecordsPerLine] = 1;
        EvalCache[EvalCacheEntries / CacheRecordsPerLine].record[EvalCacheEntries % CacheRecordsPerLine] = 1;
        position::Current().positionKey = KeyInBucket(HashBuckets - 1, 1);
        StoreHash(4, 77, BoundExact, 255, 0, 0);
        EXPECT_EQ(ProbeHash(4, -100, 100).score, 77) << c.megabytes;
    }
}

TEST_F(HashTest, HashOptionKeepingTheBucketCountKeepsEverything) {
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    position::Current().pawnKey = 987654321;
    StoreHash(4, 55, BoundExact, 3, 4, 255);
    StorePawnCache(-12);
    StoreEvalCache(34);
    const HashBucket* table = TransTable;

    for (int32_t megabytes : {128, 0, 15, 5000}) {
        ResizeHashTables(megabytes);
        EXPECT_EQ(TransTable, table) << megabytes;
        EXPECT_EQ(HashFilled.load(), 1u) << megabytes;
        EXPECT_EQ(ProbeHash(4, -100, 100).score, 55) << megabytes;
        EXPECT_EQ(ProbePawnCache(), -12) << megabytes;
        EXPECT_EQ(ProbeEvalCache(), 34) << megabytes;
    }

    // A different bucket count starts all three afresh, also when going back.
    ResizeHashTables(64);
    ResizeHashTables(128);
    EXPECT_EQ(ProbeHash(0, -100, 100).score, HashMiss);
    EXPECT_EQ(ProbePawnCache(), CacheMiss);
    EXPECT_EQ(ProbeEvalCache(), CacheMiss);
    EXPECT_EQ(HashFilled.load(), 0u);
}

TEST_F(HashTest, HashOptionTakesTheLargestHalvingThatFitsWhenMemoryIsShort) {
    // The sanitizers reserve address space of their own; a cap on it breaks them.
    if (testing_engine::Sanitized()) GTEST_SKIP();
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
    std::fclose(statm);
    // Room for 256 MB beside the present 128 MB tables: 4096 .. 512 do not fit even
    // without them, 256 fits only once they are given up.
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (256u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const int32_t hadForLargest = ResizeHashTables(4096);
    const int32_t bucketsForLargest = HashBuckets;
    // A size that fits is had as asked; one too large again halves down to what
    // fits once the tables in use are given up.
    const int32_t hadForSmaller = ResizeHashTables(64);
    const int32_t bucketsForSmaller = HashBuckets;
    const int32_t hadForTooLarge = ResizeHashTables(2048);
    setrlimit(RLIMIT_AS, &saved);

    EXPECT_EQ(hadForLargest, 256);
    EXPECT_EQ(bucketsForLargest, 3577494);
    EXPECT_EQ(hadForSmaller, 64);
    EXPECT_EQ(bucketsForSmaller, 616809);
    EXPECT_EQ(hadForTooLarge, 256);
    EXPECT_EQ(HashBuckets, 3577494);
    // The tables had work as any others.
    position::Current().positionKey = KeyInBucket(HashBuckets - 1, 1);
    StoreHash(3, 21, BoundExact, 255, 0, 0);
    EXPECT_EQ(ProbeHash(3, -100, 100).score, 21);
}

TEST_F(HashTest, ClearEmptiesAllThreeTablesAtTheirSizes) {
    ResizeHashTables(32);
    position::Current().positionKey = KeyInBucket(Bucket, 1);
    position::Current().pawnKey = 5;
    StoreHash(4, 55, BoundExact, 3, 4, 255);
    StorePawnCache(-12);
    StoreEvalCache(34);

    ClearHashTables();
    EXPECT_EQ(HashBuckets, 308404);
    EXPECT_EQ(PawnCacheEntries, 419430);
    EXPECT_EQ(EvalCacheEntries, 838860);
    EXPECT_EQ(HashFilled.load(), 0u);
    EXPECT_EQ(ProbeHash(0, -100, 100).score, HashMiss);
    EXPECT_EQ(ProbePawnCache(), CacheMiss);
    EXPECT_EQ(ProbeEvalCache(), CacheMiss);
    // Every byte reads zero again, the move bytes of record 1 included.
    EXPECT_EQ(Read(Bucket, 1).moveSlot, 0);
    EXPECT_EQ(Read(Bucket, 1).moveTo, 0);
}
