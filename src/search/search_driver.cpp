// Stand-in until the real search lands: answers with the first legal move.
#include "search/search_driver.h"

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "shell/info_lines.h"

namespace search {

std::string PonderMove;

std::string SearchDriver() {
    using namespace position;
    PonderMove.clear();
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    GenerateMoves();
    const MoveList& list = MoveLists[Ply];
    if (list.count == 0) return "0000";
    const Move m = list.moves[1];
    const int from = PieceTable[m.slot].square;
    const std::string text = shell::MoveText(from, m.to, PromotionArg(m));
    MakeMove(from, m.to, PromotionArg(m));
    return text;
}

}  // namespace search
