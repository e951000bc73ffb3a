// uci/startup_state.h — putting every piece of engine state back as start-up left it.
#pragma once

namespace uci {

// Tables emptied, killers, history and move texts cleared, the kept game empty, the
// lazy evaluation margin back at its first value, the start position set up: the
// next command meets the engine exactly as a fresh process would. Only the bench
// (and test harnesses) use it; no UCI command does this much.
void RestoreStartupState();

}  // namespace uci
