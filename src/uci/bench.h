// uci/bench.h — the built-in benchmark: fixed searches whose node total is the
// search's signature.
#pragma once

namespace uci {

// Searches every bench position to its depth less `shallower` plies (at least one
// ply), each from the start-up state, printing the search output, the node count of
// each search and finally "<N> nodes <M> nps". Returns the process exit code.
int RunBench(int shallower);

}  // namespace uci
