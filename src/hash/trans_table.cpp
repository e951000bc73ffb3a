#include "hash/trans_table.h"

#include <cstddef>
#include <cstring>

#include "hash/caches.h"
#include "hash/table_lock.h"
#include "platform/table_memory.h"
#include "position/state.h"

namespace hash {

HashBucket* TransTable = nullptr;
int32_t HashBuckets = 0;
KeyDivider BucketDivider;
std::atomic<uint64_t> HashFilled = 0;
bool TablesShared = false;
int32_t SearchGeneration = 0;
uint16_t TableEpoch = 1;

namespace {

constexpr int64_t Megabyte = 1048576;
constexpr int32_t DefaultMegabytes = 128;
constexpr int32_t SmallestMegabytes = 16, LargestMegabytes = 4096;
// The counts come from the megabytes as if a record took 17 bytes, four a bucket,
// and a cache record 10, whatever they take in memory: the counts decide where
// every key goes, so they stay as they are.
constexpr int64_t RecordSizingBytes = 17;
constexpr int64_t BucketSizingBytes = RecordsPerBucket * RecordSizingBytes;
constexpr int64_t CacheSizingBytes = 10;

// Whether the tables in use have had their pages supplied.
bool Resident = false;

// How the Hash option's megabytes are shared out: the caches take a fixed part.
struct Budget {
    int32_t tableMb, pawnMb, evalMb;
};

constexpr Budget SplitBudget(int32_t megabytes) {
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

constexpr int32_t BucketsFor(int32_t megabytes) {
    return static_cast<int32_t>(megabytes * Megabyte / BucketSizingBytes);
}
constexpr int32_t EntriesFor(int32_t megabytes) {
    return static_cast<int32_t>(megabytes * Megabyte / CacheSizingBytes);
}
// The smallest tables still leave a record's stored key its 48 bits.
static_assert(BucketsFor(SplitBudget(SmallestMegabytes).tableMb) > static_cast<int64_t>(SmallestStoredKeyDivisor));
static_assert(EntriesFor(SplitBudget(SmallestMegabytes).pawnMb) > static_cast<int64_t>(SmallestStoredKeyDivisor));

// Every table has one more record than it addresses.
size_t TableBytes(int32_t buckets) { return (static_cast<size_t>(buckets) + 1) * sizeof(HashBucket); }
size_t CacheBytes(int32_t entries) {
    const size_t records = static_cast<size_t>(entries) + 1;
    return (records + CacheRecordsPerLine - 1) / CacheRecordsPerLine * sizeof(CacheLine);
}

void TouchTables() {
    platform::MakeResident(TransTable, TableBytes(HashBuckets));
    platform::MakeResident(PawnCache, CacheBytes(PawnCacheEntries));
    platform::MakeResident(EvalCache, CacheBytes(EvalCacheEntries));
    Resident = true;
}

// Maps all three tables for a budget; on failure nothing changes. Fresh memory
// carries epoch 0 everywhere, so the new tables read as empty.
bool MapTables(const Budget& budget) {
    const int32_t buckets = BucketsFor(budget.tableMb);
    const int32_t pawnEntries = EntriesFor(budget.pawnMb);
    const int32_t evalEntries = EntriesFor(budget.evalMb);
    void* table = platform::MapZeroed(TableBytes(buckets));
    void* pawns = platform::MapZeroed(CacheBytes(pawnEntries));
    void* evals = platform::MapZeroed(CacheBytes(evalEntries));
    if (!table || !pawns || !evals) {
        platform::Unmap(table, TableBytes(buckets));
        platform::Unmap(pawns, CacheBytes(pawnEntries));
        platform::Unmap(evals, CacheBytes(evalEntries));
        return false;
    }
    ReleaseHashTables();
    TransTable = static_cast<HashBucket*>(table);
    PawnCache = static_cast<CacheLine*>(pawns);
    EvalCache = static_cast<CacheLine*>(evals);
    HashBuckets = buckets;
    PawnCacheEntries = pawnEntries;
    EvalCacheEntries = evalEntries;
    BucketDivider = MakeKeyDivider(static_cast<uint64_t>(buckets));
    PawnCacheDivider = MakeKeyDivider(static_cast<uint64_t>(pawnEntries));
    EvalCacheDivider = MakeKeyDivider(static_cast<uint64_t>(evalEntries));
    HashFilled = 0;
    Resident = false;
    return true;
}

// The size the halving tries after `megabytes`, never below the smallest.
constexpr int32_t HalfSize(int32_t megabytes) {
    return megabytes / 2 > SmallestMegabytes ? megabytes / 2 : SmallestMegabytes;
}

// Tables for `megabytes` or, when the memory will not hold them, for the first size
// of the halving down from it that it will. The tables in use may be what leaves
// too little room, so after the first failure beside them they are given up: the
// largest size that can be had is then found without them. Returns the megabytes
// had; 0 only when not even the smallest tables could be mapped.
int32_t MapLargestTables(int32_t megabytes) {
    static int32_t mapped = 0;  // the size of the tables in use
    const int32_t before = TransTable ? mapped : 0;
    for (int32_t size = megabytes;; size = HalfSize(size)) {
        const Budget budget = SplitBudget(size);
        if (MapTables(budget)) return mapped = size;
        if (TransTable) {
            ReleaseHashTables();
            if (MapTables(budget)) return mapped = size;
        }
        if (size == SmallestMegabytes) break;
    }
    // Not even the smallest fits now that the old tables are gone: their own memory,
    // just given back, is the best chance left, rather than a search with no tables.
    if (before > 0 && MapTables(SplitBudget(before))) return mapped = before;
    return 0;
}

// The bucket of a key, and the key as its records keep it.
struct BucketSlot {
    HashBucket* bucket;
    uint32_t low;
    uint16_t high;
};

inline BucketSlot Locate(uint64_t key) {
    const KeySplit split = SplitKey(BucketDivider, key);
    const uint64_t stored = StoredKey(split, key);
    return BucketSlot{&TransTable[split.index], static_cast<uint32_t>(stored), static_cast<uint16_t>(stored >> 32)};
}

inline bool Current(const HashBucket& bucket) { return bucket.epoch == TableEpoch; }

// An emptied bucket is written as zeros of the current epoch before its first store
// (its lock, held, stays as it is).
inline void Renew(HashBucket& bucket) {
    std::memset(static_cast<void*>(&bucket), 0, offsetof(HashBucket, epoch));
    bucket.epoch = TableEpoch;
}

// A record more in use, for the table's fill (a thread of a parallel search counts
// its own).
inline void CountFilled() { HashFilled.store(HashFilled.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

inline bool Holds(const HashBucket& bucket, int i, uint32_t low, uint16_t high) {
    return bucket.keyLow[i] == low && bucket.keyHigh[i] == high;
}

inline bool IsEmpty(const HashBucket& bucket, int i) { return Holds(bucket, i, 0, 0); }

}  // namespace

ProbeResult ProbeHash(int16_t depth, int16_t alpha, int16_t beta) {
    ProbeResult result{HashMiss, HashMoveBytes{NoMoveByte, 0, 0}, HintNone};
    const BucketSlot at = Locate(position::Current().positionKey);
    HashBucket& bucket = *at.bucket;
    const LineLock<uint16_t> lock(bucket.lock);
    if (!Current(bucket)) {
        // Only the key 0 finds a record in an emptied bucket, and then writes its age.
        if (position::Current().positionKey != 0) return result;
        Renew(bucket);
    }
    int i = 0;
    while (i < RecordsPerBucket && !Holds(bucket, i, at.low, at.high)) ++i;
    if (i == RecordsPerBucket) return result;
    // The age byte holds the low bits while the test uses the whole generation.
    if (bucket.age[i] != SearchGeneration) bucket.age[i] = static_cast<uint8_t>(SearchGeneration);
    if (bucket.moveSlot[i] != NoMoveByte)
        result.move = HashMoveBytes{bucket.moveSlot[i], bucket.moveTo[i], bucket.movePromo[i]};
    if (bucket.depth[i] < depth) return result;
    const int16_t score = bucket.score[i];
    const uint8_t bound = bucket.bound[i];
    if (bound == BoundExact) result.score = score;
    else if (bound == BoundUpper && score <= alpha) result.score = alpha;
    else if (bound == BoundLower && score >= beta) result.score = beta;
    else if (bound == BoundLower) result.hint = HintNoNullMove;
    return result;
}

bool StoreHash(int16_t depth, int16_t score, uint8_t bound, uint8_t slot, uint8_t to, uint8_t promo) {
    const BucketSlot at = Locate(position::Current().positionKey);
    HashBucket& bucket = *at.bucket;
    const LineLock<uint16_t> lock(bucket.lock);
    if (!Current(bucket)) Renew(bucket);
    // The same position stored shallower; else the shallowest record of an older
    // search; else the shallowest of all. The first of equals wins each time.
    int chosen = -1;
    for (int i = 0; i < RecordsPerBucket && chosen < 0; ++i) {
        if (Holds(bucket, i, at.low, at.high) && bucket.depth[i] < depth) chosen = i;
    }
    if (chosen < 0) {
        for (int i = 0; i < RecordsPerBucket; ++i) {
            if (bucket.age[i] != SearchGeneration && (chosen < 0 || bucket.depth[i] < bucket.depth[chosen])) chosen = i;
        }
    }
    if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < RecordsPerBucket; ++i) {
            if (bucket.depth[i] < bucket.depth[chosen]) chosen = i;
        }
    }
    const bool filled = IsEmpty(bucket, chosen);
    if (filled && !TablesShared) CountFilled();
    bucket.keyLow[chosen] = at.low;
    bucket.keyHigh[chosen] = at.high;
    bucket.moveSlot[chosen] = slot;
    if (slot != NoMoveByte) {
        bucket.moveTo[chosen] = to;
        bucket.movePromo[chosen] = promo;
    }
    bucket.score[chosen] = score;
    bucket.bound[chosen] = bound;
    bucket.depth[chosen] = depth;
    bucket.age[chosen] = static_cast<uint8_t>(SearchGeneration);
    return filled && TablesShared;
}

void AddFilled(uint64_t records) { HashFilled.fetch_add(records, std::memory_order_relaxed); }

void AllocateHashTables() { MapLargestTables(DefaultMegabytes); }

void MakeTablesResident() {
    if (!Resident) TouchTables();
}

int32_t OptionMegabytes(int32_t megabytes) {
    return megabytes < SmallestMegabytes || megabytes > LargestMegabytes ? DefaultMegabytes : megabytes;
}

int32_t ResizeHashTables(int32_t megabytes) {
    megabytes = OptionMegabytes(megabytes);
    if (BucketsFor(SplitBudget(megabytes).tableMb) == HashBuckets && TransTable) return megabytes;
    const int32_t had = MapLargestTables(megabytes);
    MakeTablesResident();
    return had;
}

void ClearHashTables() {
    HashFilled = 0;
    if (TableEpoch < EpochCount) {
        ++TableEpoch;
        return;
    }
    // Lines of every epoch may be about: make them all read as never written.
    if (TransTable) std::memset(TransTable, 0, TableBytes(HashBuckets));
    if (PawnCache) std::memset(PawnCache, 0, CacheBytes(PawnCacheEntries));
    if (EvalCache) std::memset(EvalCache, 0, CacheBytes(EvalCacheEntries));
    TableEpoch = 1;
}

void ShareTables(bool shared) { TablesShared = shared; }

void ReleaseHashTables() {
    platform::Unmap(TransTable, TableBytes(HashBuckets));
    platform::Unmap(PawnCache, CacheBytes(PawnCacheEntries));
    platform::Unmap(EvalCache, CacheBytes(EvalCacheEntries));
    TransTable = nullptr;
    PawnCache = nullptr;
    EvalCache = nullptr;
}

}  // namespace hash
