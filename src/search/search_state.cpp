#include "search/search_state.h"

#include <cstring>

namespace search {

Limits ActiveLimits;
StopReason Stopping = StopReason::None;
SearchControl Control;
uint64_t NodeCount = 0;
InputPump PumpInput = nullptr;

int32_t PlyLimit = PlyLimitDefault;
int32_t DepthMark = 0;
int32_t RootMoveCount = 0;
int32_t RootMoveIndex = 0;
char PlyMoveText[position::StackPlies + 2][8];
int32_t PlyWatermark = 0;

hash::HashMoveBytes HashMove = {hash::NoMoveByte, 0, 0};

int32_t IterationDepth = 0;
int32_t SelDepth = 0;
uint64_t InfoStartTime = 0;
uint64_t LastInfoTime = 0;
std::string LastPvText;
std::string PvFirstMove;

position::Move KillerMoves[position::StackPlies + 2][2];
int32_t HistoryTable[position::StackPlies + 2][7][65];

void ClearPlyTables(int highest) {
    if (highest > position::StackPlies + 1) highest = position::StackPlies + 1;
    for (int ply = 0; ply <= highest; ++ply) {
        PlyMoveText[ply][0] = '\0';
        // Only the slot byte is cleared: the rest of an emptied killer stays as it was.
        KillerMoves[ply][0].slot = position::NoMoveSlot;
        KillerMoves[ply][1].slot = position::NoMoveSlot;
    }
    std::memset(HistoryTable, 0, sizeof(HistoryTable[0]) * static_cast<size_t>(highest + 1));
}

}  // namespace search
