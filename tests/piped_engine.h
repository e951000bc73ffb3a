// tests/piped_engine.h — the shared UCI session (uci_script.h) played against an
// engine started by EngineProcess: this build, or another build's command.
#pragma once
#include <string>
#include <vector>

#include "engine_process.h"
#include "uci_script.h"

namespace testing_engine {

class PipedEngine : public uci_script::Engine {
public:
    explicit PipedEngine(EngineProcess& process) : process_(process) {}
    bool Send(const std::string& bytes) override { return process_.Send(bytes); }
    std::optional<std::string> NextLine(int timeoutMs) override;
    void CloseInput() override { process_.CloseInput(); }
    int WaitExit(int timeoutMs) override { return process_.WaitExit(timeoutMs); }
    std::string RawOutput() override { return process_.RawOutput(); }
    uint64_t NowMs() override;

private:
    EngineProcess& process_;
    bool bannerGiven_ = false;  // EngineProcess has read the banner already
};

using Session = uci_script::Transcript (*)(uci_script::Engine&);

// Starts `command` and plays `session` against it.
uci_script::Transcript PlaySession(const std::vector<std::string>& command, Session session);

// The failures, one a line, for a test message.
std::string Joined(const std::vector<std::string>& lines);

}  // namespace testing_engine
