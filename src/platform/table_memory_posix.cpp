// Fresh anonymous pages read as zero and cost nothing until written, so a table of
// any size is "zero-filled" at once; the kernel hands out the memory page by page,
// unless the pages are asked for up front.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "platform/table_memory.h"

namespace platform {

void* MapZeroed(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#if defined(MADV_HUGEPAGE) && !defined(TORVANELL_FUZZ)
    // Large pages spare the search most TLB misses of its random probes, and make
    // supplying the pages far cheaper. Only a hint. The fuzz build runs thousands
    // of tiny searches, where supplying a large page for every few probes would
    // cost more than the search.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void MakeResident(void* block, size_t bytes) {
    if (!block) return;
#ifdef MADV_POPULATE_WRITE
    // One call supplies every page, large ones where the hint above took. When the
    // memory is short it fails, and the pages then come one by one as they are used.
    if (madvise(block, bytes, MADV_POPULATE_WRITE) == 0 || errno != EINVAL) return;
#endif
    // Kernels without it: write each page with the byte it holds.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    volatile unsigned char* bytesOf = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < bytes; at += page) bytesOf[at] = bytesOf[at];
}

void Unmap(void* block, size_t bytes) {
    if (block) munmap(block, bytes);
}

}  // namespace platform
