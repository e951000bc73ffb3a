// hash/trans_table.h — the transposition table, and the memory budget and life of
// all three hash tables (the table itself and the two evaluation caches).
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
    uint8_t moveSlot; // NoMoveByte = no move (then the next two bytes are stale)
    uint8_t moveTo;
    uint8_t movePromo;
    uint8_t age;      // low 8 bits of SearchGeneration
};
#pragma pack(pop)
static_assert(sizeof(Hash) == 17);

// A bucket of five records; only records 1..4 are used.
constexpr int FirstRecord = 1, LastRecord = 4;
struct HashBucket {
    Hash records[5];
};
static_assert(sizeof(HashBucket) == 85);

enum : uint8_t { BoundExact = 0, BoundUpper = 1, BoundLower = 2 };
constexpr int16_t HashMiss = -128;
constexpr uint8_t NoMoveByte = 255;

// What the probe's caller does next, besides using the score.
enum : uint8_t {
    HintNone = 128,
    // A deep-enough lower bound that does not reach beta: the null move is not tried.
    HintNoNullMove = 3,
};

struct HashMoveBytes {
    uint8_t slot;   // NoMoveByte = none
    uint8_t to;
    uint8_t promo;
};

// What a probe found: the usable score (or HashMiss), the record's move (slot
// NoMoveByte when there is no record or it holds none) and the hint.
struct ProbeResult {
    int16_t score;
    HashMoveBytes move;
    uint8_t hint;
};

extern HashBucket* TransTable;
extern int32_t HashBuckets;
extern uint64_t HashFilled;
// Ply of the current search's root (or perft's); its low 8 bits are the age stamp.
extern int32_t SearchGeneration;
// The start-up split of the default 128 MB. Nothing reads them after start-up: a
// resize changes only the entry counts.
extern int32_t HashMegabytes, PawnCacheMegabytes, EvalCacheMegabytes;

// Looks the current position up; refreshes the age of the record it finds.
ProbeResult ProbeHash(int16_t depth, int16_t alpha, int16_t beta);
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
