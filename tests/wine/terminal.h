// tests/wine/terminal.h — a program run on a pseudo-terminal, so that Wine gives it
// a real console (without a terminal it has none).
#pragma once
#include <string>
#include <vector>

namespace terminal {

struct Outcome {
    int exitCode = -1;   // -1 when it was killed after the timeout
    std::string screen;  // everything it wrote to the terminal
};

// Runs `command` (a program and its arguments) with standard input, output and
// error on a fresh 80x25 terminal, until it ends or `timeoutMs` passes.
Outcome Run(const std::vector<std::string>& command, int timeoutMs);

}  // namespace terminal
