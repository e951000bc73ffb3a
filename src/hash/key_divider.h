// hash/key_divider.h — a 64-bit key divided by a table's entry count, exactly, with
// a multiply instead of the division instruction: the index is the remainder and
// the quotient is what a record keeps of its key.
#pragma once
#include <cstdint>

namespace hash {

// Granlund and Montgomery's round-down method with its add step, which makes it
// exact for every 64-bit key and every divisor from 2 up.
struct KeyDivider {
    uint64_t magic = 0;
    uint64_t divisor = 1;
    int shift = 0;  // ceil(log2 divisor) - 1
};

inline KeyDivider MakeKeyDivider(uint64_t divisor) {
    int bits = 0;  // ceil(log2 divisor)
    while (bits < 64 && (uint64_t{1} << bits) < divisor) ++bits;
    KeyDivider d;
    d.divisor = divisor;
    d.shift = bits - 1;
    // floor(2^64 (2^bits - divisor) / divisor) + 1, which fits 64 bits since
    // 2^bits - divisor < divisor.
    const unsigned __int128 excess = (static_cast<unsigned __int128>(1) << bits) - divisor;
    d.magic = static_cast<uint64_t>((excess << 64) / divisor) + 1;
    return d;
}

inline uint64_t Quotient(const KeyDivider& d, uint64_t key) {
    const uint64_t high = static_cast<uint64_t>((static_cast<unsigned __int128>(key) * d.magic) >> 64);
    return (high + ((key - high) >> 1)) >> d.shift;
}

struct KeySplit {
    uint64_t quotient;
    uint64_t index;  // key % divisor
};

inline KeySplit SplitKey(const KeyDivider& d, uint64_t key) {
    const uint64_t q = Quotient(d, key);
    return KeySplit{q, key - q * d.divisor};
}

// What a record keeps of its key, since its place already says the remainder: the
// quotient plus one, and 0 for the key 0 (the key of a record never written). Two
// keys of one place keep different values. Below 2^48 for every divisor above
// SmallestStoredKeyDivisor.
constexpr int StoredKeyBits = 48;
constexpr uint64_t SmallestStoredKeyDivisor = uint64_t{1} << (64 - StoredKeyBits);
inline uint64_t StoredKey(const KeySplit& split, uint64_t key) { return split.quotient + (key != 0); }

}  // namespace hash
