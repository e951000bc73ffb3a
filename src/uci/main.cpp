// Process entry: set-up, the command loop (or the bench), release.
#include <cstdlib>
#include <cstring>

#include "hash/trans_table.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "uci/bench.h"
#include "uci/command_loop.h"
#include "uci/game_record.h"

int main(int argc, char** argv) {
    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    position::InitBoardTables();
    // A "go" or "perft" before any "position" line then works on the start position.
    uci::ResetGame();
    int status = 0;
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) {
        status = uci::RunBench(argc >= 3 ? std::atoi(argv[2]) : 0);
    } else {
        uci::CommandLoop();
    }
    hash::ReleaseHashTables();
    return status;
}
