#include "position/state.h"

namespace position {

namespace {
constexpr PositionRecords NoPosition() {
    PositionRecords p{};
    p.now.enPassant = NoSquare;
    return p;
}
}  // namespace

thread_local constinit PositionRecords Current = NoPosition();

PlyStack Stack;
thread_local constinit int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
