// search/search_state.h — the variables that start, limit and stop a search, and
// the ordering knowledge (killers, history) that carries over between searches.
#pragma once
#include <cstdint>

#include "position/state.h"

namespace search {

// ---- limits and control, set by the go command and the poll ------------------------
extern int32_t WhiteTime, BlackTime;            // ms left on each clock
extern int32_t WhiteIncrement, BlackIncrement;  // ms per move; movetime lands here
extern bool FixedMoveTime;
extern int32_t DepthLimit;                      // 0 = none
extern int32_t NodeLimit;                       // 0 = none
extern bool InfiniteSearch;
extern bool Pondering;
extern uint64_t PonderStartTime;
extern int64_t TimeBudget;
extern uint64_t SearchStartTime;
extern uint64_t NodeCount;
extern bool StopSearch;
extern bool StoppedByCommand;
extern bool AbortFlag;

// ---- driver and root bookkeeping ----------------------------------------------------
constexpr int32_t PlyLimitDefault = 600;
extern int32_t PlyLimit;
extern int32_t DepthMark;
extern int32_t RootMoveCount;
extern int32_t RootMoveIndex;
// Text of the root move being searched, indexed by Ply (only the root's is used).
extern char PlyMoveText[position::StackPlies + 2][8];

// ---- ordering knowledge ---------------------------------------------------------------
// Killers per ply: whole move records (scores included); slot byte 255 = empty.
extern position::Move KillerMoves[position::StackPlies + 2][2];
// HistoryTable[ply][kind 1..6][square 1..64]; grows only, saturating at the maximum.
extern int32_t HistoryTable[position::StackPlies + 2][7][65];

// Clears killers, history and move texts of plies 0..highest (the position reset).
void ClearPlyTables(int highest);

}  // namespace search
