// hash/trans_table.h — the transposition table and the memory budget of all three
// hash tables (the table itself and the two evaluation caches).
#pragma once
#include <cstdint>

namespace hash {

// One record: 17 bytes, packed, as the sizing arithmetic assumes.
#pragma pack(push, 1)
struct Hash {
    uint64_t key;     // full PositionKey; 0 = never written
    int16_t depth;
    uint8_t bound;    // BoundExact, BoundUpper, BoundLower
    int16_t score;
    uint8_t moveSlot; // 255 = no move (then the next two bytes are stale)
    uint8_t moveTo;
    uint8_t movePromo;
    uint8_t age;      // low 8 bits of SearchGeneration
};
#pragma pack(pop)
static_assert(sizeof(Hash) == 17);

// A bucket of five records; only records 1..4 are used.
struct HashBucket {
    Hash records[5];
};
static_assert(sizeof(HashBucket) == 85);

enum : uint8_t { BoundExact = 0, BoundUpper = 1, BoundLower = 2 };
constexpr int16_t HashMiss = -128;

struct HashMoveBytes {
    uint8_t slot;   // 255 = none
    uint8_t to;
    uint8_t promo;
};

extern HashBucket* TransTable;
extern int32_t HashMegabytes, PawnCacheMegabytes, EvalCacheMegabytes;
extern int32_t HashBuckets;
extern uint64_t HashFilled;
extern HashMoveBytes HashMove;
extern int32_t SearchGeneration;  // Ply of the current search's root; the age stamp

// Returns the usable score or HashMiss; copies the record's move into HashMove and
// may set `hint` to 3 (a deep-enough lower bound that does not reach beta).
int16_t ProbeHash(int16_t depth, int16_t alpha, int16_t beta, uint8_t& hint);
void StoreHash(int16_t depth, int16_t score, uint8_t bound, uint8_t slot, uint8_t to, uint8_t promo);

// Start-up sizes (128 MB in all) and zero-filled tables.
void AllocateHashTables();
// The Hash option: reallocates all three tables only when the bucket count changes.
void ResizeHashTables(int32_t megabytes);
// Empties all three tables at their current sizes.
void ClearHashTables();
// Releases all three tables (program end).
void ReleaseHashTables();

}  // namespace hash
