// tests/stress/self_test.h — what the match harness can check of itself without an
// engine: its Elo arithmetic, and that every opening line is legal.
#pragma once
#include <string>

namespace stress {

// Prints each failure and a last line; true when everything holds. `oracle` is the
// rule program that plays the openings through.
bool RunSelfTest(const std::string& oracle);

}  // namespace stress
