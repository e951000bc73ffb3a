// hash/caches.h — the direct-mapped pawn-structure and evaluation caches. Their
// sizes and life belong to the transposition table's budget (trans_table.h).
#pragma once
#include <cstdint>

#include "hash/key_divider.h"

namespace hash {

// Record i of a cache (i = key % entries) is slot i % 7 of line i / 7. A record
// keeps its key as StoredKey and its value in one word (CacheRecord), so that seven
// fit a cache line beside its epoch (trans_table.h), none straddles two lines, and
// threads sharing the caches read and write each record whole, without a lock.
constexpr int CacheRecordsPerLine = 7;
struct alignas(64) CacheLine {
    uint64_t record[CacheRecordsPerLine];
    uint16_t epoch;
    uint8_t unused[6];
};
static_assert(sizeof(CacheLine) == 64);

constexpr int16_t CacheMiss = -32767;

// A record's word: the stored key's low 32 bits, its high 16, the value.
constexpr uint64_t CacheRecord(uint32_t low, uint16_t high, int16_t value) {
    return low | uint64_t{high} << 32 | uint64_t{static_cast<uint16_t>(value)} << 48;
}
constexpr int16_t CacheRecordValue(uint64_t record) { return static_cast<int16_t>(record >> 48); }
constexpr uint64_t CacheRecordKey(uint64_t record) { return record & 0xFFFFFFFFFFFFull; }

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
