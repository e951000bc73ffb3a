#include "search/repetition.h"

#include "position/state.h"

namespace search {

// One earlier occurrence counts. The window ends three plies back (two plies back
// is one move of each side away, which cannot restore the position) and starts two
// plies before the first position after the last capture or pawn move. When that
// start would fall before the first ply of the record, nothing is compared at all.
bool IsRepetition() {
    using namespace position;
    const int last = Current().ply - 2;
    if (last < 1) return false;
    const int first = last - Current().now.halfmoveClock;
    if (first < 1) return false;
    const uint64_t* keys = KeyHistory + (Current().row - Current().ply);
    for (int i = first; i <= last - 1; ++i) {
        if (keys[i] == Current().positionKey) return true;
    }
    return false;
}

}  // namespace search
