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
#if TORVANELL_SLOT_RECORDS
constexpr platform::ThreadSlot LazyEvalMarginSlot = platform::ReservedSlot(2);
inline int16_t& LazyEvalMargin() { return platform::SlotRecords<int16_t, LazyEvalMarginSlot>(); }
#else
extern thread_local constinit int16_t ThreadLazyEvalMargin;
inline int16_t& LazyEvalMargin() { return ThreadLazyEvalMargin; }
#endif
// A thread other than the main one keeps its margin in `margin`, for its life.
void UseThreadMargin(int16_t& margin);

}  // namespace eval
