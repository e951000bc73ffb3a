// position/move_text.h — squares and moves as text: "e4", "e2e4", "e7e8q".
#pragma once
#include <string>
#include <string_view>

namespace position {

// "a1".."h8" by square (index 0 unused).
extern const char* const SquareName[65];
// "a1" -> 1 ... "h8" -> 64; anything but exactly two such characters -> -1.
int SquareFromText(std::string_view text);
// 2 -> "n", 3 -> "b", 4 -> "r", 5 -> "q"; anything else "".
const char* PromotionLetter(int kind);
// "q" -> 5, "r" -> 4, "b" -> 3, "n" -> 2; anything else -1.
int PromotionOfLetter(char letter);
// Origin, destination, promotion letter: "e2e4", "e7e8q".
std::string MoveText(int from, int to, int promo);
// Reads a move from the front of `text`: two squares, then a promotion letter when
// a fifth character is there and is not a blank (-1 otherwise). False when either
// square is not a square.
bool ReadMoveText(std::string_view text, int& from, int& to, int& promo);

}  // namespace position
