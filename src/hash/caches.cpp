/*
 * Looks up and records 16-bit values for the current position in two direct-mapped tables that
 * share one probe and store path. A key's remainder picks its record, and the quotient kept there
 * makes a match exact. The tables must be mapped and their dividers set before the first call.
 */
#include "hash/caches.h"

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
    const CacheLine& line = *at.line;
    // An emptied line holds records of key 0 and value 0.
    if (line.epoch != TableEpoch) return key == 0 ? 0 : CacheMiss;
    return line.keyLow[at.slot] == at.low && line.keyHigh[at.slot] == at.high ? line.value[at.slot] : CacheMiss;
}

inline void Store(CacheLine* table, const KeyDivider& divider, uint64_t key, int16_t value) {
    const CacheSlot at = Locate(table, divider, key);
    CacheLine& line = *at.line;
    // One epoch covers seven records, so all are zeroed before it is renewed; otherwise the six
    // neighbours' stale values would read as current.
    if (line.epoch != TableEpoch) {
        line = CacheLine{};
        line.epoch = TableEpoch;
    }
    // Whatever key held this slot is overwritten unconditionally.
    line.keyLow[at.slot] = at.low;
    line.keyHigh[at.slot] = at.high;
    line.value[at.slot] = value;
}

}  // namespace

int16_t ProbePawnCache() { return Probe(PawnCache, PawnCacheDivider, position::PawnKey); }
// The key is read at the call, so store before the position changes.
void StorePawnCache(int16_t value) { Store(PawnCache, PawnCacheDivider, position::PawnKey, value); }
int16_t ProbeEvalCache() { return Probe(EvalCache, EvalCacheDivider, position::PositionKey); }
void StoreEvalCache(int16_t value) { Store(EvalCache, EvalCacheDivider, position::PositionKey, value); }

}  // namespace hash
