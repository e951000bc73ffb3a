#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine_setup.h"
#include "hash/caches.h"
#include "hash/trans_table.h"
#include "position/state.h"

using namespace hash;

namespace {

// A clean table and a known key; keys that share a bucket differ by HashBuckets.
void Fresh(uint64_t key = 12345) {
    EnsureEngineReady();
    ResizeHashTables(128);
    ClearHashTables();
    SearchGeneration = 7;
    position::PositionKey = key;
}

int16_t Probe(int16_t depth, int16_t alpha, int16_t beta, uint8_t& hint) {
    HashMove.slot = 255;
    hint = 128;
    return ProbeHash(depth, alpha, beta, hint);
}

}  // namespace

TEST(ProbeHash, GivesExactScoresOrWindowBoundsAndAHint) {
    const struct {
        uint8_t bound; int16_t stored, depth, alpha, beta; int16_t expected; uint8_t hint;
    } cases[] = {
        {BoundExact, 33, 4, 0, 100, 33, 128},
        {BoundUpper, 50, 4, 60, 100, 60, 128},
        {BoundUpper, 50, 4, 40, 100, HashMiss, 128},
        {BoundLower, 120, 4, 0, 100, 100, 128},
        {BoundLower, 120, 4, 0, 150, HashMiss, 3},
        {BoundExact, 33, 5, 0, 100, HashMiss, 128},  // too shallow
    };
    for (const auto& c : cases) {
        Fresh();
        StoreHash(4, c.stored, c.bound, 12, 28, 255);
        uint8_t hint;
        EXPECT_EQ(Probe(c.depth, c.alpha, c.beta, hint), c.expected) << int(c.bound) << " " << c.stored;
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(HashMove.slot, 12);  // the move comes out even when the score does not
        EXPECT_EQ(HashMove.to, 28);
    }
}

TEST(ProbeHash, MissesInAnEmptyTableAndRefreshesTheAgeOfWhatItFinds) {
    Fresh();
    uint8_t hint;
    EXPECT_EQ(Probe(1, -100, 100, hint), HashMiss);
    EXPECT_EQ(HashMove.slot, 255);
    StoreHash(2, 0, BoundUpper, 255, 0, 0);
    SearchGeneration = 300;  // past 255 no record ever carries the current age
    EXPECT_EQ(Probe(9, -100, 100, hint), HashMiss);
    EXPECT_EQ(HashMove.slot, 255);
    const HashBucket& b = TransTable[position::PositionKey % HashBuckets];
    EXPECT_EQ(b.records[1].age, 300 % 256);
    EXPECT_EQ(b.records[0].key, 0u);  // the first record of a bucket is never used
}

TEST(StoreHash, ReplacesByPositionThenAgeThenDepth) {
    Fresh(1000);
    const uint64_t k = 1000, step = HashBuckets;
    auto store = [](uint64_t key, int16_t depth, uint8_t slot) {
        position::PositionKey = key;
        StoreHash(depth, 0, BoundExact, slot, 9, 255);
    };
    auto slotAt = [&](int i) { return TransTable[k % HashBuckets].records[i].moveSlot; };
    store(k, 5, 1);
    store(k + step, 3, 2);
    store(k + 2 * step, 6, 3);
    store(k + 3 * step, 4, 4);
    EXPECT_EQ(HashFilled, 4u);
    // The same position at a smaller or equal depth does not overwrite its record:
    // all four are of this search, so the shallowest (record 2) goes.
    store(k, 5, 5);
    EXPECT_EQ(slotAt(1), 1);
    EXPECT_EQ(slotAt(2), 5);
    // A deeper store of a position replaces its own record.
    store(k + 2 * step, 8, 6);
    EXPECT_EQ(slotAt(3), 6);
    // Records of an older search go first, the shallowest of them.
    SearchGeneration = 8;
    store(k + 5 * step, 1, 7);
    EXPECT_EQ(slotAt(4), 7);
    EXPECT_EQ(HashFilled, 4u);
    // No move keeps the old destination and promotion bytes.
    position::PositionKey = k + 5 * step;
    StoreHash(2, 0, BoundExact, 255, 0, 0);
    const Hash& r = TransTable[k % HashBuckets].records[4];
    EXPECT_EQ(r.moveSlot, 255);
    EXPECT_EQ(r.moveTo, 9);
}

TEST(ResizeHashTables, SplitsTheBudgetAndKeepsContentsWhenTheSizeStays) {
    EnsureEngineReady();
    const struct { int32_t megabytes, buckets, pawnEntries, evalEntries; } cases[] = {
        {16, 154202, 209715, 419430},   {31, 385505, 209715, 419430}, {32, 308404, 419430, 838860},
        {64, 616809, 838860, 1677721},  {128, 1603704, 838860, 1677721}, {15, 1603704, 838860, 1677721},
        {4097, 1603704, 838860, 1677721}, {0, 1603704, 838860, 1677721},
    };
    for (const auto& c : cases) {
        ResizeHashTables(c.megabytes);
        EXPECT_EQ(HashBuckets, c.buckets) << c.megabytes;
        EXPECT_EQ(PawnCacheEntries, c.pawnEntries) << c.megabytes;
        EXPECT_EQ(EvalCacheEntries, c.evalEntries) << c.megabytes;
    }
    position::PositionKey = 777;
    StoreHash(3, 1, BoundExact, 255, 0, 0);
    position::PawnKey = 555;
    StorePawnCache(-33);
    ResizeHashTables(128);
    EXPECT_EQ(HashFilled, 1u);
    EXPECT_EQ(ProbePawnCache(), -33);
    ResizeHashTables(64);
    EXPECT_EQ(HashFilled, 0u);
    EXPECT_EQ(ProbePawnCache(), CacheMiss);
    ResizeHashTables(128);
}

TEST(ResizeHashTables, KeepsTheTablesItHasWhenMemoryIsShort) {
    // The sanitizers reserve address space of their own; a cap on it breaks them.
    if (std::getenv("TORVANELL_SANITIZED")) GTEST_SKIP();
    EnsureEngineReady();
    ResizeHashTables(128);
    position::PositionKey = 4242;
    StoreHash(3, 1, BoundExact, 255, 0, 0);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
    std::fclose(statm);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (256u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    ResizeHashTables(4096);
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(HashBuckets, 1603704);
    EXPECT_EQ(HashFilled, 1u);
    uint8_t hint = 128;
    EXPECT_EQ(ProbeHash(3, -100, 100, hint), 1);
}

TEST(Caches, AreDirectMappedAndReadKeyZeroAsAHit) {
    EnsureEngineReady();
    ResizeHashTables(128);
    ClearHashTables();
    position::PositionKey = 0;
    EXPECT_EQ(ProbeEvalCache(), 0);
    position::PositionKey = 99;
    EXPECT_EQ(ProbeEvalCache(), CacheMiss);
    StoreEvalCache(17);
    EXPECT_EQ(ProbeEvalCache(), 17);
    position::PositionKey = 99 + EvalCacheEntries;  // same record
    StoreEvalCache(-4);
    position::PositionKey = 99;
    EXPECT_EQ(ProbeEvalCache(), CacheMiss);
    ClearHashTables();
    position::PositionKey = 99 + EvalCacheEntries;
    EXPECT_EQ(ProbeEvalCache(), CacheMiss);
}
