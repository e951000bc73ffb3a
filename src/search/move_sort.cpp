#include "search/move_sort.h"

#include <cstdint>
#include <utility>

#include "position/moves.h"

namespace search {

using position::Move;
using position::MoveLists;
using position::Current;

namespace {

// One partition of the quicksort over entries lo..hi (lo < hi): a middle pivot and two
// inward-moving indices. On return j < i; lo..j and i..hi are left to sort, and the
// entries between them score as the pivot and are in place.
template <typename Entry, typename KeyOf>
constexpr void Partition(Entry* entries, int lo, int hi, int& i, int& j, KeyOf key) {
    const auto pivot = key(entries[(lo + hi) / 2]);
    i = lo;
    j = hi;
    while (i <= j) {
        while (key(entries[i]) < pivot) ++i;
        while (key(entries[j]) > pivot) --j;
        if (i <= j) {
            std::swap(entries[i], entries[j]);
            ++i;
            --j;
        }
    }
}

// The whole quicksort of lo..hi (lo < hi), the halves in turn.
template <typename Entry, typename KeyOf>
constexpr void Quicksort(Entry* entries, int lo, int hi, KeyOf key) {
    int i = lo, j = hi;
    Partition(entries, lo, hi, i, j, key);
    if (lo < j) Quicksort(entries, lo, j, key);
    if (i < hi) Quicksort(entries, i, hi, key);
}

constexpr auto ScoreOf = [](const Move& m) { return m.score; };

// Ranges of 3 to 5 entries are put in order in one step. The order the quicksort leaves
// depends only on how the scores compare, and each score's rank (how many scores of
// the range are below it) says exactly that; a table built by running the quicksort
// on every rank vector gives, slot by slot, the entry that ends up there. This
// replaces the scans' unpredictable branches with a few counts and one lookup.
constexpr int PackedSlotBits = 3;

constexpr int Power(int base, int exponent) {
    int p = 1;
    for (int k = 0; k < exponent; ++k) p *= base;
    return p;
}

// A rank, carrying the entry it came from.
struct RankedEntry {
    int rank;
    int from;
};
constexpr auto RankOf = [](const RankedEntry& e) { return e.rank; };

// Indexed by the ranks read as the digits of a base-N number (entry 0 lowest); each
// value packs the source entry of slot k in bits 3k... Indices that are no rank
// vector are filled all the same and never read.
template <int N>
struct SortTable {
    uint16_t order[Power(N, N)];
};

template <int N>
constexpr SortTable<N> MakeSortTable() {
    SortTable<N> table{};
    for (int index = 0; index < Power(N, N); ++index) {
        RankedEntry entries[N];
        for (int k = 0, rest = index; k < N; ++k, rest /= N) entries[k] = {rest % N, k};
        Quicksort(entries, 0, N - 1, RankOf);
        int packed = 0;
        for (int k = 0; k < N; ++k) packed |= entries[k].from << (PackedSlotBits * k);
        table.order[index] = static_cast<uint16_t>(packed);
    }
    return table;
}

template <int N>
constexpr SortTable<N> SortTableOf = MakeSortTable<N>();

template <int N>
inline void TableSort(Move* moves) {
    int index = 0;
    for (int k = 0, weight = 1; k < N; ++k, weight *= N) {
        int rank = 0;
        for (int j = 0; j < N; ++j) rank += moves[j].score < moves[k].score;
        index += rank * weight;
    }
    const int packed = SortTableOf<N>.order[index];
    Move copy[N];
    for (int k = 0; k < N; ++k) copy[k] = moves[k];
    for (int k = 0; k < N; ++k) moves[k] = copy[(packed >> (PackedSlotBits * k)) & ((1 << PackedSlotBits) - 1)];
}

// Sorts lo..hi whole when it is short enough for a table; false otherwise.
inline bool SortShortRange(Move* moves, int lo, int hi) {
    switch (hi - lo + 1) {
        case 2:
            // The procedure swaps the two unless the second scores higher.
            if (moves[hi].score <= moves[lo].score) std::swap(moves[lo], moves[hi]);
            return true;
        case 3: TableSort<3>(moves + lo); return true;
        case 4: TableSort<4>(moves + lo); return true;
        case 5: TableSort<5>(moves + lo); return true;
        default: return false;
    }
}

}  // namespace

void StartSort(SortRanges& ranges, int lo, int hi) {
    ranges.pending = 0;
    if (lo >= hi) return;
    ranges.lo[0] = static_cast<int16_t>(lo);
    ranges.hi[0] = static_cast<int16_t>(hi);
    ranges.pending = 1;
}

void SortDownTo(SortRanges& ranges, int upTo) {
    Move* moves = MoveLists[position::PlyRow()].moves;
    while (ranges.pending > 0) {
        const int top = ranges.pending - 1;
        const int lo = ranges.lo[top], hi = ranges.hi[top];
        if (upTo > hi) return;
        --ranges.pending;
        if (SortShortRange(moves, lo, hi)) continue;
        int i, j;
        Partition(moves, lo, hi, i, j, ScoreOf);
        if (lo < j) {
            ranges.lo[ranges.pending] = static_cast<int16_t>(lo);
            ranges.hi[ranges.pending++] = static_cast<int16_t>(j);
        }
        if (i < hi) {
            ranges.lo[ranges.pending] = static_cast<int16_t>(i);
            ranges.hi[ranges.pending++] = static_cast<int16_t>(hi);
        }
    }
}

void SortMoves(int lo, int hi) {
    SortRanges ranges;
    StartSort(ranges, lo, hi);
    SortDownTo(ranges, lo);
}

}  // namespace search
