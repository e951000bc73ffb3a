// platform/console_fuzz.h — the console of the fuzz build: standard input is a
// buffer that the fuzz harness fills, and what the engine writes is only counted.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::fuzz_console {

// Makes `bytes` the whole of standard input, from its first byte to its end. They
// arrive a piece at a time, in pieces of changing sizes, as through a pipe, so
// lines are often split between two reads.
void SetInput(const uint8_t* bytes, size_t count);

// What the engine wrote since the last SetInput.
struct OutputTally {
    uint64_t lines;
    uint64_t readyOk;    // "readyok"
    uint64_t bestMoves;  // lines beginning "bestmove "
};
const OutputTally& Tally();

}  // namespace platform::fuzz_console
