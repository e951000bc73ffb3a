#include "hash/caches.h"

#include <atomic>

#include "hash/trans_table.h"
#include "position/state.h"

namespace hash {

CacheLine* PawnCache = nullptr;
CacheLine* EvalCache = nullptr;
int32_t PawnCacheEntries = 0;
int32_t EvalCacheEntries = 0;
KeyDivider PawnCacheDivider, EvalCacheDivider;

namespace {

// Where a key's record lives, and the key as the record keeps it.
struct CacheSlot {
    CacheLine* line;
    int slot;
    uint32_t low;
    uint16_t high;
};

inline CacheSlot Locate(CacheLine* table, const KeyDivider& divider, uint64_t key) {
    const KeySplit split = SplitKey(divider, key);
    const uint64_t stored = StoredKey(split, key);
    const uint32_t index = static_cast<uint32_t>(split.index);
    return CacheSlot{&table[index / CacheRecordsPerLine], static_cast<int>(index % CacheRecordsPerLine),
                     static_cast<uint32_t>(stored), static_cast<uint16_t>(stored >> 32)};
}

// Every word a thread may share is read and written whole (relaxed atomics, plain
// moves on this processor): a record is never seen half written. A record from an
// epoch just ended is still the right value of its key.
inline uint64_t Load(const uint64_t& word) {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word)).load(std::memory_order_relaxed);
}
inline void Save(uint64_t& word, uint64_t value) { std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed); }
inline uint16_t LoadEpoch(const CacheLine& line) {
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(line.epoch)).load(std::memory_order_relaxed);
}

inline int16_t Probe(CacheLine* table, const KeyDivider& divider, uint64_t key) {
    const CacheSlot at = Locate(table, divider, key);
    const CacheLine& line = *at.line;
    // An emptied line holds records of key 0 and value 0.
    if (LoadEpoch(line) != TableEpoch) return key == 0 ? 0 : CacheMiss;
    const uint64_t record = Load(line.record[at.slot]);
    return CacheRecordKey(record) == CacheRecordKey(CacheRecord(at.low, at.high, 0)) ? CacheRecordValue(record)
                                                                                      : CacheMiss;
}

inline void Store(CacheLine* table, const KeyDivider& divider, uint64_t key, int16_t value) {
    const CacheSlot at = Locate(table, divider, key);
    CacheLine& line = *at.line;
    if (LoadEpoch(line) != TableEpoch) {
        for (uint64_t& record : line.record) Save(record, 0);
        std::atomic_ref<uint16_t>(line.epoch).store(TableEpoch, std::memory_order_relaxed);
    }
    Save(line.record[at.slot], CacheRecord(at.low, at.high, value));
}

}  // namespace

int16_t ProbePawnCache() { return Probe(PawnCache, PawnCacheDivider, position::Current().pawnKey); }
void StorePawnCache(int16_t value) { Store(PawnCache, PawnCacheDivider, position::Current().pawnKey, value); }
int16_t ProbeEvalCache() { return Probe(EvalCache, EvalCacheDivider, position::Current().positionKey); }
void StoreEvalCache(int16_t value) { Store(EvalCache, EvalCacheDivider, position::Current().positionKey, value); }

}  // namespace hash
