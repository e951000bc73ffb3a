#include "search/search_state.h"

#include <cstring>

template struct platform::ThreadRecords<search::ThreadState, search::FreshThreadState, 1>;

namespace search {

Limits ActiveLimits;
std::atomic<StopReason> Stopping = StopReason::None;
SearchControl Control;
InputPump PumpInput = nullptr;
int32_t PlyLimit = PlyLimitDefault;

ThreadTables MainTables;
PlyTables Rows;

void ClearPlyTables(int highest) {
    // The tables have StackPlies + 2 rows, so StackPlies + 1 is the last valid index; a larger one
    // would write past them.
    if (highest > position::StackPlies + 1) highest = position::StackPlies + 1;
    for (int ply = 0; ply <= highest; ++ply) {
        PlyMoveText[ply][0] = '\0';
        // Only the slot byte is cleared: the rest of an emptied killer stays as it was.
        KillerMoves[ply][0].slot = position::NoMoveSlot;
        KillerMoves[ply][1].slot = position::NoMoveSlot;
    }
    // Rows lie back to back by ply, so one call clears them: highest = 9 zeroes ten rows of 7 * 65
    // counters.
    std::memset(HistoryTable, 0, sizeof(HistoryTable[0]) * static_cast<size_t>(highest + 1));
}

}  // namespace search
