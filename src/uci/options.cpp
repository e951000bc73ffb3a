#include "uci/options.h"

#include <cctype>
#include <string>

#include "hash/trans_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/line_buffer.h"
#include "position/castling.h"
#include "search/strength.h"
#include "search/thread_pool.h"
#include "uci/command_words.h"
#include "uci/game_record.h"

namespace uci {

EngineOptions Options;
uint64_t GameSeed = 0;

void DrawGameSeed() {
    static uint64_t games = 0;
    GameSeed = platform::ClockMs() * 0x9E3779B97F4A7C15ull + ++games;
}

namespace {

constexpr const char* EngineAbout =
    "Torvanell, a UCI chess engine by Veldrane: iterative deepening principal variation search";

// UCI option names are not case-sensitive: "hash" and "HASH" name Hash too.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void SetHash(std::string_view value) {
    int32_t megabytes = 0;  // not a number: the table size falls back to the default
    if (!ReadInt32(value, megabytes)) megabytes = 0;
    const int32_t wanted = hash::OptionMegabytes(megabytes);
    const int32_t had = hash::ResizeHashTables(megabytes);
    // Short of memory the tables are smaller than asked: the user should know why.
    if (had != wanted)
        platform::WriteLine("info string Hash: not enough memory for " + std::to_string(wanted) + " MB, using " +
                            std::to_string(had) + " MB");
}

void SetSpin(std::string_view value, int32_t min, int32_t max, int32_t& option) {
    int32_t number = 0;
    if (!ReadInt32(value, number)) return;
    option = number < min ? min : number > max ? max : number;
}

void SetCheck(std::string_view value, bool& option) {
    const std::string_view word = platform::TrimControls(value);
    if (SameName(word, "true")) option = true;
    if (SameName(word, "false")) option = false;
}

// The notation of castling changes the moves of the position set up: the game
// starts again from the start position, and the next position command reads its
// FEN and moves in the new notation.
void SetChess960(std::string_view value) {
    bool on = position::Chess960Castling;
    SetCheck(value, on);
    if (on == position::Chess960Castling) return;
    position::SetChess960(on);
    ResetGame();
}

}  // namespace

void WriteOptionLines() {
    platform::WriteLine("option name Hash type spin default 128 min 16 max 4096");
    platform::WriteLine("option name Ponder type check default true");
    platform::WriteLine(std::string("option name UCI_EngineAbout type string default ") + EngineAbout);
    platform::WriteLine("option name Threads type spin default 1 min 1 max " + std::to_string(search::MaxThreads));
    platform::WriteLine("option name MultiPV type spin default 1 min 1 max " + std::to_string(MaxMultiPv));
    platform::WriteLine("option name UCI_LimitStrength type check default false");
    platform::WriteLine("option name UCI_Elo type spin default 1500 min " + std::to_string(search::WeakestElo) +
                        " max " + std::to_string(search::StrongestLimitedElo));
    platform::WriteLine("option name UCI_Chess960 type check default false");
}

// Ponder is announced but every "go" line decides for itself.
void SetOption(std::string_view line) {
    constexpr std::string_view Prefix = "setoption name ";
    constexpr std::string_view Value = " value ";
    const size_t at = line.find(Value, Prefix.size());
    if (at == std::string_view::npos) return;
    const std::string_view name = platform::TrimControls(line.substr(Prefix.size(), at - Prefix.size()));
    const std::string_view value = line.substr(at + Value.size());
    if (SameName(name, "Hash")) {
        SetHash(value);
    } else if (SameName(name, "Threads")) {
        int32_t threads = search::SearchThreads();
        SetSpin(value, 1, search::MaxThreads, threads);
        search::SetSearchThreads(threads);
    } else if (SameName(name, "MultiPV")) {
        SetSpin(value, 1, MaxMultiPv, Options.multiPv);
    } else if (SameName(name, "UCI_LimitStrength")) {
        SetCheck(value, Options.limitStrength);
    } else if (SameName(name, "UCI_Elo")) {
        SetSpin(value, search::WeakestElo, search::StrongestLimitedElo, Options.elo);
    } else if (SameName(name, "UCI_Chess960")) {
        SetChess960(value);
    }
}

}  // namespace uci
