#include "search/time_control.h"

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "position/state.h"
#include "search/margins.h"
#include "search/search_state.h"

namespace search {

namespace {

// The budget's divisor of the clock, the share of the increment counted, and the
// part of the budget the search may use before it stops.
constexpr int64_t ClockDivisor = 41;
constexpr int64_t IncrementPercent = 90;
constexpr int64_t UsablePercent = 90;
// Never end closer than this to the budget, nor plan closer to the clock's end.
constexpr int64_t MinimumReserveMs = 50;
// The first iteration of a clock search may take a tenth of the clock, and always
// this long: far more than any ordinary depth-1 search needs.
constexpr int64_t FirstIterationClockDivisor = 10;
constexpr int64_t FirstIterationMinimumMs = 10;

int64_t MoverClock() {
    return (position::PositionFlags & position::BlackToMove) ? BlackTime : WhiteTime;
}

int64_t MoverIncrement() {
    return (position::PositionFlags & position::BlackToMove) ? BlackIncrement : WhiteIncrement;
}

}  // namespace

int32_t AllocateTime() {
    const int64_t time = MoverClock();
    const int64_t increment = MoverIncrement();
    // Either side's increment switches to the increment formula, but it is always
    // the side to move's own increment (possibly 0) that is counted.
    int64_t budget = time / ClockDivisor;
    if (WhiteIncrement > 0 || BlackIncrement > 0) budget += increment * IncrementPercent / 100;
    if (!FixedMoveTime) {
        const int64_t cap = time > MinimumReserveMs ? time - MinimumReserveMs : 0;
        if (budget > cap) budget = cap;
    }
    return static_cast<int32_t>(budget);
}

int64_t FirstIterationHardLimit(int32_t budget) {
    int64_t limit;
    if (FixedMoveTime) {
        limit = MoverIncrement();  // the move time
    } else {
        const int64_t time = MoverClock();
        limit = budget > time / FirstIterationClockDivisor ? budget : time / FirstIterationClockDivisor;
        if (limit > time - MinimumReserveMs) limit = time - MinimumReserveMs;
    }
    return limit > FirstIterationMinimumMs ? limit : FirstIterationMinimumMs;
}

bool WithinTimeBudget(uint64_t now) {
    if (InfiniteSearch || DepthLimit > 0 || NodeLimit > 0 || Pondering) return true;
    // Signed arithmetic: a negative budget (from a negative clock or increment)
    // is used up at once instead of counting as a huge one.
    const int64_t elapsed = static_cast<int64_t>(now - SearchStartTime);
    if (!FirstIterationDone) {
        if (elapsed < FirstIterationLimit) return true;
        FirstIterationCutShort = true;
        return false;
    }
    const int64_t remaining = TimeBudget - elapsed;
    return elapsed < TimeBudget * UsablePercent / 100 && remaining > MinimumReserveMs;
}

void StopByCommand() {
    InfiniteSearch = false;
    Pondering = false;
    StoppedByCommand = true;
    DepthLimit = 0;
    NodeLimit = 0;
    StopSearch = true;
}

void PonderHit() {
    TimeBudget += static_cast<int64_t>((platform::ClockMs() - PonderStartTime) / 2);
    Pondering = false;
    StoppedByCommand = false;
}

bool PollInput() {
    // Once quit has been read, every search still to come before it ends at once.
    if (QuitRequested) {
        StopByCommand();
        return false;
    }
    if (!WithinTimeBudget(platform::ClockMs())) return false;
    if (NodeCount % InputPollInterval != 0 || !HandleInputLine) return true;

    // Every line already waiting, so that a stop behind other lines is not delayed.
    while (platform::InputAvailable()) {
        const std::string line = platform::ReadInput();
        if (!line.empty()) {
            if (!HandleInputLine(line)) return false;
            continue;
        }
        // The end of input ends the search like quit: nobody is left to send stop.
        if (platform::InputEnded()) {
            QuitRequested = true;
            StopByCommand();
            return false;
        }
    }
    return true;
}

}  // namespace search
