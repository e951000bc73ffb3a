#include "hash/caches.h"

#include "position/state.h"

namespace hash {

int16_t ProbePawnCache() {
    const uint64_t key = position::PawnKey;
    const HashPion& r = PawnCache[key % static_cast<uint64_t>(PawnCacheEntries)];
    return r.key == key ? r.value : CacheMiss;
}

void StorePawnCache(int16_t value) {
    const uint64_t key = position::PawnKey;
    HashPion& r = PawnCache[key % static_cast<uint64_t>(PawnCacheEntries)];
    r.key = key;
    r.value = value;
}

int16_t ProbeEvalCache() {
    const uint64_t key = position::PositionKey;
    const HashEval& r = EvalCache[key % static_cast<uint64_t>(EvalCacheEntries)];
    return r.key == key ? r.value : CacheMiss;
}

void StoreEvalCache(int16_t value) {
    const uint64_t key = position::PositionKey;
    HashEval& r = EvalCache[key % static_cast<uint64_t>(EvalCacheEntries)];
    r.key = key;
    r.value = value;
}

}  // namespace hash
