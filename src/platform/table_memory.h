// platform/table_memory.h — zero-filled memory for the hash tables.
#pragma once
#include <cstddef>

namespace platform {

// A block of `bytes` that reads as zero, without writing it: pages cost nothing
// until first written. nullptr when the memory cannot be had.
void* MapZeroed(size_t bytes);
// Makes every page of the block resident now, keeping what it holds, so that no
// later access waits for the system to supply a page. nullptr is ignored.
void MakeResident(void* block, size_t bytes);
// Gives the block back; nullptr is ignored.
void Unmap(void* block, size_t bytes);

}  // namespace platform
