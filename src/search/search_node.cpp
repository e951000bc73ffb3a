#include "search/search_node.h"

namespace search {

void PrepareStackBound() {
    // Most searches stay well within the margin: mark it at once, so that the
    // nodes only look again past it.
    const int32_t lastNodeRow = Thread().lastNodeRow;
    int32_t marked = position::PlyRow() + position::SearchMargin;
    if (marked > lastNodeRow + 2) marked = lastNodeRow + 2;
    position::TouchPly(marked);
    Thread().plyWatermark = marked + 1 < lastNodeRow ? marked + 1 : lastNodeRow;
}

bool StackBoundReached() {
    const int32_t row = position::PlyRow();
    if (row >= Thread().lastNodeRow) {
        position::TouchPly(row);
        return true;
    }
    // Killers and history of this ply may be written: the next reset must clear them.
    position::TouchPly(row);
    Thread().plyWatermark = row + 1;
    return false;
}

}  // namespace search
