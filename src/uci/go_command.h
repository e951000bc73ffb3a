// uci/go_command.h — "go" and its best-move reply, and the search commands that
// arrive between searches (ponderhit, stop).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace uci {

// The word right after the first occurrence of `keyword` in `line` (the keyword
// may sit inside a longer word, and no blank is needed before the value).
std::string GoValueText(std::string_view line, std::string_view keyword);
// That word as a signed 32-bit integer, or `fallback` when it is missing or not one.
int32_t ReadGoValue(std::string_view line, std::string_view keyword, int32_t fallback);

// Sets the limits and control variables of the search from a "go" line.
void SetGoLimits(std::string_view line);

// Runs the search a "go" line asks for and writes its "bestmove" line.
void GoCommand(std::string_view line);

// Reads input, as a running search does, until "stop", "quit", "ponderhit" or the
// end of input: what an infinite or ponder search that has finished does before it
// may answer.
void AwaitStopOrPonderHit();

// "ponderhit" and "stop" (or a line beginning with "quit") read between searches.
void PonderHitCommand();
void StopCommand();

}  // namespace uci
