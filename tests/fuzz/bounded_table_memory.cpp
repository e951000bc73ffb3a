// Stands in for the platform's table memory in the setoption target: the linker
// takes these definitions before the library's, which then stays out.
#include "bounded_table_memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/table_memory.h"

namespace fuzz::table_memory {

namespace {
size_t Budget = SIZE_MAX;
size_t Live = 0;
}  // namespace

void SetBudget(size_t bytes) { Budget = bytes; }
size_t InUse() { return Live; }

}  // namespace fuzz::table_memory

namespace platform {

using fuzz::table_memory::Budget;
using fuzz::table_memory::Live;

void* MapZeroed(size_t bytes) {
    if (bytes > Budget || Live > Budget - bytes) return nullptr;
    // Reserved address space only: the pages come when written, and nothing here
    // writes them.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    Live += bytes;
    return p;
}

void MakeResident(void*, size_t) {}

void Unmap(void* block, size_t bytes) {
    if (!block) return;
    munmap(block, bytes);
    Live -= bytes;
}

}  // namespace platform
