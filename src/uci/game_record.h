// uci/game_record.h — the moves played on the internal position, and a new game.
#pragma once
#include <string>

namespace uci {

// Each move as its coordinate text followed by one blank; empty after a reset.
extern std::string GameMoves;
// Whether the kept game began at the start position (false: at a FEN position).
extern bool GameFromStartPosition;

// A new game: the start position, the search's per-ply tables (killers, history,
// move texts) cleared as far as the last game reached, the node count zero and
// the record empty. The hash tables keep their contents.
void ResetGame();

}  // namespace uci
