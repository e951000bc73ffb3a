// platform/thread_slots.h — how each thread reaches its own records.
//
// Where the compiler has native thread-local storage (Linux), each layer keeps its
// per-thread records in `thread_local` objects, reached at a fixed offset from the
// thread pointer. The Windows compiler has none: a thread_local access is a library
// call there. So on Windows (TORVANELL_SLOT_RECORDS) each record lives wherever its
// thread put it and is reached through a pointer in one of the system's thread
// slots, read from the thread's own block in two instructions.
#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

#if TORVANELL_SLOT_RECORDS
using ThreadSlot = uint32_t;

// A slot of its own for each kind of record (at start-up); the pointer the current
// thread keeps in it.
ThreadSlot NewThreadSlot();
void SetThreadPointer(ThreadSlot slot, void* pointer);
void* SlowThreadPointer(ThreadSlot slot);

// Changed by every SetThreadPointer: a read of a slot is never moved above a call
// that may have set it, yet repeated reads between calls are merged.
extern std::atomic<uint32_t> ThreadSlotChanges;

// The first 64 slots are in the thread's own block (the TEB), at a fixed offset
// from the base of its segment.
constexpr ThreadSlot BlockSlots = 64;
inline void* ThreadPointer(ThreadSlot slot) {
    if (slot >= BlockSlots) [[unlikely]]
        return SlowThreadPointer(slot);
    void* pointer;
    asm("movq %%gs:0x1480(,%q1,8), %0" : "=r"(pointer) : "r"(slot), "m"(ThreadSlotChanges));
    return pointer;
}

// A slot for records of type T, the calling thread's (start-up: the main thread's)
// being `own`; and the records of the current thread.
template <typename T>
ThreadSlot NewSlotFor(T* own) {
    const ThreadSlot slot = NewThreadSlot();
    SetThreadPointer(slot, own);
    return slot;
}
template <typename T>
T& SlotRecords(ThreadSlot slot) {
    return *static_cast<T*>(ThreadPointer(slot));
}
#endif

}  // namespace platform
