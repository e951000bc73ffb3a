// Committed pages read as zero and take physical memory only when first touched, so
// a table of any size is "zero-filled" at once, as with anonymous pages on Linux.
#include <windows.h>

#include "platform/table_memory.h"

namespace platform {

void* MapZeroed(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

// One write per page brings it in; writing back what it holds keeps the contents.
void MakeResident(void* block, size_t bytes) {
    if (!block) return;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    volatile unsigned char* at = static_cast<volatile unsigned char*>(block);
    for (size_t i = 0; i < bytes; i += info.dwPageSize) at[i] = at[i];
}

void Unmap(void* block, size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace platform
