#include "position/state.h"

namespace position {

namespace {
constexpr PositionRecords NoPosition() {
    PositionRecords p{};
    p.now.enPassant = NoSquare;
    return p;
}
}  // namespace

PositionRecords Current = NoPosition();

PlyStack Stack;
int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
