// position/slider_attacks.h — bishop and rook attacks by one table lookup.
//
// Each square has a table of the attack sets of every blocker pattern on its rays
// (the board edge never blocks, so edge squares are left out of the pattern). A
// build for a processor with BMI2 indexes it by extracting the pattern's bits
// (PEXT); any other build by a multiply-and-shift hash of the pattern ("magic"
// numbers chosen so that no two patterns with different attacks collide). Both give
// the attacks up to and including the first blocker on each ray.
#pragma once
#include <cstdint>

#ifdef __BMI2__
#include <immintrin.h>
#endif

namespace position {

struct SliderTable {
    uint64_t mask;       // the rays of the square without their edge squares
    uint64_t magic;      // multiplier of the hashed index (unused by PEXT)
    const uint64_t* attacks;
    uint32_t shift;      // 64 minus the bits of the hashed index
};

// Indexed by square 1..64; entry 0 unused.
extern SliderTable MagicBishopTables[65], MagicRookTables[65];

inline uint64_t MagicAttacks(const SliderTable& t, uint64_t occupied) {
    return t.attacks[((occupied & t.mask) * t.magic) >> t.shift];
}
inline uint64_t MagicBishopAttacks(int square, uint64_t occupied) {
    return MagicAttacks(MagicBishopTables[square], occupied);
}
inline uint64_t MagicRookAttacks(int square, uint64_t occupied) {
    return MagicAttacks(MagicRookTables[square], occupied);
}

#ifdef __BMI2__
// The blocker mask and the attack sets, side by side in 16 bytes.
struct PextTable {
    uint64_t mask;
    const uint64_t* attacks;
};
extern PextTable PextBishopTables[65], PextRookTables[65];

inline uint64_t PextAttacks(const PextTable& t, uint64_t occupied) {
    return t.attacks[_pext_u64(occupied, t.mask)];
}
inline uint64_t BishopAttacks(int square, uint64_t occupied) { return PextAttacks(PextBishopTables[square], occupied); }
inline uint64_t RookAttacks(int square, uint64_t occupied) { return PextAttacks(PextRookTables[square], occupied); }
#else
inline uint64_t BishopAttacks(int square, uint64_t occupied) { return MagicBishopAttacks(square, occupied); }
inline uint64_t RookAttacks(int square, uint64_t occupied) { return MagicRookAttacks(square, occupied); }
#endif

// Fills the tables this build looks up, once; needs RayTable (tables.h) built first.
void InitSliderAttacks();
// Fills the magic tables, which a BMI2 build only needs to test them; idempotent.
void InitMagicAttacks();

}  // namespace position
