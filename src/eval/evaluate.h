// eval/evaluate.h — the positional score of the position, side to move's view,
// material excluded.
#pragma once
#include <cstdint>

namespace eval {

int16_t Evaluate();
// Mobility count of the man in `slot` (0 for pawns and captured slots).
int PieceMobility(int slot);

// Largest |Evaluate| computed so far; only grows from its start-up value.
constexpr int16_t LazyEvalMarginAtStartup = 85;
extern thread_local constinit int16_t LazyEvalMargin;

}  // namespace eval
