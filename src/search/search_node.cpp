#include "search/search_node.h"

namespace search {

namespace {

// The deepest ply a node may stand on: its move then lands on the stack's last ply.
constexpr int32_t LastNodePly = position::StackPlies - 1;

}  // namespace

void PrepareStackBound() {
    // Most searches stay well within the margin: mark it at once, so that the
    // nodes only look again past it.
    int32_t marked = position::Ply + position::SearchMargin;
    if (marked > position::StackPlies + 1) marked = position::StackPlies + 1;
    position::TouchPly(marked);
    PlyWatermark = marked + 1 < LastNodePly ? marked + 1 : LastNodePly;
}

bool StackBoundReached() {
    if (position::Ply >= LastNodePly) {
        position::TouchPly(position::Ply);
        return true;
    }
    // Killers and history of this ply may be written: the next reset must clear them.
    position::TouchPly(position::Ply);
    PlyWatermark = position::Ply + 1;
    return false;
}

}  // namespace search
