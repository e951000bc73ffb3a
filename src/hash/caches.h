// hash/caches.h — the direct-mapped pawn-structure and evaluation caches. Their
// sizes and life belong to the transposition table's budget (trans_table.h).
#pragma once
#include <cstdint>

namespace hash {

#pragma pack(push, 1)
struct HashPion {
    uint64_t key;   // PawnKey
    int16_t value;
};
struct HashEval {
    uint64_t key;   // PositionKey
    int16_t value;
};
#pragma pack(pop)
static_assert(sizeof(HashPion) == 10);
static_assert(sizeof(HashEval) == 10);

constexpr int16_t CacheMiss = -32767;

extern HashPion* PawnCache;
extern HashEval* EvalCache;
extern int32_t PawnCacheEntries;
extern int32_t EvalCacheEntries;

int16_t ProbePawnCache();
void StorePawnCache(int16_t value);
int16_t ProbeEvalCache();
void StoreEvalCache(int16_t value);

}  // namespace hash
