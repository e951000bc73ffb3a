// The command loop: one line at a time, until quit or the end of input.
#include <string>
#include <utility>

#include "search/time_control.h"
#include "shell/console.h"
#include "shell/interpreter.h"

namespace shell {

namespace {

constexpr const char* Banner = "Torvanell v2.2.1_x64 2026-12-22, by Veldrane";

// Lines held back during a search come before anything still unread.
bool NextLine(std::string& line) {
    if (!PendingLines.empty()) {
        line = std::move(PendingLines.front());
        PendingLines.pop_front();
        return true;
    }
    if (!InputAvailable()) return false;
    line = ReadInput();
    return true;
}

}  // namespace

void CommandLoop() {
    ConsoleSetup();
    search::HandleInputLine = InterpretDuringSearch;
    WriteLine(Banner);
    std::string line;
    for (;;) {
        if (!NextLine(line)) {
            IdleSleep();
            continue;
        }
        if (line == "quit" || line == "q") break;
        InterpretCommand(line);
        // A quit (or the end of input) read during a search ends us once the lines
        // that came before it have been carried out.
        if (PendingLines.empty() && (search::QuitRequested || InputEnded())) break;
    }
}

}  // namespace shell
