// eval/evaluate.h — the positional score of the position, side to move's view,
// material excluded.
#pragma once
#include <cstdint>

#include "platform/thread_slots.h"

namespace eval {

int16_t Evaluate();
// Mobility count of the man in `slot` (0 for pawns and captured slots).
int PieceMobility(int slot);

// Largest |Evaluate| computed so far; only grows from its start-up value.
constexpr int16_t LazyEvalMarginAtStartup = 85;
constexpr int16_t StartupMargin() { return LazyEvalMarginAtStartup; }
// Each thread keeps its own.
using MarginRecords = platform::ThreadRecords<int16_t, StartupMargin, 2>;
inline int16_t& LazyEvalMargin() { return MarginRecords::Get(); }

}  // namespace eval
