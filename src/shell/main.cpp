// Process entry: set-up, the command loop, release.
#include "hash/trans_table.h"
#include "position/setup.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "shell/console.h"

int main() {
    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    position::InitBoardTables();
    // A "go" or "perft" before any "position" line then works on the start position.
    position::ResetPosition();
    shell::CommandLoop();
    hash::ReleaseHashTables();
    return 0;
}
