/*
 * Turns command text into 32-bit integers and strips blanks and control characters from both ends
 * of a line.
 */
#include "shell/number_text.h"

namespace shell {

bool ReadInt32(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // One past INT32_MAX is let through because "-2147483648" needs that magnitude; without
        // the minus sign the range check below refuses it.
        if (magnitude > int64_t{INT32_MAX} + 1) return false;  // stays far from overflow
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return false;
    value = static_cast<int32_t>(result);
    return true;
}

// The result is a view into the caller's bytes, which must outlive it; text of blanks alone gives
// an empty view.
std::string_view TrimControls(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace shell
