#include <gtest/gtest.h>

#include "uci/command_words.h"

TEST(ReadInt32, AcceptsOnlyAWholeNumberAndSaturatesPastThe32BitRange) {
    const struct { const char* text; bool ok; int32_t value; } cases[] = {
        {"0", true, 0},          {"42", true, 42},        {"  7", true, 7},
        {"\t7", true, 7},        {"-3", true, -3},        {"+5", true, 5},
        {"2147483647", true, 2147483647},                 {"-2147483648", true, INT32_MIN},
        {"2147483648", true, INT32_MAX},                  {"4000000000", true, INT32_MAX},
        {"99999999999999999999999999999999", true, INT32_MAX},
        {"-2147483649", true, INT32_MIN},                 {"-99999999999999999999", true, INT32_MIN},
        {"0000000000002147483647", true, INT32_MAX},      {"-0", true, 0},
        {"", false, 0},          {"   ", false, 0},       {"-", false, 0},
        {"3 x", false, 0},       {"64 MB", false, 0},     {"7 ", false, 0},
        {"x3", false, 0},        {"3.5", false, 0},       {"0x10", false, 0},
        {"99999999999x", false, 0},                       {"--5", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -77;
        EXPECT_EQ(uci::ReadInt32(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
}
