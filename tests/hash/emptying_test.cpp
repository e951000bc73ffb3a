// Emptying costs nothing but must leave nothing behind: after any number of
// emptyings, the epoch's wrap-around included, the tables answer every probe and
// store exactly as freshly allocated ones, HashFilled and the replacement included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hash/caches.h"
#include "hash/trans_table.h"
#include "hash_fixture.h"

using namespace hash;

namespace {

class EmptyingTest : public HashTest {
protected:
    static std::vector<int64_t> TranscriptBuckets() { return {0, 4242, int64_t{HashBuckets} - 1}; }
    // Keys of a few buckets (bucket 0 holds the key 0 too) and of a few cache records.
    std::vector<uint64_t> TableKeys() const {
        std::vector<uint64_t> keys = {0};
        for (const int64_t bucket : TranscriptBuckets())
            for (int n = 1; n <= 6; ++n) keys.push_back(KeyInBucket(bucket, n));
        return keys;
    }
    static std::vector<uint64_t> CacheKeys(int32_t entries) {
        const uint64_t n = static_cast<uint64_t>(entries);
        return {0, n, 2 * n, 99, 99 + n, 100, n - 1, 3 * n - 1, 7 * n + 6};
    }

    // A fixed round of stores and probes; everything they answer, as numbers.
    std::vector<int64_t> Transcript() {
        std::vector<int64_t> out;
        std::mt19937 random(2024);
        const std::vector<uint64_t> keys = TableKeys();
        const int32_t generations[] = {0, 1, 7, 300};
        // First a probe of every key into the untouched buckets: the key 0 finds a
        // record of zeros there (an exact 0 at depth 0, a move of zeros) and writes its age.
        SearchGeneration = 7;
        for (const uint64_t key : keys) {
            position::Current().positionKey = key;
            const ProbeResult found = ProbeHash(0, -50, 50);
            out.insert(out.end(), {found.score, found.move.slot, found.move.to, found.move.promo, found.hint});
        }
        for (int step = 0; step < 400; ++step) {
            position::Current().positionKey = keys[random() % keys.size()];
            SearchGeneration = generations[random() % 4];
            const int16_t depth = static_cast<int16_t>(random() % 10);
            if (random() % 2) {
                const uint8_t slot = random() % 3 == 0 ? NoMoveByte : static_cast<uint8_t>(random() % 32);
                StoreHash(depth, static_cast<int16_t>(random() % 400 - 200), static_cast<uint8_t>(random() % 3),
                          slot, static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 6));
            } else {
                const ProbeResult found = ProbeHash(depth, -50, 50);
                out.insert(out.end(), {found.score, found.move.slot, found.move.to, found.move.promo, found.hint});
            }
            out.push_back(static_cast<int64_t>(HashFilled));
        }
        for (const int64_t bucket : TranscriptBuckets()) {
            for (int i = FirstRecord; i <= LastRecord; ++i) {
                const Fields r = Read(bucket, i);
                out.insert(out.end(), {static_cast<int64_t>(r.key), r.depth, r.bound, r.score, r.moveSlot, r.moveTo,
                                       r.movePromo, r.age});
            }
        }
        const struct {
            int16_t (*probe)();
            void (*store)(int16_t);
            uint64_t* key;
            int32_t entries;
        } caches[] = {
            {ProbePawnCache, StorePawnCache, &position::Current().pawnKey, PawnCacheEntries},
            {ProbeEvalCache, StoreEvalCache, &position::Current().positionKey, EvalCacheEntries},
        };
        for (const auto& c : caches) {
            const std::vector<uint64_t> cacheKeys = CacheKeys(c.entries);
            for (int step = 0; step < 200; ++step) {
                *c.key = cacheKeys[random() % cacheKeys.size()];
                if (random() % 3 == 0) c.store(static_cast<int16_t>(random() % 1000 - 500));
                out.push_back(c.probe());
            }
        }
        return out;
    }

    // Records of every kind in the buckets and cache records the transcript uses.
    void Fill(int seed) {
        std::mt19937 random(seed);
        const std::vector<uint64_t> keys = TableKeys();
        for (int step = 0; step < 300; ++step) {
            position::Current().positionKey = keys[random() % keys.size()];
            SearchGeneration = static_cast<int32_t>(random() % 400);
            StoreHash(static_cast<int16_t>(random() % 20), 77, BoundLower, static_cast<uint8_t>(random() % 32),
                      static_cast<uint8_t>(random() % 64), 5);
        }
        for (const uint64_t key : CacheKeys(PawnCacheEntries)) {
            position::Current().pawnKey = key;
            StorePawnCache(-9);
        }
        for (const uint64_t key : CacheKeys(EvalCacheEntries)) {
            position::Current().positionKey = key;
            StoreEvalCache(13);
        }
    }
};

}  // namespace

TEST_F(EmptyingTest, AnEmptiedTableAnswersAsAFreshOneThroughTheEpochWrapAround) {
    // The reference: buckets written record by record with zeros, which the table
    // then reads as it reads any record it holds.
    ResizeHashTables(64);
    ResizeHashTables(128);
    for (const int64_t bucket : TranscriptBuckets())
        for (int i = FirstRecord; i <= LastRecord; ++i) WriteRecord(bucket, i, Record{});
    const std::vector<int64_t> zeros = Transcript();

    // A size change maps new memory.
    ResizeHashTables(64);
    ResizeHashTables(128);
    EXPECT_EQ(Transcript(), zeros) << "new tables";

    // One emptying, and just short of, at and just past a full turn of the epoch:
    // records written at the epoch the tables come back to must not reappear.
    for (const uint32_t emptyings : {1u, EpochCount - 1, EpochCount, EpochCount + 1}) {
        Fill(1);
        ClearHashTables();
        Fill(2);  // records of two epochs
        for (uint32_t i = 0; i < emptyings; ++i) ClearHashTables();
        EXPECT_EQ(HashFilled.load(), 0u) << emptyings;
        EXPECT_EQ(Transcript(), zeros) << "after " << emptyings << " emptyings";
    }
}
