// The command loop: one line at a time, until quit or the end of input.
#include "uci/command_loop.h"

#include <string>

#include "platform/console.h"
#include "search/search_state.h"
#include "uci/input_pump.h"
#include "uci/interpreter.h"
#include "uci/options.h"
#include "uci/version.h"

namespace uci {

void CommandLoop() {
    platform::ConsoleSetup();
    search::PumpInput = PumpDuringSearch;
    DrawGameSeed();
    platform::WriteLine(std::string(EngineName) + " " + ReleaseDate + ", by Veldrane");
    std::string line;
    for (;;) {
        if (!NextCommand(line)) {
            platform::IdleSleep();
            continue;
        }
        if (line == "quit" || line == "q") break;
        InterpretCommand(line);
        // A quit (or the end of input) read during a search ends us once the lines
        // that came before it have been carried out.
        if (PendingLines.empty() && (QuitRequested || platform::InputEnded())) break;
    }
}

}  // namespace uci
