// search/strength.h — playing weaker on purpose, as a sparring partner for people:
// a smaller search, then a seeded choice among its best moves whose error grows as
// the strength asked for falls.
#pragma once
#include <cstdint>

namespace search {

// The strengths that can be asked for, on the rating scale the options use; the
// strongest is the engine's own at full strength, where the limit changes nothing.
constexpr int32_t WeakestElo = 1200;
constexpr int32_t StrongestLimitedElo = 1800;

// The nodes a search at `elo` may spend, and how many best moves it weighs.
int32_t StrengthNodes(int32_t elo);
int32_t StrengthCandidates(int32_t elo);

// Picks one of `count` candidate moves, best first by `scores`, for a player of
// `elo`: the worse a move, the less likely, and the weaker the player, the more
// likely an inferior move still is. A mate in one is never passed over from 1400 on.
// Draws its chance from `seed`, which it advances.
int ChooseCandidate(const int16_t* scores, int count, int32_t elo, uint64_t& seed);

}  // namespace search
