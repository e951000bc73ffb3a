// search/killers.h — the killer and history rules: what a beta cut-off teaches the
// ordering of the nodes that follow.
#pragma once
#include <cstdint>

#include "position/moves.h"

namespace search {

// Killer and history updates after a beta cut-off by `m`, called after the move has
// been taken back. The history counter of the move's kind and destination grows by
// `amount`: the number of moves tried before it (0 for the first).
void UpdateKillersPv(const position::Move& m);
void UpdateKillersRoot(const position::Move& m);
void UpdateKillersQuiescence(const position::Move& m);
void AddHistory(const position::Move& m, int32_t amount);

}  // namespace search
