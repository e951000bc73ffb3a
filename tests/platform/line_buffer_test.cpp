#include <gtest/gtest.h>

#include "platform/line_buffer.h"

TEST(TrimControls, RemovesControlBytesAtBothEndsOnly) {
    EXPECT_EQ(platform::TrimControls(" \t\r\nuci \x01\x1f"), "uci");
    EXPECT_EQ(platform::TrimControls("go  depth 5"), "go  depth 5");
    EXPECT_EQ(platform::TrimControls(" \x7f\xe9 "), "\x7f\xe9");  // high bytes are text
    EXPECT_EQ(platform::TrimControls(" \t "), "");
}
