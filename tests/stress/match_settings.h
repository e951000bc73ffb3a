// tests/stress/match_settings.h — what a match or stress run plays: the two sides
// (a program with its arguments and the options it is given), clocks, the number
// of games, and whether the games are a fair match or a protocol stress test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stress {

struct Side {
    std::vector<std::string> command;  // the program, then its arguments
    std::vector<std::string> options;  // "NAME=VALUE" (or "NAME" for a button), in order

    std::string Describe() const;
    // The setoption lines sent after "uci".
    std::vector<std::string> OptionLines() const;
};

// "NAME=VALUE" as a setoption line ("NAME" alone: a button).
std::string OptionLine(const std::string& nameValue);

// An option whose value each game draws afresh for each side, before "ucinewgame".
struct Variation {
    std::string name;
    std::vector<std::string> values;
};

struct MatchSettings {
    int games = 200;
    int64_t baseMs = 1000;
    int64_t incrementMs = 10;
    int nodes = 0;  // > 0: every move under this node limit instead of clocks
    int parallel = 0;
    uint64_t seed = 1;
    Side sides[2];  // [0] is the first side, whose wins, draws and losses are reported
    std::string oracle = "/usr/games/stockfish";
    std::string label;  // names the result line, e.g. the setting a calibration measures
    std::vector<Variation> variations;
    bool quiet = false;
    // A match: games from the opening list in pairs with colours swapped, no
    // searches cut short by "stop"; pondering only when asked. Without it, a stress
    // run: random first moves, FEN starts, "stop" and pondering at random.
    bool match = false;
    bool ponder = false;
    bool selfTest = false;
};

// Reads the command line; `engine` is the default program of both sides. False
// (after a message) on a bad argument.
bool ReadSettings(int argc, char** argv, const std::string& engine, MatchSettings& settings);

}  // namespace stress
