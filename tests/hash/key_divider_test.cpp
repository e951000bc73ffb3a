#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hash/key_divider.h"

using namespace hash;

TEST(KeyDivider, GivesExactlyTheQuotientAndRemainderOfEveryKindOfKey) {
    // The counts the Hash option can give, and divisors near powers of two, where
    // the multiplier needs its add step.
    const uint64_t divisors[] = {154202,  385505,  308404,     786432,   616809,   1603704,
                                 62791198, 209715, 419430,     838860,   1677721,  2,
                                 3,        7,      (1u << 20), (1u << 20) + 1, (1u << 31) - 1, 4294967295u};
    std::mt19937_64 random(7);
    for (const uint64_t d : divisors) {
        const KeyDivider divider = MakeKeyDivider(d);
        std::vector<uint64_t> keys = {0, 1, d - 1, d, d + 1, 2 * d - 1, UINT64_MAX, UINT64_MAX - 1,
                                      UINT64_MAX / d * d, UINT64_MAX / d * d - 1, uint64_t{1} << 63};
        for (int i = 0; i < 20000; ++i) keys.push_back(random());
        // Keys with few bits set or just below a multiple of the divisor.
        for (int bit = 0; bit < 64; ++bit) keys.push_back(uint64_t{1} << bit);
        for (int i = 0; i < 1000; ++i) keys.push_back((random() / d) * d - 1);
        for (const uint64_t key : keys) {
            const KeySplit split = SplitKey(divider, key);
            ASSERT_EQ(split.quotient, key / d) << key << " / " << d;
            ASSERT_EQ(split.index, key % d) << key << " % " << d;
        }
    }
}

TEST(KeyDivider, StoredKeysTellTheKeysOfOnePlaceApartAndFit48Bits) {
    const KeyDivider divider = MakeKeyDivider(SmallestStoredKeyDivisor + 1);
    const uint64_t n = divider.divisor;
    // Key 0 and the key n share place 0 and keep different values; the largest key
    // keeps the largest value, still below 2^48.
    EXPECT_EQ(StoredKey(SplitKey(divider, 0), 0), 0u);
    EXPECT_EQ(StoredKey(SplitKey(divider, n), n), 2u);
    EXPECT_EQ(StoredKey(SplitKey(divider, 5), 5), 1u);
    EXPECT_LT(StoredKey(SplitKey(divider, UINT64_MAX), UINT64_MAX), uint64_t{1} << StoredKeyBits);
}
