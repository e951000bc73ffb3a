#include "position/state.h"

namespace position {

namespace {
constexpr PositionRecords NoPosition() {
    PositionRecords p{};
    p.now.enPassant = NoSquare;
    return p;
}
}  // namespace

#if TORVANELL_SLOT_RECORDS
namespace {
PositionRecords MainRecords = NoPosition();
}  // namespace
const bool CurrentSlotTaken = [] {
    platform::TakeThreadSlot(CurrentSlot, &MainRecords);
    return true;
}();
void UseThreadRecords(PositionRecords& records) {
    records = NoPosition();
    platform::SetThreadPointer(CurrentSlot, &records);
}
#else
thread_local constinit PositionRecords CurrentRecords = NoPosition();
void UseThreadRecords(PositionRecords&) {}
#endif

PlyStack Stack;
thread_local constinit int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
