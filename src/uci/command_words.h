// uci/command_words.h — reading the words and numbers of command lines.
#pragma once
#include <cstdint>
#include <string_view>

namespace uci {

// Reads the whole text as a signed 32-bit decimal integer: leading blanks and tabs,
// an optional sign, then digits up to the end, as many as there are. A number past
// the 32-bit range saturates at INT32_MAX or INT32_MIN, as a GUI that sends a clock
// of 4000000000 ms means "plenty". False (value untouched) for an empty text, a
// sign without digits, or any other character.
bool ReadInt32(std::string_view text, int32_t& value);

// True when `word` occurs anywhere in `line` (as part of a longer word too).
inline bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

}  // namespace uci
