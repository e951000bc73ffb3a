// search/scores.h — the score scale: centipawns, mates, and the window's ends.
#pragma once
#include <cstdint>

namespace search {

// The window's plus and minus infinity; -ScoreLimit also stands for "no score".
constexpr int16_t ScoreLimit = 32767;
constexpr int16_t NoScore = -ScoreLimit;

// A side mated d plies from the root scores -(MateBound - d).
constexpr int16_t MateBound = 14999;
// Scores this far from zero are reported as mates, in moves:
// (MateDistanceBase - |score|) / 2.
constexpr int16_t MateReportThreshold = 14500;
constexpr int16_t MateDistanceBase = 15000;
// Scores beyond this after a null move are mates, and say nothing about the real moves.
constexpr int16_t NullMoveMateGuard = 14000;

inline int16_t Negate(int16_t score) { return static_cast<int16_t>(-score); }

// The score of the side to move being mated here, `fromRoot` plies from the root.
inline int16_t MatedScore(int32_t fromRoot) { return static_cast<int16_t>(fromRoot - MateBound); }

}  // namespace search
