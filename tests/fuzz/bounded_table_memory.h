// tests/fuzz/bounded_table_memory.h — the table memory of the setoption target: a
// budget of bytes that the live blocks may take, set per input, and blocks whose
// pages are never supplied, so that a table of any size costs nothing.
#pragma once
#include <cstddef>

namespace fuzz::table_memory {

// Blocks that would take the live ones past `bytes` are refused.
void SetBudget(size_t bytes);
// The bytes the live blocks take.
size_t InUse();

}  // namespace fuzz::table_memory
