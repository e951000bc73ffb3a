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

// A whole word as a move: two squares, then for a promotion its letter, in either
// case (some GUIs write "e7e8Q"). False for anything else, so that a stray letter
// after a move never lets the move through as something it was not.
bool ReadMoveWord(std::string_view word, int& from, int& to, int& promo);

// Takes the next word of `text` (words apart by any run of blanks and tabs) off its
// front; empty when none is left.
std::string_view TakeWord(std::string_view& text);

// True when `word` occurs anywhere in `line` (as part of a longer word too).
inline bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

}  // namespace uci
