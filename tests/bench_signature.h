// tests/bench_signature.h — the node total of `torvanell bench`, the search's
// signature, as the tests and the benchmark program expect it.
#pragma once
#include <cstdint>

namespace testing_engine {

// A change of the search that alters it updates the per-search counts of
// tests/uci/bench_test.cpp too, and says "Bench: N" in its commit.
constexpr uint64_t BenchSignature = 16045687;

}  // namespace testing_engine
