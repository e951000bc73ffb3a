// uci/options.h — the options a GUI can set, their "option" lines and setoption.
#pragma once
#include <cstdint>
#include <string_view>

namespace uci {

// The values of the options that steer searches; Hash lives in the tables.
struct EngineOptions {
    int32_t multiPv = 1;
};
extern EngineOptions Options;

constexpr int32_t MaxMultiPv = 256;

// The "option" lines of the reply to "uci", in the order a GUI shows them.
void WriteOptionLines();

// "setoption name <name> value <value>": the name in any case; a value out of a spin
// option's range is taken to its nearest end, one that is not a number leaves the
// option as it was (Hash: the default size, as it always has).
void SetOption(std::string_view line);

}  // namespace uci
