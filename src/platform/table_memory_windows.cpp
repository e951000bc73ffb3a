// Committed pages read as zero and take physical memory only when first touched, so
// a table of any size is "zero-filled" at once, as with anonymous pages on Linux.
#include <windows.h>

#include <cstdlib>

#include "platform/table_memory.h"

namespace platform {

namespace {

constexpr int RecommitAttempts = 100;
constexpr DWORD RecommitPauseMs = 10;

}  // namespace

void* MapZeroed(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

// Decommitting hands the touched pages back and committing the range again gives
// fresh zero pages on first touch: the cost follows the pages in use, not the table
// size, and no byte is written.
void EmptyZeroed(void* block, size_t bytes) {
    if (!block) return;
    VirtualFree(block, bytes, MEM_DECOMMIT);
    // The commit charge just given back is taken again at once; only another
    // process grabbing the system's last commit in between can make this fail.
    for (int attempt = 0; attempt < RecommitAttempts; ++attempt) {
        if (VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE)) return;
        Sleep(RecommitPauseMs);
    }
    // The tables now have a hole that the next probe would fault on.
    std::abort();
}

void Unmap(void* block, size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace platform
