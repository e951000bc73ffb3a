/*
 * Starts with no moves kept, counted from the start position.
 */
#include "shell/game_record.h"

namespace shell {

std::string GameMoves;
bool GameFromStartPosition = true;

}  // namespace shell
