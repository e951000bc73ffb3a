// hash/trans_table.h — the transposition table, and the memory budget and life of
// all three hash tables (the table itself and the two evaluation caches).
#pragma once
#include <atomic>
#include <cstdint>

#include "hash/caches.h"
#include "hash/key_divider.h"

namespace hash {

// Four records a bucket, numbered FirstRecord..LastRecord and examined in that order.
constexpr int RecordsPerBucket = 4;
constexpr int FirstRecord = 1, LastRecord = 4;

// A bucket fills one cache line, each field of its four records side by side, so
// that a probe reads one line and its four key compares read neighbouring words.
// A record keeps its key as StoredKey (48 bits, split in two).
struct alignas(64) HashBucket {
    uint32_t keyLow[RecordsPerBucket];
    uint16_t keyHigh[RecordsPerBucket];
    int16_t depth[RecordsPerBucket];
    int16_t score[RecordsPerBucket];
    uint8_t bound[RecordsPerBucket];
    uint8_t moveSlot[RecordsPerBucket];
    uint8_t moveTo[RecordsPerBucket];
    uint8_t movePromo[RecordsPerBucket];
    uint8_t age[RecordsPerBucket];
    uint16_t epoch;  // see TableEpoch
    uint16_t lock;   // see LineLock (table_lock.h)
};
static_assert(sizeof(HashBucket) == 64);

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
extern KeyDivider BucketDivider;  // by HashBuckets
extern std::atomic<uint64_t> HashFilled;
// Ply of the current search's root (or perft's); its low 8 bits are the age stamp.
extern int32_t SearchGeneration;

// Emptying all three tables costs one increment: every bucket and cache line
// carries the epoch it was last written in, and one of an earlier epoch reads as
// all zeros until a store renews it. Fresh memory carries epoch 0, which is never
// current; the epoch runs from 1 to EpochCount, and when it comes round the
// tables are cleared for real.
extern uint16_t TableEpoch;
constexpr uint32_t EpochCount = 65535;

// Looks the current position up; refreshes the age of the record it finds.
ProbeResult ProbeHash(int16_t depth, int16_t alpha, int16_t beta);
// True when the tables are shared and the store filled an empty record: the storing
// thread counts that itself (see AddFilled), since one counter written by every
// thread at once would bounce between their cores. Otherwise the table counts it.
bool StoreHash(int16_t depth, int16_t score, uint8_t bound, uint8_t slot, uint8_t to, uint8_t promo);
// Adds the records the threads of a parallel search filled, once it is over.
void AddFilled(uint64_t records);

// Starts loading the bucket of `key`, for a probe that is to follow soon. Inlined
// by force: a call of a function that only prefetches looks free of effects and
// would be dropped.
[[gnu::always_inline]] inline void PrefetchBucket(uint64_t key) {
    __builtin_prefetch(&TransTable[SplitKey(BucketDivider, key).index]);
}

// Start-up sizes (128 MB in all, or the largest size of the halving below that the
// memory allows) and tables that read as zeros. Their pages are supplied later,
// by MakeTablesResident, so that start-up stays quick.
void AllocateHashTables();
// Has the system supply every page of the tables now, if that is still to do, so
// that no search waits for a first touch. A resize does it for its own tables.
void MakeTablesResident();
// The megabytes a Hash option value stands for: a value outside 16..4096 means 128.
int32_t OptionMegabytes(int32_t megabytes);
// The Hash option: reallocates all three tables only when the bucket count
// changes, and then makes them resident. When the memory will not hold the size
// asked for, the size is halved (never below 16) until it does. Returns the
// megabytes the tables now have: OptionMegabytes(megabytes) unless memory was short.
int32_t ResizeHashTables(int32_t megabytes);
// Empties all three tables at their current sizes, without touching their memory.
void ClearHashTables();
// Releases all three tables (program end).
void ReleaseHashTables();
// Whether helper threads are to search beside the main thread: then every probe and
// store holds its bucket's or line's lock. Only while no helper searches.
void ShareTables(bool shared);

}  // namespace hash
