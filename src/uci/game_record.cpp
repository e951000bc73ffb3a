#include "uci/game_record.h"

#include "position/setup.h"
#include "search/search_state.h"

namespace uci {

std::string GameMoves;
bool GameFromStartPosition = true;

void ResetGame() {
    const int written = position::ResetPosition();
    search::ClearPlyTables(written);
    search::Thread().nodes = 0;
    GameMoves.clear();
    GameFromStartPosition = true;
}

}  // namespace uci
