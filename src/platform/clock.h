// platform/clock.h — the engine's millisecond clock.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds from a monotonic clock with 1 ms resolution; only differences of
// two readings mean anything.
uint64_t ClockMs();

}  // namespace platform
