#include "uci/startup_state.h"

#include <cstring>

#include "eval/evaluate.h"
#include "hash/trans_table.h"
#include "position/state.h"
#include "search/search_state.h"
#include "uci/game_record.h"
#include "uci/input_pump.h"
#include "uci/options.h"

namespace uci {

void RestoreStartupState() {
    using namespace position;
    // The reset clears only the slot byte of an emptied killer, and the killer tests
    // read the other bytes too: a fresh process has them all zero.
    TouchPly(Current().ply + SearchMargin + 1);
    const int highest = StackHighWater < StackPlies + 1 ? StackHighWater : StackPlies + 1;
    std::memset(search::KillerMoves, 0, sizeof(search::KillerMoves[0]) * static_cast<size_t>(highest + 1));

    hash::ClearHashTables();
    search::Thread().hashMove = hash::HashMoveBytes{hash::NoMoveByte, 0, 0};
    hash::SearchGeneration = 0;
    eval::LazyEvalMargin() = eval::LazyEvalMarginAtStartup;
    QuitRequested = false;
    Options = EngineOptions{};
    search::Thread().tables->lastPvText.clear();
    search::Thread().tables->pvFirstMove.clear();
    ResetGame();
}

}  // namespace uci
