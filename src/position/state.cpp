#include "position/state.h"

template struct platform::ThreadRecords<position::PositionRecords, position::NoPosition, 0>;

namespace position {

PlyStack Stack;
thread_local constinit int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
