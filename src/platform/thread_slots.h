// platform/thread_slots.h — how each thread reaches its own records.
//
// Where the compiler has native thread-local storage (Linux), each layer keeps its
// per-thread records in `thread_local` objects, reached at a fixed offset from the
// thread pointer. The Windows compiler has none: a thread_local access is a library
// call there. So on Windows (TORVANELL_SLOT_RECORDS) each record lives wherever its
// thread put it and is reached through a pointer in one of the system's thread
// slots, read from the thread's own block in two instructions.
#pragma once
#include <cstdint>

namespace platform {

#if TORVANELL_SLOT_RECORDS
using ThreadSlot = uint32_t;

// The slots are numbered from 0; the first 64 are in the thread's own block (the
// TEB), at a fixed offset from the base of its segment. The engine's records take
// the last of them, which nothing else takes while any lower one is free: their
// numbers are then constants, and each read is one instruction.
constexpr ThreadSlot ReservedSlot(int k) { return 63 - k; }

// Takes `slot` for the engine and keeps `own` in it for the calling thread (the
// main thread, at start-up). A system that has given the slot away already leaves
// no way to run: the engine says so and exits.
void TakeThreadSlot(ThreadSlot slot, void* own);
void SetThreadPointer(ThreadSlot slot, void* pointer);

// The records of type T that the current thread keeps in `slot`. A thread sets its
// slots once, before it reads any of them, and never again: so the read depends on
// nothing, and the compiler may keep its result for a whole function (hot code
// would otherwise read the slot again after every store). The price is a rule: a
// function that sets the slots reads none of them itself; the code that follows
// is a call of a function kept out of line.
template <typename T, ThreadSlot slot>
T& SlotRecords() {
    static_assert(slot < 64);
    T* records;
    asm("movq %%gs:%c1, %0" : "=r"(records) : "i"(0x1480 + 8 * slot));
    return *records;
}
#endif

// The records of type T that each thread keeps (its position, its search state...),
// told apart by `index`. Every thread's start as `Initial()`. The layer that owns T
// instantiates this explicitly in one of its files, so that the main thread's slot
// is taken at start-up.
template <typename T, T (*Initial)(), int index>
struct ThreadRecords {
#if TORVANELL_SLOT_RECORDS
    static T& Get() { return SlotRecords<T, ReservedSlot(index)>(); }
    // A thread other than the main one keeps its records in `own`, for its life. The
    // function that calls this reads none of them itself (see SlotRecords).
    static void Use(T& own) {
        own = Initial();
        SetThreadPointer(ReservedSlot(index), &own);
    }
    static inline T mainRecords = Initial();
    static inline const bool slotTaken = (TakeThreadSlot(ReservedSlot(index), &mainRecords), true);
#else
    static T& Get() { return records; }
    static void Use(T&) {}
    static inline thread_local constinit T records = Initial();
#endif
};

}  // namespace platform
