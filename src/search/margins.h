// search/margins.h — every margin, reduction and interval of the search.
#pragma once
#include <cstdint>

namespace search {

// ---- iterative deepening -------------------------------------------------------------
constexpr int16_t AspirationMargin = 35;  // the next window is the last score +- this

// ---- razoring (interior nodes near the leaves) -----------------------------------------
constexpr int16_t RazorDepthLimit = 8;    // only below this depth
constexpr int16_t RazorDepthWeight = 16;  // each ply of depth counts as this much score
constexpr int16_t RazorMargin[RazorDepthLimit] = {0, 125, 125, 300, 300, 400, 400, 500};
constexpr int16_t RazorReduction = 3;     // the confirming search is this much shallower

// ---- static prunings ahead of the null move ----------------------------------------------
constexpr int16_t FutilityMarginDepth1 = 300;  // depth 1: this far above beta returns beta
constexpr int16_t FutilityMarginDepth2 = 500;  // depth 2: likewise
constexpr int16_t DeepReductionMargin = 900;   // deeper: this far above beta loses a ply

// ---- the null move -------------------------------------------------------------------------
// A reduced search after passing: depth/2 - 1 plies above NullMoveHalvingDepth, else
// depth - NullMoveShallowReduction.
constexpr int16_t NullMoveHalvingDepth = 6;
constexpr int16_t NullMoveShallowReduction = 3;
constexpr int16_t ThreatMargin = 200;  // passing loses more than this: extend one ply

// ---- internal iterative deepening ------------------------------------------------------------
constexpr int16_t IidMinDepth = 3;
// The inner search is depth - IidDeepReduction plies above IidDeepDepth, else
// depth - IidShallowReduction.
constexpr int16_t IidDeepDepth = 5;
constexpr int16_t IidDeepReduction = 3;
constexpr int16_t IidShallowReduction = 2;

// ---- reductions and extensions in the move loop --------------------------------------------
// Quiet moves after the first are reduced a ply once the node lies more than this
// many plies from the root (nearer, only moves without history).
constexpr int32_t ReductionMinPlies = 2;
// A checking move is extended only within this many plies of the iteration's depth mark.
constexpr int32_t CheckExtensionPlies = 40;
// A reduced move's re-search keeps the principal-variation scheme from this depth on.
constexpr int16_t PvReSearchMinDepth = 3;

// ---- quiescence ----------------------------------------------------------------------------
constexpr int DeltaMargin = 975;  // no capture wins back more than a queen
constexpr int QuiescencePrefetchAhead = 4;  // children whose cache lines are asked for ahead

// ---- polling -----------------------------------------------------------------------------------
constexpr uint64_t PollMask = 2048 - 1;         // clock and input checks every 2048 nodes
constexpr uint64_t InputPollInterval = 131072;  // input read at every 131072nd node
constexpr uint64_t RootReportMask = 524288 - 1; // the root's own progress line
constexpr int64_t ProgressIntervalMs = 1000;    // at most one progress line a second

}  // namespace search
