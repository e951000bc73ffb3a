// uci/perft.h — counting the leaves of the legal move tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace uci {

// "perft N": counts the tree of depth N from the current position, writing each
// root move with the count below it, then the total, the time and the speed.
void PerftCommand(std::string_view line);

// Adds the leaves of the tree of `depth` (at least 1) below the current position
// to Thread().nodes; writes the root lines when Ply is the root's.
void Perft(int depth);

// The summary line: total, seconds with three decimals, and the speed, which is
// computed in 64 bits and shown cut to a signed 32-bit number.
std::string PerftSummary(uint64_t nodes, uint64_t elapsedMs);

}  // namespace uci
