// tests/stress/match_player.h — one side of a game as a match manager sees it: the
// program's process, what it owes us (a bestmove, readyok lines), and the waits
// with deadlines that tell an answer from a crash or a hang.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match_settings.h"
#include "peer.h"

namespace stress {

struct Player;
// Called for a bestmove written while no search runs.
using UnaskedAnswer = void (*)(const Player& player, const std::string& where, const std::string& line);

struct Player {
    Peer peer;
    const Side* program = nullptr;
    int id = 0;
    int side = 0;            // 0 for the first side, 1 for the second
    bool searching = false;  // a "go" is out and its bestmove not read yet
    bool pondering = false;  // ... and it is a ponder search
    std::string ponderMove;
    std::string ponderPosition;
    int readiesOut = 0;      // "isready" sent, "readyok" not read yet
    std::string bestLine;    // the last bestmove line read
    uint64_t bestAt = 0;     // when it was read
    UnaskedAnswer onUnasked = nullptr;

    std::string Name() const { return "engine " + std::to_string(id) + (side == 0 ? " (first)" : " (second)"); }
};

enum class Wait { Answered, Crashed, Hung };

// Starts the player's program and introduces it as a GUI does: "uci", whatever it
// lists up to "uciok", then the side's options. False when it cannot be started.
bool Introduce(Player& p, int timeoutMs, Wait& outcome);

// Reads every line the player has written so far; other lines than bestmove and
// readyok (id, option, info) are passed over.
void Drain(Player& p, const std::string& where);

// Waits for the player's bestmove (and for every readyok it owes), pumping the
// other player too; sends "isready" and "stop" at the given moments.
Wait AwaitAnswer(Player& p, Player& other, uint64_t hangAt, uint64_t readyAt, uint64_t stopAt,
                 const std::string& where);

struct BestMove {
    std::string move, ponder;
};
BestMove ParseBest(const std::string& line);

// A "position" line: `base` followed by the moves.
std::string Join(const std::string& base, const std::vector<std::string>& moves);

}  // namespace stress
