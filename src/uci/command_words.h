// uci/command_words.h — reading the words and numbers of command lines.
#pragma once
#include <cstdint>
#include <string_view>

namespace uci {

// Reads the whole text as a signed 32-bit decimal integer: leading blanks and tabs,
// an optional sign, then digits up to the end. False (value untouched) for an empty
// text, any other character, or a number outside the 32-bit range.
bool ReadInt32(std::string_view text, int32_t& value);

// True when `word` occurs anywhere in `line` (as part of a longer word too).
inline bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

}  // namespace uci
