// The command loop: one line at a time, until quit or the end of input.
#include "uci/command_loop.h"

#include <string>
#include <utility>

#include "platform/console.h"
#include "search/search_state.h"
#include "uci/interpreter.h"
#include "uci/version.h"

namespace uci {

std::deque<std::string> PendingLines;

namespace {

// Lines held back during a search come before anything still unread.
bool NextLine(std::string& line) {
    if (!PendingLines.empty()) {
        line = std::move(PendingLines.front());
        PendingLines.pop_front();
        return true;
    }
    if (!platform::InputAvailable()) return false;
    line = platform::ReadInput();
    return true;
}

}  // namespace

void CommandLoop() {
    platform::ConsoleSetup();
    search::HandleInputLine = InterpretDuringSearch;
    platform::WriteLine(std::string(EngineName) + " " + ReleaseDate + ", by Veldrane");
    std::string line;
    for (;;) {
        if (!NextLine(line)) {
            platform::IdleSleep();
            continue;
        }
        if (line == "quit" || line == "q") break;
        InterpretCommand(line);
        // A quit (or the end of input) read during a search ends us once the lines
        // that came before it have been carried out.
        if (PendingLines.empty() && (search::QuitRequested || platform::InputEnded())) break;
    }
}

}  // namespace uci
