/*
 * Checks control-byte trimming and the shared line buffer, which Append fills, TakeLine empties
 * one line at a time and Reset clears together with the end mark.
 */
#include <gtest/gtest.h>

#include "platform/line_buffer.h"

TEST(TrimControls, RemovesControlBytesAtBothEndsOnly) {
    EXPECT_EQ(platform::TrimControls(" \t\r\nuci \x01\x1f"), "uci");
    EXPECT_EQ(platform::TrimControls("go  depth 5"), "go  depth 5");
    EXPECT_EQ(platform::TrimControls(" \x7f\xe9 "), "\x7f\xe9");  // high bytes are text
    EXPECT_EQ(platform::TrimControls(" \t "), "");
}

// The fuzz console starts every input on a buffer that remembers nothing.
TEST(LineBuffer, ResetForgetsWaitingBytesAndTheEndOfInput) {
    using namespace platform::line_buffer;
    Reset();
    Append("isready\nhalf a li", 17);
    MarkEnded();
    Reset();
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(LineWaiting());
    EXPECT_EQ(TakeLine(), "");
    Append("ne\r\nuci\n", 8);
    EXPECT_EQ(TakeLine(), "ne");
    // "\r" and "\n" each end a line, so the pair after "ne" leaves an empty line between the two
    // texts.
    EXPECT_EQ(TakeLine(), "");
    EXPECT_EQ(TakeLine(), "uci");
    EXPECT_FALSE(LineWaiting());
    Reset();
}
