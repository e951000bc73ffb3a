#include "hash/trans_table.h"

#include <cstddef>

#include "hash/caches.h"
#include "platform/table_memory.h"
#include "position/state.h"

namespace hash {

HashBucket* TransTable = nullptr;
int32_t HashBuckets = 0;
uint64_t HashFilled = 0;
int32_t SearchGeneration = 0;
int32_t HashMegabytes = 104, PawnCacheMegabytes = 8, EvalCacheMegabytes = 16;

namespace {

constexpr int64_t Megabyte = 1048576;
constexpr int32_t DefaultMegabytes = 128;
constexpr int32_t SmallestMegabytes = 16, LargestMegabytes = 4096;
// The sizing counts only the four used records of a bucket, and 10-byte cache records.
constexpr int64_t BucketSizingBytes = 4 * sizeof(Hash);
constexpr int64_t CacheSizingBytes = sizeof(HashPion);

// How the Hash option's megabytes are shared out: the caches take a fixed part.
struct Budget {
    int32_t tableMb, pawnMb, evalMb;
};

Budget SplitBudget(int32_t megabytes) {
    int32_t pawnMb = 8, evalMb = 16;
    if (megabytes < 32) {
        pawnMb = 2;
        evalMb = 4;
    } else if (megabytes < 64) {
        pawnMb = 4;
        evalMb = 8;
    }
    return Budget{megabytes - pawnMb - evalMb, pawnMb, evalMb};
}

int32_t BucketsFor(int32_t megabytes) { return static_cast<int32_t>(megabytes * Megabyte / BucketSizingBytes); }
int32_t EntriesFor(int32_t megabytes) { return static_cast<int32_t>(megabytes * Megabyte / CacheSizingBytes); }

// Every table has one more record than it addresses.
size_t TableBytes(int32_t buckets) { return (static_cast<size_t>(buckets) + 1) * sizeof(HashBucket); }
size_t PawnBytes(int32_t entries) { return (static_cast<size_t>(entries) + 1) * sizeof(HashPion); }
size_t EvalBytes(int32_t entries) { return (static_cast<size_t>(entries) + 1) * sizeof(HashEval); }

// Maps all three tables for a budget; on failure nothing changes.
bool MapTables(const Budget& budget) {
    const int32_t buckets = BucketsFor(budget.tableMb);
    const int32_t pawnEntries = EntriesFor(budget.pawnMb);
    const int32_t evalEntries = EntriesFor(budget.evalMb);
    void* table = platform::MapZeroed(TableBytes(buckets));
    void* pawns = platform::MapZeroed(PawnBytes(pawnEntries));
    void* evals = platform::MapZeroed(EvalBytes(evalEntries));
    if (!table || !pawns || !evals) {
        platform::Unmap(table, TableBytes(buckets));
        platform::Unmap(pawns, PawnBytes(pawnEntries));
        platform::Unmap(evals, EvalBytes(evalEntries));
        return false;
    }
    ReleaseHashTables();
    TransTable = static_cast<HashBucket*>(table);
    PawnCache = static_cast<HashPion*>(pawns);
    EvalCache = static_cast<HashEval*>(evals);
    HashBuckets = buckets;
    PawnCacheEntries = pawnEntries;
    EvalCacheEntries = evalEntries;
    HashFilled = 0;
    return true;
}

inline HashBucket& BucketOf(uint64_t key) { return TransTable[key % static_cast<uint64_t>(HashBuckets)]; }

}  // namespace

ProbeResult ProbeHash(int16_t depth, int16_t alpha, int16_t beta) {
    ProbeResult result{HashMiss, HashMoveBytes{NoMoveByte, 0, 0}, HintNone};
    const uint64_t key = position::PositionKey;
    HashBucket& bucket = BucketOf(key);
    Hash* record = nullptr;
    for (int i = FirstRecord; i <= LastRecord; ++i) {
        if (bucket.records[i].key == key) {
            record = &bucket.records[i];
            break;
        }
    }
    if (!record) return result;
    // The age byte holds the low bits while the test uses the whole generation.
    if (record->age != SearchGeneration) record->age = static_cast<uint8_t>(SearchGeneration);
    if (record->moveSlot != NoMoveByte) result.move = HashMoveBytes{record->moveSlot, record->moveTo, record->movePromo};
    if (record->depth < depth) return result;
    const int16_t score = record->score;
    if (record->bound == BoundExact) result.score = score;
    else if (record->bound == BoundUpper && score <= alpha) result.score = alpha;
    else if (record->bound == BoundLower && score >= beta) result.score = beta;
    else if (record->bound == BoundLower) result.hint = HintNoNullMove;
    return result;
}

void StoreHash(int16_t depth, int16_t score, uint8_t bound, uint8_t slot, uint8_t to, uint8_t promo) {
    const uint64_t key = position::PositionKey;
    HashBucket& bucket = BucketOf(key);
    Hash* chosen = nullptr;
    // The same position stored shallower; else the shallowest record of an older
    // search; else the shallowest of all. The first of equals wins each time.
    for (int i = FirstRecord; i <= LastRecord && !chosen; ++i) {
        if (bucket.records[i].key == key && bucket.records[i].depth < depth) chosen = &bucket.records[i];
    }
    if (!chosen) {
        for (int i = FirstRecord; i <= LastRecord; ++i) {
            Hash& r = bucket.records[i];
            if (r.age != SearchGeneration && (!chosen || r.depth < chosen->depth)) chosen = &r;
        }
    }
    if (!chosen) {
        chosen = &bucket.records[FirstRecord];
        for (int i = FirstRecord + 1; i <= LastRecord; ++i) {
            if (bucket.records[i].depth < chosen->depth) chosen = &bucket.records[i];
        }
    }
    if (chosen->key == 0) ++HashFilled;
    chosen->key = key;
    chosen->moveSlot = slot;
    if (slot != NoMoveByte) {
        chosen->moveTo = to;
        chosen->movePromo = promo;
    }
    chosen->score = score;
    chosen->bound = bound;
    chosen->depth = depth;
    chosen->age = static_cast<uint8_t>(SearchGeneration);
}

void AllocateHashTables() {
    if (MapTables(SplitBudget(DefaultMegabytes))) return;
    // Short of memory at start-up: the smallest size the Hash option allows.
    MapTables(SplitBudget(SmallestMegabytes));
}

void ResizeHashTables(int32_t megabytes) {
    if (megabytes < SmallestMegabytes || megabytes > LargestMegabytes) megabytes = DefaultMegabytes;
    const Budget budget = SplitBudget(megabytes);
    if (BucketsFor(budget.tableMb) == HashBuckets && TransTable) return;
    // When the memory is not to be had, the tables already there stay in use; if
    // there are none, the default size is tried before giving up.
    if (!MapTables(budget) && !TransTable) AllocateHashTables();
}

void ClearHashTables() {
    platform::EmptyZeroed(TransTable, TableBytes(HashBuckets));
    platform::EmptyZeroed(PawnCache, PawnBytes(PawnCacheEntries));
    platform::EmptyZeroed(EvalCache, EvalBytes(EvalCacheEntries));
    HashFilled = 0;
}

void ReleaseHashTables() {
    platform::Unmap(TransTable, TableBytes(HashBuckets));
    platform::Unmap(PawnCache, PawnBytes(PawnCacheEntries));
    platform::Unmap(EvalCache, EvalBytes(EvalCacheEntries));
    TransTable = nullptr;
    PawnCache = nullptr;
    EvalCache = nullptr;
}

}  // namespace hash
