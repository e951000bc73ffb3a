// uci/command_loop.h — reading commands until the engine ends.
#pragma once
#include <deque>
#include <string>

namespace uci {

// Lines read during a search that the command loop still has to carry out.
extern std::deque<std::string> PendingLines;

// Writes the banner, then reads and interprets lines until "quit", "q" or the end
// of input.
void CommandLoop();

}  // namespace uci
