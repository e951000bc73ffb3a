#include "hash/caches.h"

#include <cstddef>
#include <cstring>

#include "hash/table_lock.h"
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

inline int16_t Probe(CacheLine* table, const KeyDivider& divider, uint64_t key) {
    const CacheSlot at = Locate(table, divider, key);
    CacheLine& line = *at.line;
    const LineLock<uint8_t> lock(line.lock);
    // An emptied line holds records of key 0 and value 0.
    if (line.epoch != TableEpoch) return key == 0 ? 0 : CacheMiss;
    return line.keyLow[at.slot] == at.low && line.keyHigh[at.slot] == at.high ? line.value[at.slot] : CacheMiss;
}

inline void Store(CacheLine* table, const KeyDivider& divider, uint64_t key, int16_t value) {
    const CacheSlot at = Locate(table, divider, key);
    CacheLine& line = *at.line;
    const LineLock<uint8_t> lock(line.lock);
    if (line.epoch != TableEpoch) {
        // Its lock, held, stays as it is.
        std::memset(static_cast<void*>(&line), 0, offsetof(CacheLine, epoch));
        line.epoch = TableEpoch;
    }
    line.keyLow[at.slot] = at.low;
    line.keyHigh[at.slot] = at.high;
    line.value[at.slot] = value;
}

}  // namespace

int16_t ProbePawnCache() { return Probe(PawnCache, PawnCacheDivider, position::Current.pawnKey); }
void StorePawnCache(int16_t value) { Store(PawnCache, PawnCacheDivider, position::Current.pawnKey, value); }
int16_t ProbeEvalCache() { return Probe(EvalCache, EvalCacheDivider, position::Current.positionKey); }
void StoreEvalCache(int16_t value) { Store(EvalCache, EvalCacheDivider, position::Current.positionKey, value); }

}  // namespace hash
