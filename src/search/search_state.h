// search/search_state.h — the state of a search: its limits and control, shared by
// whatever searches it, and what one search thread changes as it walks its tree.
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

// Reads the input waiting during a search and acts on it; false when the search
// must end. Installed by the command layer; while it is null the search reads no
// input.
using InputPump = bool (*)();
extern InputPump PumpInput;

constexpr int32_t PlyLimitDefault = 600;
extern int32_t PlyLimit;

// ---- one search thread's own state ----------------------------------------------------
// Everything a search changes as it walks its tree, in one object that a second
// search thread can have a copy of; the tables every search shares (transposition
// table, caches, board geometry) stay outside it. The names below are its fields.
struct ThreadState {
    uint64_t nodes = 0;
    int32_t depthMark = 0;
    int32_t rootMoveCount = 0;
    int32_t rootMoveIndex = 0;
    // Plies below this one are known to be marked for the next position reset; the
    // first node that reaches it takes the slow path of StackBoundReached.
    int32_t plyWatermark = 0;
    // The move of the last probe that found one (slot NoMoveByte: none), read by move
    // ordering. One for the whole search: the razoring, null-move and internal
    // searches of a node overwrite it before the node orders its own moves, and the
    // search's node counts depend on exactly that.
    hash::HashMoveBytes hashMove = {hash::NoMoveByte, 0, 0};

    // What the reports need.
    int32_t iterationDepth = 0;
    int32_t selDepth = 0;
    uint64_t infoStartTime = 0;
    uint64_t lastInfoTime = 0;
    std::string lastPvText;   // the variation last reported, each move followed by a blank
    std::string pvFirstMove;  // its first five characters: the move to play

    // The lines of the last iteration a MultiPV search completed, best first.
    int32_t multiPvCount = 0;
    PvLine multiPvLines[MaxRootChoices];
    int16_t multiPvScores[MaxRootChoices];
    // Those of the iteration under way, until it completes (no room on the stack).
    PvLine freshLines[MaxRootChoices];
    int16_t freshScores[MaxRootChoices];

    // Text of the root move being searched, indexed by Ply (only the root's is used).
    char plyMoveText[position::StackPlies + 2][8];
    // Ordering knowledge that carries over between searches. Killers per ply: whole
    // move records (scores included); slot byte 255 = empty.
    position::Move killerMoves[position::StackPlies + 2][2];
    // History[ply][kind 1..6][square 1..64]; grows only, saturating at the maximum.
    int32_t historyTable[position::StackPlies + 2][7][65];
};
extern ThreadState MainThread;

inline constexpr uint64_t& NodeCount = MainThread.nodes;
inline constexpr int32_t& DepthMark = MainThread.depthMark;
inline constexpr int32_t& RootMoveCount = MainThread.rootMoveCount;
inline constexpr int32_t& RootMoveIndex = MainThread.rootMoveIndex;
inline constexpr int32_t& PlyWatermark = MainThread.plyWatermark;
inline constexpr hash::HashMoveBytes& HashMove = MainThread.hashMove;
inline constexpr int32_t& IterationDepth = MainThread.iterationDepth;
inline constexpr int32_t& SelDepth = MainThread.selDepth;
inline constexpr uint64_t& InfoStartTime = MainThread.infoStartTime;
inline constexpr uint64_t& LastInfoTime = MainThread.lastInfoTime;
inline constexpr std::string& LastPvText = MainThread.lastPvText;
inline constexpr std::string& PvFirstMove = MainThread.pvFirstMove;
inline constexpr char (&PlyMoveText)[position::StackPlies + 2][8] = MainThread.plyMoveText;
inline constexpr position::Move (&KillerMoves)[position::StackPlies + 2][2] = MainThread.killerMoves;
inline constexpr int32_t (&HistoryTable)[position::StackPlies + 2][7][65] = MainThread.historyTable;

// Clears killers, history and move texts of plies 0..highest (the position reset).
void ClearPlyTables(int highest);

// Plies from the root of the search to the current position.
inline int32_t PliesFromRoot() { return position::Ply - hash::SearchGeneration; }

}  // namespace search
