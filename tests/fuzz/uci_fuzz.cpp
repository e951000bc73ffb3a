// The fuzz target: any byte stream, as standard input would deliver it, through the
// real command loop. Besides the sanitizers and the position checks after every
// make and unmake, each input must get what UCI promises: one "bestmove" per "go"
// and one "readyok" per "isready" up to the line that ends the engine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "hash/trans_table.h"
#include "platform/console_fuzz.h"
#include "platform/line_buffer.h"
#include "position/invariants.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "uci/command_loop.h"
#include "uci/input_pump.h"
#include "uci/game_record.h"
#include "uci/startup_state.h"

namespace {

constexpr int32_t StartupHashMegabytes = 128;

// What the lines of the input ask for, counted the way the engine cuts them: a CR
// or an LF ends a line, a NUL cuts it, bytes up to 32 are trimmed at both ends.
struct Requests {
    uint64_t goes = 0;           // before the line that ends the engine
    uint64_t readies = 0;        // the same
    uint64_t readiesInAll = 0;   // a search may still answer some that come after it
};

Requests CountRequests(const uint8_t* data, size_t size) {
    Requests r;
    bool ended = false;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        const bool lineEnd = i == size || data[i] == '\n' || data[i] == '\r';
        if (!lineEnd) continue;
        std::string_view text(reinterpret_cast<const char*>(data) + start, i - start);
        start = i + 1;
        const size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        const std::string_view line = platform::TrimControls(text);
        const bool ready = line == "isready" || line == "ISREADY";
        if (ready) ++r.readiesInAll;
        if (ended) continue;
        if (line == "quit" || line == "q") {
            ended = true;
            continue;
        }
        if (ready) ++r.readies;
        if (line.starts_with("go")) ++r.goes;
    }
    return r;
}

[[noreturn]] void Fail(const char* what, uint64_t got, uint64_t expected) {
    std::fprintf(stderr, "uci_fuzz: %s: %llu written, %llu expected\n", what,
                 static_cast<unsigned long long>(got), static_cast<unsigned long long>(expected));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The start-up of the engine's main().
    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    position::InitBoardTables();
    uci::ResetGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input meets the engine as a fresh process would.
    hash::ResizeHashTables(StartupHashMegabytes);
    uci::RestoreStartupState();
    uci::PendingLines.clear();
    uci::QuitRequested = false;
    platform::fuzz_console::SetInput(data, size);

    uci::CommandLoop();

    const Requests asked = CountRequests(data, size);
    const platform::fuzz_console::OutputTally& written = platform::fuzz_console::Tally();
    if (written.bestMoves != asked.goes) Fail("bestmove lines for go lines", written.bestMoves, asked.goes);
    if (written.readyOk < asked.readies || written.readyOk > asked.readiesInAll)
        Fail("readyok lines for isready lines", written.readyOk, asked.readies);
    if (!position::PositionOk()) {
        std::fprintf(stderr, "uci_fuzz: inconsistent position after the input\n");
        std::abort();
    }
    return 0;
}
