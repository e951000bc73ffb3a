// Fresh anonymous pages read as zero and cost nothing until written, so a table of
// any size is "zero-filled" at once; the kernel hands out the memory page by page.
#include <sys/mman.h>

#include "platform/table_memory.h"

namespace platform {

void* MapZeroed(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#if defined(MADV_HUGEPAGE) && !defined(TORVANELL_FUZZ)
    // Large pages spare the search most TLB misses of its random probes, and make
    // handing the touched pages back far cheaper. Only a hint. The fuzz build runs
    // thousands of tiny searches, each on emptied tables, where zeroing a large page
    // for every few probes would cost more than the search.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

// Handing the pages back makes them read as zero again, without writing a byte and
// without a new mapping that could fail.
void EmptyZeroed(void* block, size_t bytes) {
    if (block) madvise(block, bytes, MADV_DONTNEED);
}

void Unmap(void* block, size_t bytes) {
    if (block) munmap(block, bytes);
}

}  // namespace platform
