// uci/command_loop.h — reading commands until the engine ends.
#pragma once

namespace uci {

// Writes the banner, then reads and interprets lines until "quit", "q" or the end
// of input.
void CommandLoop();

}  // namespace uci
