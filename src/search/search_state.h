// search/search_state.h — the state of a search: its limits and control, shared by
// whatever searches it, and what one search thread changes as it walks its tree.
#pragma once
#include <atomic>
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
// Every search thread reads it at every node; relaxed, as nothing else is passed
// along with it.
extern std::atomic<StopReason> Stopping;
inline bool Aborting() { return Stopping.load(std::memory_order_relaxed) != StopReason::None; }
// A limit (time, nodes) ends the search, unless something else already has.
inline void StopAtLimit() {
    StopReason none = StopReason::None;
    Stopping.compare_exchange_strong(none, StopReason::Limit, std::memory_order_relaxed);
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
// Everything a search changes as it walks its tree, one copy per search thread; the
// tables every search shares (transposition table, caches, board geometry) stay
// outside it. What every node touches is in the thread's own storage (as cheap to
// reach as a global), the per-ply tables in rows of their own (position::PlyRow),
// and what only the root and the reports use is reached through `tables`.
struct ThreadTables {
    std::string lastPvText;   // the variation last reported, each move followed by a blank
    std::string pvFirstMove;  // its first five characters: the move to play

    // The lines of the last iteration a MultiPV search completed, best first.
    int32_t multiPvCount = 0;
    PvLine multiPvLines[MaxRootChoices];
    int16_t multiPvScores[MaxRootChoices];
    // Those of the iteration under way, until it completes (no room on the stack).
    PvLine freshLines[MaxRootChoices];
    int16_t freshScores[MaxRootChoices];
};
extern ThreadTables MainTables;

struct ThreadState {
    uint64_t nodes = 0;
    int32_t depthMark = 0;
    int32_t rootMoveCount = 0;
    int32_t rootMoveIndex = 0;
    // Rows below this one are known to be marked for the next position reset; the
    // first node that reaches it takes the slow path of StackBoundReached.
    int32_t plyWatermark = 0;
    // The last row a node may stand on: its move then lands on the thread's last row.
    int32_t lastNodeRow = position::StackPlies - 1;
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

    // False in the helper threads of a parallel search: they read no input, watch
    // no clock and report nothing.
    bool isMain = true;
    ThreadTables* tables = &MainTables;
    // Table records this thread filled while the tables were shared, not yet added
    // to the table's count.
    uint64_t tableFills = 0;
};
constexpr ThreadState FreshThreadState() { return ThreadState{}; }
// Each search thread's own state: Thread().
using StateRecords = platform::ThreadRecords<ThreadState, FreshThreadState, 1>;
inline ThreadState& Thread() { return StateRecords::Get(); }

// The per-ply tables of every thread, by row (position::RowOf).
struct PlyTables {
    // Text of the root move being searched (only the root's row is used).
    char plyMoveText[position::PlyRows][8];
    // Ordering knowledge that carries over between searches. Killers per ply: whole
    // move records (scores included); slot byte 255 = empty.
    position::Move killerMoves[position::PlyRows][2];
    // History[ply][kind 1..6][square 1..64]; grows only, saturating at the maximum.
    int32_t historyTable[position::PlyRows][7][65];
};
extern PlyTables Rows;

inline constexpr char (&PlyMoveText)[position::PlyRows][8] = Rows.plyMoveText;
inline constexpr position::Move (&KillerMoves)[position::PlyRows][2] = Rows.killerMoves;
inline constexpr int32_t (&HistoryTable)[position::PlyRows][7][65] = Rows.historyTable;

// Clears killers, history and move texts of plies 0..highest (the position reset).
void ClearPlyTables(int highest);

// Plies from the root of the search to the current position.
inline int32_t PliesFromRoot() { return position::Current().ply - hash::SearchGeneration; }

}  // namespace search
