// uci/interpreter.h — carries out one command line.
#pragma once
#include <string>

namespace uci {

// Matches one trimmed line (never "quit" or "q") against the commands and carries
// it out to its end; "go" includes the whole search. Unknown lines are ignored, and
// so are "stop" and "ponderhit" when no search runs.
void InterpretCommand(const std::string& line);

// A line read while a search runs: "stop" and "quit" end it, "ponderhit" turns a
// ponder search into a timed one (once), "isready" is answered at once, and any
// other line waits in PendingLines for the command loop. False when the search must
// end.
bool InterpretDuringSearch(const std::string& line);

}  // namespace uci
