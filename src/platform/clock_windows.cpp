// The performance counter: monotonic and far finer than a millisecond. The tick
// count would not do, it moves in steps of 10 to 16 ms.
#include <windows.h>

#include "platform/clock.h"

namespace platform {

uint64_t ClockMs() {
    static const uint64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<uint64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const uint64_t ticks = static_cast<uint64_t>(now.QuadPart);
    // Whole seconds and the remainder apart, so that ticks * 1000 never overflows.
    return ticks / frequency * 1000u + ticks % frequency * 1000u / frequency;
}

}  // namespace platform
