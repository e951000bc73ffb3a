// search/search_state.h — the state of a search, in one place: what the go command
// sets, what the driver and the nodes keep while it runs, what its reports need,
// and the ordering knowledge (killers, history) that carries over between searches.
#pragma once
#include <cstdint>
#include <string>

#include "hash/trans_table.h"
#include "position/state.h"

namespace search {

// ---- limits, set by the go command --------------------------------------------------
extern int32_t WhiteTime, BlackTime;            // ms left on each clock
extern int32_t WhiteIncrement, BlackIncrement;  // ms per move; movetime lands here
extern bool FixedMoveTime;                      // "movetime": the clocks are not real
extern int32_t DepthLimit;                      // 0 = none
extern int32_t NodeLimit;                       // 0 = none
extern bool InfiniteSearch;
extern bool Pondering;
extern uint64_t PonderStartTime;

// ---- control, while the search runs -------------------------------------------------
extern int64_t TimeBudget;
extern uint64_t SearchStartTime;
extern uint64_t NodeCount;
extern bool StopSearch;
extern bool StoppedByCommand;
extern bool AbortFlag;
// Cleared by the driver when a search starts and set once its first iteration has
// completed: until then only FirstIterationLimit can end a timed search, so that
// every reply rests on a one-ply search whenever one can be had.
extern bool FirstIterationDone;
// The hard limit of a timed search's first iteration (ms from the start), and
// whether the search ran into it.
extern int64_t FirstIterationLimit;
extern bool FirstIterationCutShort;
// Set when "quit" (or the end of input) arrived during a search: every search still
// to come before the engine ends stops at once.
extern bool QuitRequested;
// What the interface does with a line read during a search; false ends the search.
// Installed by the command layer; while it is null the search reads no input.
using InputLineHandler = bool (*)(const std::string& line);
extern InputLineHandler HandleInputLine;

// ---- the driver and the root ----------------------------------------------------------
constexpr int32_t PlyLimitDefault = 600;
extern int32_t PlyLimit;
extern int32_t DepthMark;
extern int32_t RootMoveCount;
extern int32_t RootMoveIndex;
// Text of the root move being searched, indexed by Ply (only the root's is used).
extern char PlyMoveText[position::StackPlies + 2][8];
// The reply the engine expects to its move; empty when there is none.
extern std::string PonderMove;
// Whether the driver played its move on the board (not after stop or quit, nor
// once the game holds the most plies a position command accepts).
extern bool BestMovePlayed;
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
