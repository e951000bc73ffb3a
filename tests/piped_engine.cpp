/*
 * Plays a scripted UCI session against an engine in a child process. PlaySession starts the
 * process, wraps it in a PipedEngine and passes that to the session, which then reads the output
 * through NextLine one line at a time.
 */
#include "piped_engine.h"

#include <time.h>

namespace testing_engine {

std::optional<std::string> PipedEngine::NextLine(int timeoutMs) {
    // The first call hands out the banner without waiting, or nothing if no line arrived; later
    // calls accept whatever line comes next.
    if (!bannerGiven_) {
        bannerGiven_ = true;
        if (process_.Lines().empty()) return std::nullopt;
        return process_.Banner();
    }
    return process_.WaitFor([](const std::string&) { return true; }, timeoutMs);
}

uint64_t PipedEngine::NowMs() {
    timespec t;
    // A monotonic clock keeps measured intervals right when the system time is changed.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

uci_script::Transcript PlaySession(const std::vector<std::string>& command, Session session) {
    EngineProcess process(command);
    if (!process.Started()) return uci_script::Transcript{{"could not start " + command[0]}, {}, {}};
    PipedEngine engine(process);
    return session(engine);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

}  // namespace testing_engine
