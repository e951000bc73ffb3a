/*
 * Parses decimal text in 64-bit arithmetic and narrows it only after a range check.
 */
#include "uci/command_words.h"

namespace uci {

bool ReadInt32(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Refuses a lone sign as well as an empty text: after "-" no digits are left.
    if (i == text.size()) return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) return false;  // stays far from overflow
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return false;
    // Reached only on success, so callers can preset a fallback.
    value = static_cast<int32_t>(result);
    return true;
}

}  // namespace uci
