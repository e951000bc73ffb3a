#include "hash/caches.h"

#include "position/state.h"

namespace hash {

HashPion* PawnCache = nullptr;
HashEval* EvalCache = nullptr;
int32_t PawnCacheEntries = 0;
int32_t EvalCacheEntries = 0;

namespace {

// Both caches are direct-mapped: one record per key modulo the entry count.
template <typename Record>
inline Record& RecordFor(Record* table, int32_t entries, uint64_t key) {
    return table[key % static_cast<uint64_t>(entries)];
}

template <typename Record>
inline int16_t Probe(Record* table, int32_t entries, uint64_t key) {
    const Record& r = RecordFor(table, entries, key);
    return r.key == key ? r.value : CacheMiss;
}

template <typename Record>
inline void Store(Record* table, int32_t entries, uint64_t key, int16_t value) {
    Record& r = RecordFor(table, entries, key);
    r.key = key;
    r.value = value;
}

}  // namespace

int16_t ProbePawnCache() { return Probe(PawnCache, PawnCacheEntries, position::PawnKey); }
void StorePawnCache(int16_t value) { Store(PawnCache, PawnCacheEntries, position::PawnKey, value); }
int16_t ProbeEvalCache() { return Probe(EvalCache, EvalCacheEntries, position::PositionKey); }
void StoreEvalCache(int16_t value) { Store(EvalCache, EvalCacheEntries, position::PositionKey, value); }

}  // namespace hash
