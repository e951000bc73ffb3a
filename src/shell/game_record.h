// shell/game_record.h — the text of the moves played on the internal position.
#pragma once
#include <string>

namespace shell {

// Each move as its coordinate text followed by one blank; empty after a reset.
extern std::string GameMoves;
// Whether the kept game began at the start position (false: at a FEN position).
extern bool GameFromStartPosition;

}  // namespace shell
