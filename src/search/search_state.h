// search/search_state.h — the state of a search, in one place: its limits and
// control, what the driver and the nodes keep while it runs, what its reports need,
// and the ordering knowledge (killers, history) that carries over between searches.
#pragma once
#include <cstdint>
#include <string>

#include "hash/trans_table.h"
#include "position/state.h"
#include "search/limits.h"

namespace search {

// ---- the running search: its limits and its control ------------------------------
// The limits the driver was given, for the whole search.
extern Limits ActiveLimits;
// Set once something ends the running search; every node unwinds while it is set.
extern StopReason Stopping;
inline bool Aborting() { return Stopping != StopReason::None; }
// A limit (time) ends the search, unless something else already has.
inline void StopAtLimit() {
    if (Stopping == StopReason::None) Stopping = StopReason::Limit;
}

struct SearchControl {
    bool pondering = false;          // a ponder search not yet turned into a timed one
    bool infinite = false;           // an infinite search that no stop has ended yet
    uint64_t startTime = 0;          // ms, when the search began
    int64_t timeBudget = 0;          // ms for this move
    // Until the first iteration has completed only firstIterationLimit (ms from the
    // start) can end a timed search, so that every reply rests on a one-ply search.
    bool firstIterationDone = false;
    int64_t firstIterationLimit = 0;
    bool firstIterationCutShort = false;
};
extern SearchControl Control;
extern uint64_t NodeCount;

// Reads the input waiting during a search and acts on it; false when the search
// must end. Installed by the command layer; while it is null the search reads no
// input.
using InputPump = bool (*)();
extern InputPump PumpInput;

// ---- the driver and the root ----------------------------------------------------------
constexpr int32_t PlyLimitDefault = 600;
extern int32_t PlyLimit;
extern int32_t DepthMark;
extern int32_t RootMoveCount;
extern int32_t RootMoveIndex;
// Text of the root move being searched, indexed by Ply (only the root's is used).
extern char PlyMoveText[position::StackPlies + 2][8];
// Plies below this one are known to be marked for the next position reset; the
// first node that reaches it takes the slow path of StackBoundReached.
extern int32_t PlyWatermark;

// The move of the last probe that found one (slot NoMoveByte: none), read by move
// ordering. One for the whole search: the razoring, null-move and internal searches
// of a node overwrite it before the node orders its own moves, and the search's
// node counts depend on exactly that.
extern hash::HashMoveBytes HashMove;

// ---- what the reports need --------------------------------------------------------------
extern int32_t IterationDepth;
extern int32_t SelDepth;
extern uint64_t InfoStartTime;
extern uint64_t LastInfoTime;
extern std::string LastPvText;   // the variation last reported, each move followed by a blank
extern std::string PvFirstMove;  // its first five characters: the move to play

// ---- ordering knowledge -------------------------------------------------------------------
// Killers per ply: whole move records (scores included); slot byte 255 = empty.
extern position::Move KillerMoves[position::StackPlies + 2][2];
// HistoryTable[ply][kind 1..6][square 1..64]; grows only, saturating at the maximum.
extern int32_t HistoryTable[position::StackPlies + 2][7][65];

// Clears killers, history and move texts of plies 0..highest (the position reset).
void ClearPlyTables(int highest);

// Plies from the root of the search to the current position.
inline int32_t PliesFromRoot() { return position::Ply - hash::SearchGeneration; }

}  // namespace search
