#include "shell/startup_state.h"

#include <cstring>

#include "eval/evaluate.h"
#include "hash/trans_table.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/search_driver.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "shell/info_lines.h"

namespace shell {

void RestoreStartupState() {
    using namespace position;
    // The reset clears only the slot byte of an emptied killer, and the killer tests
    // read the other bytes too: a fresh process has them all zero.
    TouchPly(Ply + SearchMargin + 1);
    const int highest = StackHighWater < StackPlies + 1 ? StackHighWater : StackPlies + 1;
    std::memset(search::KillerMoves, 0, sizeof(search::KillerMoves[0]) * static_cast<size_t>(highest + 1));

    hash::ClearHashTables();
    hash::HashMove = hash::HashMoveBytes{NoMoveSlot, 0, 0};
    hash::SearchGeneration = 0;
    eval::LazyEvalMargin = eval::LazyEvalMarginAtStartup;
    search::QuitRequested = false;
    search::PonderMove.clear();
    LastPvText.clear();
    PvFirstMove.clear();
    ResetPosition();
}

}  // namespace shell
