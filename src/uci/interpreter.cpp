// Matching command lines, and the commands that need no search.
#include "uci/interpreter.h"

#include <cctype>
#include <string>
#include <string_view>

#include "hash/trans_table.h"
#include "platform/console.h"
#include "platform/line_buffer.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "uci/command_loop.h"
#include "uci/command_words.h"
#include "uci/game_record.h"
#include "uci/go_command.h"
#include "uci/perft.h"
#include "uci/position_command.h"
#include "uci/version.h"

namespace uci {

namespace {

constexpr const char* EngineAbout =
    "Torvanell, a UCI chess engine by Veldrane: iterative deepening principal variation search";

void Identify() {
    platform::WriteLine(std::string("id name ") + EngineName);
    platform::WriteLine("id author Veldrane");
    platform::WriteLine("option name Hash type spin default 128 min 16 max 4096");
    platform::WriteLine("option name Ponder type check default true");
    platform::WriteLine(std::string("option name UCI_EngineAbout type string default ") + EngineAbout);
    platform::WriteLine("uciok");
}

// UCI option names are not case-sensitive: "hash" and "HASH" name Hash too.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Only Hash acts; Ponder is announced but every "go" line decides for itself.
void SetOption(std::string_view line) {
    constexpr std::string_view Prefix = "setoption name ";
    constexpr std::string_view Value = " value ";
    const size_t at = line.find(Value, Prefix.size());
    if (at == std::string_view::npos) return;
    if (!SameName(platform::TrimControls(line.substr(Prefix.size(), at - Prefix.size())), "Hash")) return;
    int32_t megabytes = 0;  // not a number: the table size falls back to the default
    if (!ReadInt32(line.substr(at + Value.size()), megabytes)) megabytes = 0;
    hash::ResizeHashTables(megabytes);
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

bool InterpretDuringSearch(const std::string& line) {
    if (line == "stop") {
        search::StopByCommand();
        return false;
    }
    if (line == "quit") {
        search::QuitRequested = true;
        search::StopByCommand();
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
