// uci/position_command.h — "position": start position or FEN, then a move list.
#pragma once
#include <string_view>

namespace uci {

// Sets up the internal position from a line that begins with "position ". A game
// that continues the kept one (its move list begins with GameMoves) plays only
// the new moves; otherwise the position is set up afresh.
void PositionCommand(std::string_view line);

// Plays the moves of `text` ("e2e4 e7e5 e7e8q ...", words apart by any run of
// blanks and tabs) on the current position and appends each word to GameMoves with
// one blank. Stops at the first word that is not, whole, the text of a legal move
// of the position (a promotion letter in either case), or when the game has used
// up its plies.
void PlayMoveText(std::string_view text);

}  // namespace uci
