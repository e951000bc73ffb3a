#include "uci/input_pump.h"

#include <utility>

#include "platform/clock.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "uci/interpreter.h"

namespace uci {

std::deque<std::string> PendingLines;
bool QuitRequested = false;

namespace {

// The end of input ends a search like quit: nobody is left to send stop.
void EndOfInput() {
    QuitRequested = true;
    search::StopByCommand(search::StopReason::Quit);
}

// Acts on the waiting line, or on the end of input; false when the search must end.
bool ActOnWaitingLine() {
    const std::string line = platform::ReadInput();
    if (!line.empty()) return InterpretDuringSearch(line);
    if (!platform::InputEnded()) return true;
    EndOfInput();
    return false;
}

// Reads input, one line at a time, while `holding()` and no stop, quit or end of
// input has come: what follows the line that releases the answer is read after the
// answer, by the command loop.
template <typename Holding>
void HoldWhile(Holding holding) {
    while (holding()) {
        if (!platform::InputAvailable()) {
            platform::IdleSleep();
            continue;
        }
        if (!ActOnWaitingLine()) return;
    }
}

}  // namespace

bool NextCommand(std::string& line) {
    if (!PendingLines.empty()) {
        line = std::move(PendingLines.front());
        PendingLines.pop_front();
        return true;
    }
    if (!platform::InputAvailable()) return false;
    line = platform::ReadInput();
    return true;
}

bool PumpDuringSearch() {
    if (QuitRequested) {
        search::StopByCommand(search::StopReason::Quit);
        return false;
    }
    // Every line already waiting, so that a stop behind other lines is not delayed.
    while (platform::InputAvailable())
        if (!ActOnWaitingLine()) return false;
    return true;
}

void HoldAnswer() {
    HoldWhile([] { return search::Control.infinite || search::Control.pondering; });
}

void HoldUntil(uint64_t deadline) {
    HoldWhile([deadline] { return platform::ClockMs() < deadline; });
}

}  // namespace uci
