// tests/uci_replies.h — reading the engine's replies in the process tests: its
// best-move lines and its perft totals.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine_process.h"

namespace testing_engine {

bool IsBestMove(const std::string& line);

struct BestMoveReply {
    std::string move;    // without the blank a reported variation leaves after it
    std::string ponder;  // empty when there is none
};
// The moves of a "bestmove" line; nullopt when the line is not one naming a move.
std::optional<BestMoveReply> ParseBestMove(const std::string& line);

// Runs "perft depth" on the engine's position and returns its total; -1 unless the
// reply is root lines followed by the summary line.
int64_t PerftTotal(EngineProcess& engine, int depth);

}  // namespace testing_engine
