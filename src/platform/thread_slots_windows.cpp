#include "platform/thread_slots.h"

#include <windows.h>

namespace platform {

std::atomic<uint32_t> ThreadSlotChanges = 0;

ThreadSlot NewThreadSlot() { return TlsAlloc(); }

void SetThreadPointer(ThreadSlot slot, void* pointer) {
    TlsSetValue(slot, pointer);
    ThreadSlotChanges.fetch_add(1, std::memory_order_relaxed);
}

void* SlowThreadPointer(ThreadSlot slot) { return TlsGetValue(slot); }

}  // namespace platform
