// Matching command lines, and the commands that need no search.
#include "uci/interpreter.h"

#include <string>
#include <string_view>

#include "hash/trans_table.h"
#include "platform/console.h"
#include "search/time_control.h"
#include "uci/game_record.h"
#include "uci/go_command.h"
#include "uci/input_pump.h"
#include "uci/options.h"
#include "uci/perft.h"
#include "uci/position_command.h"
#include "uci/version.h"

namespace uci {

namespace {

void Identify() {
    platform::WriteLine(std::string("id name ") + EngineName);
    platform::WriteLine("id author Veldrane");
    WriteOptionLines();
    platform::WriteLine("uciok");
}

}  // namespace

void InterpretCommand(const std::string& line) {
    const std::string_view text = line;
    if (text.empty()) return;
    // The tables' pages are supplied before the first command that may use them:
    // "uci" is answered at once, and a Hash option supplies its own tables.
    if (text != "uci" && text != "UCI" && !text.starts_with("setoption name ")) hash::MakeTablesResident();
    if (text == "uci" || text == "UCI") {
        Identify();
    } else if (text == "isready" || text == "ISREADY") {
        platform::WriteLine("readyok");
    } else if (text == "ucinewgame" || text == "UCINEWGAME") {
        ResetGame();
        DrawGameSeed();
    } else if (text.starts_with("setoption name ")) {
        SetOption(text);
    } else if (text.starts_with("position ")) {
        PositionCommand(text);
    } else if (text.starts_with("go")) {
        GoCommand(text);
    } else if (text.starts_with("perft ")) {
        PerftCommand(text);
    }
}

bool InterpretDuringSearch(const std::string& line) {
    if (line == "stop") {
        search::StopByCommand(search::StopReason::Command);
        return false;
    }
    if (line == "quit") {
        QuitRequested = true;
        search::StopByCommand(search::StopReason::Quit);
        return false;
    }
    if (line == "ponderhit") {
        search::PonderHit();
        return true;
    }
    if (line == "isready") {
        platform::WriteLine("readyok");
        return true;
    }
    PendingLines.push_back(line);
    return true;
}

}  // namespace uci
