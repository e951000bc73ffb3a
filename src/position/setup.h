// position/setup.h — the start position and FEN setup.
#pragma once
#include <string_view>

namespace position {

inline constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets the initial array, White to move, Ply 1, and clears the per-ply rows of the
// stack that the game and its searches may have written. Returns the highest ply
// whose rows were cleared: the search's own per-ply tables need clearing as far.
int ResetPosition();

// Sets up a FEN text (read from its front; more may follow) on top of the reset
// position. On failure the position is the start position again and false is
// returned.
bool ParseFen(std::string_view text);

}  // namespace position
