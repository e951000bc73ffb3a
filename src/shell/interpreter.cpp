// Matching command lines, and the commands that need no search.
#include "shell/interpreter.h"

#include <string_view>

#include "hash/trans_table.h"
#include "position/setup.h"
#include "search/time_control.h"
#include "shell/console.h"
#include "shell/go_command.h"
#include "shell/number_text.h"
#include "shell/perft.h"
#include "shell/position_command.h"

namespace shell {

namespace {

constexpr const char* EngineAbout =
    "Torvanell, a UCI chess engine by Veldrane: iterative deepening principal variation search";

void Identify() {
    WriteLine("id name Torvanell v2.2.1_x64");
    WriteLine("id author Veldrane");
    WriteLine("option name Hash type spin min 16 max 4096 default 128");
    WriteLine("option name Ponder type check default true");
    WriteLine(std::string("option name UCI_EngineAbout type string default ") + EngineAbout);
    // A UCI interface takes this as the end of the option list, so new options must be announced
    // before it.
    WriteLine("uciok");
}

// Only Hash acts; Ponder is announced but every "go" line decides for itself.
void SetOption(std::string_view line) {
    constexpr std::string_view HashValue = "Hash value ";
    const size_t at = line.find(HashValue);
    if (at == std::string_view::npos) return;
    int32_t megabytes = 0;  // not a number: the table size falls back to the default
    // The whole rest of the line must be a number: "256" gives 256, while "256 MB" gives 0.
    if (!ReadInt32(line.substr(at + HashValue.size()), megabytes)) megabytes = 0;
    hash::ResizeHashTables(megabytes);
}

}  // namespace

// The first three commands are compared whole, so "ucinewgame" is not taken for "uci"; the later
// ones match by prefix, and "go" needs no blank after it.
void InterpretCommand(const std::string& line) {
    const std::string_view text = line;
    if (text.empty()) return;
    if (text == "uci" || text == "UCI") {
        Identify();
    } else if (text == "isready" || text == "ISREADY") {
        WriteLine("readyok");
    } else if (text == "ucinewgame" || text == "UCINEWGAME") {
        position::ResetPosition();
    } else if (text.starts_with("setoption name ")) {
        SetOption(text);
    } else if (text.starts_with("position ")) {
        PositionCommand(text);
    } else if (text.starts_with("ponderhit")) {
        PonderHitCommand();
    } else if (text.starts_with("stop") || text.starts_with("quit")) {
        StopCommand();
    } else if (text.starts_with("go")) {
        GoCommand(text);
    } else if (text.starts_with("perft ")) {
        PerftCommand(text);
    }
}

// CommandLoop installs this as search::HandleInputLine. Only whole, lower-case words act at once,
// and false is returned just for the two lines that stop the search.
bool InterpretDuringSearch(const std::string& line) {
    if (line == "stop") {
        search::StopByCommand();
        return false;
    }
    if (line == "quit") {
        // This line is not queued, so the flag is what lets CommandLoop end once the pending lines
        // are done.
        search::QuitRequested = true;
        search::StopByCommand();
        return false;
    }
    if (line == "ponderhit") {
        search::PonderHit();
        return true;
    }
    if (line == "isready") {
        WriteLine("readyok");
        return true;
    }
    // Kept in order for NextLine, which takes these before unread input. A "q" lands here too and
    // ends the loop only when its turn comes.
    PendingLines.push_back(line);
    return true;
}

}  // namespace shell
