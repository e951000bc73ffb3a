#include "hash/trans_table.h"

#include <sys/mman.h>

#include <cstddef>

#include "hash/caches.h"
#include "position/state.h"

namespace hash {

HashBucket* TransTable = nullptr;
int32_t HashMegabytes = 104, PawnCacheMegabytes = 8, EvalCacheMegabytes = 16;
int32_t HashBuckets = 0;
uint64_t HashFilled = 0;
HashMoveBytes HashMove = {255, 0, 0};
int32_t SearchGeneration = 0;

HashPion* PawnCache = nullptr;
HashEval* EvalCache = nullptr;
int32_t PawnCacheEntries = 0;
int32_t EvalCacheEntries = 0;

namespace {

constexpr int64_t Megabyte = 1048576;

// Fresh anonymous pages read as zero and cost nothing until written, so a table of
// any size is "zero-filled" at once; the kernel hands out the memory page by page.
void* MapZeroed(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // Large pages spare the search most TLB misses of its random probes, and make
    // handing the touched pages back at every FEN setup far cheaper. Only a hint.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void Unmap(void* p, size_t bytes) {
    if (p) munmap(p, bytes);
}

size_t TableBytes(int32_t buckets) { return (static_cast<size_t>(buckets) + 1) * sizeof(HashBucket); }
size_t PawnBytes(int32_t entries) { return (static_cast<size_t>(entries) + 1) * sizeof(HashPion); }
size_t EvalBytes(int32_t entries) { return (static_cast<size_t>(entries) + 1) * sizeof(HashEval); }

int32_t BucketsFor(int32_t megabytes) { return static_cast<int32_t>(megabytes * Megabyte / 68); }
int32_t EntriesFor(int32_t megabytes) { return static_cast<int32_t>(megabytes * Megabyte / 10); }

// Maps all three tables at the given sizes; on failure nothing changes.
bool MapTables(int32_t buckets, int32_t pawnEntries, int32_t evalEntries) {
    void* table = MapZeroed(TableBytes(buckets));
    void* pawns = MapZeroed(PawnBytes(pawnEntries));
    void* evals = MapZeroed(EvalBytes(evalEntries));
    if (!table || !pawns || !evals) {
        Unmap(table, TableBytes(buckets));
        Unmap(pawns, PawnBytes(pawnEntries));
        Unmap(evals, EvalBytes(evalEntries));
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

int16_t ProbeHash(int16_t depth, int16_t alpha, int16_t beta, uint8_t& hint) {
    const uint64_t key = position::PositionKey;
    HashBucket& bucket = BucketOf(key);
    Hash* record = nullptr;
    for (int i = 1; i <= 4; ++i) {
        if (bucket.records[i].key == key) {
            record = &bucket.records[i];
            break;
        }
    }
    if (!record) return HashMiss;
    // The age byte holds the low bits while the test uses the whole generation.
    if (record->age != SearchGeneration) record->age = static_cast<uint8_t>(SearchGeneration);
    if (record->moveSlot != 255) {
        HashMove.slot = record->moveSlot;
        HashMove.to = record->moveTo;
        HashMove.promo = record->movePromo;
    } else {
        HashMove.slot = 255;
    }
    if (record->depth < depth) return HashMiss;
    const int16_t score = record->score;
    if (record->bound == BoundExact) return score;
    if (record->bound == BoundUpper && score <= alpha) return alpha;
    if (record->bound == BoundLower && score >= beta) return beta;
    if (record->bound == BoundLower) hint = 3;
    return HashMiss;
}

void StoreHash(int16_t depth, int16_t score, uint8_t bound, uint8_t slot, uint8_t to, uint8_t promo) {
    const uint64_t key = position::PositionKey;
    HashBucket& bucket = BucketOf(key);
    Hash* chosen = nullptr;
    for (int i = 1; i <= 4 && !chosen; ++i) {
        if (bucket.records[i].key == key && bucket.records[i].depth < depth) chosen = &bucket.records[i];
    }
    if (!chosen) {
        for (int i = 1; i <= 4; ++i) {
            Hash& r = bucket.records[i];
            if (r.age != SearchGeneration && (!chosen || r.depth < chosen->depth)) chosen = &r;
        }
    }
    if (!chosen) {
        chosen = &bucket.records[1];
        for (int i = 2; i <= 4; ++i) {
            if (bucket.records[i].depth < chosen->depth) chosen = &bucket.records[i];
        }
    }
    if (chosen->key == 0) ++HashFilled;
    chosen->key = key;
    chosen->moveSlot = slot;
    if (slot != 255) {
        chosen->moveTo = to;
        chosen->movePromo = promo;
    }
    chosen->score = score;
    chosen->bound = bound;
    chosen->depth = depth;
    chosen->age = static_cast<uint8_t>(SearchGeneration);
}

void AllocateHashTables() {
    HashMegabytes = 104;
    PawnCacheMegabytes = 8;
    EvalCacheMegabytes = 16;
    if (MapTables(BucketsFor(HashMegabytes), EntriesFor(PawnCacheMegabytes), EntriesFor(EvalCacheMegabytes)))
        return;
    // Short of memory at start-up: the smallest size the Hash option allows.
    MapTables(BucketsFor(10), EntriesFor(2), EntriesFor(4));
}

void ResizeHashTables(int32_t megabytes) {
    if (megabytes < 16 || megabytes > 4096) megabytes = 128;
    int32_t pawnMb = 8, evalMb = 16;
    if (megabytes < 32) {
        pawnMb = 2;
        evalMb = 4;
    } else if (megabytes < 64) {
        pawnMb = 4;
        evalMb = 8;
    }
    const int32_t tableMb = megabytes - pawnMb - evalMb;
    const int32_t buckets = BucketsFor(tableMb);
    if (buckets == HashBuckets && TransTable) return;
    // When the memory is not to be had, the tables already there stay in use; if
    // there are none, the default size is tried before giving up.
    if (!MapTables(buckets, EntriesFor(pawnMb), EntriesFor(evalMb)) && !TransTable) AllocateHashTables();
}

// Handing the pages back makes them read as zero again, without writing a byte and
// without a new mapping that could fail.
void ClearHashTables() {
    if (TransTable) madvise(TransTable, TableBytes(HashBuckets), MADV_DONTNEED);
    if (PawnCache) madvise(PawnCache, PawnBytes(PawnCacheEntries), MADV_DONTNEED);
    if (EvalCache) madvise(EvalCache, EvalBytes(EvalCacheEntries), MADV_DONTNEED);
    HashFilled = 0;
}

void ReleaseHashTables() {
    Unmap(TransTable, TableBytes(HashBuckets));
    Unmap(PawnCache, PawnBytes(PawnCacheEntries));
    Unmap(EvalCache, EvalBytes(EvalCacheEntries));
    TransTable = nullptr;
    PawnCache = nullptr;
    EvalCache = nullptr;
}

}  // namespace hash
