// shell/interpreter.h — carries out one command line.
#pragma once
#include <string>

namespace shell {

// Matches one trimmed line (never "quit" or "q") against the commands and carries
// it out to its end; "go" includes the whole search. Unknown lines are ignored.
void InterpretCommand(const std::string& line);

}  // namespace shell
