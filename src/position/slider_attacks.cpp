#include "position/slider_attacks.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/table_memory.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

SliderTable MagicBishopTables[65], MagicRookTables[65];
#ifdef __BMI2__
PextTable PextBishopTables[65], PextRookTables[65];
#endif

namespace {

// Every pattern of every square: 5248 bishop and 102400 rook attack sets.
constexpr int BishopEntries = 5248;
constexpr int RookEntries = 102400;

// Multipliers for squares 1..64 (index square - 1), found by a random search over
// sparse candidates: each maps every blocker pattern of its square to an index of
// popcount(mask) bits where patterns that share a slot share their attacks.
constexpr uint64_t RookMagics[64] = {
    0x0080002080400012ULL, 0x2080108040002000ULL, 0x4080200008100083ULL, 0x0200100806002040ULL,
    0x0280080004000280ULL, 0x220004100108c200ULL, 0x0400040208100081ULL, 0x010000288100004aULL,
    0x0081800081400030ULL, 0x0048400050002000ULL, 0x1808802000801002ULL, 0x8041800800801006ULL,
    0x0101001208000500ULL, 0x00a2800c000a0080ULL, 0x4484808002001100ULL, 0x000e000081104204ULL,
    0x0260208010804000ULL, 0x0020808040002000ULL, 0x0181030040a00010ULL, 0x1410010021001008ULL,
    0x0048008008800400ULL, 0x0082008080020400ULL, 0x0118040008410210ULL, 0x2086020000412084ULL,
    0x0008800480204000ULL, 0x0001048300204001ULL, 0x0681004100102008ULL, 0x0080100100082100ULL,
    0x0030040080800800ULL, 0x0004010040020040ULL, 0x0004010400700208ULL, 0x2000210200049044ULL,
    0x2810810202002040ULL, 0x00010081e3004000ULL, 0x0018102001004104ULL, 0x0070004400400800ULL,
    0x0004040081802800ULL, 0x02a2800200800401ULL, 0x0000020001010004ULL, 0x4801004082000401ULL,
    0x1100400080008020ULL, 0x0080402010084004ULL, 0x2a10200041010010ULL, 0x1018100008008080ULL,
    0x8404000408008080ULL, 0x2988020004008080ULL, 0x0040502142440008ULL, 0x1000008049060004ULL,
    0x4000800041003300ULL, 0x0118a58240010100ULL, 0x0000802000100080ULL, 0x0110024800819080ULL,
    0x0509118500080100ULL, 0x2446020080040080ULL, 0x0980028801100400ULL, 0x1000140041008a00ULL,
    0x080112c380012101ULL, 0x0801001840008021ULL, 0x1040a001000811c1ULL, 0x40c0210004081001ULL,
    0x4001000204100801ULL, 0x0002001088010402ULL, 0x800200900802033cULL, 0x00000089002c0042ULL,
};
constexpr uint64_t BishopMagics[64] = {
    0x40080204004c0102ULL, 0x0008420800410140ULL, 0x0010041080200100ULL, 0x00020a0200000000ULL,
    0x4502021084220020ULL, 0x8205046044812a00ULL, 0xa04100c210400800ULL, 0x2006020292013000ULL,
    0x800040100101010aULL, 0x0228041010822082ULL, 0x6110480884008290ULL, 0x0000440408900000ULL,
    0x1000421210002000ULL, 0x0134020144211001ULL, 0x0216088401084014ULL, 0x000002010401c400ULL,
    0x0441801110010100ULL, 0x0002110808080880ULL, 0x000811040624a200ULL, 0x1934004840400802ULL,
    0x0004220202010080ULL, 0x200680a10083c000ULL, 0x00008a2402080300ULL, 0x0021206110861000ULL,
    0x00309004a4600208ULL, 0x0001084004100440ULL, 0x0004501008008010ULL, 0x0002002108008020ULL,
    0x0214840000802002ULL, 0x3000420001008220ULL, 0x0002020400480200ULL, 0x84c2020a30908080ULL,
    0x200860500008422aULL, 0x8000882020880203ULL, 0x0004004800011200ULL, 0x4801020080080080ULL,
    0x1084200200002080ULL, 0x00020a0208041000ULL, 0x004200cc0041040dULL, 0x000c025600048280ULL,
    0x00680402c9022000ULL, 0x8204240c22600401ULL, 0x000010980c010800ULL, 0x2209004200880800ULL,
    0x0000501210101200ULL, 0x00a1021889008200ULL, 0x00104d4801000193ULL, 0x8004591042001904ULL,
    0x84044404200b0005ULL, 0x0020840088848001ULL, 0x0028008400880090ULL, 0x0000001020a80008ULL,
    0x0840401202020000ULL, 0x0220108288084068ULL, 0x80050810011a0408ULL, 0x04204a4202012820ULL,
    0x4005010110094443ULL, 0x030c920201240250ULL, 0x8020068300980409ULL, 0x0180802440420228ULL,
    0x1800c04010820620ULL, 0x1381016120410240ULL, 0x04081004289c4424ULL, 0x0040010200851900ULL,
};

constexpr int Entries = BishopEntries + RookEntries;
constexpr size_t LargePage = size_t{2} << 20;
static_assert(sizeof(uint64_t) * Entries <= LargePage, "the sets fit one large page");

// Where the sets of one kind of table go: the rook sets, then the bishop sets. A
// block mapped with large pages where the system has them (the whole block is
// twice a large page, so that one aligned large page lies inside it) costs one
// page fault to fill instead of two hundred, which start-up feels, and one TLB
// entry in the searches; otherwise a static array.
uint64_t* SetStore(uint64_t (&fallback)[Entries]) {
    void* block = platform::MapZeroed(2 * LargePage);
    if (!block) return fallback;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + LargePage - 1) & ~(LargePage - 1);
    return reinterpret_cast<uint64_t*>(start);
}

uint64_t MagicFallback[Entries];
#ifdef __BMI2__
uint64_t PextFallback[Entries];
#endif

constexpr int BishopRays[4] = {SouthEast, SouthWest, NorthWest, NorthEast};
constexpr int RookRays[4] = {East, South, West, North};

// The blocker patterns of one ray (subsets of its squares but the last) with the
// attacks each leaves along it, counted from the square outwards.
struct RayPatterns {
    int count;
    uint64_t pattern[64];
    uint64_t attacks[64];
};

void ListRayPatterns(int square, int d, RayPatterns& out) {
    const Ray& ray = RayTable[square][d];
    uint64_t inner = 0;
    for (int i = 0; i + 1 < ray.count; ++i) inner |= SquareBit(ray.squares[i]);
    out.count = 0;
    uint64_t pattern = 0;
    do {
        uint64_t attacks = 0;
        for (int i = 0; i < ray.count; ++i) {
            attacks |= SquareBit(ray.squares[i]);
            if (pattern & SquareBit(ray.squares[i])) break;
        }
        out.pattern[out.count] = pattern;
        out.attacks[out.count++] = attacks;
        pattern = (pattern - inner) & inner;  // the next subset (carry-rippler)
    } while (pattern);
}

// The rays of `square` without the last square of each: a blocker there changes
// nothing.
uint64_t BlockerMask(int square, const int (&directions)[4]) {
    uint64_t mask = 0;
    for (int d : directions) {
        const Ray& ray = RayTable[square][d];
        for (int i = 0; i + 1 < ray.count; ++i) mask |= SquareBit(ray.squares[i]);
    }
    return mask;
}

// Lays out one table per square in `store`; `index` maps a pattern to its slot. The
// four rays block independently, so the sets of a square are the combinations of
// the patterns of its rays: a few operations per entry, which keeps start-up short.
template <typename Table, typename Index>
void Fill(Table (&tables)[65], uint64_t* store, const int (&directions)[4], Index index) {
    uint64_t* next = store;
    RayPatterns rays[4];
    for (int square = 1; square <= 64; ++square) {
        Table& t = tables[square];
        for (int k = 0; k < 4; ++k) ListRayPatterns(square, directions[k], rays[k]);
        t.mask = BlockerMask(square, directions);
        const int bits = std::popcount(t.mask);
        t.attacks = next;
        for (int a = 0; a < rays[0].count; ++a) {
            for (int b = 0; b < rays[1].count; ++b) {
                const uint64_t patternAB = rays[0].pattern[a] | rays[1].pattern[b];
                const uint64_t attacksAB = rays[0].attacks[a] | rays[1].attacks[b];
                for (int c = 0; c < rays[2].count; ++c) {
                    const uint64_t patternABC = patternAB | rays[2].pattern[c];
                    const uint64_t attacksABC = attacksAB | rays[2].attacks[c];
                    for (int e = 0; e < rays[3].count; ++e)
                        next[index(t, patternABC | rays[3].pattern[e])] = attacksABC | rays[3].attacks[e];
                }
            }
        }
        next += uint64_t{1} << bits;
    }
}

bool MagicsFilled = false;

// The multipliers go in before the fill, which hashes with them.
void FillMagic(SliderTable (&tables)[65], uint64_t* store, const int (&directions)[4], const uint64_t* magics) {
    for (int square = 1; square <= 64; ++square) {
        tables[square].magic = magics[square - 1];
        tables[square].shift = static_cast<uint32_t>(64 - std::popcount(BlockerMask(square, directions)));
    }
    Fill(tables, store, directions,
         [](const SliderTable& t, uint64_t pattern) { return (pattern * t.magic) >> t.shift; });
}

}  // namespace

void InitMagicAttacks() {
    if (MagicsFilled) return;
    uint64_t* store = SetStore(MagicFallback);
    FillMagic(MagicRookTables, store, RookRays, RookMagics);
    FillMagic(MagicBishopTables, store + RookEntries, BishopRays, BishopMagics);
    MagicsFilled = true;
}

void InitSliderAttacks() {
#ifdef __BMI2__
    static bool filled = false;
    if (filled) return;
    filled = true;
    auto pextIndex = [](const PextTable& t, uint64_t pattern) { return _pext_u64(pattern, t.mask); };
    uint64_t* store = SetStore(PextFallback);
    Fill(PextRookTables, store, RookRays, pextIndex);
    Fill(PextBishopTables, store + RookEntries, BishopRays, pextIndex);
#else
    InitMagicAttacks();
#endif
}

}  // namespace position
