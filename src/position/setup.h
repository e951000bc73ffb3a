// position/setup.h — the start position, FEN setup and square text.
#pragma once
#include <string_view>

namespace position {

inline constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets the initial array, White to move, Ply 1, and clears the per-ply state of a
// new game (killers, history, move texts, the game record, the node count).
void ResetPosition();

// Sets up a FEN text on top of ResetPosition (empties the hash tables first).
// On failure the position is the start position again and false is returned.
bool ParseFen(std::string_view text);

// "a1" -> 1 ... "h8" -> 64; anything but exactly two such characters -> -1.
int SquareFromText(std::string_view text);

}  // namespace position
