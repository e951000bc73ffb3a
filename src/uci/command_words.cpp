#include "uci/command_words.h"

#include <algorithm>

#include "position/move_text.h"
#include "position/state.h"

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

bool ReadMoveWord(std::string_view word, int& from, int& to, int& promo) {
    if (word.size() != 4 && word.size() != 5) return false;
    from = position::SquareFromText(word.substr(0, 2));
    to = position::SquareFromText(word.substr(2, 2));
    promo = -1;
    if (word.size() == 5) {
        const char letter = word[4];
        const bool capital = letter >= 'A' && letter <= 'Z';
        promo = position::PromotionOfLetter(capital ? static_cast<char>(letter - 'A' + 'a') : letter);
        if (promo == -1) return false;
    }
    return from != position::NoSquare && to != position::NoSquare;
}

std::string_view TakeWord(std::string_view& text) {
    constexpr std::string_view Blanks = " \t";
    const size_t start = text.find_first_not_of(Blanks);
    if (start == std::string_view::npos) {
        text = std::string_view();
        return text;
    }
    text.remove_prefix(start);
    const size_t end = std::min(text.find_first_of(Blanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

}  // namespace uci
