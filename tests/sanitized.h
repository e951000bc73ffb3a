// tests/sanitized.h — whether the tests run in the sanitizer build, where the heavy
// cases shrink.
#pragma once
#include <cstdlib>

namespace testing_engine {

// True when TORVANELL_SANITIZED is set to something other than "" or "0", as
// `make test` does for the AddressSanitizer build.
inline bool Sanitized() {
    const char* flag = std::getenv("TORVANELL_SANITIZED");
    return flag != nullptr && flag[0] != '\0' && flag[0] != '0';
}

}  // namespace testing_engine
