#include "platform/thread_slots.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

void TakeThreadSlot(ThreadSlot slot, void* own) {
    // The system hands out the lowest free slot: take them in turn up to this one,
    // then give back those below it.
    DWORD taken[64];
    int count = 0;
    DWORD got = TlsAlloc();
    while (got != TLS_OUT_OF_INDEXES && got < slot && count < 64) {
        taken[count++] = got;
        got = TlsAlloc();
    }
    for (int i = 0; i < count; ++i) TlsFree(taken[i]);
    if (got != slot) {
        std::fprintf(stderr, "torvanell: thread slot %u is taken by another part of the system\n",
                     static_cast<unsigned>(slot));
        std::exit(1);
    }
    SetThreadPointer(slot, own);
}

void SetThreadPointer(ThreadSlot slot, void* pointer) { TlsSetValue(slot, pointer); }

}  // namespace platform
