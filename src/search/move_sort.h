// search/move_sort.h — the quicksort that puts a move list in order of ascending
// score, whole or only as far as it is read.
#pragma once
#include <cstdint>

#include "position/state.h"

namespace search {

// Quicksort by ascending score over entries lo..hi of MoveLists[Ply]; the exact
// procedure matters, since it decides the order of equal scores.
void SortMoves(int lo, int hi);

// The ranges of a list still to sort, the highest last. The two halves of a
// partition never touch each other, so sorting the lower one first changes nothing;
// taking the upper one first lets a reader stop as soon as its entry is in place.
struct SortRanges {
    int pending = 0;
    int16_t lo[position::MaxMoves / 2 + 1];
    int16_t hi[position::MaxMoves / 2 + 1];
};
void StartSort(SortRanges& ranges, int lo, int hi);
// Sorts until entry `upTo` and every entry above it are in place.
void SortDownTo(SortRanges& ranges, int upTo);

}  // namespace search
