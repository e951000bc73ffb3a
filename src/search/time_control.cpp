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
// Never end closer than this to the budget.
constexpr int64_t MinimumReserveMs = 50;

}  // namespace

int32_t AllocateTime() {
    const bool black = (position::PositionFlags & position::BlackToMove) != 0;
    const int64_t time = black ? BlackTime : WhiteTime;
    const int64_t increment = black ? BlackIncrement : WhiteIncrement;
    // Either side's increment switches to the increment formula, but it is always
    // the side to move's own increment (possibly 0) that is counted.
    int64_t budget = time / ClockDivisor;
    if (WhiteIncrement > 0 || BlackIncrement > 0) budget += increment * IncrementPercent / 100;
    return static_cast<int32_t>(budget);
}

bool WithinTimeBudget(uint64_t now) {
    if (InfiniteSearch || DepthLimit > 0 || NodeLimit > 0 || Pondering) return true;
    if (!FirstIterationDone) return true;
    // Signed arithmetic: a negative budget (from a negative clock or increment)
    // is used up at once instead of counting as a huge one.
    const int64_t elapsed = static_cast<int64_t>(now - SearchStartTime);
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

    std::string line;
    if (platform::InputAvailable()) line = platform::ReadInput();
    if (line.empty()) {
        // The end of input ends the search like quit: nobody is left to send stop.
        if (!platform::InputEnded()) return true;
        QuitRequested = true;
        StopByCommand();
        return false;
    }
    return HandleInputLine(line);
}

}  // namespace search
