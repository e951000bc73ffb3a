// search/ordering_weights.h — the scores and weights that order the moves of a node.
#pragma once
#include <cstdint>

namespace search {

// Above any score a move earns by itself, in this order.
constexpr int16_t HashMoveScore = 8192;
constexpr int16_t FirstKillerScore = 1024;
constexpr int16_t SecondKillerScore = 512;

// From this depth mark on, a quiet or capturing move's score blends in its history
// counter (capped) and is scaled down by the divisor.
constexpr int32_t HistoryMinDepthMark = 2;
constexpr int32_t HistoryCap = 512;
constexpr int32_t HistoryDivisor = 8;

constexpr int16_t PromotionWeight = 100;  // per promotion kind: the queen earns the most
constexpr int16_t CheckBonus = 75;

// A capture scores its victim, plus the victim less the capturer over this divisor.
constexpr int32_t TradeDivisor = 64;

}  // namespace search
