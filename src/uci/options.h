// uci/options.h — the options a GUI can set, their "option" lines and setoption.
#pragma once
#include <cstdint>
#include <string_view>

namespace uci {

// The values of the options that steer searches; Hash lives in the tables.
struct EngineOptions {
    int32_t multiPv = 1;
    bool limitStrength = false;
    int32_t elo = 1500;
};
extern EngineOptions Options;

constexpr int32_t MaxMultiPv = 256;

// Varies the weaker player's choices from game to game: drawn anew at ucinewgame.
extern uint64_t GameSeed;
void DrawGameSeed();

// The "option" lines of the reply to "uci", in the order a GUI shows them.
void WriteOptionLines();

// "setoption name <name> value <value>": the name in any case; a value out of a spin
// option's range is taken to its nearest end, one that is not a number leaves the
// option as it was (Hash: the default size, as it always has); a check option takes
// "true" or "false" in any case.
void SetOption(std::string_view line);

}  // namespace uci
