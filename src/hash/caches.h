// hash/caches.h — the direct-mapped pawn-structure and evaluation caches. Their
// sizes and life belong to the transposition table's budget (trans_table.h).
#pragma once
#include <cstdint>

#include "hash/key_divider.h"

namespace hash {

// Record i of a cache (i = key % entries) is slot i % 7 of line i / 7. A record
// keeps its key as StoredKey, so that seven fit a cache line beside its epoch
// (trans_table.h), and none straddles two lines.
constexpr int CacheRecordsPerLine = 7;
struct alignas(64) CacheLine {
    uint32_t keyLow[CacheRecordsPerLine];
    uint16_t keyHigh[CacheRecordsPerLine];
    int16_t value[CacheRecordsPerLine];
    uint16_t epoch;
    uint8_t lock;  // see LineLock (table_lock.h)
    uint8_t unused[5];
};
static_assert(sizeof(CacheLine) == 64);

constexpr int16_t CacheMiss = -32767;

extern CacheLine* PawnCache;
extern CacheLine* EvalCache;
extern int32_t PawnCacheEntries;
extern int32_t EvalCacheEntries;
extern KeyDivider PawnCacheDivider, EvalCacheDivider;  // by the entry counts

// A record never written holds key 0 and value 0, so the key 0 reads as a hit.
int16_t ProbePawnCache();
void StorePawnCache(int16_t value);
int16_t ProbeEvalCache();
void StoreEvalCache(int16_t value);

// Starts loading the record of `key` in a cache, for a probe soon after (inlined by
// force, as PrefetchBucket in trans_table.h).
[[gnu::always_inline]] inline void PrefetchRecord(const CacheLine* table, const KeyDivider& divider, uint64_t key) {
    const uint32_t index = static_cast<uint32_t>(SplitKey(divider, key).index);
    __builtin_prefetch(&table[index / CacheRecordsPerLine]);
}
[[gnu::always_inline]] inline void PrefetchEvalEntry(uint64_t key) { PrefetchRecord(EvalCache, EvalCacheDivider, key); }
[[gnu::always_inline]] inline void PrefetchPawnEntry(uint64_t key) { PrefetchRecord(PawnCache, PawnCacheDivider, key); }

}  // namespace hash
