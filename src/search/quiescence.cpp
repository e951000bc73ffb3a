// The search below the horizon: captures and promotions until the position is quiet.
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/killers.h"
#include "search/ordering.h"
#include "search/pv_search.h"
#include "hash/caches.h"
#include "search/search_node.h"

namespace search {

int16_t Quiescence(int16_t alpha, int16_t beta, bool isPv) {
    using namespace position;

    if (Aborting()) return 0;
    if ((Thread().nodes & PollMask) == 0) {
        if (!PollInput()) {
            StopAtLimit();
            return 0;
        }
        ReportQuiescenceProgress();
    }
    if (NodeLimitReached()) return 0;
    ++Thread().nodes;

    // Stand pat; the evaluation is skipped when material alone lies far enough
    // outside the window for no positional term ever seen to bring it back.
    const int material = SideToMove() == 0 ? Current().now.material : -Current().now.material;
    const int margin = eval::LazyEvalMargin();
    int16_t standPat;
    if (material - margin >= beta)
        standPat = beta;
    else if (material + margin <= alpha)
        standPat = alpha;
    else
        standPat = static_cast<int16_t>(material + Evaluation());

    if (standPat >= beta) return beta;
    if (standPat < alpha - DeltaMargin) return alpha;
    if (standPat > alpha) alpha = standPat;
    if (AtStackBound()) return standPat;

    MoveList& list = GenerateCaptures();
    const int n = list.count;
    if (n == 0) return standPat;
    if (n >= 2) OrderCaptures();
    // The children's evaluation-cache lines load while the first of them is searched.
    for (int i = n; i >= 1 && i > n - QuiescencePrefetchAhead; --i) PrefetchChildOf(list.moves[i], 0);

    bool raised = false;
    for (int i = n; i >= 1; --i) {
        const Move m = list.moves[i];
        MakeCapture(Current().pieceTable[m.slot].square, m.to, PromotionArg(m));
        int16_t v;
        if (!isPv || !raised) {
            v = Negate(Quiescence(Negate(beta), Negate(alpha), isPv));
        } else {
            v = Negate(Quiescence(static_cast<int16_t>(-alpha - 1), Negate(alpha), false));
            if (Unwinding()) {
                UnmakeMove();
                return 0;
            }
            if (v > alpha) v = Negate(Quiescence(Negate(beta), Negate(alpha), true));
        }
        if (Unwinding()) {
            UnmakeMove();
            return 0;
        }
        UnmakeMove();
        if (v >= beta) {
            UpdateKillersQuiescence(m);
            return beta;
        }
        if (v > alpha) {
            alpha = v;
            raised = true;
        }
    }
    return alpha;
}

}  // namespace search
