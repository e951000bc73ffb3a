// uci/fuzz_limits.h — the bounds of the fuzz build, where every input must run in
// milliseconds: a "go" stops at a node cap and a perft at a small depth. Nothing
// else differs from the engine a GUI runs.
#pragma once
#include <cstdint>

#include "search/limits.h"

namespace uci {

constexpr int32_t FuzzNodeCap = 1000;
constexpr int32_t FuzzPerftDepthCap = 3;

// A node limit also keeps the clock out of the search, so that every run of an
// input searches exactly the same tree.
inline void BoundSearchForFuzzing(search::Limits& limits) {
    if (limits.nodes <= 0 || limits.nodes > FuzzNodeCap) limits.nodes = FuzzNodeCap;
}

inline int32_t BoundPerftForFuzzing(int32_t depth) { return depth > FuzzPerftDepthCap ? FuzzPerftDepthCap : depth; }

}  // namespace uci
