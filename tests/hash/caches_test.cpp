#include <gtest/gtest.h>

#include "hash/caches.h"
#include "hash_fixture.h"

using namespace hash;

TEST_F(HashTest, CachesAreDirectMappedAlwaysReplacedAndReadKeyZeroAsAHit) {
    const struct {
        const char* name;
        int16_t (*probe)();
        void (*store)(int16_t);
        uint64_t* key;
        uint64_t* otherKey;  // must play no part
        const int32_t* entries;
    } caches[] = {
        {"pawn", ProbePawnCache, StorePawnCache, &position::Current().pawnKey, &position::Current().positionKey, &PawnCacheEntries},
        {"eval", ProbeEvalCache, StoreEvalCache, &position::Current().positionKey, &position::Current().pawnKey, &EvalCacheEntries},
    };
    for (const auto& c : caches) {
        ClearHashTables();
        const uint64_t k = 99, sameRecord = 99 + static_cast<uint64_t>(*c.entries);
        *c.otherKey = 5;
        *c.key = 0;
        EXPECT_EQ(c.probe(), 0) << c.name << ": a record never written holds key 0";
        *c.key = k;
        EXPECT_EQ(c.probe(), CacheMiss) << c.name;

        c.store(17);
        *c.otherKey = 6;
        EXPECT_EQ(c.probe(), 17) << c.name;
        c.store(-4);
        EXPECT_EQ(c.probe(), -4) << c.name;

        *c.key = sameRecord;
        EXPECT_EQ(c.probe(), CacheMiss) << c.name;
        c.store(8);
        EXPECT_EQ(c.probe(), 8) << c.name;
        *c.key = k;
        EXPECT_EQ(c.probe(), CacheMiss) << c.name << ": evicted by a key of the same record";
        *c.key = k + 1;
        EXPECT_EQ(c.probe(), CacheMiss) << c.name;
    }
}
