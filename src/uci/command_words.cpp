#include "uci/command_words.h"

namespace uci {

bool ReadInt32(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    // The magnitude stops growing once past the range: any number of digits is read.
    constexpr int64_t Beyond = int64_t{INT32_MAX} + 2;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        if (magnitude < Beyond) magnitude = magnitude * 10 + (c - '0');
    }
    const int64_t result = negative ? -magnitude : magnitude;
    value = result > INT32_MAX ? INT32_MAX : result < INT32_MIN ? INT32_MIN : static_cast<int32_t>(result);
    return true;
}

}  // namespace uci
