// tests/uci_replies.h — reading the engine's replies in the process tests: its
// best-move lines, its perft totals and the moves its perft lists.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"

namespace testing_engine {

bool IsBestMove(const std::string& line);
int CountBestMoves(const std::vector<std::string>& lines);

struct BestMoveReply {
    std::string move;    // without the blank a reported variation leaves after it
    std::string ponder;  // empty when there is none
};
// The moves of a "bestmove" line; nullopt when the line is not one naming a move.
std::optional<BestMoveReply> ParseBestMove(const std::string& line);

// Runs "perft depth" on the engine's position and returns its total; -1 unless the
// reply is root lines followed by the summary line.
int64_t PerftTotal(EngineProcess& engine, int depth);

// Searches the start position with `go` and returns the last hashfull figure its
// info lines gave (-1 when none did): what the hash tables hold shows there.
int HashFullAfter(EngineProcess& engine, const std::string& go);

// The legal moves of the engine's position in generation order, read from the root
// lines of a two-ply perft (one ply prints only the total); and as a set.
std::vector<std::string> RootMoveList(EngineProcess& engine);
std::set<std::string> RootMoves(EngineProcess& engine);

}  // namespace testing_engine
