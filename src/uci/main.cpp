// Process entry: the arguments, set-up, the command loop (or the bench), release.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hash/trans_table.h"
#include "platform/console.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "search/thread_pool.h"
#include "uci/bench.h"
#include "uci/command_loop.h"
#include "uci/game_record.h"
#include "uci/version.h"

namespace {

constexpr int UsageError = 2;

constexpr const char* Usage =
    "Usage: torvanell [bench [N] | -h | --help | -v | --version]\n"
    "A UCI chess engine. Without arguments it reads UCI commands on standard input\n"
    "(\"uci\", \"position startpos\", \"go depth 10\", \"quit\"); chess GUIs start it so.\n"
    "  bench [N]      searches fixed positions, each N plies shallower (default 0),\n"
    "                 and ends with \"<nodes> nodes <speed> nps\"\n"
    "  -h, --help     this text\n"
    "  -v, --version  the version and the kind of build";

enum class Mode { Play, Bench, Help, Version, Wrong };

// One to four digits pass, so the atoi in main gets at most 9999 and cannot overflow; a sign, a
// blank or an empty text is refused.
bool IsCount(std::string_view text) {
    if (text.empty() || text.size() > 4) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

Mode ModeOf(int argc, char** argv) {
    if (argc == 1) return Mode::Play;
    const std::string_view first = argv[1];
    if (first == "bench" && (argc == 2 || (argc == 3 && IsCount(argv[2])))) return Mode::Bench;
    if (argc == 2 && (first == "-h" || first == "--help")) return Mode::Help;
    if (argc == 2 && (first == "-v" || first == "--version")) return Mode::Version;
    return Mode::Wrong;
}

// Each line on its own: the console layer ends every line with a single line feed.
void WriteText(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        platform::WriteLine(std::string(text.substr(0, end)));
        // Without a further line feed, end is npos and the whole rest has been written. Leaving
        // here matters: npos + 1 wraps to 0, so nothing would be removed and the loop would never
        // finish.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Mode mode = ModeOf(argc, argv);
    switch (mode) {
        case Mode::Help: WriteText(Usage); return 0;
        case Mode::Version:
            WriteText(std::string("Torvanell ") + uci::Version + " (" + uci::BuildKind + ")");
            return 0;
        case Mode::Wrong:
            std::fputs("torvanell: cannot use the arguments", stderr);
            for (int i = 1; i < argc; ++i) std::fprintf(stderr, " \"%s\"", argv[i]);
            std::fprintf(stderr, "\n%s\n", Usage);
            return UsageError;
        case Mode::Play:
        case Mode::Bench: break;
    }

    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    position::InitBoardTables();
    // A "go" or "perft" before any "position" line then works on the start position.
    uci::ResetGame();
    int status = 0;
    if (mode == Mode::Bench) {
        status = uci::RunBench(argc >= 3 ? std::atoi(argv[2]) : 0);
    } else {
        uci::CommandLoop();
    }
    search::SetSearchThreads(1);
    hash::ReleaseHashTables();
    return status;
}
