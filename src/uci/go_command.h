// uci/go_command.h — "go": its limits, the search, the move played, the reply.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "search/limits.h"

namespace uci {

// The word right after the first occurrence of `keyword` in `line` (the keyword
// may sit inside a longer word, and no blank is needed before the value).
std::string GoValueText(std::string_view line, std::string_view keyword);
// That word as a signed 32-bit integer, or `fallback` when it is missing or not one.
int32_t ReadGoValue(std::string_view line, std::string_view keyword, int32_t fallback);

// The limits a "go" line asks for.
search::Limits GoLimits(std::string_view line);

// Runs the search a "go" line asks for, plays its move and writes its "bestmove" line.
void GoCommand(std::string_view line);

}  // namespace uci
