// Process entry: set-up, the command loop (or the bench), release.
#include <cstdlib>
#include <cstring>

#include "hash/trans_table.h"
#include "position/setup.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "shell/bench.h"
#include "shell/console.h"

int main(int argc, char** argv) {
    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    position::InitBoardTables();
    // A "go" or "perft" before any "position" line then works on the start position.
    position::ResetPosition();
    int status = 0;
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) {
        status = shell::RunBench(argc >= 3 ? std::atoi(argv[2]) : 0);
    } else {
        shell::CommandLoop();
    }
    hash::ReleaseHashTables();
    return status;
}
