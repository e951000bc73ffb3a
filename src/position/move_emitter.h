// position/move_emitter.h — the writer of move lists, and the test a man's move
// passes to be legal, shared by the generators of full lists and of captures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "position/legality.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

// A man other than the king may go from `from` to `to`: the destination meets any
// check, and a pinned man stays on its line to the king.
inline bool Allowed(const Legality& L, int from, int to) {
    const uint64_t t = SquareBit(to);
    if (!(L.target & t)) return false;
    if (L.pinned & SquareBit(from)) return (LineMask[L.king][from] & t) != 0;
    return true;
}

// Writes each move as one 8-byte store: slot, destination, promotion, a zero pad and
// a zero score, the last two bytes spilling onto the next entry, which the next move
// overwrites or nothing reads (past the count; the list's tail padding behind the
// last entry).
struct Emitter {
    Move* moves;
    int count;
    static_assert(sizeof(Move) == 6 && offsetof(Move, score) == 4, "the store's layout");
    static_assert(sizeof(MoveList) >= offsetof(MoveList, moves) + sizeof(Move) * (MaxMoves + 1) + 2,
                  "room for the last entry's spill");
    inline void Store(uint64_t word) { std::memcpy(&moves[++count], &word, sizeof word); }
    static inline uint64_t Word(int slot, int to, uint8_t promo) {
        return uint64_t(slot) | uint64_t(to) << 8 | uint64_t(promo) << 16;
    }
    inline void Add(int slot, int to) { Store(Word(slot, to, NoPromotion)); }
    // Writes the move and counts it only when `keep` (0 or 1): no branch on data the
    // predictor cannot learn. `to` may then be off the board; the entry is not counted.
    inline void AddIf(int slot, int to, uint64_t keep) {
        const uint64_t word = Word(slot, uint8_t(to), NoPromotion);
        std::memcpy(&moves[count + 1], &word, sizeof word);
        count += static_cast<int>(keep);
    }
    inline void AddPromotions(int slot, int to) {
        for (int promo = Knight; promo <= Queen; ++promo) Store(Word(slot, to, uint8_t(promo)));
    }
};

}  // namespace position
