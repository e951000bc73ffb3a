/*
 * Holds the one shared copy of the search's state. SearchDriver resets the per-run values at each
 * start, while killers and history last until ClearPlyTables empties their rows.
 */
#include "search/search_state.h"

#include <cstring>

namespace search {

int32_t WhiteTime = 0, BlackTime = 0;
int32_t WhiteIncrement = 0, BlackIncrement = 0;
bool FixedMoveTime = false;
int32_t DepthLimit = 0;
int32_t NodeLimit = 0;
bool InfiniteSearch = false;
bool Pondering = false;
uint64_t PonderStartTime = 0;

int64_t TimeBudget = 0;
uint64_t SearchStartTime = 0;
uint64_t NodeCount = 0;
bool StopSearch = false;
bool StoppedByCommand = false;
bool AbortFlag = false;
bool FirstIterationDone = false;
int64_t FirstIterationLimit = 0;
bool FirstIterationCutShort = false;
bool QuitRequested = false;
InputLineHandler HandleInputLine = nullptr;

int32_t PlyLimit = PlyLimitDefault;
int32_t DepthMark = 0;
int32_t RootMoveCount = 0;
int32_t RootMoveIndex = 0;
char PlyMoveText[position::StackPlies + 2][8];
std::string PonderMove;
bool BestMovePlayed = false;
// At zero, AtStackBound takes its slow path on every ply; PrepareStackBound raises this before the
// first node.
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
