#include "search/time_control.h"

#include "platform/clock.h"
#include "position/state.h"
#include "search/margins.h"
#include "search/search_state.h"
#include "search/thread_pool.h"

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

int64_t MoverClock(const Limits& limits, int side) { return side ? limits.blackTime : limits.whiteTime; }

int64_t MoverIncrement(const Limits& limits, int side) {
    return side ? limits.blackIncrement : limits.whiteIncrement;
}

}  // namespace

int32_t AllocateTime(const Limits& limits, int side) {
    if (limits.fixedMoveTime)
        return static_cast<int32_t>(limits.moveTime > 0 ? limits.moveTime * IncrementPercent / 100 : 0);
    const int64_t time = MoverClock(limits, side);
    const int64_t increment = MoverIncrement(limits, side);
    // Either side's increment switches to the increment formula, but it is always
    // the side to move's own increment (possibly 0) that is counted.
    int64_t budget = time / ClockDivisor;
    if (limits.whiteIncrement > 0 || limits.blackIncrement > 0) budget += increment * IncrementPercent / 100;
    const int64_t cap = time > MinimumReserveMs ? time - MinimumReserveMs : 0;
    if (budget > cap) budget = cap;
    return static_cast<int32_t>(budget);
}

int64_t FirstIterationHardLimit(const Limits& limits, int side, int32_t budget) {
    int64_t limit;
    if (limits.fixedMoveTime) {
        limit = limits.moveTime;
    } else {
        const int64_t time = MoverClock(limits, side);
        limit = budget > time / FirstIterationClockDivisor ? budget : time / FirstIterationClockDivisor;
        if (limit > time - MinimumReserveMs) limit = time - MinimumReserveMs;
    }
    return limit > FirstIterationMinimumMs ? limit : FirstIterationMinimumMs;
}

bool WithinTimeBudget(uint64_t now) {
    // A weaker player's node budget is no "go nodes": its clock still counts.
    const bool nodeSearch = ActiveLimits.nodes > 0 && !ActiveLimits.limitStrength;
    if (Control.infinite || ActiveLimits.depth > 0 || nodeSearch || Control.pondering || ActiveLimits.untilMate)
        return true;
    // Signed arithmetic: a negative budget (from a negative clock or increment)
    // is used up at once instead of counting as a huge one.
    const int64_t elapsed = static_cast<int64_t>(now - Control.startTime);
    if (!Control.firstIterationDone) {
        if (elapsed < Control.firstIterationLimit) return true;
        Control.firstIterationCutShort = true;
        return false;
    }
    const int64_t remaining = Control.timeBudget - elapsed;
    return elapsed < Control.timeBudget * UsablePercent / 100 && remaining > MinimumReserveMs;
}

void StopByCommand(StopReason reason) {
    Control.infinite = false;
    Control.pondering = false;
    if (Stopping != StopReason::Quit) Stopping = reason;
}

void PonderHit() {
    if (!Control.pondering) return;
    Control.timeBudget += static_cast<int64_t>((platform::ClockMs() - Control.startTime) / 2);
    Control.pondering = false;
}

bool PollInput() {
    // Every thread of a parallel search makes its count known and watches the node
    // limit over all of them; only the main thread watches the clock and the input.
    const bool parallel = !Thread().isMain || HelpersSearching() > 0;
    if (parallel) {
        PublishNodes();
        if (ActiveLimits.nodes > 0 && PublishedNodes() >= static_cast<uint64_t>(ActiveLimits.nodes)) return false;
    }
    if (!Thread().isMain) return true;
    // A helper has completed the depth asked for: its line answers.
    if (parallel && ActiveLimits.depth > 0 && HelperCompletedDepth() >= ActiveLimits.depth) return false;
    if (!WithinTimeBudget(platform::ClockMs())) return false;
    // With helpers beside it the main thread counts fewer nodes of its own in a
    // given time: it reads its input at every poll, so that answers come as soon.
    if ((!parallel && Thread().nodes % InputPollInterval != 0) || !PumpInput) return true;
    return PumpInput();
}

}  // namespace search
